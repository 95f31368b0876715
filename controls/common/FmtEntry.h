// Formatted-entry helpers of the typed fields: key filters, automatic separators, number
// texts by their format, folio texts and aligned text in a box.
#pragma once

#include "ZDefs.h"

class DevCon;
class ObjBs;

namespace ctl {

// A candidate is the field's text as it would be with the typed character taken: inserted
// before the caret, or in overwrite mode replacing the character there; at or past the
// end appended. Every filter answers 1 to accept the key, 0 to refuse it.

// ---- Key filters ----------------------------------------------------------------------
// Dates by a date mask (null: month-day-year with a two-digit year).
int IsDateKeyOk(zchar c, int caret, int overwrite, const zchar* text, const zchar* mask);
// The separator to append before the typed digit while a date is typed at the end, or 0.
zchar GetDateAutoSep(zchar c, int caret, const zchar* text, const zchar* mask);
// Times by a time mask (null: "HH:MM").
int IsTimeKeyOk(zchar c, int caret, int overwrite, const zchar* text, const zchar* mask);
// Timestamps: the mask's first letter gives the order of the date parts.
int IsTimestampKeyOk(zchar c, int caret, int overwrite, const zchar* text, const zchar* mask);
zchar GetTimestampAutoSep(zchar c, int caret, const zchar* text, const zchar* mask);

// The filters by the field's "type", reading the field's editor through the host. colId
// names a table column (a child element of the control) or is null for the control
// itself; defMask stands in for a missing date or timestamp format. The date and
// timestamp forms may append an automatic separator to the editor's text.
int IsKeyOkForType(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask);
int IsDateKeyOkFmt(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask);
int IsTimestampKeyOkFmt(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask);

// ---- Number texts ------------------------------------------------------------------------
// Number formats: a separator code "0" to "5" or a sample such as "1,000.00". Separators
// are 0 for none.
void GetNumSeps(zchar* decimal, zchar* thousands, const zchar* fmt);

// Number texts these helpers read are cut to 99 characters.
inline constexpr int kNumTxtMax = 99;
// Display text to plain number text ("-", digits, at most one "."); out holds 100
// characters. decimals >= 0 limits the digits after the point.
void UnfmtNumTxt(zchar* out, const zchar* text, int decimals, const zchar* fmt);
// Plain number text to its display form by the format; at most outSize - 1 characters.
// Decimals count only with fixed set (padded or cut to that many digits, thousands
// separators inserted); blankZero writes a zero that is not fixed as the empty text.
void FmtNumTxt(zchar* out, int outSize, const zchar* text, int decimals, const zchar* fmt,
               int fixed, int blankZero);
// A number text in the fixed print form with "." and ","; out holds 50 characters.
void FmtNumVal(zchar* out, const zchar* text, int decimals);
inline constexpr int kNumValSize = 50;
// FmtNumVal into a buffer of outSize characters (the chart's axis texts are longer).
void FmtNumValN(zchar* out, int outSize, const zchar* text, int decimals);
// Keeps the first number found in the text ("Total: -12,345.67" gives -12345.67); a zero
// value becomes "0"; no digits give the empty text.
void KeepNumChars(zchar* text);
// Cuts the text after index last and rounds half up on the cut digit; the carry may make
// the text one character longer than what was kept ("9.96", 2 gives "10.0"). A negative
// index leaves the text as it is.
void RoundNumTxt(int last, zchar* text);

// ---- Folios and boxes ----------------------------------------------------------------------
// Exactly width characters: the prefix (capitals, at most width), "0"s, and the number's
// digits right-aligned, never over the prefix. Out holds width + 1 characters.
void FmtFolio(const zchar* prefix, int prefixLen, long long number, int width, zchar* out);
// Placement: 0 or more is the left (top) margin, 9999 centres, a negative value is the
// right (bottom) margin. The text is drawn clipped to the box and the rest of the box is
// filled with the selected brush.
void DrawTxtAligned(const zchar* text, int hPlace, int vPlace, int x, int y, int width,
                    int height, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                    int clipBottom);
inline constexpr int kPlaceCentre = 9999;

}  // namespace ctl
