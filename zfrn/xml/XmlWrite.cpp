// The serializer: an element and its subtree as XML text, in the layout kept by the parser.
#include <string_view>

#include "shared/Escape.h"
#include "shared/ztext.h"
#include "zfrn/xml/Elm.h"
#include "zfrn/xml/TxtBuf.h"
#include "zfrn/xml/XmlDct.h"

namespace {

bool IsWs(zchar c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

std::u16string_view Trim(const zchar* name) {
  if (!name) return {};
  std::u16string_view v(name);
  while (!v.empty() && IsWs(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsWs(v.back())) v.remove_suffix(1);
  return v;
}

void Put(TxtBuf* buf, std::u16string_view v) {
  if (!v.empty()) buf->Add(v.data(), v.size());
}

// The five XML characters as their entities, written straight into the buffer (the same
// text that Obj::GetTxt makes, without a copy per node). Each of them sorts at or below
// ">", so one small index finds its table entry.
struct NamedIndex {
  const SpaceSecObj* at[u'>' + 1] = {};
  NamedIndex() {
    const SpaceSecMat& t = EntityTable();
    for (int i = 0; i < kNamedEntityCount && i < t.count; ++i) {
      if (t.items[i].chr <= u'>') at[t.items[i].chr] = &t.items[i];
    }
  }
};

void PutEscaped(TxtBuf* buf, const zchar* text) {
  static const NamedIndex index;
  const zchar* run = text;
  for (const zchar* p = text;; ++p) {
    zchar c = *p;
    if (c > u'>') continue;
    const SpaceSecObj* e = index.at[c];
    if (!e && c) continue;
    buf->AddN(run, static_cast<size_t>(p - run));
    if (!c) return;
    buf->AddN(e->txt, static_cast<size_t>(e->len));
    run = p + 1;
  }
}

// A value or text as Obj::GetTxt (escape) gives it: raw in cdata mode or for a CDATA block.
void PutValue(TxtBuf* buf, const zchar* text, int cdata) {
  if (!text) return;
  if (cdata || (text[0] == u'<' && IsCdataBlock(text))) buf->AddTxt(text);
  else PutEscaped(buf, text);
}

// A CDATA section cannot hold "]]>": such a text is split into two sections there.
void PutCdata(TxtBuf* buf, const zchar* text) {
  buf->AddTxt(u"<![CDATA[");
  std::u16string_view v(text);
  for (size_t at; (at = v.find(u"]]>")) != std::u16string_view::npos;) {
    Put(buf, v.substr(0, at + 2));
    buf->AddTxt(u"]]><![CDATA[");
    v.remove_prefix(at + 2);
  }
  Put(buf, v);
  buf->AddTxt(u"]]>");
}

// The value prefix is written back only where the parser split a reference value; the
// "xml" that an "xml:" name keeps in the same slot belongs to the name.
const zchar* ValuePrefix(const Att* a) {
  const zchar* prefix = a->GetStr(kSlotPrefix);
  if (!prefix || !*prefix) return nullptr;
  if (a->GetName() && TxtCmpN(a->GetName(), u"xml:", 4) == 0) return nullptr;
  return prefix;
}

}  // namespace

void Elm::WriteXml(Elm* element, int cdata, TxtBuf* buf) {
  if (element && buf) WriteXmlAt(element, cdata, buf, 0);
}

void Elm::WriteXmlAt(Elm* e, int cdata, TxtBuf* buf, int depth) {
  if (depth > kMaxXmlDepth) {
    // A tree built deeper than the parser reads back: the rest is not written, and the
    // document says why.
    XmlDct::SetErr(e, kErrMisplaced, static_cast<size_t>(e->GetPos()));
    return;
  }
  const zchar* name = e->GetName();
  std::u16string_view trimmed = Trim(name);
  bool bare = name && TxtCmp(name, u"TXT") == 0;  // writes only its text and children
  bool pi = e->GetInt(kIntPI) != 0;
  bool kids = e->GetChildCnt() > 0;
  bool tagged = !trimmed.empty() && !bare;
  const zchar* own = e->GetStr(kSlotText);
  if (name && !bare) buf->AddTxt(e->GetStr(kSlotWsStart));
  if (tagged) {
    buf->AddChr(u'<');
    if (pi) buf->AddChr(u'?');
    Put(buf, trimmed);
    for (size_t i = 0; i < e->GetAttCnt(); ++i) {
      Att* a = e->GetAtt(i);
      const zchar* ws = a->GetStr(kSlotWsEnd);
      if (ws) buf->AddTxt(ws);
      else buf->AddChr(u' ');
      buf->AddTxt(a->GetName());
      buf->AddTxt(a->GetStr(kSlotWsName));
      buf->AddChr(u'=');
      buf->AddTxt(a->GetStr(kSlotWsEq));
      zchar quote = a->GetInt(kIntApos) ? u'\'' : u'"';
      buf->AddChr(quote);
      if (const zchar* prefix = ValuePrefix(a)) {
        buf->AddTxt(prefix);
        buf->AddChr(u':');
      }
      PutValue(buf, a->GetStr(kSlotText), cdata);
      buf->AddChr(quote);
    }
    if (pi) buf->AddChr(u'?');
    bool markup = trimmed.front() == u'!';  // a comment or a declaration
    if (!kids && !pi && !markup && (!own || !*own)) buf->AddChr(u'/');
    buf->AddChr(u'>');
  }
  if (const zchar* text = e->GetStr(kSlotText)) {
    if (cdata) PutCdata(buf, text);
    else PutValue(buf, text, 0);
  }
  bool childCdata = cdata || trimmed == u"script" || trimmed == u"stmt";
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    WriteXmlAt(e->GetChild(i), childCdata, buf, depth + 1);
  }
  if (!name) buf->AddTxt(e->GetStr(kSlotWsEnd));  // a document's final white space
  if (tagged && !pi && (kids || (own && *own))) {
    buf->AddTxt(e->GetStr(kSlotWsEnd));
    buf->AddTxt(u"</");
    Put(buf, trimmed);
    buf->AddChr(u'>');
  }
}
