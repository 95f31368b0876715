// Date masks, day numbers, the packed date-time value DateVal and their text forms.
#pragma once

#include <cstdint>

#include "ZDefs.h"

// ---- Local time seam ------------------------------------------------------------------
// The platform layer's TimeGet: fills the local date and time, returns the millisecond.
using TimeGetFn = int (*)(int* year, int* month, int* day, int* dow, int* hour, int* minute,
                          int* second, int* ms);
// Every library that receives the platform's table sets it here; until then (and with
// null) the system clock is read directly.
void SetTimeGet(TimeGetFn fn);
int LocalTimeGet(int* year, int* month, int* day, int* dow, int* hour, int* minute,
                 int* second, int* ms);

// ---- Masks and date texts (framework copy) ----------------------------------------------
// Order codes: 0 month-day-year, 1 day-month-year, 2 year-month-day.
// Year forms: 0 two digits, 1 four digits, -1 no year.
inline constexpr int kDateMaskCount = 24;
extern const zchar* const kDateMasks[kDateMaskCount];

void ParseDateMask(const zchar* mask, int* order, zchar* sep, int* yearForm);
void ParseDateTxt(const zchar* text, int* year, int* month, int* day, int order);
void ParseDateTxtNow(const zchar* text, int* year, int* month, int* day, int order);
// Writes at most 11 characters including the terminator.
void FmtDateTxt(zchar* out, int year, int month, int day, int order, zchar sep, int yearForm);
void NormDateTxt(zchar* out, void* ignored, const zchar* text);

// ---- Day numbers ------------------------------------------------------------------------
// 1 is 1 January of year 1, proleptic Gregorian.
int GetMonthDays(int month, int year);
int DayNum(int year, int month, int day);
void SplitDayNum(int dayNum, int* day, int* month, int* year);
// Two-digit rule: below 50 gets 100 added, then below 1000 gets 1900 added.
int ExpandYear(int year);

// ---- The packed date-time value ----------------------------------------------------------
struct DateVal {
  uint32_t day = 0;   // low 22 bits: day number; the other bits are kept as they are
  uint32_t time = 0;  // low 27 bits: milliseconds of the day in universal time
  uint16_t zone = 0;  // low 7 bits: zone offset in quarter hours, 7-bit two's complement

  static constexpr uint32_t kDayMask = (1u << 22) - 1;
  static constexpr uint32_t kTimeMask = (1u << 27) - 1;
  static constexpr uint16_t kZoneMask = (1u << 7) - 1;
  static constexpr int kDayMs = 86400000;

  int DayNumber() const { return static_cast<int>(day & kDayMask); }
  int TimeMs() const { return static_cast<int>(time & kTimeMask); }
  int ZoneQuarters() const;  // -64 ... 63
  bool IsZero() const { return DayNumber() == 0 && TimeMs() == 0 && ZoneQuarters() == 0; }

  void SetDayNumber(int d) { day = (day & ~kDayMask) | (static_cast<uint32_t>(d) & kDayMask); }
  void SetTimeMs(int ms) { time = (time & ~kTimeMask) | (static_cast<uint32_t>(ms) & kTimeMask); }
  void SetZoneQuarters(int q) {
    zone = static_cast<uint16_t>((zone & ~kZoneMask) | (static_cast<uint16_t>(q) & kZoneMask));
  }

  // Day number from year, month and day (two-digit rule, clamping); time and zone cleared.
  void SetYmd(int year, int month, int day);
  // Composes from local parts; msOfMinute is seconds * 1000 + milliseconds.
  void Compose(int year, int month, int day, int hour, int minute, int msOfMinute, int zoneMinutes);
  // Decomposes back to local parts (zone added back).
  void Decompose(int* year, int* month, int* day, int* hour, int* minute, int* msOfMinute,
                 int* zoneMinutes) const;

  // Reads a date-time text (ParseDateTimeTxt grammar); 1 on success, 0 and the zero value
  // when the text is no date-time.
  static int Parse(DateVal* out, const zchar* text, int order);
  // The time is hundredths of a second of the day (negative counts as 0); zone 0.
  static void SetDayTime(DateVal* out, int dayNum, int time);
};

// Order codes here: 0 year-month-day, 1 month-day-year, anything else day-month-year.
// 1 for a valid or empty text, 0 otherwise.
int ParseDateTimeTxt(int* year, int* month, int* day, int* hour, int* minute, int* second,
                     int* fraction, int* zoneHours, int* zoneMinutes, const zchar* text, int order);
// Number of fraction digits read by the last ParseDateTimeTxt call is needed to scale the
// fraction; this variant reports it.
int ParseDateTimeTxtEx(int* year, int* month, int* day, int* hour, int* minute, int* second,
                       int* fraction, int* fractionDigits, int* zoneHours, int* zoneMinutes,
                       const zchar* text, int order);
// "CCYY/MM/DD HH:MM:SS" compacted; 1800-01-01 00:00:00 gives the empty text. out >= 100.
zchar* FmtDateTime(int dayNum, int time, zchar* out);
// Writes the parts through the mask (null or empty: "CCYY-MM-DD HH:MM:SS.NNN +ZZ:ZZ").
zchar* FmtDateMask(int year, int month, int day, int hour, int minute, int msOfMinute,
                   int zoneMinutes, zchar* out, int outSize, const zchar* mask, int flag);

// The date self-check: 1 when every check holds.
int TestDates();
