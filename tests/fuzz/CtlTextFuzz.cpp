// Fuzz entry: the texts the controls read from typing, pages and stored data (date-time
// texts and masks, number texts and formats, time texts, folio prefixes, style colours)
// fed hostile input.
//
// Input: UTF-8 text (malformed bytes become U+FFFD). The first line is a mask or format,
// the rest the text; every helper runs over both, and the invariants below must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "controls/common/CtlDates.h"
#include "controls/common/EntryHelp.h"
#include "controls/common/FmtEntry.h"
#include "shared/ztext.h"

namespace {

// A plain number text: an optional "-", digits and at most one ".".
bool IsPlainNumber(const std::u16string& s) {
  int points = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '-' && i == 0) continue;
    if (s[i] == '.' && ++points == 1) continue;
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::u16string all = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const size_t nl = all.find(u'\n');
  const std::u16string mask = nl == std::u16string::npos ? std::u16string() : all.substr(0, nl);
  const std::u16string text = nl == std::u16string::npos ? all : all.substr(nl + 1);
  const zchar* m = mask.c_str();
  const zchar* t = text.c_str();

  // Date-time texts: every order and mode, and the full form is a fixed point.
  for (int order = 0; order < 3; ++order)
    for (int partial = 0; partial < 2; ++partial) {
      ctl::DateTimeParts p;
      ctl::ParseDateTimeTxtEx(&p, t, order, partial);
      zchar out[100];
      ctl::FmtDateMask(p.year, p.month, p.day, p.hour, p.minute, p.second * 1000, p.zoneHours * 60,
                       out, 100, m, order);
      zchar tiny[4];
      ctl::FmtDateMask(p.year, p.month, p.day, p.hour, p.minute, 0, 0, tiny, 4, m, partial);
    }
  zchar once[100], twice[100];
  ctl::ConvDateTimeTxt(once, 100, ctl::kDateTimeMask, m, t, 0);
  ctl::ConvDateTimeTxt(twice, 100, ctl::kDateTimeMask, ctl::kDateTimeMask, once, 0);
  Require(std::u16string(once) == twice);
  for (int mode = 0; mode < 3; ++mode) ctl::ConvDateTimeTxt(once, 100, m, m, t, mode);
  zchar date[11];
  ctl::ConvDateTxt(date, m, m, t);

  // Number texts.
  for (int decimals : {-1, 0, 2, 7}) {
    zchar plain[ctl::kNumTxtMax + 1];
    ctl::UnfmtNumTxt(plain, t, decimals, m);
    Require(TxtLen(plain) <= static_cast<size_t>(ctl::kNumTxtMax));
    Require(IsPlainNumber(plain));
    zchar shown[200];
    for (int fixed = 0; fixed < 2; ++fixed) ctl::FmtNumTxt(shown, 200, plain, decimals, m, fixed, 1);
    zchar raw[20];
    ctl::FmtNumTxt(raw, 20, t, decimals, m, 1, 0);
    zchar val[ctl::kNumValSize];
    ctl::FmtNumVal(val, t, decimals);
    Require(TxtLen(val) < static_cast<size_t>(ctl::kNumValSize));
  }
  std::u16string kept = text;
  ctl::KeepNumChars(kept.data());
  Require(IsPlainNumber(kept.c_str()));
  for (int last : {-1, 0, 1, 3, 50}) {
    std::u16string r = text;
    r.push_back(0);
    ctl::RoundNumTxt(last, r.data());
  }
  zchar folio[9];
  ctl::FmtFolio(t, static_cast<int>(text.size()), static_cast<long long>(size) * 7919, 8, folio);
  Require(TxtLen(folio) == 8 || folio[0] == 0);

  // Times, keys and styles.
  zchar time[9];
  ctl::NormTimeTxt(time, t);
  ctl::ConvTimeTxt(time, m, t);
  for (size_t i = 0; i < text.size() && i < 64; ++i) {
    const zchar c = text[i];
    const int caret = static_cast<int>(i);
    ctl::IsDateKeyOk(c, caret, static_cast<int>(i & 1), t, m);
    ctl::GetDateAutoSep(c, caret, t, m);
    ctl::IsTimeKeyOk(c, caret, static_cast<int>(i & 1), t, m);
    ctl::IsTimestampKeyOk(c, caret, static_cast<int>(i & 1), t, m);
    ctl::GetTimestampAutoSep(c, caret, t, m);
  }
  zchar css[ctl::kCssSize];
  ctl::WriteCssStyle(m, t, t, static_cast<int>(size), 1, 1, 0, css);
  return 0;
}
