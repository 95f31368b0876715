// Date and time helpers of the script engine and the fnDate command table.
#pragma once

#include <string>

#include "ZDefs.h"

// As ParseDateTxt, but the outputs are not cleared first: a part that the text does not
// give keeps the value the caller put there. All three 0 stay 0; anything else is
// normalised (two-digit years expanded, month and day clamped).
void ParseDateTxtKeep(const zchar* text, int* year, int* month, int* day, int order);

// Adds days in the commercial calendar of twelve 30-day months; negative days go back.
void AddDaysComm(int* day, int* month, int* year, int days);

// Clears the four outputs, then reads hours, minutes and seconds from a text split at
// ":", "." or ","; pm stays 0.
void ParseTimeTxt(const zchar* text, int* hours, int* minutes, int* seconds, int* pm);

// "HH:MM:SS" into out (at least 9 characters). All three 0 give the empty text; negative
// values count as 0; seconds and minutes of 60 or more carry into the next field; hours
// stop at 24.
void FmtTimeHms(zchar* out, int hours, int minutes, int seconds);

// The value of an fnDate call: an integer or a text.
struct DateFnResult {
  bool isInt = false;
  int num = 0;
  std::u16string txt;
};

// fnDate (command, date, third): the command table of the date built-in. Texts are the
// arguments' text forms; null reads as the empty text.
DateFnResult FnDate(const zchar* command, const zchar* date, const zchar* third);
