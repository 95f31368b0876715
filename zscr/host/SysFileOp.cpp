// SysFileOp: open, read, write, close, rename, delete, list and create folders through the
// platform table.
#include "SysFileOp.h"

#include <climits>
#include <new>

#include "api/ApiTbl.h"
#include "ObjExt2.h"
#include "shared/ztext.h"

namespace {

const zchar kEmpty[] = u"";
const zchar kEof[] = u"_EOF_";

bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

void DropText(SysFileSt* st) {
  delete[] st->txt;
  st->txt = nullptr;
  st->txtLen = 0;
}

void Close(ApiTbl* api, SysFileSt* st) {
  if (st->file) api->FileClose(st->file);
  st->file = nullptr;
  st->name.clear();
  st->cutPending = false;
  DropText(st);
  st->writeOff = 0;
  st->readPos = 0;
}

void EndListing(ApiTbl* api, SysFileSt* st) {
  if (st->find) api->FindEnd(st->find);
  st->find = nullptr;
}

// A text from outside the script goes back in backslash form.
const zchar* Escaped(SysFileSt* st, const zchar* text) {
  st->out = EscCopy(text);
  return st->out.c_str();
}

// The name a listing call left in the answer buffer; a name that did not fit is empty.
const zchar* Listed(SysFileSt* st, bool found) {
  if (!found || !st->answer[0]) return kEof;
  return Escaped(st, st->answer);
}

// The file as text: every CR and LF a terminator, one more terminator at the end.
bool Open(ApiTbl* api, const zchar* name, SysFileSt* st) {
  st->file = api->FileOpen(name, 0, 0);
  if (!st->file) return true;  // nothing open: reads give nothing, writes write nothing
  st->name = name;
  uint32_t size = api->FileGetSize(st->file);
  uint64_t chars = size / 2;
  st->txt = new (std::nothrow) zchar[chars + 1]();
  if (!st->txt) return false;
  if (chars) api->FileRead(st->file, st->txt, static_cast<int>(chars * 2), 0);
  for (uint64_t i = 0; i < chars; ++i)
    if (st->txt[i] == '\r' || st->txt[i] == '\n') st->txt[i] = 0;
  st->txtLen = chars;
  st->writeOff = st->append ? size : 0;
  // An overwrite replaces the whole content, so that a shorter text leaves no old tail;
  // a file that is only read stays as it is.
  st->cutPending = !st->append && size > 0;
  return true;
}

// Empties the open file before its first overwrite. The table has no way to cut an open
// file, so the file is closed, removed and made again under the same name.
void Cut(ApiTbl* api, SysFileSt* st) {
  st->cutPending = false;
  api->FileClose(st->file);
  api->FileDel(st->name.c_str());
  st->file = api->FileOpen(st->name.c_str(), 0, 0);
  st->writeOff = 0;
}

void Put(ApiTbl* api, SysFileSt* st, const zchar* units, size_t count) {
  if (!st->file || count > INT_MAX / 2) return;
  int bytes = static_cast<int>(count * 2);
  if (api->FileWrite(st->file, units, bytes, static_cast<int64_t>(st->writeOff)))
    st->writeOff += static_cast<uint64_t>(bytes);
}

void Write(ApiTbl* api, const zchar* text, const zchar* end, SysFileSt* st) {
  DropText(st);
  st->readPos = 0;
  if (!st->file) return;
  if (st->cutPending) Cut(api, st);
  Put(api, st, text ? text : kEmpty, TxtLen(text));
  const zchar* eol = u"\r";
  if (Is(end, u"10")) eol = u"\n";
  else if (Is(end, u"10_13")) eol = u"\n\r";
  else if (Is(end, u"13_10")) eol = u"\r\n";
  Put(api, st, eol, TxtLen(eol));
}

const zchar* Read(SysFileSt* st) {
  if (!st->file || !st->txt) return kEmpty;
  uint64_t pos = st->readPos;
  while (pos < st->txtLen && !st->txt[pos]) ++pos;
  if (pos >= st->txtLen) return kEmpty;
  const zchar* line = st->txt + pos;
  st->readPos = pos + TxtLen(line);
  return Escaped(st, line);
}

}  // namespace

const zchar* SysFileOp(ApiTbl* api, const zchar* mode, const zchar* text, const zchar* option,
                       SysFileSt* st) {
  if (!api || !st || !mode) return kEmpty;
  if (Is(mode, u"open")) {
    st->append = Is(option, u"append") || Is(option, u"1") ? 1 : 0;
    Close(api, st);
    if (text && *text && !Open(api, text, st)) {
      Close(api, st);
      return nullptr;
    }
    return kEmpty;
  }
  if (Is(mode, u"write")) {
    Write(api, text, option, st);
    return kEmpty;
  }
  if (Is(mode, u"close")) {
    Close(api, st);
    return kEmpty;
  }
  if (Is(mode, u"read")) return Read(st);
  if (Is(mode, u"rename"))
    return api->FileRename(text ? text : kEmpty, option ? option : kEmpty) ? u"1" : u"0";
  if (Is(mode, u"delete")) {
    Close(api, st);
    int n = api->FileDelMask(text ? text : kEmpty, 0);
    std::u16string count = FromUtf8(std::to_string(n));
    TxtCpyN(st->answer, count.c_str(), kSysAnswerChars);
    return st->answer;
  }
  if (Is(mode, u"listIni")) {
    EndListing(api, st);
    st->answer[0] = 0;
    st->find = api->FindFirst(text ? text : kEmpty, st->answer, kSysAnswerChars);
    return Listed(st, st->find != nullptr);
  }
  if (Is(mode, u"listNext")) {
    if (!st->find) return kEof;
    st->answer[0] = 0;
    return Listed(st, api->FindNext(st->find, st->answer, kSysAnswerChars) != 0);
  }
  if (Is(mode, u"listEnd")) {
    EndListing(api, st);
    return kEmpty;
  }
  if (Is(mode, u"createDir")) {
    if (text && *text) {
      std::u16string path(text);
      for (zchar& c : path)
        if (c == '/') c = '\\';
      api->DirMake(path.c_str());
    }
    return kEmpty;
  }
  return kEmpty;
}

void SysFileEnd(ApiTbl* api, SysFileSt* st) {
  if (!api || !st) return;
  Close(api, st);
  EndListing(api, st);
}
