// Message boxes over GtkMessageDialog.
#pragma once

#include <gtk/gtk.h>

#include "ZDefs.h"

// Native message box types and answers.
enum : int {
  kMbOk = 0, kMbOkCancel = 1, kMbAbortRetryIgnore = 2, kMbYesNoCancel = 3, kMbYesNo = 4,
  kMbRetryCancel = 5, kMbIconStop = 0x10, kMbIconQuestion = 0x20, kMbIconWarning = 0x30,
  kMbIconInfo = 0x40,
};
enum : int { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };

// A modal message box of the type (buttons in the low 4 bits, icon in the next 4) owned
// by the window or none; a null caption is "Error". -> the button id, kIdCancel when the
// box is closed otherwise (kIdOk for a box with only OK).
int ShowMsgBox(GtkWindow* owner, const zchar* text, const zchar* caption, int type);

// The service table's form: kind 1 OK/Cancel, 2 Yes/No, other OK -> 1 for OK, Retry or Yes.
int ShowMsgKind(void* owner, const zchar* text, const zchar* caption, int kind);
