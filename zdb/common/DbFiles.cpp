// Local file operations.
#include "DbFiles.h"

#include <cstdint>
#include <string>
#include <vector>

#include "DbEnv.h"
#include "DbPaths.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace zdb {

namespace {

// Runs local file jobs and reports them in a data set, and loads or replaces whole files for other
// callers. RunFileJob picks a helper by the job's mode; the helper works through the host's ApiTbl
// and leaves its result as the attribute ok, with rows where the mode gives any. Text passes
// through ToWide and ToBytes for the code page encodings, while UTF-16LE is handled directly.
// Writing a job without append and WriteWhole share ReplaceWhole, so both replace a file in one
// step.
constexpr size_t kNameRoom = 300;  // names of a folder listing

int Selector(Enc enc) {
  switch (enc) {
    case Enc::Utf8: return kCpUtf8;
    case Enc::Oem: return kCpOem;
    // Latin1 comes here. Utf16Le has no selector of its own, and the callers branch it off before
    // they convert.
    default: return kCpAnsi;
  }
}

const zchar* EolChars(Eol eol) {
  // ORDER Eol
  static const zchar* const kChars[] = {u"\r", u"\n", u"\n\r", u"\r\n"};
  // The enum value is the index, so a change in the order of Eol must be made in this table too.
  return kChars[static_cast<int>(eol)];
}

bool TwoCharEol(Eol eol) { return eol == Eol::LfCr || eol == Eol::CrLf; }

void SetOk(EXml* ds, bool ok) { ds->SetAttVal(u"ok", ok ? u"1" : u"0"); }

bool IsBreak(unsigned c) { return c == u'\r' || c == u'\n' || c == 0; }

// Each CR, LF or NUL ends a line; after a break the next CR or LF goes with it when the
// line end has two characters or it is not the same character again. A break at the end
// adds no empty last line.
template <class C, class Emit>
void SplitLines(const C* s, size_t n, bool twoChar, Emit emit) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const C c = s[i];
    if (!IsBreak(static_cast<unsigned>(c))) continue;
    emit(s + start, i - start);
    if (i + 1 < n) {
      const C d = s[i + 1];
      // With a one-character line end, CR LF still counts as one break, but LF LF as two: a LF LF
      // b gives a, an empty line and b. With a two-character line end the second LF is swallowed
      // and only a and b remain.
      if ((d == C('\r') || d == C('\n')) && (twoChar || d != c)) ++i;
    }
    start = i + 1;
  }
  // Text after the last break is a line of its own; when the break was the last character, start
  // equals n and nothing is emitted.
  if (start < n) emit(s + start, n - start);
}

void AddRow(EXml* ds, int* row, const zchar* text) { ds->AddChildByCode(u'r', (*row)++, text); }

std::u16string ToWide(ApiTbl* api, const char* bytes, size_t n, Enc enc) {
  if (!n || !api->CpToWide) return {};
  // The first call has no output buffer and only asks for the size; the second one converts. A
  // failure of either gives an empty text.
  const int need = api->CpToWide(bytes, nullptr, n, 0, Selector(enc));
  if (need <= 0) return {};
  std::u16string out(static_cast<size_t>(need), 0);
  const int got = api->CpToWide(bytes, out.data(), n, need, Selector(enc));
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

std::string ToBytes(ApiTbl* api, const std::u16string& text, Enc enc) {
  if (text.empty() || !api->CpToMb) return {};
  const int need = api->CpToMb(text.c_str(), nullptr, text.size(), 0, Selector(enc));
  if (need <= 0) return {};
  std::string out(static_cast<size_t>(need), 0);
  const int got = api->CpToMb(text.c_str(), out.data(), text.size(), need, Selector(enc));
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

// The platform's replacing write: the new content lands beside the file and takes its place
// only when complete. An empty content still passes a pointer, which the write requires.
bool ReplaceWhole(ApiTbl* api, const zchar* path, const void* bytes, size_t n) {
  static const char kNothing = 0;
  return api->BinSave && api->BinSave(path, n ? bytes : &kNothing, n) != 0;
}

// The file's bytes for a text in the job's encoding: UTF-16LE without a byte-order mark, or
// the code page's bytes.
std::string TextBytes(ApiTbl* api, const std::u16string& text, Enc enc) {
  if (enc != Enc::Utf16Le) return ToBytes(api, text, enc);
  std::string b;
  b.reserve(2 * text.size());
  for (zchar c : text) {
    // Low byte first: 0x20AC is stored as AC, then 20.
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

// Without append the whole file is replaced at once (the old one stays when that fails);
// with append the lines go at the end of the file as it is.
void WriteLines(ApiTbl* api, const FileJob& job, EXml* ds) {
  void* f = nullptr;
  int64_t offset = 0;
  if (job.append) {
    f = api->FileOpen(job.path.c_str(), 0, 0);
    if (!f) return;
    offset = api->FileGetSize(f);
  }
  std::u16string text;
  // A file that already has content gets a line end first, or the first new line would join its
  // last one. Appending b and c to a file holding a, with CrLf, gives a CR LF b CR LF c, with no
  // line end after c.
  if (offset > 0) text = EolChars(job.eol);
  const size_t n = job.lines ? job.lines->GetChildCount(nullptr) : 0;
  for (size_t i = 0; i < n; ++i) {
    if (i) text += EolChars(job.eol);
    text += KidVal(job.lines, i);
  }
  // The handle is null here only without append, since a failed open has already returned.
  if (!f) {
    const std::string bytes = TextBytes(api, text, job.enc);
    if (ReplaceWhole(api, job.path.c_str(), bytes.data(), bytes.size())) SetOk(ds, true);
    return;
  }
  int ok;
  if (job.enc == Enc::Utf16Le) {
    ok = api->FileWriteWide(f, text.c_str(), offset);
  } else {
    const std::string bytes = ToBytes(api, text, job.enc);
    ok = api->FileWrite(f, bytes.data(), static_cast<int>(bytes.size()), offset);
  }
  api->FileClose(f);
  // Unlike a failed open or a failed replacement, a failed append does set ok, to 0.
  SetOk(ds, ok != 0);
}

void ReadLines(ApiTbl* api, const FileJob& job, EXml* ds) {
  void* f = api->FileOpen(job.path.c_str(), 1, 1);
  if (!f) return;
  const uint32_t size = api->FileGetSize(f);
  int row = 0;
  bool ok;
  if (job.enc == Enc::Utf16Le) {
    // The size is in bytes, so it is halved for characters; an odd last byte is left out.
    std::u16string text(size / 2, 0);
    ok = text.empty() || api->FileReadWide(f, text.data(), static_cast<int>(text.size()));
    // A byte-order mark at the start is skipped so that it does not become part of the first row.
    size_t from = !text.empty() && text[0] == 0xFEFF ? 1 : 0;
    if (ok)
      SplitLines(text.data() + from, text.size() - from, TwoCharEol(job.eol),
                 [&](const zchar* s, size_t len) { AddRow(ds, &row, std::u16string(s, len).c_str()); });
  } else {
    std::string bytes(size, 0);
    ok = bytes.empty() || api->FileRead(f, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (ok)
      SplitLines(bytes.data(), bytes.size(), TwoCharEol(job.eol), [&](const char* s, size_t len) {
        AddRow(ds, &row, ToWide(api, s, len, job.enc).c_str());
      });
  }
  api->FileClose(f);
  // An empty file counts as read: ok is 1 and there are no rows. A failed read leaves ok unset.
  if (ok) SetOk(ds, true);
}

void Rename(ApiTbl* api, const FileJob& job, EXml* ds) {
  const size_t cut = job.path.rfind(u'\\');
  // The folder part is kept with its backslash: d\a.txt renamed to b.txt gives d\b.txt. A path
  // without a backslash gives the bare new name.
  std::u16string target = cut == std::u16string::npos ? std::u16string() : job.path.substr(0, cut + 1);
  target += BackSlashed(job.dest);
  // The length is tested first, so a target that does not fit in the room, terminator included,
  // gives ok 0 and no rename is tried.
  SetOk(ds, target.size() < kCopyPathRoom && api->FileRename(job.path.c_str(), target.c_str()) != 0);
}

void List(ApiTbl* api, const FileJob& job, EXml* ds) {
  zchar name[kNameRoom] = {};
  int isFolder = 0;
  size_t size = 0;
  int row = 0;
  void* search = api->FindFirstInfo(job.path.c_str(), name, kNameRoom, &isFolder, &size);
  for (bool more = search != nullptr; more;
       more = api->FindNextInfo(search, name, kNameRoom, &isFolder, &size) != 0) {
    // Ends the name inside the buffer even when it fills the whole room.
    name[kNameRoom - 1] = 0;
    // The two folder entries are skipped before row is advanced, so the row numbers have no gap
    // for them.
    if (!TxtCmp(name, u".") || !TxtCmp(name, u"..")) continue;
    EXml* r = ds->AddChildByCode(u'r', row++, name);
    if (!r) continue;
    r->SetAttVal(u"dir", isFolder ? u"1" : u"0");
    r->SetAttVal(u"len", Dec(static_cast<long long>(size)).c_str());
  }
  if (search) api->FindEnd(search);
  SetOk(ds, true);
}

}  // namespace

Eol ParseEol(const zchar* s) {
  if (!TxtCmp(s, u"10")) return Eol::Lf;
  if (!TxtCmp(s, u"10_13")) return Eol::LfCr;
  if (!TxtCmp(s, u"13_10")) return Eol::CrLf;
  return Eol::Cr;
}

const zchar* EncName(Enc enc) {
  // ORDER Enc
  static const zchar* const kNames[] = {u"UTF16LE", u"UTF8", u"Latin1", u"OEM"};
  // Indexed by the enum value, so the names must stay in the order of Enc.
  return kNames[static_cast<int>(enc)];
}

void RunFileJob(const FileJob& job, EXml* ds) {
  ApiTbl* api = Api();
  if (!api || !ds) return;
  if (job.mode == u"write") WriteLines(api, job, ds);
  else if (job.mode == u"read") ReadLines(api, job, ds);
  else if (job.mode == u"rename") Rename(api, job, ds);
  else if (job.mode == u"delete") {
    ds->AddChild(u"N", Dec(api->FileDelMask(job.path.c_str(), 0)).c_str());
    SetOk(ds, true);
  } else if (job.mode == u"create") {
    SetOk(ds, api->DirMake(job.path.c_str()) != 0);
  } else if (job.mode == u"list") {
    List(api, job, ds);
  }
}

bool ReadWhole(const zchar* path, std::string* bytes) {
  ApiTbl* api = Api();
  bytes->clear();
  if (!api) return false;
  void* f = api->FileOpen(path, 0, 1);
  if (!f) return false;
  bytes->assign(api->FileGetSize(f), 0);
  const bool ok = bytes->empty() || api->FileRead(f, bytes->data(), static_cast<int>(bytes->size()), 0);
  api->FileClose(f);
  // A failed read hands out no partly filled buffer; the caller gets an empty string with the
  // false.
  if (!ok) bytes->clear();
  return ok;
}

bool WriteWhole(const zchar* path, const void* bytes, size_t n) {
  ApiTbl* api = Api();
  return api && ReplaceWhole(api, path, bytes, n);
}

bool LoadTextInto(const zchar* path, EXml* reply, const zchar* ds) {
  ApiTbl* api = Api();
  if (!api || !reply || !path || !*path) return false;
  const int len = api->TxtGetLen(path);
  // An empty file ends here as well, so it counts as not loaded.
  if (len <= 0) return false;
  std::vector<zchar> text(static_cast<size_t>(len) + 1, 0);
  uint32_t crc = 0;
  if (!api->TxtLoad(path, text.data(), text.size(), &crc)) return false;
  // The reply is touched only after the load has succeeded, which keeps it unchanged on each
  // failure before.
  if (EXml* d = reply->GetChild(ds, 0, 1, 1)) d->SetVal(text.data());
  return true;
}

}  // namespace zdb
