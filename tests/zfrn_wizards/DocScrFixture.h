// Document scripts in the real engine on the real bridge: the page the wizard writes is
// built by the element factory, its script compiled (errors kept), and its functions run.
#pragma once

#include <string>
#include <vector>

#include "support/KeptEngine.h"
#include "support/XmlTree.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn_bridge/BridgeFixture.h"

// The bridge of the suite: it keeps the script errors it is shown and every frame command
// the scripts run (name and argument values joined by "|").
class DocBridge : public MnjFrnScr2 {
public:
  std::vector<std::u16string> errors, cmds;
  int ShowErr(ScrPage page, const zchar* text, int pos) override {
    errors.push_back((text ? text : u"") + std::u16string(u" @") + FromUtf8(std::to_string(pos)));
    return MnjFrnScr2::ShowErr(page, text, pos);
  }
  void SetFrnCmd(ScrPage page, const zchar* name) override {
    cur_ = name ? name : u"";
    MnjFrnScr2::SetFrnCmd(page, name);
  }
  void AddFrnArg(ScrPage page, EXml* arg) override {
    cur_ += u"|" + std::u16string(arg ? arg->GetVal() : u"");
    MnjFrnScr2::AddFrnArg(page, arg);
  }
  int AddFrnArgTxt(ScrPage page, const zchar* text) override {
    const int taken = MnjFrnScr2::AddFrnArgTxt(page, text);  // else it comes by AddFrnArg
    if (taken) cur_ += u"|" + std::u16string(text ? text : u"");
    return taken;
  }
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug, ScrPage page,
                 EXml* result) override {
    if (restart) cmds.push_back(cur_);
    return MnjFrnScr2::ExecFrnCmd(mode, restart, ok, wait, steps, debug, page, result);
  }
  int ExecFrnCmdRoom(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug, ScrPage page,
                     EXml* result, EXml* room, int* inRoom) override {
    if (restart) cmds.push_back(cur_);
    return MnjFrnScr2::ExecFrnCmdRoom(mode, restart, ok, wait, steps, debug, page, result, room, inRoom);
  }
  // A command of texts alone is set up slot by slot here, so that it is seen as above.
  int ExecFrnCmdTxt(ScrPage page, TxtCall& c) override { return MnjFrnScr::ExecFrnCmdTxt(page, c); }
  // The report values the scripts set, as "id=value".
  std::vector<std::u16string> repVals;
  int SetRepVal(ScrPage page, const zchar* id, const zchar* text, EXml* elm) override {
    repVals.push_back(std::u16string(id ? id : u"") + u"=" + (text ? text : u""));
    return MnjFrnScr2::SetRepVal(page, id, text, elm);
  }
  std::vector<std::u16string> repSecs;  // the sections the scripts printed
  int ExecRepSec(ScrPage page, const zchar* section) override {
    repSecs.push_back(section ? section : u"");
    return MnjFrnScr2::ExecRepSec(page, section);
  }
  // The recorded commands that start with the text.
  std::vector<std::u16string> Cmds(const std::u16string& start) const {
    std::vector<std::u16string> out;
    for (const auto& c : cmds)
      if (c.rfind(start, 0) == 0) out.push_back(c);
    return out;
  }

private:
  std::u16string cur_;
};

// Page scripts on the suite's bridge: every test of the program uses one host record and
// one engine, kept between tests.
class DocScrTest : public BridgeTest {
protected:
  void SetUp() override {
    BridgeTest::SetUp();
    Frn().host = NetHost();
    KeptEngine::Take();
    Frn().bridge = &Bridge();
    Bridge().errors.clear();
    Bridge().cmds.clear();
    Bridge().repVals.clear();
    Bridge().repSecs.clear();
  }
  void TearDown() override {
    pag.reset();
    KeptEngine::Keep();
    BridgeTest::TearDown();
  }
  static DocBridge& Bridge() {
    static DocBridge* b = new DocBridge();  // the engine keeps its bridge to the end of the process
    return *b;
  }
  // The page text the wizard writes for a definition given by its children.
  std::u16string Gen(const std::u16string& children) {
    XmlPtr holder(LinkedXml().NvoElm());
    ParseTxtExml((u"<def>" + children + u"</def>").c_str(), holder.get());
    XmlPtr out(LinkedXml().NvoElm());
    WzrdDoc(&wnd, out.get(), nullptr, holder->GetChildAt(0));
    return out->GetVal();
  }
  // Checks the page's scripts as the editor does (XmlDct::VerifyScripts with the framework's
  // manager), then builds the page and compiles its script: the errors, "" when none.
  std::string Compile(const std::u16string& text) {
    Bridge().errors.clear();
    pag = ZPage(text);
    std::string why;
    for (const auto& e : Bridge().errors) why += ToUtf8(e) + "; ";
    if (!pag->ScrObj && why.empty()) why = "no script object";
    SetGetMnjScr(GetMnjScr);
    XmlDct doc(pag.get());
    int id = 0;
    size_t pos = 0;
    const zchar* msg = nullptr;
    if (!doc.Parse(text.c_str(), 1)) why += "does not parse; ";
    else if (!XmlDct::Validate(&doc)) why += "does not validate: " + std::to_string(doc.GetErrCode()) + "; ";
    else if (doc.VerifyScripts(&doc, &id, &pos, &msg) != 1)
      why += "VerifyScripts " + std::to_string(id) + " at " + std::to_string(pos) + ": " + ToUtf8(msg ? msg : u"") + "; ";
    SetGetMnjScr(nullptr);
    return why;
  }
};
