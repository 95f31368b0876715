// The self-test of the source document's editing primitives.
#include <cstdlib>
#include <string>

#include "shared/ztext.h"
#include "zfrn/windows/editor/SrcDoc.h"

namespace {

// Counts the checks; failStep turns that step's check into a failure (for testing the
// failure path itself).
struct Checks {
  // Steps are numbered from 1 to 47, so 0 forces no failure.
  int failStep = 0;
  int failed = 0;
  // A failure is only counted and the run goes on, so one broken step can make later ones fail
  // too.
  void Expect(int step, bool ok) {
    if (step == failStep) ok = false;
    if (!ok) ++failed;
  }
};

bool Is(const zchar* got, const char16_t* want) { return TxtCmp(got ? got : u"", want) == 0; }

// Returns a copy, so the text stays valid when the line is edited afterwards.
std::u16string LineTxt(doc& d, int i) {
  const zchar* t = d.Line(i).GetTxt();
  return t ? t : u"";
}

// The steps build on each other: the text one step leaves is the input of the next, so a changed
// edit shifts the expectations after it. The run, the line and the document each start from their
// own object.
void RunChecks(Checks& c) {
  // Token run.
  elm e;
  e.SetTxt(u"este es un ejemplo");
  e.DelAt(3, 3);
  c.Expect(1, e.txt == u"ests un ejemplo");
  e.DelAt(6, 1);
  c.Expect(2, e.txt == u"ests u ejemplo");
  // Position 20 lies past the 14 characters, so nothing may change.
  e.DelAt(20, 1);
  c.Expect(3, e.txt == u"ests u ejemplo");
  // Only 2 of the 9 characters exist from position 12 on; the count is cut to them and 12 remain.
  e.DelAt(12, 9);
  c.Expect(4, e.txt == u"ests u ejemp" && e.txt[5] == u'u');
  e.SetChrAt(5, u'z');
  c.Expect(5, e.txt == u"ests z ejemp" && e.Len() == 12);
  e.InsChrsAt(6, u'y', 1);
  c.Expect(6, e.Len() == 13);
  e.InsChrsAt(6, u'x', 3);
  c.Expect(7, e.txt == u"ests zxxxy ejemp" && e.Len() == 16);
  // Inserting past the end fills the gap with spaces: 16 characters, 2 spaces up to position 18
  // and 3 new ones make 21.
  e.InsChrsAt(18, u'y', 3);
  c.Expect(8, e.txt == u"ests zxxxy ejemp  yyy" && e.Len() == 21);
  e.InsTxtAt(6, u"mesa");
  c.Expect(9, e.txt == u"ests zmesaxxxy ejemp  yyy" && e.Len() == 25);
  e.InsTxtAt(27, u"mesa");
  c.Expect(10, e.txt == u"ests zmesaxxxy ejemp  yyy  mesa" && e.Len() == 31);

  // Line.
  ren l;
  l.AddRuns(2);
  l.AddRuns(1);
  c.Expect(11, l.RunCount() == 3);
  l.Clear();
  const zchar* src = u"es una prueba";
  // Only Cut moves p, so the loop ends only if each call advances it.
  for (int p = 0; p < 13;) {
    elm r;
    r.Cut(&p, 13, src);
    l.AddRun(r);
  }
  c.Expect(12, l.Len() == 13 && Is(l.GetTxt(), u"es una prueba"));
  if (l.RunCount() < 2) l.AddRuns(2 - l.RunCount());
  // The expected 18 characters need the whole first text in run 0: 13 there and 5 here.
  l.runs[1].SetTxt(u" mesa");
  l.Recount();
  c.Expect(13, l.Len() == 18 && Is(l.GetTxt(), u"es una prueba mesa"));
  if (l.RunCount() < 6) l.AddRuns(6 - l.RunCount());
  // Runs 2 to 4 stay empty and add nothing, so the length is 18 + 6 = 24.
  l.runs[5].SetTxt(u" libro");
  l.Recount();
  c.Expect(14, l.Len() == 24 && Is(l.GetTxt(), u"es una prueba mesa libro"));
  l.SetChrAt(10, u'z');
  c.Expect(15, Is(l.GetTxt(), u"es una pruzba mesa libro") && l.GetChrAt(10) == u'z');
  l.SetChrAt(20, u'y');
  c.Expect(16, Is(l.GetTxt(), u"es una pruzba mesa lybro") && l.GetChrAt(20) == u'y');
  l.InsChrsAt(10, u'x', 1);
  l.InsChrsAt(10, u'y', 2);
  c.Expect(17, Is(l.GetTxt(), u"es una pruyyxzba mesa lybro"));
  l.InsTxtAt(10, u"mesa");
  c.Expect(18, Is(l.GetTxt(), u"es una prumesayyxzba mesa lybro"));
  // The deletion crosses runs: of 31 characters, positions 10 to 29 go and only the final "o" is
  // left after "pru".
  l.DelAt(10, 20);
  c.Expect(19, Is(l.GetTxt(), u"es una pruo"));
  l.DelAt(10, 3);
  c.Expect(20, Is(l.GetTxt(), u"es una pru"));

  // Document.
  doc2 d;
  d.SetText(u"esta es una prueba", nullptr, 0);
  std::u16string t = d.GetText() ? d.GetText() : u"";
  c.Expect(21, !t.empty() && t.substr(0, t.size() - 1) == u"esta es una prueba" && t.back() == 13);
  if (d.LineCount() < 2) d.AddLines(2 - d.LineCount());
  // The line end between two lines takes one position: 18 + 1 + 12 = 31.
  d.Line(1).SetTxt(u"esta es otra");
  d.Recount();
  c.Expect(22, d.TextLen() == 31);
  d.SetChrAt(18, u'z');
  c.Expect(23, LineTxt(d, 0) == u"esta es una pruebazesta es otra");
  d.SetChrAt(10, u'y');
  d.SetChrAt(20, u'y');
  c.Expect(24, LineTxt(d, 0) == u"esta es uny pruebazeyta es otra");
  d.SetChrAt(10, u'a');
  d.DelAt(18, 12);
  c.Expect(25, LineTxt(d, 0) == u"esta es una pruebaa");
  d.DelAt(18, 1);
  c.Expect(26, LineTxt(d, 0) == u"esta es una prueba");
  d.DelAt(18, 1);
  c.Expect(27, LineTxt(d, 0) == u"esta es una prueba" && d.LineCount() == 2);
  if (d.LineCount() < 3) d.AddLines(3 - d.LineCount());
  d.Line(1).SetTxt(u"esta es otra");
  d.Line(2).SetTxt(u"y otra mas");
  d.Recount();
  c.Expect(28, d.LineCount() == 3 && d.TextLen() == 42 && d.Line(1).Len() == 12 && d.Line(2).Len() == 10 &&
                   d.GetChrAt(21) == u't');
  d.InsChrAt(19, u'y');
  c.Expect(29, LineTxt(d, 1) == u"yesta es otra");
  d.InsTxtAt(19, u"zz");
  c.Expect(30, LineTxt(d, 1) == u"zzyesta es otra");
  d.InsChrAt(18, u'z');
  c.Expect(31, LineTxt(d, 0) == u"esta es una pruebaz");
  d.InsTxtAt(20, u"MESA");
  c.Expect(32, LineTxt(d, 1) == u"MESAzzyesta es otra");
  d.InsTxtAt(19, u"MESA");
  c.Expect(33, LineTxt(d, 0) == u"esta es una pruebazMESA" && d.Line(1).GetChrAt(6) == u'y');
  d.Line(1).SetChrAt(6, u't');
  c.Expect(34, LineTxt(d, 1) == u"MESAzztesta es otra");
  d.Line(1).InsChrsAt(0, u'z', 1);
  c.Expect(35, LineTxt(d, 1) == u"zMESAzztesta es otra");
  d.Line(1).InsChrsAt(1, u'y', 2);
  c.Expect(36, LineTxt(d, 1) == u"zyyMESAzztesta es otra");
  d.Line(1).InsTxtAt(1, u"aaa");
  c.Expect(37, LineTxt(d, 1) == u"zaaayyMESAzztesta es otra");
  d.Line(1).DelAt(1, 3);
  c.Expect(38, LineTxt(d, 1) == u"zyyMESAzztesta es otra");
  d.Line(1).DelAt(0, 10);
  c.Expect(39, LineTxt(d, 1) == u"esta es otra");
  d.Line(0).DelAt(18, 5);
  c.Expect(40, LineTxt(d, 0) == u"esta es una prueba");
  d.Line(0).DelAt(19, 5);
  // The edits above went to single lines, so the document's totals are brought up to date before
  // positions are asked for.
  d.Recount();
  c.Expect(41, LineTxt(d, 0) == u"esta es una prueba");
  c.Expect(42, d.ColToPos(2, 1) == 21 && d.ColToPos(30, 2) == 42);
  int col = -1, line = -1, col2 = -1, line2 = -1;
  d.PosToCol(21, &col, &line);
  d.PosToCol(42, &col2, &line2);
  c.Expect(43, col == 2 && line == 1 && col2 == 10 && line2 == 2);
  c.Expect(44, d.TextLen() == 43);
  if (d.LineCount() < 4) d.AddLines(4 - d.LineCount());
  d.Line(3).SetTxt(u"a\t\ty la ultima");
  d.Recount();
  c.Expect(45, d.Line(3).Len() == 14);
  // Tab stops lie 3 columns apart: "a" is column 0, the first TAB covers 1 and 2, the second 3 to
  // 5, and "y" is column 6. A column inside a TAB gives the TAB's own position.
  static const int kPos[12] = {43, 44, 44, 45, 45, 45, 46, 47, 48, 49, 50, 51};
  bool ok = true;
  for (int k = 0; k < 12; ++k) ok = ok && d.ColToPos(k, 3) == kPos[k];
  c.Expect(46, ok);
  // The way back gives the column where each character begins, so the two TABs answer 1 and 3.
  static const int kCol[5] = {0, 1, 3, 6, 7};
  ok = true;
  for (int k = 0; k < 5; ++k) {
    d.PosToCol(43 + k, &col, &line);
    ok = ok && col == kCol[k] && line == 3;
  }
  c.Expect(47, ok);
}

}  // namespace

int TestDocChecks(int failStep) {
  Checks c;
  c.failStep = failStep;
  RunChecks(c);
  return c.failed;
}

int TestDoc(int failStep) {
  // Any failure ends the whole process with code 1, so a caller only ever sees 1 returned;
  // TestDocChecks gives the count instead.
  if (TestDocChecks(failStep) != 0) std::exit(1);
  return 1;
}
