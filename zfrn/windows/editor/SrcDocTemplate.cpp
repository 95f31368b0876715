// The starting page that the source editor offers for a new page.
#include <string>

#include "zfrn/windows/editor/SrcDoc.h"

namespace {

// Keeps the text of a starting page as a constant table, one row for each line, and gives it out
// in two forms. doc::NewPagTxt replaces a document's lines with it, and NewPagTemplateTxt returns
// it as one string without touching a document. Both walk the rows in order and put the TABs back
// before the text, so a change to a row reaches both.
struct TemplateLine {
  // Must not be negative: both users cast it to size_t, and -1 would ask for an enormous string.
  int tabs;
  // Holds neither the TABs nor a line end, and must not be null, since it is appended up to its
  // terminating zero.
  const char16_t* text;
};

// ORDER template: 56 lines, each its leading TABs and the rest of its text.
constexpr TemplateLine kTemplate[] = {
    {0, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"},
    {0, u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" roles=\"\" tit=\"Title\">"},
    {0, u"<grp dim=\"1,-1,10,20\" unfont=\"0\" style=\"MainGrp\" OnEnter=\"Exit()\"><br/>"},
    {1, u"<grp dim=\"42,7,7,12\" tit=\"General\" style=\"IntGrp\"><tab/>"},
    {2, u"<txt dim=\"8\">Input data:</txt><tab/>"},
    {2, u"<inp id=\"input\" dim=\"40,1\"/><br/><tab n=\"7\"/>"},
    {2, u"<but id=\"but\" dim=\"20,0\" brdr=\"5\" text=\"Execute\" OnEnter=\"Execute()\" default=\"1\"/><br/>"},
    {1, u"</grp><br/><br/>"},
    {0, u"</grp>"},
    {0, u"<css pag=\"css.zpl\"/>"},
    {0, u"<script><![CDATA["},
    {1, u"InstallDriver(\"ZDB8\");"},
    {1, u"class Main {"},
    {2, u"var frn,zdb;"},
    {2, u"/* PAGE PARAMETERS"},
    {2, u"param(0) = "},
    {2, u"*/"},
    {2, u"fun Main() {"},
    {3, u"frn=new FRNT;"},
    {3, u"zdb=new ZDB;"},
    {3, u"zdb.connect();"},
    {3, u"var libData=frn.lib(\"libOrvath\",\"Init\",frn.FileName());//Additional actions from global orvath library"},
    {3, u"frn.exe(getXml(libData,\"libToFrn\"));//Updates screen elements with library instructions"},
    {2, u"}"},
    {2, u"fun Execute() {"},
    {3, u"var val=frn.get(\"input\");"},
    {3, u"//frn.message(\"Given data:\" & val,\"Notification\",\"Accept\");"},
    {2, u"}"},
    {2, u"fun Exec(dat1,dat2,dat3,dat4,dat5,dat6,dat7,dat8,dat9,dat10) {"},
    {3, u"var okCnc=zdb.exec();"},
    {3, u"if(!okCnc){"},
    {4, u"frn.message(tr(\"'Server not found/Connection lost'|An attempt will be made to reestablish the connection.|Please try again\"),tr(\"Connection lost\"),tr(\"&Accept\"));"},
    {4, u"zdb.connect();"},
    {3, u"}else{"},
    {4, u"var datSets;"},
    {4, u"if(dat1 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat1); if(dat2 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat2);"},
    {4, u"if(dat3 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat3); if(dat4 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat4);"},
    {4, u"if(dat5 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat5); if(dat6 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat6);"},
    {4, u"if(dat7 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat7); if(dat8 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat8);"},
    {4, u"if(dat9 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat9); if(dat10 &! \"\")setXml(datSets,\"r\" & nXml(datSets),dat10);"},
    {4, u"for(var i=0,n=nXml(datSets);i<n;i++){"},
    {5, u"var dati=getXml(datSets,\"r\"&i);"},
    {5, u"var ok=zdb.get(dati,\"ok\");"},
    {5, u"if (ok &! \"\" && !ok){"},
    {6, u"var err=zdb.get(dati,\"err\"),ierr=zdb.get(dati,\"ierr\"),mssg=zdb.get(dati,\"mssg\");"},
    {6, u"var native1=zdb.get(dati,\"native1\"),native2=zdb.get(dati,\"native2\"),native3=zdb.get(dati,\"native3\");"},
    {6, u"frn.message(tr(\"The following error occurred:\") & \"'\" & mssg & \"'|\" & err & \"|\" & ierr & \"|\" & native1 & \"|\" & native2 & \"|\" & native3 & \"|\" ,tr(\"Error\"),tr(\"&Accept\"));"},
    {6, u"return 0;"},
    {5, u"}"},
    {4, u"}"},
    {3, u"}"},
    {3, u"return okCnc;"},
    {2, u"}"},
    {1, u"}"},
    {0, u"]]></script>"},
    {0, u"</pag>"},
};
// The array takes its size from its rows, so a row added or lost by mistake stops the build here;
// a wanted change must alter this number too.
static_assert(sizeof kTemplate / sizeof kTemplate[0] == 56, "ORDER template");

}  // namespace

// Whatever the document held is dropped first, and the caret goes back to 0 so that it does not
// keep a place in the old text.
void doc::NewPagTxt() {
  lines_.clear();
  caret_ = 0;
  for (const TemplateLine& t : kTemplate) {
    // A row with 2 tabs and the 12 characters of "fun Main() {" gives a line of 14; a count of 0
    // adds nothing in front.
    std::u16string line(static_cast<size_t>(t.tabs), u'\t');
    line += t.text;
    lines_.push_back(std::make_unique<ren>(&words_));
    lines_.back()->SetTxt(line.c_str());
    Recount();
  }
}

std::u16string NewPagTemplateTxt() {
  std::u16string text;
  for (const TemplateLine& t : kTemplate) {
    text.append(static_cast<size_t>(t.tabs), u'\t');
    text += t.text;
    // A lone CR ends each line, the last one too, so the string holds 56 of them and no LF.
    text += u'\r';
  }
  return text;
}
