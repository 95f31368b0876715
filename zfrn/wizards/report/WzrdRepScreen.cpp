// The report's parameter screen page: the parameter groups with their label and field
// lines, link fields and spacers, the run button, the movement grids of a report shown on
// screen, the menu, the tools and the style line. The page script follows the layout.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn/xml/SchemaText.h"

namespace {

using Str = std::u16string;

EXml* Kid(EXml* e, const zchar* name) { return e ? e->GetChild(name, 0, 0, 0) : nullptr; }
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }
Str Dec(long long v) { return FromUtf8(std::to_string(v)); }

// Writes the page's XML straight through in document order, with no tree in between, so each
// method has to leave the groups it opened closed, or closed by a known later step.
class ScreenLayout {
public:
  ScreenLayout(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) : ctx_(ctx), run_(run), out_(out) {}

  // The main group opened here is closed only after RunButton, so the parameters, the button and
  // the grids all lie inside it. The pag element stays open on purpose: WzrdRepScreen closes it
  // after the script.
  void Write() {
    out_.Raw(u"<?xml version=\"1.0\" encoding=\"").Raw(ctx_.bZ80 ? u"UTF-8" : u"UTF-16").Raw(u"\"?>").Eol();
    out_.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", run_.title).End().Eol();
    out_.Open(u"grp").Att(u"id", u"z_MainGrp").Att(u"dim", u"1,-1,10,20").Att(u"unfont", u"0").Att(u"tit", run_.title);
    Style(u"grp", u"MainGrp");
    out_.End().Raw(u"<br/>").Eol();
    Params();
    RunButton();
    out_.Line(0, u"</grp>").Line(0, u"<menu>").Line(1, u"<menu name=\"Report\" hk=\"R\">");
    out_.Line(2, u"<menu name=\"Configure page\" hk=\"f\" dialog=\"_zs_printConfig\"/>").Line(1, u"</menu>").Line(0, u"</menu>");
    Tools();
    // With bZ80 the styles are already written inline by Style, so no style line is needed.
    if (!ctx_.bZ80) out_.Open(u"css").Att(u"pag", run_.css.empty() ? u"css.zpl" : run_.css).EndEmpty().Eol();
  }

private:
  // ` style="Name"`, or with bZ80 the rule's inline attributes for the tag.
  void Style(const zchar* tag, const zchar* name) {
    if (ctx_.bZ80) out_.Raw(WzrdCssAtts(ctx_, ctx_.prmStyle, tag, name));
    else out_.Att(u"style", name);
  }
  static void Events(WzrdOut& out, EXml* entry) {
    EXml* ev = Kid(entry, u"events");
    for (size_t e = 0; e < Count(ev); ++e) out.Att(ev->GetChildAt(e)->GetName(), ev->GetChildAt(e)->GetVal());
  }
  // A generated handler, unless the entry's own events name it.
  static void Handler(WzrdOut& out, EXml* entry, const zchar* name, const Str& call) {
    // Events writes the entry's own handlers as attributes as well, and XML forbids the same
    // attribute twice in one element.
    if (!Kid(Kid(entry, u"events"), name)) out.Att(name, call);
  }
  Str GroupDim(int n) const { return Dec(run_.pageW) + u"," + Dec(WzrdRepGrpRows(ctx_, n)) + u",10,20"; }

  // ---- Parameters ---------------------------------------------------------------------------
  void Params() {
    EXml* prms = run_.prms;
    const size_t n = Count(prms);
    auto but = [&](size_t i) { return Str(prms->GetChildAt(i)->GetAttVal(u"but")); };
    // When the list is empty or does not begin with a group, a default group is opened, so the
    // closing tag at the end of Params has a group to close in every case.
    if (n == 0 || but(0) != u"grp") {
      int fields = 0;
      for (size_t i = 0; i < n; ++i) fields += but(i) != u"grp";
      out_.Tabs(1).Open(u"grp").Att(u"dim", GroupDim(fields)).Att(u"tit", u"Report parameters");
      Style(u"grp", u"IntGrp");
      out_.End().Eol();
    }
    // Every entry but the first of a group starts by ending the line before it. A br entry does
    // only that, so field, br, field gives two breaks in a row and thus an empty line between the
    // fields.
    bool afterGroup = true;
    for (size_t i = 0; i < n; ++i) {
      EXml* p = prms->GetChildAt(i);
      if (but(i) == u"grp") {
        // Counts up to the next group or the end. Line breaks are counted too, since they take up
        // a row.
        int inGroup = 0;
        for (size_t k = i + 1; k < n && but(k) != u"grp"; ++k) ++inGroup;
        // From the second entry on, some group is open, either the default one or the one before;
        // a group that comes first has nothing to close.
        if (i) out_.Line(0, u"</grp><br/><br/>");
        out_.Tabs(1).Open(u"grp").Att(u"id", p->GetAttVal(u"id")).Att(u"dim", GroupDim(inGroup)).Att(u"tit", p->GetAttVal(u"txt"));
        Style(u"grp", u"IntGrp");
        Events(out_, p);
        out_.End().Eol();
        afterGroup = true;
        continue;
      }
      if (i && !afterGroup) out_.Raw(u"<br/>").Eol();
      afterGroup = false;
      if (but(i) == u"br") continue;
      Field(p, but(i));
    }
    out_.Raw(u"<br/>").Eol().Line(1, u"</grp>");
  }

  void Field(EXml* p, const Str& but) {
    const Str id = p->GetAttVal(u"id");
    // An entry without a kind is a plain input. The rename for bZ80 comes first, so the tests
    // below and the style lookup see the final tag.
    Str tag = but.empty() ? Str(u"inp") : but;
    if (ctx_.bZ80 && tag == u"but") tag = u"bot";
    // A tenth wider plus one, cut to a whole number: 12 gives 14.2 and so 14. The same width
    // serves all labels, which keeps the fields aligned.
    const int lw = static_cast<int>(run_.labelW * 1.1 + 1);
    out_.Tabs(3).Raw(u"<tab/><txt dim=\"").Int(lw).Raw(u"\">").Xml(p->GetAttVal(u"txt")).Raw(u"</txt><sp/>").Eol();
    out_.Tabs(2).Open(tag).Att(u"id", id);
    if (*p->GetAttVal(u"tooltip")) out_.Att(u"tooltip", p->GetAttVal(u"tooltip"));
    // A chck has a fixed size and takes its YN pair from the parameter options; the other kinds
    // use the width WzrdRepPrmList worked out.
    if (tag == u"chck") out_.Att(u"dim", u"2,16").Att(u"YN", p->GetAttVal(u"YN"));
    else out_.Att(u"dim", Str(p->GetAttVal(u"ncel")) + u",1");
    // The codes in ti are the definition's type numbers; GetData relies on 1 being the number
    // type. Other codes write no type attribute.
    switch (p->GetAttInt(u"ti")) {
      case 1: out_.Att(u"type", u"number"); break;
      case 2:
        out_.Att(u"type", u"date");
        if (tag == u"edt") {
          // Button and F9 open the same date dialog on this field. OnChange needs a function named
          // Date plus the id in the page script, just as catalogue fields below need Code plus the
          // id.
          Handler(out_, p, u"OnButton", u"Dialog(_zs_date," + id + u")");
          Handler(out_, p, u"OnF9", u"Dialog(_zs_date," + id + u")");
          Handler(out_, p, u"OnChange", u"Date" + id + u"()");
        }
        break;
      case 3: out_.Att(u"type", u"time"); break;
      case 4: out_.Att(u"type", u"capital"); break;
      case 5: {
        // Uses the count as defined, not the widened ncel; a count below 1 falls back to 10.
        const int nc = p->GetAttInt(u"nc");
        out_.Att(u"type", u"folio").Att(u"nc", nc < 1 ? 10 : nc);
        break;
      }
      default: break;
    }
    const Str link = p->GetAttVal(u"link"), source = p->GetAttVal(u"source");
    if (p->GetAttInt(u"bCtlg") && tag == u"edt") {
      // The catalogue's page, table and key, in the order Items stored them and WzrdRepPrmList
      // checked them.
      const Str d0 = WzrdChildTxt(p, 0), d1 = WzrdChildTxt(p, 1), d2 = WzrdChildTxt(p, 2);
      Str call;
      // The two general search pages share one call form. With table t, key k, link name and id p1
      // it is Dialog(recSearch,t,'k,name',,,,p1:k). Any other page gets Dialog(page,p1,t,k,name),
      // where an empty link still keeps its comma.
      if (!TxtCmpNoCase(d0.c_str(), u"recSearch") || !TxtCmpNoCase(d0.c_str(), u"catalogSearch")) {
        call = u"Dialog(recSearch," + d1 + u",'" + d2 + (link.empty() ? u"" : u"," + link) + u"',," +
               (source.empty() ? u"" : u";src:" + source) + u",," + id + u":" + d2 + u")";
      } else {
        call = u"Dialog(" + d0 + u"," + id + u"," + d1 + u"," + d2 + u"," + link + (source.empty() ? u"" : u"," + source) + u")";
      }
      Handler(out_, p, u"OnButton", call);
      Handler(out_, p, u"OnF9", call);
      Handler(out_, p, u"OnChange", u"Code" + id + u"()");
    }
    Events(out_, p);
    // A combo refuses the empty choice unless its default is _z_white or its bNull option is a
    // number other than 0.
    if (tag == u"cmb" && Str(p->GetAttVal(u"default")) != u"_z_white" && !p->GetAttInt(u"bNull")) out_.Att(u"Null", u"N");
    if (ctx_.bZ80) out_.Raw(WzrdCssAtts(ctx_, ctx_.prmStyle, tag.c_str(), u"IntGrp"));
    if (tag == u"img") out_.Att(u"bPx", u"1");
    out_.EndEmpty();
    if (!link.empty()) {
      // A second field that the user can't edit, tied by its link attribute to the parameter and
      // the linked column. Its width of 40 is part of the 42 that WzrdRepPrmList adds.
      out_.Raw(u"<sp/>").Eol().Tabs(2).Open(u"inp").Att(u"id", u"link" + id).Att(u"dim", u"40,1").Att(u"available", u"N");
      out_.Att(u"link", id + u"," + link);
      Style(u"inp", u"NoInp");
      out_.EndEmpty();
    }
    if (WzrdRepIsListStmt(p->GetAttVal(u"stmt")) && p->GetChildAt(1) && p->GetAttInt(u"ti") != 2 && !p->GetAttInt(u"bCtlg")) {
      const int ncel = p->GetAttInt(u"ncel");
      out_.Raw(u"<sp");
      // A negative width is made up with spaces: -3 gives n = 4. Otherwise a single space is
      // written.
      if (ncel < 0) out_.Att(u"n", 1 - ncel);
      out_.Raw(u"/>").Eol();
    }
  }

  // ---- Run button and movement grids --------------------------------------------------------
  void RunButton() {
    // Without ratioQ the button previews the printed report; with it the button runs Consult,
    // which fills the grids written below it.
    if (!ctx_.ratioQ) {
      // The spaces move the button towards the right edge: a page width of 80 gives 74.
      out_.Raw(u"<br/><br/><sp n=\"").Int(run_.pageW - 6).Raw(u"\"/>").Eol();
      out_.Tabs(1).Raw(u"<img id=\"butPrePrint\" dim=\"60,60\" bPx=\"Y\" available=\"Y\" tooltip=\"Preprint\" OnEnter=\"Print(1)\" "
                       u"default=\"1\" hk=\"P\" img=\"_60_ExecuteReport.png\"");
      if (ctx_.bZ80) out_.Raw(WzrdCssAtts(ctx_, ctx_.prmStyle, u"img", nullptr));
      out_.Raw(u"/><br/><sp/>").Eol();
      return;
    }
    out_.Eol().Tabs(1).Raw(u"<tab/><img id=\"butPrePrint\" dim=\"60,60\" bPx=\"Y\" available=\"Y\" tooltip=\"Preprint\" "
                           u"OnEnter=\"Consult()\" default=\"1\" hk=\"P\" img=\"_60_Execute.png\"/><br/><br/>").Eol();
    for (size_t i = 0; i < Count(run_.cols); ++i) {
      EXml* node = run_.cols->GetChildAt(i);
      // Makes sure both nodes exist before the grid is written. This changes run_.cols, which the
      // script written afterwards reads, so an empty child node there means no detail rows.
      node->GetChild(u"child", 0, 1, 0);
      node->GetChild(u"cols", 0, 1, 0);
      // The number passed is the n of mov{n} and OpenWin{n} in the script.
      WzrdRepGrid(out_, node, static_cast<int>(i) + 1, u"");
    }
  }

  void Tools() {
    // Ctrl+T runs the report's main action in both layouts: the preview without ratioQ, Consult
    // with it. The preview then moves to Ctrl+R so that the two don't share a key.
    const bool ratioQ = ctx_.ratioQ;
    out_.Line(0, u"<tools>");
    out_.Tabs(1).Raw(u"<tool OnMouseL=\"Print(1)\"")
        .Raw(ratioQ ? u" tooltip=\"Preprint(Ctrl+R)\" scut=\"Ctrl+R\"" : u" tooltip=\"Preprint(Ctrl+T)\" scut=\"Ctrl+T\"")
        .Raw(u" img=\"_TL_ExecuteReport.png\"/>").Eol();
    out_.Line(1, u"<tool OnMouseL=\"Print(0)\" tooltip=\"Print(Ctrl+P)\" scut=\"Ctrl+P\" img=\"_TL_Print.png\"/>");
    // The numbers are the bFile values of the generated Export: 1 and 2 write a file, 0 fills the
    // clipboard.
    out_.Line(1, u"<tool OnMouseL=\"Export(1)\" tooltip=\"Save as Csv file(Ctrl+S)\" scut=\"Ctrl+S\" img=\"_TL_ExportCsv.png\"/>");
    out_.Line(1, u"<tool OnMouseL=\"Export(2)\" tooltip=\"Save as xls file(Ctrl+L)\" scut=\"Ctrl+L\" img=\"_TL_ExportXls.png\"/>");
    out_.Line(1, u"<tool OnMouseL=\"Export(0)\" tooltip=\"Copy to clipboard(Ctrl+E)\" scut=\"Ctrl+E\" img=\"_TL_Export.png\"/>");
    if (ratioQ) {
      // Offered only with ratioQ, because AnalyzeTable is written only together with the grids.
      out_.Line(1, u"<tool OnMouseL=\"AnalyzeTable()\" tooltip=\"Analyze Table...(Ctrl+Y)\" scut=\"Ctrl+Y\" img=\"_TL_Analyze.png\"/>");
      out_.Line(1, u"<tool OnMouseL=\"Consult()\" tooltip=\"Execute(Ctrl+T)\" scut=\"Ctrl+T\" img=\"_TL_Execute.png\"/>");
    } else {
      out_.Line(1, u"<tool OnMouseL=\"Consult()\" tooltip=\"Analize data on screen(Ctrl+N)\" scut=\"Ctrl+N\" img=\"_TL_DrillDown.png\"/>");
    }
    if (WzrdChildVal(ctx_.def, u"chAIanalyzer"))
      out_.Line(1, u"<tool OnMouseL=\"ExportAI()\" tooltip=\"AI data analysis(Ctrl+I)\" scut=\"Ctrl+I\" img=\"_TL_AI.png\"/>");
    out_.Line(0, u"</tools>");
  }

  WzrdRepCtx& ctx_;
  const WzrdRepRun& run_;
  WzrdOut& out_;
};

}  // namespace

void WzrdRepScreenLayout(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) { ScreenLayout(ctx, run, out).Write(); }

// Layout and script go into one buffer, and the order is fixed: the layout leaves pag open, the
// script goes inside it, and the closing tag comes last. The layout must also run first because it
// completes the column nodes.
int WzrdRepScreen(WzrdRepCtx& ctx, const WzrdRepRun& run, std::u16string& page) {
  WzrdOut out(32768);
  WzrdRepScreenLayout(ctx, run, out);
  WzrdRepScript(ctx, run, out);
  out.Line(0, u"</pag>");
  // Moves the text out and replaces whatever page held; out must not be used after this.
  page = std::move(out.Str());
  return 1;
}
