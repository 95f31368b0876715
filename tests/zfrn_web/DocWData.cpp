// The data sets of a web document page's request.
#include "DocWData.h"

#include <string>

#include "shared/ztext.h"

namespace webtest {

// Builds the test input for the document pages: the data sets the server answers with and the
// name/value list of a definition. Tree reads the fields of DocData when called and returns a new
// tree, so a field changed beforehand shows in the next answer. Its rows are named r0, r1 and so
// on, with stores, types and folios nested as rows of their parent.
PeerTree DocData::Tree() const {
  PeerTree t;
  t.Add(u"datValidSession").Set(u"ok", session ? u"1" : u"0").Set(u"html", u"<p>login</p>");
  PeerTree& br = t.Add(u"dBranch");
  PeerTree& b0 = br.Add(u"r0").Set(u"z_code", branchCode).Set(u"z_dscr", branchDscr).Set(u"z_tax", branchTax);
  b0.Add(u"r0").Set(u"z_code", u"S1").Set(u"z_dscr", storeDscr);
  // r1 becomes 02 North, r2 becomes 102 Branch 2. The store went into b0 before this loop, so that
  // reference is done with before br grows.
  for (int i = 1; i < branches; ++i)
    br.Add(u"r" + FromUtf8(std::to_string(i)))
        .Set(u"z_code", FromUtf8(i == 1 ? "02" : std::to_string(100 + i)))
        .Set(u"z_dscr", i == 1 ? u"North" : u"Branch " + FromUtf8(std::to_string(i)))
        .Set(u"z_tax", u"8");
  PeerTree& g0 = t.Add(u"dDct").Add(u"r0").Set(u"z_code", u"G1").Set(u"z_dscr", u"Sales");
  PeerTree& t0 = g0.Add(u"r0")
                     .Set(u"z_code", typeCode)
                     .Set(u"z_dscr", typeDscr)
                     .Set(u"z_nature", u"D")
                     .Set(u"z_tax", typeTax)
                     .Set(u"z_bignbranchparams", typeBig);
  t0.Add(u"r0").Set(u"z_branch", branchCode).Set(u"z_folio", u"15").Set(u"z_folioS", u"14");
  // i = 1 gives ORD Order, i = 2 gives T2 Type 2; neither gets a tax or z_bignbranchparams.
  for (int i = 1; i < types; ++i) {
    PeerTree& ti = g0.Add(u"r" + FromUtf8(std::to_string(i)))
                       .Set(u"z_code", i == 1 ? u"ORD" : u"T" + FromUtf8(std::to_string(i)))
                       .Set(u"z_dscr", i == 1 ? u"Order" : u"Type " + FromUtf8(std::to_string(i)))
                       .Set(u"z_nature", u"D");
    // ORD is left without a folio row, so the data also holds a type that has none for the branch.
    if (i > 1) ti.Add(u"r0").Set(u"z_branch", branchCode).Set(u"z_folio", u"1").Set(u"z_folioS", u"1");
  }
  PeerTree& cur = t.Add(u"dCur");
  cur.Add(u"r0").Set(u"z_code", u"USD").Set(u"z_dscr", u"Dollar").Set(u"z_rate", u"1");
  cur.Add(u"r1").Set(u"z_code", u"EUR").Set(u"z_dscr", u"Euro").Set(u"z_rate", u"20");
  t.Add(u"dTrader").Add(u"r0").Set(u"z_code", u"T1").Set(u"z_name", u"Tom");
  t.Add(u"dBank").Add(u"r0").Set(u"z_code", u"B1").Set(u"z_dscr", u"Bank One");
  t.Add(u"dJType").Add(u"r0").Set(u"z_code", u"J1").Set(u"z_dscr", u"Daily").Set(u"z_num", u"7");
  return t;
}

// Only gender depends on the argument: P for a supplier, otherwise S.
Kids AllOn(bool supplier) {
  return {{u"gender", supplier ? u"P" : u"S"}, {u"nature", u"C"},      {u"group", u"Sales"},
          {u"grand", u"G"},                    {u"z_pg", u"11111311111111"}, {u"z_pgcode", u"1111111"},
          {u"z_pginv", u"1"},                  {u"z_pgprt", u"1"},     {u"z_pgacc", u"1"}};
}

}  // namespace webtest
