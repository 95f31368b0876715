// The rows of the formatter and node checks. They fix much of the language: operator
// precedence and results, increments, string operators, statements, defaults, classes.
#include "PrbTbl.h"

// The automatic form keeps at most ten decimals, so values that need more read as their
// rounding (rows 3-6, 8, 10, 11 and 13).
const FmtRow kFmtRows[] = {
    {1, -123.0, u"-123"},
    {2, 100.234, u"100.234"},
    {3, 199.99999999999, u"200"},
    {4, 999.99999999999, u"1000"},
    {5, 199.999999999995, u"200"},
    {6, 199.999999999999, u"200"},
    {7, 199.9999999999995, u"200"},
    {8, 999.999999999995, u"1000"},
    {9, 999.9999999999995, u"1000"},
    {10, 199.99999999998, u"200"},
    {11, 199.99999999991, u"199.9999999999"},
    {12, 199.9999999999, u"199.9999999999"},
    {13, 199.000000000001, u"199"},
    {14, 199.0000000000001, u"199"},
    {15, 200.0, u"200"},
};
const int kFmtRowCount = sizeof(kFmtRows) / sizeof(kFmtRows[0]);

namespace {
constexpr PrbVal Res(double v) { return {nullptr, v, nullptr}; }
constexpr PrbVal ResTxt(const zchar* t) { return {nullptr, 0, t}; }
constexpr PrbVal Var(const zchar* name, double v) { return {name, v, nullptr}; }
}  // namespace

// Before row 1 the harness declares a1 = 4, a2 = 22, and a3, a4, a5 empty. Rows share
// the variables in order. Rows 4, 10, 47, 54-56 have set-up steps of their own (see the
// runner).
const NodeRow kNodeRows[] = {
    {1, u"a1", kPnValorVar, false, -1, {u"a1"}, 1, kDestCell, false, {Res(4), Var(u"a1", 4)}, 2},
    {2, u"a1++", kPnValorVar, false, 2, {u"a1", u"++"}, 2, kDestCell, false, {Res(5), Var(u"a1", 5)}, 2},
    {3, u"a1--", kPnValorVar, false, 2, {u"a1", u"--"}, 2, kDestCell, false, {Res(4), Var(u"a1", 4)}, 2},
    {4, nullptr, kPnNone, false, -1, {}, -1, kDestCell, false, {{u"a5", 0, u"ejemplo"}}, 1},
    {5, u"a5++", kPnValorVar, true, 2, {u"a5", u"++"}, 2, kDestCell, true, {Res(5), Var(u"a5", 5)}, 2},
    {6, u"(3+4)", kPnParentesis, false, -1, {}, -1, kDestHarness, false, {Res(7)}, 1},
    {7, u"(-3)", kPnParentesis, false, -1, {}, -1, kDestHarness, false, {Res(-3)}, 1},
    {8, u"(3+4)", kPnParentesis, true, -1, {}, -1, kDestHarness, false, {Res(7)}, 1},
    {9, u"!a1", kPnNegacion, false, 2, {u"!", u"a1"}, 2, kDestHarness, true, {Res(0)}, 1},
    {10, u"!a98", kPnNegacion, false, 2, {u"!", u"a98"}, 2, kDestHarness, true, {Res(1)}, 1},
    {11, u"a1*a2/2", kPnPorEntre, false, 5, {u"a1", u"*", u"a2", u"/", u"2"}, -1, kDestHarness, false, {Res(44)}, 1},
    {12, u"a1*a2/2", kPnPorEntre, true, 5, {u"a1", u"*", u"a2", u"/", u"2"}, -1, kDestHarness, false, {Res(44)}, 1},
    {13, u"2*(3+4)", kPnPorEntre, false, -1, {}, -1, kDestHarness, false, {Res(14)}, 1},
    {14, u"2+3-a1*a2/2-4", kPnMasMenos, false, -1, {}, -1, kDestHarness, false, {Res(-43)}, 1},
    {15, u"-2+3", kPnMasMenos, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {16, u"-2", kPnMasMenos, false, -1, {}, -1, kDestHarness, false, {Res(-2)}, 1},
    {17, u"+2+3", kPnMasMenos, false, -1, {}, -1, kDestHarness, false, {Res(5)}, 1},
    {18, u"2+3-a1*a2/2-4", kPnMasMenos, true, -1, {}, -1, kDestHarness, false, {Res(-43)}, 1},
    {19, u"2+!a1+!a98", kPnMasMenos, false, 7, {}, 7, kDestHarness, true, {Res(3)}, 1},
    {20, u"\"Alfa\" & \"Beta\"&\"Gama\"", kPnAgrString, false, -1, {}, -1, kDestHarness, false, {ResTxt(u"AlfaBetaGama")}, 1},
    {21, u"\"Alfa\" &=\"Beta\"", kPnIgualStr, false, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {22, u"\"Alfa\" &!\"Beta\"", kPnIgualStr, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {23, u"\"Alfa\" &=\"Alfa\"", kPnIgualStr, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {24, u"\"Alfa\" &!\"Alfa\"", kPnIgualStr, false, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {25, u"a1>2", kPnRelacional, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {26, u"a1>=5", kPnRelacional, false, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {27, u"a1<2", kPnRelacional, false, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {28, u"a1<=4", kPnRelacional, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {29, u"a1>=5", kPnRelacional, true, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {30, u"a1==4", kPnIgualdad, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {31, u"a1!=4", kPnIgualdad, false, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {32, u"a1==4", kPnIgualdad, true, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {33, u"a1==4&&2>1&&3<a1", kPnLogicoAND, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {34, u"a1==4&&2>1&&9<a1", kPnLogicoAND, false, -1, {}, -1, kDestHarness, false, {Res(0)}, 1},
    {35, u"a1==4&&2>1&&3<a1", kPnLogicoAND, true, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {36, u"a1==4||2>1||9<a1", kPnLogicoOR, false, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {37, u"a1==4||2>1||9<a1", kPnLogicoOR, true, -1, {}, -1, kDestHarness, false, {Res(1)}, 1},
    {38, u"a1==4?2:3", kPnCondicional, false, -1, {}, -1, kDestHarness, false, {Res(2)}, 1},
    {39, u"a1!=4?2:3", kPnCondicional, false, -1, {}, -1, kDestHarness, false, {Res(3)}, 1},
    {40, u"a1", kPnCondicional, false, -1, {}, -1, kDestHarness, false, {Res(4)}, 1},
    {41, u"a1==4?2:3", kPnCondicional, true, -1, {}, -1, kDestHarness, false, {Res(2)}, 1},
    {42, u"2*(3+a1)", kPnRValue, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 14)}, 1},
    {43, u"a1;", kPnRValue, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 4)}, 1},
    {44, u"2*(3+a1)", kPnRValue, true, -1, {}, -1, kDestA3, false, {Var(u"a3", 14)}, 1},
    {45, u"a4=2*(3+a1);", kPnSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a4", 14)}, 1},
    {46, u"return a1+2;", kPnSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 6)}, 1},
    {47, u"a3+=1;", kPnSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 44)}, 1},
    {48, u"a4=2*(3+a1);", kPnSnt, true, -1, {}, -1, kDestA3, false, {Var(u"a4", 14)}, 1},
    {49, u"a4=4*(3+a1); a3=22;", kPnGrpSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 22), Var(u"a4", 28)}, 2},
    {50, u"{ a4=6;} a3=22;", kPnGrpSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 22), Var(u"a4", 6)}, 2},
    {51, u"var a6=2; return a6;", kPnGrpSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 2)}, 1},
    {52, u"a4=4; { var a6=2; a4=a4+a6;} a3=22;", kPnGrpSnt, false, -1, {}, -1, kDestA3, false, {Var(u"a3", 22), Var(u"a4", 6)}, 2},
    {53, u"a4=4; { var a6=2; a4=a4+a6;} a3=22;", kPnGrpSnt, true, -1, {}, -1, kDestA3, false, {Var(u"a3", 22), Var(u"a4", 6)}, 2},
    {54, u"fun calc(z1=22,z2=3) { a4=z1+2+z2;}", kPnFuncion, false, -1, {}, -1, kDestA3, false, {Var(u"a4", 38)}, 1},
    {55, u"fun calc(z1=22,z2=3) { a4=z1+2+z2;}", kPnFuncion, true, -1, {}, -1, kDestA3, false, {Var(u"a4", 38)}, 1},
    {56, u"class date { var j1; fun date() { j1=33;} fun calc() { return j1+2;}}", kPnClass, false, -1, {u"class"}, -1, kDestHarness, false, {Var(u"j1", 33), Res(35)}, 2},
};
const int kNodeRowCount = sizeof(kNodeRows) / sizeof(kNodeRows[0]);
