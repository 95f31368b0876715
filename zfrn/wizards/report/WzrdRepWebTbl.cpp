// The nested report tables of the web report page: for every node of the column tree, a
// table whose rows are the records of the node's data set in the reply tree 'temp', each
// level's tables written inside the loop over the rows of the level above.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn/wizards/report/WzrdRepWeb.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

using Str = std::u16string;

constexpr int kMaxLevel = 30;
constexpr int kMaxIndent = 60;

Str Num(int n) { return FromUtf8(std::to_string(n)); }

// A definition text as markup inside a JavaScript string of the payload: the XML entities
// first, so that a heading can hold no tag, then the literal's own escapes.
Str HtmlInJs(const zchar* text) { return WzrdWebJs(WzrdEscXml(text ? text : u"").c_str()); }

// The access path of a node: 'name0',i{N0},...,'own name', the names from the node's
// parents and the loop numbers from the counter.
Str AccessPath(EXml* parents, int level, EXml* counter) {
  auto key = [&](int j) {
    EXml* k = parents->GetChildByCode(u'r', j, 0, 0, 0);
    return WzrdWebJs(k ? k->GetVal() : u"");
  };
  Str a;
  for (int j = 0; j < level; ++j) {
    EXml* c = counter->GetChildByCode(u'r', j, 0, 0, 0);
    a += Str(u"'") + key(j) + Str(u"',i") + Num(c ? c->GetValInt() : 0) + u",";
  }
  return a + Str(u"'") + key(level) + u"'";
}

}  // namespace

int WzrdRepWebTbl(int level, int indent, EXml* nodes, std::u16string& out, const zchar* title, EXml* counter,
                  const zchar*, int parentCols) {
  if (level < 0 || level >= kMaxLevel || indent < 0 || indent >= kMaxIndent || !nodes) return 1;
  WzrdRepCounter count(counter);
  EXml* ctr = count.Get();
  if (!ctr) return 1;
  const Str pad(static_cast<size_t>(indent), u' ');
  auto line = [&](std::u16string_view js) {
    WzrdWebLineOpen(out);
    WzrdWebPut(out, pad);
    WzrdWebPut(out, js);
    WzrdWebLineClose(out);
  };
  const size_t n = nodes->GetChildCount(nullptr);
  for (size_t j = 0; j < n; ++j) {
    EXml* node = nodes->GetChildAt(j);
    EXml* cols = node->GetChild(u"cols", 0, 1, 0);
    EXml* child = node->GetChild(u"child", 0, 1, 0);
    EXml* parents = node->GetChild(u"parents", 0, 1, 0);
    const Str num = Num(WzrdRepSecNum(ctr, level, static_cast<int>(j)));
    const Str path = AccessPath(parents, level, ctr);
    const size_t nc = cols->GetChildCount(nullptr);
    if (level > 0) {
      // A parent record without data of this node shows no table of it, and its later
      // siblings still show theirs.
      line(u"      if (zml.N('temp'," + path + u")) {");
      line(u"      str=str+\"<tr><td><p> </p></td><td colspan='" + Num(parentCols > 2 ? parentCols - 1 : 1) +
           u"'>\";");
    }
    line(u"      str=str+\"<table class='tblRep' style='margin-left:auto; margin-right:auto;'>\";");
    if (level == 0) line(u"      str=str+\"<caption class='cptRep GrayS'>" + HtmlInJs(title) + u"</caption>\";");
    Str head = u"      str=str+\"<tr>";
    Str row = u"        str=str+\"<tr>";
    for (size_t c = 0; c < nc; ++c) {
      EXml* e = cols->GetChildAt(c);
      const bool numeric = e->GetAttInt(u"ti") == 1;
      const Str pCls = numeric ? u"pNum" : u"pRep";
      head += Str(u"<th class='") + (numeric ? u"thNum" : u"thRep") + Str(u"'><p class='") + pCls + Str(u"'>") +
              HtmlInJs(e->GetAttVal(u"dscr")) + u"</p></th>";
      const Str at = Str(u"'temp',") + path + Str(u",i") + num + Str(u",'") + WzrdWebJs(e->GetName()) + u"'";
      const Str value = numeric ? Str(u"Mask(zml.valA(") + at + Str(u"),") + Num(e->GetAttInt(u"nd")) + u")"
                                : Str(u"zml.getA(") + at + u")";
      row += Str(u"<td class='") + (numeric ? u"tdNum" : u"tdRep") + Str(u"'><p class='") + pCls + Str(u"'>\"+_z_esc(") +
             value + u")+\"</p></td>";
    }
    line(head + u"</tr>\";");
    line(u"      for (var i" + num + Str(u"=0,n") + num + Str(u"=zml.N('temp',") + path + Str(u");i") + num + Str(u"<n") + num + Str(u";i") +
         num + u"++) {");
    line(row + u"</tr>\";");
    if (child->GetChildCount(nullptr))
      WzrdRepWebTbl(level + 1, indent + 2, child, out, title, ctr, num.c_str(), static_cast<int>(nc));
    line(u"      }");
    line(u"      str=str+\"</table>\";");
    if (level > 0) {
      line(u"      str=str+\"</td></tr>\";");
      line(u"      }");
    }
  }
  return 1;
}
