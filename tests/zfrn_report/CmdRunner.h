// Runs a command of the configuration, report and property table through the page's
// dispatcher index: its arguments as children, the result element empty before the call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestText.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/report/CfgRepCmds.h"
#include "zfrn/windows/frame/FrnCtx.h"

class CmdRunner {
public:
  ~CmdRunner() {
    for (EXml* e : elms_) Frn().xml->DelElm(e);
  }
  // The result's text, "<untouched>" when the command left it unset. call gives the page,
  // the window and the local mark.
  std::u16string Run(const char16_t* name, const std::vector<std::u16string>& args,
                     FrnCmdCtx call) {
    EXml* a = Frn().xml->NvoElm();
    EXml* r = Frn().xml->NvoElm();
    elms_.push_back(a);
    elms_.push_back(r);
    for (const auto& t : args) a->AddChild(u"a", t.c_str());
    call.args = a;
    call.result = r;
    call.name = name;
    FrnCmdFn run = FindFrnCmd(name);
    EXPECT_NE(run, nullptr) << ToUtf8(name);
    if (run) run(call);
    return r->GetValOrNull() ? U16(r->GetVal()) : u"<untouched>";
  }

private:
  std::vector<EXml*> elms_;
};
