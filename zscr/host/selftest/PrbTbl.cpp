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
// The size comes from the array itself, so a row added above is checked without any other change.
// Rows 10 and 11 show where the rounding turns: 199.99999999998 has ten nines and then an 8, which
// carries all the way up to 200, while 199.99999999991 has a 1 in that place and keeps its ten
// nines. A result that ends up whole is written without a point or zeros, as rows 3 and 15 expect.
const int kFmtRowCount = sizeof(kFmtRows) / sizeof(kFmtRows[0]);

namespace {
// The null name makes Check read the row's destination, and the null text makes it compare the
// number. Row 14 expects -43: with a1 = 4 and a2 = 22, 2+3-a1*a2/2-4 is 5-44-4, so products and
// quotients bind before sums. Row 19 expects 3 from 2+!a1+!a98, because a1 holds 4 and gives 0
// while the empty a98 gives 1. Comparisons and logic deliver 1 or 0 as well: 9<a1 is false and
// brings the whole of row 34 to 0.
constexpr PrbVal Res(double v) { return {nullptr, v, nullptr}; }
// Check looks at the text first, so the 0 in the number's place is never compared. Row 20 uses
// this form because & joins its operands into one text, AlfaBetaGama, with nothing put between
// them. Rows 21 to 24 use the same kind of operands but expect numbers: &= gives 1 for equal texts
// and 0 for different ones, and &! gives the reverse.
constexpr PrbVal ResTxt(const zchar* t) { return {nullptr, 0, t}; }
// Reads a variable by name once the row has run, which checks what the script changed and not just
// what it delivered. Row 2 lists both: a1++ leaves a1 at 5 and also delivers 5, the new value and
// not the old one, and row 3 brings a1 back to the 4 that later rows use. Where the destination is
// a3 itself, as in rows 42 to 44, naming a3 reads the delivered value.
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
// PrbValor runs up to this count in table order, so inserting or moving a row can change what
// later ones read. Row 52 sets a4 to 4, adds the 2 of the block's own a6 and leaves 6; row 53 can
// repeat it on a copy because the text sets a4 afresh. Row 54 expects 38 and not the 27 its
// defaults would give: the runner passes 33 for z1, and 33+2+3 goes into a4. In row 56 date sets
// j1 to 33 and calc returns 33+2.
const int kNodeRowCount = sizeof(kNodeRows) / sizeof(kNodeRows[0]);

// Line table of the whole-script tests: leading tabs, text, trailing tabs. Line 112 names
// its function getNext (a class may not declare two functions named get) and line 106
// calls it; line 126 gives W28 its own wcscmp, which is no built-in.
const PrbLine kPrbLines[] = {
    {1, u"class Main {", 15},  // L1
    {2, u"var x,y;", 15},  // L2
    {2, u"fun Main { var a=3,b; b=4; x=2+a+b; y=2;}", 7},  // L3
    {2, u"fun Macro(a1=4) {", 13},  // L4
    {3, u"var f1=a1*x+y;", 13},  // L5
    {3, u"return f1;", 14},  // L6
    {2, u"}", 17},  // L7
    {1, u"}", 18},  // L8
    {0, u"", 19},  // L9
    {1, u"class {", 17},  // L10
    {2, u"fun Main { x=Macro(3); y=Macro;}", 9},  // L11
    {3, u"var f1=a1+1", 14},  // L12
    {3, u"return f1", 14},  // L13
    {3, u"var f1=a1+1;", 13},  // L14
    {1, u"class Main  ", 15},  // L15
    {1, u"class Main { ", 15},  // L16
    {2, u"var x,y\tz;", 15},  // L17
    {2, u"var x,,y;", 15},  // L18
    {2, u"var x,y,x;", 15},  // L19
    {2, u"x,y ", 16},  // L20
    {2, u"fun (a1=4) {", 14},  // L21
    {2, u"fun Main   x=Macro(3); y=Macro;}", 9},  // L22
    {2, u" ", 17},  // L23
    {2, u"fun Macro(a1=4 a2) {", 12},  // L24
    {2, u"} ", 17},  // L25
    {2, u"fun Main { x=2*/3; y=2;}", 11},  // L26
    {2, u"var fec;", 15},  // L27
    {2, u"fun Main { fec=new Fecha(2,12,\"04\");}", 8},  // L28
    {2, u"fun Macro() { return fec.getMes();}", 9},  // L29
    {2, u"class Fecha {", 14},  // L30
    {3, u"var d,m,a;", 14},  // L31
    {3, u"fun Fecha(d,m,a) { set(d,m,a);}", 9},  // L32
    {3, u"fun getDia { return d;}", 11},  // L33
    {3, u"fun getMes { return m;}", 11},  // L34
    {3, u"fun getAoo { return a;}", 11},  // L35
    {3, u"fun set(d2,m2,a2) { d=d2; m=m2; a=a2;}", 7},  // L36
    {2, u"var fec,x,y;", 14},  // L37
    {2, u"fun Main { fec=new Fecha(2,12,\"04\");}", 9},  // L38
    {2, u"fun Macro(z1) {\treturn fec.getMes2(z1);}", 7},  // L39
    {3, u"fun getMes2(m2) { m=m2; return m+1;}", 7},  // L40
    {2, u"fun Macro(z1) { return fec.getMes3(z1);}", 7},  // L41
    {3, u"fun Fecha(d2,m2,a2) { d=d2; m=m2; a=a2;}", 6},  // L42
    {2, u"var x,y,z;", 15},  // L43
    {2, u"fun Main { x=new Ejemplo(3); y=x.val(); z=x.val();}", 5},  // L44
    {3, u"var d;", 15},  // L45
    {3, u"fun Fecha(d2) { d=d2+1;}", 10},  // L46
    {2, u"class Ejemplo {", 14},  // L47
    {3, u"var fec;", 14},  // L48
    {3, u"fun Ejemplo(d) { fec=new Fecha(d);}", 8},  // L49
    {3, u"fun val() { return fec.getDia+100;}", 8},  // L50
    {2, u"fun Main { fec=Fecha(2,12,\"04\");}", 10},  // L51
    {2, u"fun Macro() {", 14},  // L52
    {3, u"return fec.getMes(); ", 11},  // L53
    {3, u"fun getDia { return d}", 11},  // L54
    {3, u"fun getMes { return m}", 11},  // L55
    {3, u"fun getAoo { return a}", 11},  // L56
    {2, u"fun Main {", 15},  // L57
    {3, u"x=1; if (x>1) { y=3;} else y=4;", 9},  // L58
    {2, u"var x,y,z,rep;", 14},  // L59
    {3, u"x=0; for (var i=0;i<4;i++) x+=i+1;", 8},  // L60
    {3, u"y=0; ", 15},  // L61
    {3, u"z=0; ", 15},  // L62
    {3, u"rep=new REP; ", 13},  // L63
    {3, u"rep.set(\"cta\",\"22\");", 10},  // L64
    {3, u"for (var i=0;i<8;i++) {", 11},  // L65
    {4, u"rep.rst();", 13},  // L66
    {4, u"if (i==1) continue;", 11},  // L67
    {4, u"z+=i+2;", 14},  // L68
    {4, u"if (i==4) break;", 11},  // L69
    {3, u"}", 16},  // L70
    {4, u"var a=2; y+=i+a;", 11},  // L71
    {4, u"if (i==2) return;", 11},  // L72
    {2, u"var x;", 16},  // L73
    {3, u"i=2;", 15},  // L74
    {2, u"var x,i;", 15},  // L75
    {3, u"x=0; i=0; while(i<4) { x+=i+1; i++;}", 7},  // L76
    {3, u"x=0; i=0; do { x+=i+1; i++;} while(i<4);", 6},  // L77
    {2, u"var r,x,y,z;", 14},  // L78
    {3, u"x=Calc(2); y=Calc(4); z=Calc(1); r=Calc2();", 6},  // L79
    {2, u"fun Calc2() {", 14},  // L80
    {3, u"return Calc(3);", 13},  // L81
    {2, u"fun Calc(a) {", 14},  // L82
    {3, u"var b=0,c=0;", 13},  // L83
    {3, u"switch(a) {", 14},  // L84
    {4, u"case 1: b=6; c=3;  ", 11},  // L85
    {4, u"case 2: b=7; break;", 11},  // L86
    {4, u"case 3: b=8; break;", 11},  // L87
    {4, u"default: b=9; break;", 10},  // L88
    {3, u"return b+c;", 14},  // L89
    {2, u"var a,b,c;", 15},  // L90
    {2, u"fun Main { a=\"alfa\"; b=new String(a); c=b.get();}", 5},  // L91
    {2, u"class String {", 14},  // L92
    {3, u"var s;", 15},  // L93
    {3, u"fun String(s2) { s=s2;}", 11},  // L94
    {3, u"fun get { return s;}", 11},  // L95
    {2, u"var a;", 16},  // L96
    {2, u"fun Main { a=2; X(a);}", 12},  // L97
    {2, u"fun X(&z) { z+=22;}", 13},  // L98
    {2, u"var a,b,c,d,e,f;", 13},  // L99
    {2, u"fun Main { ", 15},  // L100
    {3, u"a=new Prb;", 14},  // L101
    {3, u"b=get(2);", 14},  // L102
    {3, u"c=a.get();", 14},  // L103
    {3, u"d=get(a.get());", 13},  // L104
    {3, u"a.set(a.get()+2);", 12},  // L105
    {3, u"f=a.getNext();", 14},  // L106
    {2, u"fun get(z) { return z+3;}", 11},  // L107
    {2, u"class Prb {", 15},  // L108
    {3, u"var a;", 15},  // L109
    {3, u"fun get { return 4;}", 11},  // L110
    {3, u"fun set(x) { a=x+1;}", 11},  // L111
    {3, u"fun getNext { return a+1;}", 11},  // L112
    {2, u"var zdb,i21,i22,res,a,b;", 11},  // L113
    {3, u"i21=1;", 15},  // L114
    {3, u"i22=2;", 15},  // L115
    {3, u"zdb=new ZDB2;", 13},  // L116
    {3, u"a=zdb.get(\"x\",i21);", 11},  // L117
    {3, u"b=!wcscmp(a,\"N\");", 12},  // L118
    {3, u"if (!wcscmp(zdb.get(\"x\",i21),\"S\")||!wcscmp(zdb.get(\"x\",i22),\"S\")) Ventana();", 0},  // L119
    {2, u"fun Ventana { res=2;}", 12},  // L120
    {2, u"class ZDB2 {", 14},  // L121
    {3, u"fun get(a,b) {", 13},  // L122
    {4, u"if (b==1) return \"N\";", 10},  // L123
    {4, u"if (b==2) return \"N\";", 10},  // L124
    {4, u"return \"\";}", 13},  // L125
    {2, u"fun wcscmp(s1,s2) { if (s1&=s2) return 0; return 1;}", 3},  // L126
};
const int kPrbLineCount = sizeof(kPrbLines) / sizeof(kPrbLines[0]);

namespace {
// Expects a number in a member of the Main object, read after Main and the optional call have
// finished. In W17 the 3 given to Ejemplo is passed on to Fecha, which stores 3+1 in d, and val
// returns 4+100, so y is 104. W26 expects 24 because the & before z makes X work on the caller's
// variable: a starts at 2 and the 22 is added to it directly.
constexpr PrbWVal Mem(const zchar* n, double v) { return {kScMember, n, v, nullptr}; }
// Expects the exact text a member reads as, so the written form counts, not just the value. W27
// uses it to show which of two functions named get is called. A plain get(2) is the one of Main,
// 2+3 = 5, and a.get() is the one of Prb, 4, so get(a.get()) gives 7. Then a.set(4+2) stores 6+1
// in the member a of Prb, and getNext returns 8.
constexpr PrbWVal MemTxt(const zchar* n, const zchar* t) { return {kScMember, n, 0, t}; }
}  // namespace

// After its lines and kind a row holds the three numbers of the expected error, the position last,
// then the function to call, its argument, the values and their count. The count must match the
// list, since PrbWhole checks that many and no more. In W1 Main sets x to 2+3+4 = 9 and y to 2;
// Macro gets "22" in place of its default 4 and returns 22*9+2 = 200. W8 and W12 must report their
// error and still run Main.
const PrbWTest kPrbWTests[] = {
    {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, kWRun, 0, 0, 0, u"Macro", u"22",
     {MemTxt(u"x", u"9"), MemTxt(u"y", u"2"), {kScParam, u"a1", 0, u"22"}, {kScResult, nullptr, 0, u"200"}}, 4, false},
    {2, {10, 11, 4, 12, 13, 7, 2, 8, 9}, kWErr, 1070, 101, 7, nullptr, nullptr, {}, 0, false},
    {3, {1, 11, 4, 14, 6, 7, 2, 9}, kWErr, 1072, 103, 31, nullptr, nullptr, {}, 0, false},
    {4, {15, 11, 4, 14, 6, 7, 2, 8, 9}, kWErr, 1071, 102, 31, nullptr, nullptr, {}, 0, false},
    {5, {16, 17, 11, 4, 14, 6, 7, 8, 9}, kWErr, 1075, 107, 40, nullptr, nullptr, {}, 0, false},
    {6, {16, 18, 11, 4, 14, 6, 7, 8, 9}, kWErr, 1074, 114, 38, nullptr, nullptr, {}, 0, false},
    {7, {16, 19, 11, 4, 14, 6, 7, 8, 9}, kWErr, 1074, 105, 40, nullptr, nullptr, {}, 0, false},
    {8, {16, 20, 11, 4, 14, 6, 7, 8, 9}, kWErrRun, 1077, 100, 32, nullptr, nullptr, {}, 0, false},
    {9, {16, 11, 21, 14, 6, 7, 2, 8, 9}, kWErr, 1063, 106, 80, nullptr, nullptr, {}, 0, false},
    {10, {16, 22, 4, 14, 6, 7, 2, 8, 9}, kWErr, 1076, 112, 76, nullptr, nullptr, {}, 0, false},
    {11, {16, 11, 4, 14, 6, 23, 2, 8, 9}, kWErr, 1072, 103, 32, nullptr, nullptr, {}, 0, false},
    {12, {16, 11, 24, 14, 6, 25, 2, 8, 9}, kWErrRun, 1064, 104, 91, nullptr, nullptr, {}, 0, false},
    {13, {16, 26, 2, 8, 9}, kWErr, 1002, 100, 47, nullptr, nullptr, {}, 0, false},
    {14, {1, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 7, 8, 9}, kWRun, 0, 0, 0, u"Macro", nullptr,
     {{kScResult, nullptr, 0, u"12"}}, 1, false},
    {15, {1, 37, 38, 39, 30, 31, 32, 33, 34, 35, 36, 40, 7, 8, 9}, kWRun, 0, 0, 0, u"Macro", u"5",
     {{kScResult, nullptr, 0, u"6"}}, 1, false},
    {16, {1, 27, 28, 41, 30, 31, 42, 7, 8, 9}, kWErr, 1081, 106, 132, nullptr, nullptr, {}, 0, false},
    {17, {1, 43, 44, 30, 45, 46, 33, 7, 47, 48, 49, 50, 7, 8, 9}, kWRun, 0, 0, 0, nullptr, nullptr,
     {Mem(u"y", 104)}, 1, false},
    {18, {1, 27, 51, 52, 53, 7, 30, 31, 32, 54, 55, 56, 36, 7, 8, 9}, kWErr, 1009, 115, 72, nullptr, nullptr, {}, 0, false},
    {19, {1, 2, 57, 58, 7, 8, 9}, kWRun, 0, 0, 0, nullptr, nullptr, {Mem(u"y", 4)}, 1, false},
    {20, {1, 59, 57, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 64, 65, 67, 71, 72, 69, 70, 7, 8, 9},
     kWRun, 0, 0, 0, nullptr, nullptr, {Mem(u"x", 10), Mem(u"y", 6), Mem(u"z", 17)}, 3, true},
    {21, {1, 73, 57, 60, 74, 7, 8, 9}, kWErr, 1040, 109, 131, nullptr, nullptr, {}, 0, false},
    {22, {1, 75, 57, 76, 7, 8, 9}, kWRun, 0, 0, 0, nullptr, nullptr, {Mem(u"x", 10)}, 1, false},
    {23, {1, 75, 57, 77, 7, 8, 9}, kWRun, 0, 0, 0, nullptr, nullptr, {Mem(u"x", 10)}, 1, false},
    {24, {1, 78, 57, 79, 7, 80, 81, 7, 82, 83, 84, 85, 86, 87, 88, 70, 89, 7, 8, 9}, kWRun, 0, 0, 0,
     nullptr, nullptr, {Mem(u"x", 7), Mem(u"y", 9), Mem(u"z", 10), Mem(u"r", 8)}, 4, false},
    {25, {1, 90, 91, 92, 93, 94, 95, 7, 8, 9}, kWRun, 0, 0, 0, nullptr, nullptr,
     {MemTxt(u"a", u"alfa"), MemTxt(u"c", u"alfa")}, 2, false},
    {26, {1, 96, 97, 98, 8, 9}, kWRun, 0, 0, 0, nullptr, nullptr, {Mem(u"a", 24)}, 1, false},
    {27, {1, 99, 100, 101, 102, 103, 104, 105, 106, 7, 107, 108, 109, 110, 111, 112, 7, 8, 9}, kWRun,
     0, 0, 0, nullptr, nullptr, {MemTxt(u"b", u"5"), MemTxt(u"c", u"4"), MemTxt(u"d", u"7"), MemTxt(u"f", u"8")}, 4, false},
    {28, {1, 113, 100, 114, 115, 116, 117, 118, 119, 7, 120, 126, 121, 122, 123, 124, 125, 70, 7, 8, 9}, kWRun,
     0, 0, 0, nullptr, nullptr, {MemTxt(u"a", u"N"), MemTxt(u"b", u"1"), {kScUnset, u"res", 0, nullptr}}, 3, false},
};
// PrbCls searches this many rows for a test's number. In W20 x adds 1 to 4 and gives 10; z adds 2,
// skips i = 1 through continue, then adds 4, 5 and 6 before the break, 17; y adds 2 and 4, and the
// return at i = 2 ends Main at 6. In W24 Calc(1) falls from case 1 into case 2, so b is 7, c stays
// 3 and z is 10. In W28 both lookups return "N", neither equals "S", and Ventana must not run, so
// res stays unset.
const int kPrbWTestCount = sizeof(kPrbWTests) / sizeof(kPrbWTests[0]);
