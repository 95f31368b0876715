/*
 * Builds pieces of script source, not SQL: the texts returned here are expressions that the
 * generated page evaluates later, when its fields hold values. The key functions weave column
 * names into quoted script text and join the literals with "&", while WzrdSqlLit supplies those
 * literals.
 */
#include "zfrn/wizards/WzrdKeyScr.h"

#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"

WzrdKeyConds WzrdKeyCondsOf(const std::vector<WzrdScrKey>& keys) {
  WzrdKeyConds c;
  for (size_t j = 0; j < keys.size(); ++j) {
    const WzrdScrKey& k = keys[j];
    c.match += (j ? u" & \" AND " : u"\"") + k.name + u"=\" & " + k.lit;
    c.vals += (j ? u" & \",\" & " : u"") + k.lit;
    c.desc += (j ? u"," : u"") + k.name + u" DESC";
    c.names += (j ? u"," : u"") + k.name;
  }
  return c;
}

// For keys a and b, j=1 and op ">", the result reads "a=" & lit1 & " AND b>" & lit2; for j=0 the
// loop adds nothing.
std::u16string WzrdKeyAlt(const std::vector<WzrdScrKey>& keys, size_t j, std::u16string_view op) {
  std::u16string s = u"\"";
  for (size_t i = 0; i < j; ++i) s += keys[i].name + u"=\" & " + keys[i].lit + u" & \" AND ";
  return s.append(keys[j].name).append(op).append(u"\" & ").append(keys[j].lit);
}

std::u16string WzrdSqlLit(std::u16string_view expr) {
  WzrdOut o;
  WzrdSqlTxt(o, expr);
  return o.Txt();
}

std::u16string WzrdPerTable(int per) { return per ? u"tbl & \"_\" & frn.get(\"z_per\")" : u"tbl"; }

std::u16string WzrdPerMask(int per) { return per == 1 ? u"\"YY\"" : u"\"YYMM\""; }
