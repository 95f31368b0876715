// The document page wizard: the current page with every switch on (both grids, every
// extra-input section) generated, next to parsing and validating the text it writes; and
// the classic page of a definition with every digit on, next to the current page of the
// same definition on a side that takes the current layout.
#include <benchmark/benchmark.h>

#include <string>

#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

namespace {

XmlTbl& Xml() {
  static XmlTbl t = [] {
    XmlTbl x{};
    OpenXmlH(&x, nullptr, nullptr);
    Frn().xml = &x;
    return x;
  }();
  Frn().xml = &t;
  return t;
}

// A mode 2 definition with every switch on and two extra inputs in each section.
EXml* AllOn() {
  static EXml* def = [] {
    EXml* holder = Xml().NvoElm();
    std::u16string t = u"<d><gender>S</gender><type>Invoice</type><group>Sales</group><rootDoc>V</rootDoc>"
                       u"<foliofield>z_bank</foliofield><acrCode>Y</acrCode><inventory>Y</inventory>"
                       u"<portfolio>Y</portfolio><general>";
    for (const char16_t* k : {u"currency", u"reference", u"referenceDate", u"comments", u"tax", u"tax2",
                              u"terms", u"freight", u"bank", u"authorizes", u"interest", u"transfer"})
      t += u"<r><id>" + std::u16string(k) + u"</id><val>Y</val></r>";
    t += u"<r><id>prevDoc</id><val>required</val></r><r><id>discounts</id><val>3</val></r></general><acr>";
    for (const char16_t* k : {u"trader", u"tin", u"address", u"dueDate", u"advance"})
      t += u"<r><id>" + std::u16string(k) + u"</id><val>Y</val></r>";
    t += u"<r><id>creditLimit</id><val>validate</val></r></acr><inv>";
    for (const char16_t* k : {u"unit", u"price", u"dscr"}) t += u"<r><id>" + std::u16string(k) + u"</id><val>Y</val></r>";
    t += u"<r><id>discounts</id><val>3</val></r></inv><prtf><r><id>balance</id><val>Y</val></r>"
         u"<r><id>tax</id><val>Y</val></r><r><id>multiBranch</id><val>Y</val></r></prtf><extraInputs>";
    int n = 0;
    for (const char16_t* s : {u"detailLeft", u"detailRight", u"beforeGrid", u"afterGrid", u"footerLeft", u"footerRight"}) {
      for (int k = 0; k < 2; ++k) {
        t += u"<i><id>x";
        t.push_back(static_cast<char16_t>(u'a' + n++));
        t += u"</id><frnSect>" + std::u16string(s) + u"</frnSect><txt>Extra</txt><but>edt</but><ncel>12</ncel>"
             u"<print>Y</print><stmt>_z_catalog(recSearch,invItem,z_code)</stmt></i>";
      }
    }
    t += u"</extraInputs></d>";
    ParseTxtExml(t.c_str(), holder);
    return holder->GetChildAt(0);
  }();
  return def;
}

std::u16string Generate() {
  EXml* out = Xml().NvoElm();
  WzrdDoc(nullptr, out, nullptr, AllOn());
  std::u16string text = out->GetVal();
  Xml().DelElm(out);
  return text;
}

void BM_GenerateAllSwitchesPage(benchmark::State& state) {
  size_t chars = 0;
  for (auto _ : state) {
    EXml* out = Xml().NvoElm();
    benchmark::DoNotOptimize(WzrdDoc(nullptr, out, nullptr, AllOn()));
    chars = std::u16string(out->GetVal()).size();
    Xml().DelElm(out);
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_GenerateAllSwitchesPage)->Unit(benchmark::kMicrosecond);

void BM_ParseAndValidateThatPage(benchmark::State& state) {
  const std::u16string text = Generate();
  for (auto _ : state) {
    XmlDct doc;
    benchmark::DoNotOptimize(doc.Parse(text.c_str(), 1));
    benchmark::DoNotOptimize(XmlDct::Validate(&doc));
  }
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndValidateThatPage)->Unit(benchmark::kMicrosecond);

// Every digit of every digit string on; gender N takes the classic layout (items and
// portfolio), gender S the current one.
EXml* EveryDigit(const std::u16string& gender) {
  EXml* holder = Xml().NvoElm();
  const std::u16string t = u"<d><gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group>"
                           u"<typeCode>FAC</typeCode><grand>V</grand><z_pg>111131111111111</z_pg>"
                           u"<z_pgcode>1111131</z_pgcode><z_pginv>11131</z_pginv><z_pgprt>11</z_pgprt>"
                           u"<z_pgacc>100001</z_pgacc></d>";
  ParseTxtExml(t.c_str(), holder);
  return holder->GetChildAt(0);
}

void GenerateBench(benchmark::State& state, EXml* def) {
  size_t chars = 0;
  for (auto _ : state) {
    EXml* out = Xml().NvoElm();
    benchmark::DoNotOptimize(WzrdDoc(nullptr, out, nullptr, def));
    chars = std::u16string(out->GetVal()).size();
    Xml().DelElm(out);
  }
  state.counters["chars"] = static_cast<double>(chars);
}

void BM_GenerateClassicEveryDigitPage(benchmark::State& state) {
  static EXml* def = EveryDigit(u"N");
  GenerateBench(state, def);
}
BENCHMARK(BM_GenerateClassicEveryDigitPage)->Unit(benchmark::kMicrosecond);

void BM_GenerateCurrentPageOfThatDefinition(benchmark::State& state) {
  static EXml* def = EveryDigit(u"S");
  GenerateBench(state, def);
}
BENCHMARK(BM_GenerateCurrentPageOfThatDefinition)->Unit(benchmark::kMicrosecond);

}  // namespace
