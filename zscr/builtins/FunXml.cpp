// The XML family of built-ins: paths, getXmlX, load and save, text, HTML, JSON, CSV,
// sorting and joining.
#include <string>
#include <vector>

#include "api/ApiTbl.h"
#include "scr/MnjFrnScr.h"
#include "shared/Escape.h"
#include "shared/zstring2.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zscr/builtins/BuiltinFns.h"
#include "zscr/builtins/JsonMap.h"
#include "zscr/builtins/XmlFns.h"
#include "zscr/builtins/XmlText.h"
#include "zscr/lang/ScrCtx.h"
#include "zscr/lang/Variable.h"

namespace {

// The arguments after data as the plain functions read them, in room of their own for
// the usual counts (a row fill calls these once a row).
class ArgsAfterData {
public:
  // Parameter i + 1 goes to slot i, so slot 0 holds the first argument after data. A by-reference
  // argument that is empty is still read for its text and tree, but its given flag stays false.
  explicit ArgsAfterData(const FunStock& f) : n_(f.ParamCount() > 1 ? f.ParamCount() - 1 : 0) {
    // The vector must have its size before Data() is called, because Data() picks the buffer from
    // n_ alone.
    if (n_ > kInline) more_.resize(static_cast<size_t>(n_));
    XmlArg* a = Data();
    for (int i = 0; i < n_; ++i) {
      Variable* p = f.Arg(i + 1);
      if (p->IsEmpty() && !p->IsByRef()) continue;  // a parameter left out: "", no tree
      a[i].txt = p->GetTxt();
      // The 0 asks for a tree only if there is one, so reading an argument does not turn it into
      // XML.
      a[i].xml = p->GetXml(0);
      a[i].given = !p->IsEmpty();
    }
  }
  // With 24 arguments the inline array is used, with 25 the vector. The pointer leads into this
  // object and is good only while the object lives.
  XmlArg* Data() { return n_ > kInline ? more_.data() : inline_; }
  int Count() const { return n_; }

private:
  static constexpr int kInline = 24;
  int n_;
  XmlArg inline_[kInline];
  std::vector<XmlArg> more_;
};

// The plain text list that sortXml and catXml pass on, instead of XmlArg entries. It holds
// pointers, not copies, and is empty when data is the only parameter.
std::vector<const zchar*> TextsAfterData(const FunStock& f) {
  std::vector<const zchar*> t;
  for (int i = 1; i < f.ParamCount(); ++i) t.push_back(f.ArgTxt(i));
  return t;
}

// Moves the outcome of a path function into the script's result variable. kNone leaves the
// variable as it was, while kXmlClear empties it.
void Store(const XmlResult& r, Variable* res) {
  switch (r.kind) {
    case XmlResult::kInt: res->SetInt(r.num); break;
    case XmlResult::kTxt: res->SetTxt(r.txt); break;
    case XmlResult::kXml: {
      EXml* dst = res->GetXml(1);
      if (!dst) break;
      dst->Copy(r.src);
      // The escapes are removed in the copy, after Copy, so the source tree keeps its own.
      if (r.unesc) dst->UnescTree();
      break;
    }
    case XmlResult::kXmlClear: res->Clear(); break;
    case XmlResult::kNone: break;
  }
}

// A plain function of the family: data (made when the cell has none) and the arguments.
template <class Fn>
void RunOnPath(FunStock& f, Variable* res, Fn fn) {
  // The second argument 1 has the tree made when the cell has none. If that still gives null, the
  // result variable is left untouched.
  EXml* data = f.ArgXml(0, 1);
  if (!data) return;
  ArgsAfterData args(f);
  // The result is stored while args is still alive, since fn worked on pointers into its buffer.
  Store(fn(data, args.Data(), args.Count()), res);
}

// The counterpart of RunOnPath for functions that only change the tree: there is no result to
// store, so their Run ignores its result variable.
template <class Fn>
void ChangeOnPath(FunStock& f, Fn fn) {
  EXml* data = f.ArgXml(0, 1);
  if (!data) return;
  ArgsAfterData args(f);
  fn(data, args.Data(), args.Count());
}

// A script text handed to the platform: its backslash escapes removed.
std::u16string PlainTxt(const zchar* text) {
  // UnescTxt shortens the text inside the buffer but cannot change the string's size. Building the
  // return value from c_str() cuts it at the new terminator, and the caller's text stays
  // unchanged.
  std::u16string t = text ? text : u"";
  UnescTxt(t.data());
  return std::u16string(t.c_str());
}

// The line breaks of getXmlStr's modes: CR replaced by this text (null keeps CR).
const zchar* LineBreakOf(std::u16string_view mode) {
  // The mode names list character codes in output order, so EOF:10_13 gives LF before CR. EOF:0
  // also ends at null here; getXmlStr handles that mode itself through a flag.
  if (mode == u"EOF:10") return u"\n";
  if (mode == u"EOF:10_13") return u"\n\r";
  if (mode == u"EOF:13_10") return u"\r\n";
  return nullptr;
}

}  // namespace

// This function and the next four differ only in the path function they hand to RunOnPath, which
// fetches the tree, gathers the arguments and stores the result.
template <>
void F_nXml::Run(Variable* res) {
  RunOnPath(*this, res, NXml);
}

template <>
void F_nXmlAtt::Run(Variable* res) {
  RunOnPath(*this, res, NXmlAtt);
}

template <>
void F_getXml::Run(Variable* res) {
  RunOnPath(*this, res, GetXml);
}

template <>
void F_getXmlAtt::Run(Variable* res) {
  RunOnPath(*this, res, GetXmlAtt);
}

template <>
void F_getXmlX::Run(Variable* res) {
  RunOnPath(*this, res, GetXmlX);
}

// This function and the next four change the tree in place through ChangeOnPath and give the
// script no result.
template <>
void F_rstXml::Run(Variable*) {
  ChangeOnPath(*this, RstXml);
}

template <>
void F_addXml::Run(Variable*) {
  ChangeOnPath(*this, AddXml);
}

template <>
void F_setXml::Run(Variable*) {
  ChangeOnPath(*this, SetXml);
}

template <>
void F_setXml2::Run(Variable*) {
  ChangeOnPath(*this, SetXml2);
}

template <>
void F_setXmlAtt::Run(Variable*) {
  ChangeOnPath(*this, SetXmlAtt);
}

template <>
void F_procXml::Run(Variable*) {
  // Neither tree is made here: a variable without XML has nothing to prune.
  ProcXml(ArgXml(0, 0), ArgXml(1, 0));
}

template <>
void F_loadXml::Run(Variable*) {
  // The tree is made first, so a variable without XML can receive the file's content. Without a
  // bridge the call ends silently.
  EXml* data = ArgXml(0, 1);
  MnjFrnScr* bridge = ScrBridge();
  if (!data || !bridge) return;
  // The unescaped path is a temporary that lives until the end of this statement, long enough for
  // the call.
  bridge->ReadXmlFile(PlainTxt(ArgTxt(1)).c_str(), data, 0);
}

template <>
void F_saveXml::Run(Variable*) {
  // Since the tree is made when missing, a variable without XML still reaches WriteXmlFile, with a
  // new tree.
  EXml* data = ArgXml(0, 1);
  MnjFrnScr* bridge = ScrBridge();
  if (!data || !bridge) return;
  bridge->WriteXmlFile(PlainTxt(ArgTxt(1)).c_str(), data);
}

template <>
void F_getXmlStr::Run(Variable* res) {
  EXml* data = ArgXml(0, 1);
  MnjFrnScr* bridge = ScrBridge();
  if (!data || !bridge) return;
  const std::u16string_view mode = ArgTxt(1);
  // The document made here has to be given back with DelXmlDct. Once it exists there is no early
  // return, so each path reaches that call.
  XmlDct* doc = bridge->NvoXmlDct();
  if (!doc) return;
  const zchar* text = bridge->GetXmlTxt(doc, data, mode == u"EOF:0" ? 1 : 0);
  // An empty text leaves the result variable as it was.
  if (text && *text) {
    const zchar* br = LineBreakOf(mode);
    if (!br) {
      res->SetTxt(text);
    } else {
      std::u16string out;
      for (const zchar* p = text; *p; ++p) {
        // Only CR is replaced and other characters pass through. With EOF:10 the text "a", CR, "b"
        // becomes "a", LF, "b".
        if (*p == '\r') out += br;
        else out += *p;
      }
      res->SetTxt(out);
    }
  }
  // This comes last because text was obtained through doc and must be used up before doc is
  // deleted.
  bridge->DelXmlDct(doc);
}

template <>
void F_setXmlStr::Run(Variable*) {
  EXml* data = ArgXml(0, 1);
  MnjFrnScr* bridge = ScrBridge();
  if (!data || !bridge) return;
  // The script's backslash escapes are removed before parsing, so the parser sees the markup
  // itself.
  bridge->ParseXmlTxt(PlainTxt(ArgTxt(1)).c_str(), data);
}

template <>
void F_getXmlHtml::Run(Variable* res) {
  EXml* data = ArgXml(0, 1);
  if (!data) return;
  zstring2 out;
  HtmlWrite(0, data, &out);
  res->SetTxt(out.GetTxt());
}

// For the shape "dataset" GetXmlJson writes nothing, so the result is set to the empty text.
template <>
void F_getXmlJson::Run(Variable* res) {
  EXml* data = ArgXml(0, 1);
  if (!data) return;
  zstring2 out;
  GetXmlJson(data, ArgTxt(1), &out);
  res->SetTxt(out.GetTxt());
}

template <>
void F_setXmlJson::Run(Variable* res) {
  EXml* data = ArgXml(0, 1);
  if (!data) return;
  // The reader fills the tree as it goes, so after "0" the tree keeps what was read before the
  // error.
  res->SetTxt(SetXmlJson(data, ArgTxt(1)) ? u"1" : u"0");
}

template <>
void F_sortXml::Run(Variable*) {
  EXml* data = ArgXml(0, 1);
  XmlTbl* xml = ScrXml();
  if (!data || !xml) return;
  const std::vector<const zchar*> t = TextsAfterData(*this);
  // t owns the pointer array, so it must stay alive through this call.
  SortXml(*xml, data, t.data(), static_cast<int>(t.size()));
}

template <>
void F_csvXml::Run(Variable*) {
  EXml* data = ArgXml(0, 1);
  if (!data) return;
  const std::u16string_view target = ArgTxt(1);
  if (target.empty()) return;  // an empty target discards the text
  const std::u16string text = CsvText(data, ArgTxt(2), ArgTxt(3));
  ApiTbl* api = ScrApi();
  if (!api) return;
  // The clipboard name is compared with the argument as written; only a file path has its escapes
  // removed. Both platform functions are pointers that may be null, hence the tests before the
  // calls.
  if (target == u"_z_clipboard") {
    if (api->ClipSetTxt) api->ClipSetTxt(text.c_str());
  } else if (api->TxtSave) {
    api->TxtSave(PlainTxt(ArgTxt(1)).c_str(), text.c_str(), 0);
  }
}

template <>
void F_catXml::Run(Variable* res) {
  EXml* data = ArgXml(0, 1);
  if (!data) return;
  const std::vector<const zchar*> t = TextsAfterData(*this);
  const zchar* sep = t.empty() ? u"" : t[0];
  // The first text is the separator and the rest are removals. With data and three texts, t.size()
  // is 3, removals is 2 and the list starts at t.data() + 1; with no removals the list is null.
  const int removals = t.empty() ? 0 : static_cast<int>(t.size()) - 1;
  res->SetTxt(CatXml(data, sep, removals ? t.data() + 1 : nullptr, removals));
}

// Pairs each constant with the class whose Run is defined above.
ZSCR_BUILTIN(kBiNXml, F_nXml);
ZSCR_BUILTIN(kBiNXmlAtt, F_nXmlAtt);
ZSCR_BUILTIN(kBiRstXml, F_rstXml);
ZSCR_BUILTIN(kBiGetXml, F_getXml);
ZSCR_BUILTIN(kBiAddXml, F_addXml);
ZSCR_BUILTIN(kBiSetXml, F_setXml);
ZSCR_BUILTIN(kBiSetXml2, F_setXml2);
ZSCR_BUILTIN(kBiProcXml, F_procXml);
ZSCR_BUILTIN(kBiGetXmlAtt, F_getXmlAtt);
ZSCR_BUILTIN(kBiSetXmlAtt, F_setXmlAtt);
ZSCR_BUILTIN(kBiGetXmlX, F_getXmlX);
ZSCR_BUILTIN(kBiLoadXml, F_loadXml);
ZSCR_BUILTIN(kBiSaveXml, F_saveXml);
ZSCR_BUILTIN(kBiGetXmlStr, F_getXmlStr);
ZSCR_BUILTIN(kBiSetXmlStr, F_setXmlStr);
ZSCR_BUILTIN(kBiGetXmlHtml, F_getXmlHtml);
ZSCR_BUILTIN(kBiGetXmlJson, F_getXmlJson);
ZSCR_BUILTIN(kBiSetXmlJson, F_setXmlJson);
ZSCR_BUILTIN(kBiSortXml, F_sortXml);
ZSCR_BUILTIN(kBiCsvXml, F_csvXml);
ZSCR_BUILTIN(kBiCatXml, F_catXml);
