// The report format page: the frame with its logos and title lines, the page header with
// its placeholders, the limits line, the column headings, the detail and sum sections of
// every table, and the closing sections CF0, SP and line.
#include <string>

#include "api/ApiTbl.h"
#include "shared/zstring2.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCols.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn/xml/SchemaText.h"

namespace {

using Str = std::u16string;

// A whole number as FmtDbl writes it with no decimals.
Str Whole(double v) {
  zchar buf[kDblTxtRoom];
  return FmtDbl(buf, kDblTxtRoom, 0, v);
}

// The header section's mark.
constexpr std::u16string_view kHeaderBr = u"<br exe=\"header\" rem=\"----- header ----------------------\"/>";

// Writes the page from top to bottom in one pass: Frame, Limits, the column headings, the detail
// sections and the closing sections. It holds references, so ctx, run and out must outlive it. The
// bZ80 flag of ctx decides throughout whether styles are written as names or as inline attributes.
class FormatPage {
public:
  FormatPage(WzrdRepCtx& ctx, const WzrdRepRun& run, WzrdOut& out) : ctx_(ctx), run_(run), out_(out) {}

  void Write() {
    const int factor = WzrdChildVal(ctx_.def, u"factor");
    // The factor is a percentage that widens the page as it shrinks: 80 gives s = 1.25, so a
    // landscape line is 144 * 1.25 = 180 wide and the title group 120. A factor of 0 means no
    // scaling and also avoids the division.
    const double s = factor ? 100.0 / factor : 1.0;
    const Str lineW = Whole((run_.landscape ? 144 : 110) * s);
    Frame(Whole((run_.landscape ? 96 : 64) * s));
    Limits(run_.landscape ? 144 : 110);
    out_.Tabs(1).Raw(u"<hLine dim=\"").Raw(lineW).Raw(u",2\" g=\"2\" clr=\"127,161,188\"/>").Eol();
    out_.Line(1, kHeaderBr);
    // WzrdCountCols adds to what it is given, so this must start at 0. The count becomes the
    // height of the heading group, as WzrdRepHdrRows writes one row per table.
    int nodes = 0;
    WzrdCountCols(run_.cols, nodes);
    out_.Tabs(1).Raw(u"<grp dim=\"").Raw(lineW).Chr(u',').Int(nodes).Raw(u",10,20\"");
    Style(u"grp", u"HeaderColsGrp");
    out_.End().Eol();
    ApiTbl* api = Frn().api;
    // Must come before the heading rows, which measure their titles in the current font to cut
    // them to the column width.
    if (api && api->MsrSetFnt) api->MsrSetFnt(run_.boldFnt.empty() ? nullptr : run_.boldFnt.c_str());
    WzrdRepHdrRows(ctx_, out_, run_.cols, 0);
    out_.Line(1, u"</grp>").Line(1, kHeaderBr);
    out_.Tabs(1).Raw(u"<hLine dim=\"").Raw(lineW).Raw(u",3\" g=\"2\" clr=\"127,161,188\"/>").Eol();
    out_.Line(1, kHeaderBr);
    // The null counter makes the walk create its own, so the section numbers start afresh at the
    // top level.
    WzrdRepDetLines(ctx_, out_, run_.cols, 0, nullptr);
    int widest = 0;
    WzrdRepMaxCel(ctx_, &widest, run_.cols, 0);
    // Built once from the widest extent found in the column tree and written twice, around the CF0
    // and SP marks, so both lines have the same length.
    const Str rule = u"<hLine dim=\"" + Whole(widest) + u",3\" g=\"1\" clr=\"0,0,0\"/>";
    out_.Line(1, rule);
    out_.Line(1, u"<br exe=\"CF0\" rem=\"-------- CF0 --------------------------\"/>");
    out_.Line(1, u"<br exe=\"SP\" rem=\"-------- SP --------------------------\"/>");
    out_.Line(1, rule);
    out_.Line(1, u"<br exe=\"line\" rem=\"-------- line --------------------------\"/>");
    out_.Line(0, u"</grp>");
    // Names the style sheet that the style names refer to. With bZ80 the attributes already stand
    // inline in the tags, so no reference is written.
    if (!ctx_.bZ80) out_.Open(u"css").Att(u"pag", run_.cssRep.empty() ? u"cssRep.zpl" : run_.cssRep).EndEmpty().Eol();
    out_.Line(0, u"</pag>");
  }

private:
  // ` style="Name"`, or with bZ80 the rule's own attributes for the tag.
  void Style(const zchar* tag, const zchar* name) {
    // To be called while the tag is still open, since it adds attributes to it. The text from
    // WzrdCssAtts lives in ctx and holds until the next lookup.
    if (ctx_.bZ80) out_.Raw(WzrdCssAtts(ctx_, ctx_.fmtStyle, tag, name));
    else out_.Att(u"style", name);
  }
  // <tag{s:Name}>text</tag>
  void Txt(const zchar* tag, const zchar* name, std::u16string_view text) {
    // The element written is txt whatever the tag; the tag just picks the style rule under bZ80.
    // The "/" between the page numbers uses this to look like the inputs beside it.
    out_.Open(u"txt");
    Style(tag, name);
    out_.End().Xml(text).Close(u"txt");
  }

  void Frame(const Str& titleW) {
    out_.Raw(u"<?xml version=\"1.0\" encoding=\"").Raw(ctx_.bZ80 ? u"UTF-8" : u"UTF-16").Raw(u"\"?>").Eol();
    out_.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"dim", u"0,0,10,10").Att(u"tit", run_.title);
    out_.Att(u"scale", u"57").End().Eol();
    out_.Raw(u"<grp dim=\"0,0,10,20\" unfont=\"0\"");
    Style(u"grp", u"MainGrp");
    out_.End().Eol();
    out_.Line(1, u"<img id=\"imgClientLogo\" dim=\"200,100\" bPx=\"1\" brdr=\"0,1\" img=\"ClientLogo.png\"/>");
    out_.Tabs(1).Raw(u"<grp dim=\"").Raw(titleW).Raw(u",5,10,20\"><sp/>").Eol();
    for (size_t j = 0; run_.titles && j < run_.titles->GetChildCount(nullptr); ++j) {
      out_.Tabs(2);
      Txt(u"txt", j ? u"SubTitle" : u"MainTitle", run_.titles->GetChildAt(j)->GetAttVal(u"tit"));
      out_.Raw(u"<br/><sp/>").Eol();
    }
    out_.Line(1, u"</grp>").Line(1, u"<grp dim=\"24,5,10,20\"><br/><tab/>");
    out_.Line(2, u"<img id=\"imgOrvathLogo\" dim=\"200,33\" bPx=\"1\" brdr=\"0,1\" img=\"OrvathLogoRep.png\"/><br/><br/>");
    out_.Tabs(2).Raw(u"<inp id=\"z_date\" type=\"date\" dim=\"8,1\"");
    Style(u"inp", u"Header");
    out_.Raw(u">12/12/2010</inp><sp/>").Eol();
    out_.Tabs(2).Raw(u"<inp id=\"z_time\" type=\"time\" dim=\"5,1\"");
    Style(u"inp", u"Header");
    out_.Raw(u">15:35:48</inp><tab/><br/>");
    Txt(u"txt", u"Header", u"Pg.");
    out_.Raw(u"<sp/>").Eol();
    out_.Tabs(2).Raw(u"<inp id=\"z_pag\" type=\"number\" dim=\"4,1\" mcr=\"z_pag\"");
    Style(u"inp", u"Header");
    out_.Raw(u">5</inp><sp/>");
    Txt(u"inp", u"Header", u"/");
    out_.Eol();
    out_.Tabs(2).Raw(u"<inp id=\"z_pagT\" type=\"number\" dim=\"4,1\" mcr=\"z_pagT\"");
    Style(u"inp", u"Header");
    out_.Raw(u">10</inp><br/>").Eol();
    out_.Line(1, u"</grp>");
  }

  // The limits line, wrapped whenever the running width passes limitW (never scaled).
  void Limits(int limitW) {
    out_.Tabs(1).Raw(kHeaderBr);
    EXml* prms = run_.prms;
    bool any = false;
    // Looks ahead for a parameter with an id, so that the "Limits:" label is left out when the
    // loop below would write nothing.
    for (size_t i = 0; prms && i < prms->GetChildCount(nullptr); ++i) any = any || *prms->GetChildAt(i)->GetAttVal(u"id");
    if (any) {
      out_.Raw(u"<sp/>");
      Txt(u"txt", u"HeaderBold", u"Limits:");
    }
    int width = 5;
    for (size_t i = 0; prms && i < prms->GetChildCount(nullptr); ++i) {
      EXml* p = prms->GetChildAt(i);
      const Str id = p->GetAttVal(u"id");
      if (id.empty()) continue;
      // The width of one entry, with 11 added to its w2. With a limit of 110 and three entries of
      // w2 = 30, each takes 41: the width runs 5, 46, 87, then 128 passes the limit, so the third
      // opens a new line and the width restarts at 41. A width equal to the limit still fits.
      const int w = p->GetAttInt(u"w2") + 11;
      width += w;
      if (width > limitW) {
        out_.Eol().Tabs(1).Raw(kHeaderBr).Eol();
        width = w;
      }
      out_.Raw(u"<sp/>");
      Txt(u"txt", u"Header", p->GetAttVal(u"txt"));
      Txt(u"txt", u"Header", u"=");
      out_.Eol().Tabs(1).Raw(u"<inp id=\"").Raw(id).Raw(u"\" dim=\"10,1\">limit text</inp>");
    }
    out_.Eol().Tabs(1).Raw(kHeaderBr).Eol();
  }

  WzrdRepCtx& ctx_;
  const WzrdRepRun& run_;
  WzrdOut& out_;
};

}  // namespace

int WzrdRepFormat(WzrdRepCtx& ctx, const WzrdRepRun& run, std::u16string& base) {
  WzrdOut out(16384);
  FormatPage(ctx, run, out).Write();
  // The finished text replaces whatever base held; nothing is written to base before the page is
  // complete.
  base = std::move(out.Str());
  return 1;
}
