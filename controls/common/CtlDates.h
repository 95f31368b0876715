// Date and time helpers of the controls: time masks, date-time texts and their masks.
#pragma once

#include "ZDefs.h"
#include "shared/Dates.h"

// The masks, the day numbers, ParseDateMask, ParseDateTxt and ParseDateTxtNow are the
// foundation's (shared/Dates.h). What the controls need on top of them, or where their
// date fields behave differently, lives here.
namespace ctl {

// ---- Times of day --------------------------------------------------------------------
// Kinds: 0 "HH:MM", 1 "HH:MM am/pm", 2 "HH:MM:SS", 3 "HH:MM:SS am/pm", each with ':', '.'
// or ',' as separator; only these exact texts are recognised, anything else (and null)
// is kind 0 with ':'.
int ParseTimeMask(const zchar* mask, zchar* sep);
inline bool IsTwelveHour(int kind) { return kind == 1 || kind == 3; }
// Writes "HH<sep>MM" (kinds 2 and 3 add "<sep>SS"); all three 0 give the empty text. Out
// holds at least 9 characters. Seconds and minutes above 60 carry, hours are limited to
// 0..24 (0..12 for the twelve-hour kinds).
void FmtTimeTxt(zchar* out, int hours, int minutes, int seconds, int pm, int kind, zchar sep);
// Hours, minutes and seconds of a time text: pieces split at ':', ',' or '.', each read
// as a number (0 when missing); the afternoon flag is always 0.
void ParseTimeTxt(const zchar* text, int* hours, int* minutes, int* seconds, int* pm);
// Any time text to "HH:MM"; out holds 9 characters.
void NormTimeTxt(zchar* out, const zchar* text);

// ---- Dates -----------------------------------------------------------------------------
// The controls' date writer: as the foundation's, except that a day beyond the month's
// length becomes that length (February 29 only in leap years). Out holds 11 characters.
void FmtDateTxt(zchar* out, int year, int month, int day, int order, zchar sep, int yearForm);
// A date text from one mask to another; missing parts take today's values. Out holds 11.
void ConvDateTxt(zchar* out, const zchar* toMask, const zchar* fromMask, const zchar* text);

// ---- The packed value --------------------------------------------------------------------
// Local parts to the packed value (two-digit years expanded, month and day clamped, the
// zone rounded toward 0 to quarter hours and taken off the time); all seven 0 give the
// empty date. msOfMinute is seconds * 1000 + milliseconds.
void SetDateVal(DateVal* v, int year, int month, int day, int hour, int minute,
                int msOfMinute, int zoneMinutes);
// Back to local parts; a value whose day number and local time are both 0 gives zeros.
void GetDateVal(const DateVal& v, int* year, int* month, int* day, int* hour, int* minute,
                int* msOfMinute, int* zoneMinutes);

// ---- Date-time texts ---------------------------------------------------------------------
// Date-part orders of a date-time text.
enum DateTimeOrder : int { kYmd = 0, kMdy = 1, kDmy = 2 };
// The order a mask's first letter gives: "C"/"Y" year first, "M" month, "D" day; anything
// else (also null) year first.
int DateTimeOrderOf(const zchar* mask);

struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  int fraction = 0;        // the digits after the seconds' point, as a number
  int fractionDigits = 0;  // how many digits the fraction had
  int zoneHours = 0, zoneMinutes = 0;  // the minutes carry the sign of the zone
};

// Reads "date [time [zone]]" text in the order. With partial set the part at the end is
// still being typed: only zone minutes are read there. 1 when the characters and the time
// ranges are valid; the parts are clamped either way (hour 0..23, minute and second 0..59,
// fraction 0..999, zone hours -11..11, zone minutes -59..59), except that the Ex form
// leaves the fraction unclamped so that its digits can be scaled.
int ParseDateTimeTxt(int* year, int* month, int* day, int* hour, int* minute, int* second,
                     int* fraction, int* zoneHours, int* zoneMinutes, const zchar* text,
                     int order, int partial);
int ParseDateTimeTxtEx(DateTimeParts* out, const zchar* text, int order, int partial);
// Milliseconds of a fraction by its number of digits: .5, .50 and .500 are 500 ms and
// .050 is 50 ms; six digits or more give 0.
int FractionMs(int fraction, int digits);

// Writes the parts through a date-time mask (null or empty: the default mask). Mode 0
// writes every field; mode 1 compacts (no leading zeros, no empty time or zone); mode 2
// compacts but keeps the date's and a non-zero time's leading zeros. At most size - 1
// characters are written. All seven parts 0 give the empty text.
zchar* FmtDateMask(int year, int month, int day, int hour, int minute, int msOfMinute,
                   int zoneMinutes, zchar* out, int size, const zchar* mask, int mode);
// A date-time text from one mask to another through the packed value.
zchar* ConvDateTimeTxt(zchar* out, int size, const zchar* outMask, const zchar* inMask,
                       const zchar* text, int mode);

inline constexpr const zchar* kDateTimeMask = u"CCYY-MM-DD HH:MM:SS.NNN +ZZ:ZZ";
inline constexpr const zchar* kDateMaskStored = u"CCYY-MM-DD";

}  // namespace ctl
