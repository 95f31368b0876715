// The report's drill-down pages, one per level of tables with their parameter section,
// grids and script; the dialog functions that the report scripts share; and the kind
// "rstRepCols", which asks the server for a report's columns.
#include <algorithm>
#include <cmath>
#include <string>

#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn/xml/SchemaText.h"

namespace {

using Str = std::u16string;

// A null parent gives null here and a count of 0 below, so lookups such as Count(Kid(node,
// u"child")) chain without checks. The zeros ask for a plain lookup; creating calls pass 1 as the
// third argument.
EXml* Kid(EXml* e, const zchar* name) { return e ? e->GetChild(name, 0, 0, 0) : nullptr; }
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }

// Serves both as the parameter list of the generated functions and as the arguments they pass to
// frn.dialog, so one string keeps the two in the same order. The generated tests also refer to
// prm0 and prm1 by name.
constexpr std::u16string_view kDialogArgs = u"pag,prm0,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10";

// A rule's attributes as inline attributes; nothing without a rule.
void RuleAtts(WzrdOut& out, EXml* rule) {
  for (size_t i = 0; rule && i < rule->GetAttCount(); ++i) out.Att(rule->GetAttName(i), rule->GetAttValAt(i));
}

// Builds one page in out_. Write runs the parameter section, the grids and the script in that
// order; the order matters because Grid fills numbers_ and Script reads it by table index. Write
// moves the buffer out at the end, so an object serves for a single page.
class ConsultPage {
public:
  ConsultPage(WzrdRepCtx& ctx, EXml* level, EXml* prms, int b, EXml* counter)
      : ctx_(ctx), level_(level), prms_(prms), b_(b), counter_(counter), style_(ctx.prmStyle) {}

  Str Write(const Str& rep, const Str& title, int labelW, int pageW, const Str& extraCode) {
    out_.Raw(u"<?xml version=\"1.0\" encoding=\"").Raw(ctx_.bZ80 ? u"UTF-8" : u"UTF-16").Raw(u"\"?>").Eol();
    out_.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", title).End().Eol();
    out_.Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"unfont", u"0").Att(u"tit", title);
    // The two page kinds style themselves differently: a bZ80 page carries the rule's attributes
    // inline, the other names a style and links css.zpl near the end. GroupStyle makes the same
    // choice.
    if (ctx_.bZ80) RuleAtts(out_, Rule(u"MainGrp", u"grp"));
    else out_.Att(u"style", u"MainGrp");
    out_.End().Raw(u"<br/>").Eol();
    // A nonzero chFilters drops only the visible section; Script still sets every parameter that
    // has an id.
    if (!WzrdChildVal(ctx_.def, u"chFilters")) Params(labelW, pageW);
    bool events = false;
    // Grid stands on the left of || so that it runs for each table. The other way round, the first
    // table with events would short-circuit the rest, losing their grids and their entries in
    // numbers_.
    for (size_t i = 0; i < Count(level_); ++i) events = Grid(level_->GetChildAt(i), static_cast<int>(i)) || events;
    out_.Line(0, u"</grp>").Line(0, u"<tools>");
    out_.Line(1, u"<tool tooltip=\"Export Page (HTML)...(Ctrl+H)\" scut=\"Ctrl+H\" dialog=\"_zs_export\" img=\"_TL_Export.png\"/>");
    out_.Line(1, u"<tool tooltip=\"Analyze Table...(Ctrl+Y)\" scut=\"Ctrl+Y\" OnMouseL=\"AnalyzeTable()\" img=\"_TL_Analyze.png\"/>");
    out_.Line(0, u"</tools>");
    if (!ctx_.bZ80) out_.Line(0, u"<css pag=\"css.zpl\"/>");
    Script(rep, events, extraCode);
    return std::move(out_.Str());
  }

private:
  // ---- Styles -------------------------------------------------------------------------------
  EXml* Rule(const zchar* name, const zchar* fallback) {
    EXml* r = Kid(style_, name);
    return r ? r : Kid(style_, fallback);
  }
  // The input and grid rules: IntGrp's own child for the tag, else IntGrp, else the tag's.
  EXml* InGroup(const zchar* tag) {
    // With an IntGrp present, the style's top-level rule for the tag is not consulted, even when
    // IntGrp has no child for that tag.
    EXml* grp = Kid(style_, u"IntGrp");
    if (EXml* r = Kid(grp, tag)) return r;
    return grp ? grp : Kid(style_, tag);
  }
  void GroupStyle() {
    if (ctx_.bZ80) RuleAtts(out_, Rule(u"IntGrp", u"grp"));
    else out_.Att(u"style", u"IntGrp");
  }

  // ---- Parameter section --------------------------------------------------------------------
  int Rows(int n) const { return WzrdRepGrpRows(ctx_, n); }

  void Params(int labelW, int pageW) {
    const size_t n = Count(prms_);
    auto but = [&](size_t i) { return Str(prms_->GetChildAt(i)->GetAttVal(u"but")); };
    // A list that does not start with a group gets a default one, also when it is empty. So a
    // group is open whenever a field is written, and the closing tag after the loop has its
    // partner.
    if (n == 0 || but(0) != u"grp") {
      int fields = 0;
      for (size_t i = 0; i < n; ++i) fields += but(i) != u"grp";
      out_.Tabs(1).Open(u"grp").Att(u"dim", PageDim(pageW, Rows(fields))).Att(u"tit", u"Report parameters");
      GroupStyle();
      out_.End().Eol();
    }
    // Label width with a tenth to spare plus one cell, cut to a whole number: 15 gives 16.5 + 1 =
    // 17.5, so 17.
    const int lw = static_cast<int>(std::trunc(labelW * 1.1 + 1));
    bool fieldInGroup = false;
    for (size_t i = 0; i < n; ++i) {
      EXml* p = prms_->GetChildAt(i);
      const Str kind = but(i), id = p->GetAttVal(u"id");
      if (kind == u"grp") {
        int inGroup = 0;
        // Counts the entries up to the next group, line breaks and entries without id included,
        // because each of them takes up a row.
        for (size_t k = i + 1; k < n && but(k) != u"grp"; ++k) ++inGroup;
        // From the second entry on, a group is already open, either the default one or the
        // previous one, and must be closed first. At index 0 nothing is open yet.
        if (i) out_.Line(0, u"</grp><br/><br/>");
        out_.Tabs(1).Open(u"grp").Att(u"id", id).Att(u"dim", PageDim(pageW, Rows(inGroup))).Att(u"tit", p->GetAttVal(u"txt"));
        GroupStyle();
        out_.End().Eol();
        fieldInGroup = false;
        continue;
      }
      if (kind == u"br") {
        out_.Line(1, u"<br/>");
        continue;
      }
      // The break goes before a field rather than after it, so a group's first field gets none and
      // the last leaves none trailing. The flag is set before the id test, so an entry without id
      // still separates its neighbours.
      if (i && fieldInGroup) out_.Raw(u"<br/>").Eol();
      fieldInGroup = true;
      if (id.empty()) continue;
      out_.Tabs(2).Raw(u"<sp/><txt dim=\"").Int(lw).Raw(u"\">").Xml(p->GetAttVal(u"txt")).Raw(u"</txt><sp/>").Eol();
      out_.Tabs(2);
      if (kind == u"chck") {
        out_.Open(u"chck").Att(u"id", id).Att(u"dim", u"2,16").Att(u"available", u"N").EndEmpty();
        continue;
      }
      out_.Open(u"inp").Att(u"id", id).Raw(u" dim=\"").Int(p->GetAttInt(u"ncel")).Raw(u",1\"");
      const int ti = p->GetAttInt(u"ti");
      // Type 1 is a number, here with two decimals fixed, and type 2 a date; other values write no
      // type attribute. WzrdRepGrid reads ti the same way but takes the decimals from the column.
      if (ti == 1) out_.Raw(u" type=\"number\" nd=\"2\"");
      if (ti == 2) out_.Raw(u" type=\"date\"");
      out_.Att(u"available", u"N");
      if (ctx_.bZ80) RuleAtts(out_, InGroup(u"inp"));
      out_.EndEmpty();
    }
    out_.Eol().Line(1, u"</grp><br/><br/>");
  }
  static Str PageDim(int pageW, int rows) {
    return FromUtf8(std::to_string(pageW) + "," + std::to_string(rows) + ",10,20");
  }

  // ---- Grids --------------------------------------------------------------------------------
  // The grid of one table, numbered by the counter; true when a column has events.
  bool Grid(EXml* node, int i) {
    const int m = WzrdRepSecNum(counter_, b_, i);
    // Pushed once per table in level order, so numbers_[i] belongs to level_->GetChildAt(i).
    numbers_.push_back(m);
    const Str rule = ctx_.bZ80 ? RuleText(InGroup(u"tbl")) : Str();
    return WzrdRepGrid(out_, node, m, rule);
  }
  static Str RuleText(EXml* rule) {
    WzrdOut o;
    RuleAtts(o, rule);
    return std::move(o.Str());
  }

  // ---- Script -------------------------------------------------------------------------------
  void Script(const Str& rep, bool events, const Str& extraCode) {
    out_.Raw(u"<script>");
    if (!ctx_.bZ80) out_.BeginCData();
    out_.Eol();
    out_.Tabs(1).Raw(u"InstallDriver(\"").Raw(ctx_.bZ80 ? u"ZDB75" : u"ZDB8").Raw(u"\");").Eol();
    out_.Line(1, u"class Main {").Line(2, u"var frn,frP;").Line(2, u"var xmlData;");
    out_.Line(2, u"fun Main() {").Line(3, u"frn=new FRNT; frP=new FRNTP;").Line(3, u"xmlData=frn.param(0);").Line(3, u"var tbl;");
    int v = 0;
    for (size_t i = 0; i < Count(prms_); ++i) {
      const Str id = prms_->GetChildAt(i)->GetAttVal(u"id");
      // Only parameters with an id take a number, and param(0) is the data, so v starts at 1: ids
      // a, none, b give a param(1) and b param(2).
      if (id.empty()) continue;
      out_.Tabs(3).Raw(u"frn.set(\"").Raw(id).Raw(u"\",frn.param(").Int(++v).Raw(u"));").Eol();
    }
    for (size_t i = 0; i < Count(level_); ++i) {
      EXml* node = level_->GetChildAt(i);
      const Str mov = u"mov" + FromUtf8(std::to_string(numbers_[i]));
      out_.Tabs(3).Raw(u"tbl=getXml(xmlData,\"").Raw(node->GetAttVal(u"data")).Raw(u"\");").Eol();
      // The generated loop stores each row's index in _zr, the grid's hidden column. OpenWin reads
      // it back to find the selected row's data in xmlData, so both must keep the same name.
      out_.Line(3, u"for(var i=0,n=nXml(tbl);i<n;i++)setXml(tbl,\"r\" & i,\"_zr\",i);");
      out_.Tabs(3).Raw(u"frn.set(\"").Raw(mov).Raw(u"\",tbl);").Eol();
      out_.Tabs(3).Raw(u"for (var i=0,n=nXmlAtt(tbl);i<n;i++) { frn.setX(getXmlX(tbl,7,i),\"").Raw(mov);
      out_.Raw(u"\",\"sum\",getXmlX(tbl,8,i));}").Eol();
    }
    out_.Line(2, u"}");
    for (size_t i = 0; i < Count(level_); ++i) {
      EXml* node = level_->GetChildAt(i);
      // Same test as in WzrdRepGrid, which writes the OnEnter and OnMouseD calls to OpenWin. If
      // the two differed, a grid could call a function the script lacks.
      if (!Count(Kid(node, u"child"))) continue;
      const Str m = FromUtf8(std::to_string(numbers_[i]));
      out_.Tabs(2).Raw(u"fun OpenWin").Raw(m).Raw(u"() {").Eol();
      out_.Tabs(3).Raw(u"var row=frn.get(\"mov").Raw(m).Raw(u"\",-1,\"_zr\");").Eol();
      out_.Tabs(3).Raw(u"var xmlData2=getXmlX(xmlData,\"").Raw(node->GetAttVal(u"data")).Raw(u"\",3,row);").Eol();
      // The dialog's name must equal the one WzrdRepConsult gives the child page: report R and
      // grid 2 make RS2.
      out_.Tabs(3).Raw(u"frn.dialog(\"").Raw(rep).Raw(u"S").Raw(m).Raw(u"\",xmlData2");
      // Runs over every entry, groups and breaks included, so it passes at least as many values as
      // Main numbered, each in its own position. The child page can then read them with the same
      // numbering.
      for (size_t k = 1; k <= Count(prms_); ++k) out_.Raw(u",frn.param(").Int(static_cast<long long>(k)).Raw(u")");
      out_.Raw(u");").Eol().Line(2, u"}");
    }
    // The default grid: the page's first (grid 1 on the top page).
    const int first = 10 * (b_ > 0 ? counter_->GetChildByCode(u'r', b_ - 1, 0, 1, 0)->GetValInt() : 0) + 1;
    // Keeps the current position when its name begins with mov, otherwise falls back to the page's
    // first grid. Below a table numbered 2 that is 10 * 2 + 1 = 21.
    out_.Line(2, u"fun AnalyzeTable() {");
    out_.Tabs(3).Raw(u"var mov=frn.getPos(); if(mid(mov,0,3)&!\"mov\") mov=\"mov").Int(first).Raw(u"\";").Eol();
    out_.Line(3, u"frn.dialog(\"tableAnalyzer\",mov);").Line(2, u"}");
    out_.Line(2, u"fun ShowTooltip() {var tabla = frn.getPos(); frn.set(\"tooltip_\"&tabla,frn.getAtt(tabla,\"tooltip\",frn.getIdI(tabla)));}");
    if (events) WzrdRepDialogFuns(out_, 2);
    if (!extraCode.empty()) {
      out_.Eol().Line(2, u"//Code Functions defined in report wizard");
      // Splits the code at carriage returns so that each line gets its own indent. The last line
      // needs no terminator, and a closing return adds no empty line.
      for (size_t at = 0; at < extraCode.size();) {
        size_t cr = extraCode.find(u'\r', at);
        if (cr == Str::npos) cr = extraCode.size();
        out_.Line(2, std::u16string_view(extraCode).substr(at, cr - at));
        at = cr + 1;
      }
      out_.Eol();
    }
    out_.Line(1, u"}");
    if (!ctx_.bZ80) out_.EndCData();
    out_.Raw(u"</script>").Eol().Line(0, u"</pag>");
  }

  WzrdRepCtx& ctx_;
  EXml* level_;
  EXml* prms_;
  // Depth of the page's level, 0 at the top. Entry b_ - 1 of counter_ holds the number of the
  // table this page hangs under.
  int b_;
  EXml* counter_;
  EXml* style_;               // the parameter style element, may be null (not owned)
  std::vector<int> numbers_;  // the grid number of each table of the level
  WzrdOut out_{8192};
};

}  // namespace

// The grid group of a table numbered m: the group, the grid with its columns, the hidden
// record number and the sum row, and the tooltip field; `rule` ends the grid's tag.
bool WzrdRepGrid(WzrdOut& out, EXml* node, int m, std::u16string_view rule) {
  // The sizes are texts of the form width,height; an empty one takes a default, 105,32 for the
  // group and 99,34 for the grid.
  const Str grpSize = node->GetAttVal(u"grpSize"), grdSize0 = node->GetAttVal(u"grdSize");
  const Str grdSize = grdSize0.empty() ? u"99,34" : grdSize0;
  const Str mov = u"mov" + FromUtf8(std::to_string(m));
  out.Tabs(1).Open(u"grp").Att(u"id", u"grpMov" + FromUtf8(std::to_string(m)));
  out.Att(u"dim", (grpSize.empty() ? Str(u"105,32") : grpSize) + u",10,20").Att(u"style", u"IntGrp");
  out.Att(u"tit", node->GetAttVal(u"datDscr")).End().Raw(u"<br/><tab/>").Eol();
  out.Tabs(1).Open(u"tbl").Att(u"id", mov).Att(u"dim", grdSize).Att(u"OnActive", u"ShowTooltip()");
  if (*node->GetAttVal(u"grdWhiteZero")) out.Att(u"WhiteZero", node->GetAttVal(u"grdWhiteZero"));
  out.Att(u"Reorder", u"Y").Att(u"modify", u"N").Att(u"nren", u"fijo");
  if (Count(Kid(node, u"child"))) {
    const Str open = u"OpenWin" + FromUtf8(std::to_string(m)) + u"()";
    out.Att(u"OnEnter", open).Att(u"OnMouseD", open);
  }
  // The rule goes in raw inside the still open tag, so it must already be attribute text, as
  // RuleText makes it, or empty.
  out.Raw(rule).End().Eol();
  bool events = false;
  EXml* cols = Kid(node, u"cols");
  for (size_t k = 0; k < Count(cols); ++k) {
    EXml* c = cols->GetChildAt(k);
    out.Tabs(2).Open(u"col").Att(u"name", c->GetAttVal(u"dscr")).Att(u"id", c->GetName());
    if (*c->GetAttVal(u"tooltip")) out.Att(u"tooltip", c->GetAttVal(u"tooltip"));
    const int ti = c->GetAttInt(u"ti"), nd = c->GetAttInt(u"nd");
    if (ti == 1) {
      out.Att(u"type", u"number");
      if (nd >= 1) out.Att(u"nd", nd);
    }
    if (ti == 2) out.Att(u"type", u"date");
    EXml* ev = Kid(c, u"events");
    // Event names become attribute names here, which is why WzrdRepNamesOk checks them beforehand.
    for (size_t e = 0; e < Count(ev); ++e) out.Att(ev->GetChildAt(e)->GetName(), ev->GetChildAt(e)->GetVal());
    events = events || Count(ev);
    out.EndEmpty().Eol();
  }
  out.Line(2, u"<col name=\"Record Num\" id=\"_zr\" type=\"number\" visible=\"N\"/>");
  out.Line(2, u"<rec name=\"Sum\" id=\"sum\" fixed=\"Y\"/>");
  out.Line(1, u"</tbl>");
  // The tooltip field is as wide as the grid: 80,20 gives 80. Its id, tooltip_ plus the grid's id,
  // is the one the script's ShowTooltip builds.
  const Str w = grdSize0.empty() ? Str(u"99") : grdSize0.substr(0, grdSize0.find(u','));
  out.Tabs(1).Raw(u"<br/><tab/><inp id=\"tooltip_").Raw(mov).Chr(u'"').Att(u"dim", w + u",1");
  out.Raw(u" type=\"string\" align=\"R\" style=\"NoInp\" modify=\"N\" available=\"N\"/>").Eol();
  out.Line(1, u"</grp>").Line(1, u"<br/><br/>");
  return events;
}

int WzrdRepGrpRows(WzrdRepCtx& ctx, int n) {
  EXml* grp = Kid(ctx.prmStyle, u"IntGrp");
  // The default of 4 applies only when the attribute is absent; a written 0 counts as 0. With 4,
  // six fields need 6 + ceil(24 / 20) + 2 = 10 rows, and none at all gives 3.
  const int hSpace = grp && grp->GetAttValOrNull(u"hSpace") ? grp->GetAttInt(u"hSpace") : 4;
  return n == 0 ? 3 : n + static_cast<int>(std::ceil(n * hSpace / 20.0)) + 2;
}

void WzrdRepDialogFuns(WzrdOut& out, int tabs) {
  out.Tabs(tabs).Raw(u"fun Dialog(").Raw(kDialogArgs).Raw(u") { frn.dialog(").Raw(kDialogArgs).Raw(u");}").Eol();
  out.Line(tabs, u"//Opens the specified page as dialog ONLY if prm0 can be modified(prm0 can be a grid and prm1 a column)");
  out.Tabs(tabs).Raw(u"fun DialogCond(").Raw(kDialogArgs).Raw(u") {").Eol();
  out.Line(tabs + 1, u"var bValid=1;");
  out.Line(tabs + 1, u"if(prm0 &! \"\") {");
  bool first = true;
  // Generates six chained tests: the three attributes of prm0 itself, then the same three for its
  // column prm1. One N is enough to block the dialog, while an empty prm0 skips the tests and the
  // dialog opens.
  for (const zchar* col : {u"", u",prm1"}) {
    for (const zchar* att : {u"modify", u"available", u"visible"}) {
      out.Tabs(tabs + 2).Raw(first ? u"if" : u"else if").Raw(u"(frn.getAtt(prm0,\"").Raw(att).Raw(u"\"").Raw(col);
      out.Raw(u")==\"N\") bValid=0;").Eol();
      first = false;
    }
  }
  out.Line(tabs + 1, u"}");
  out.Tabs(tabs + 1).Raw(u"if(bValid==1) frn.dialog(").Raw(kDialogArgs).Raw(u");").Eol();
  out.Line(tabs, u"}");
}

int WzrdRepConsult(WzrdRepCtx& ctx, const zchar* rep, const zchar* title, EXml* level, EXml* prms, int labelW, int pageW,
                   const zchar* extraCode, int b, EXml* counter) {
  WzrdRepCounter count(counter);
  EXml* ctr = count.Get();
  if (!ctr || !ctx.result) return 1;
  // The top page is the report name plus S; a deeper one adds the number of its parent table, read
  // from the counter entry one level up.
  const Str name = Str(rep ? rep : u"") + u"S" +
                   (b > 0 ? FromUtf8(std::to_string(ctr->GetChildByCode(u'r', b - 1, 0, 1, 0)->GetValInt())) : Str());
  const Str page = ConsultPage(ctx, level, prms, b, ctr).Write(rep ? rep : u"", title ? title : u"", labelW, pageW,
                                                                extraCode ? extraCode : u"");
  EXml* consult = ctx.result->GetChild(u"consult", 0, 1, 0);
  // The page is stored before the recursion, so in consult a parent comes ahead of its children,
  // as r0, r1 and so on.
  EXml* r = consult->AddChildByCode(u'r', static_cast<int>(consult->GetChildCount(nullptr)), page.c_str());
  r->SetAttVal(u"name", name.c_str());
  for (size_t i = 0; i < Count(level); ++i) {
    EXml* child = Kid(level->GetChildAt(i), u"child");
    // Writing the page left this level's counter at its last table. Numbering table i again makes
    // the child page read its own parent's number for its name and grids.
    WzrdRepSecNum(ctr, b, static_cast<int>(i));
    // Tables without children get no page of their own, matching the missing OpenWin function;
    // this also ends the recursion.
    if (Count(child)) WzrdRepConsult(ctx, rep, title, child, prms, labelW, pageW, extraCode, b + 1, ctr);
  }
  return 1;
}

// ===== The kind "rstRepCols" ====================================================================

int WzrdRstRepCols(EXml* result, EXml* args, Zdbs* cnc, const zchar* path) {
  EXml* def = result && args ? args->GetChildAt(1) : nullptr;
  if (!def || !cnc) return 0;
  WzrdRepCtx ctx;
  ctx.result = result;
  ctx.def = def;
  ctx.cnc = cnc;
  // Any exception from the request becomes a 0 for the caller instead of leaving this function.
  try {
    return WzrdRstRepColsReq(ctx, path);
  } catch (...) {
    return 0;
  }
}

int WzrdRstRepColsReq(WzrdRepCtx& ctx, const zchar* path) {
  if (!ctx.def || !ctx.result || !ctx.cnc) return 0;
  // The answer is collected in an element of its own and copied only once the request has
  // returned, so a request that throws leaves ctx.result as it was.
  WzrdElm reply(Frn().xml);
  if (!reply) return 0;
  // Written into the caller's definition itself, and before the call, since that definition is
  // what gets sent.
  ctx.def->SetAttVal(u"mode", u"2");
  ctx.cnc->ExecTreeReq(ctx.def, reply.Get(), path ? path : u"");
  ctx.result->Copy(reply.Get());
  return 1;
}
