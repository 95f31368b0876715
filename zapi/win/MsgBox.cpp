/*
 * Shows a modal GTK dialog built from native style flags and turns its answer into a native button
 * id. ShowMsgKind maps its simpler kinds to those flags, finds the owner's top window, calls
 * ShowMsgBox and reduces the id to 1 or 0.
 */
#include "zapi/win/MsgBox.h"

#include <string>

#include "shared/ztext.h"
#include "zapi/win/WinCtx.h"
#include "zapi/win/Zwnd2.h"

int ShowMsgBox(GtkWindow* owner, const zchar* text, const zchar* caption, int type) {
  WinCtx& c = Ctx();
  // Tested before WinInit, so a hooked box needs no display; the hook gets text and caption as
  // passed, null included.
  if (c.msgBoxHook) return c.msgBoxHook(owner, text, caption, type);
  if (!WinInit()) return 0;

  struct Btn {
    const char* label;
    int id;
  };
  std::vector<Btn> btns;
  // The two masks split the type: 0x34 gives 4, Yes/No, here and 0x30, the warning icon, below.
  switch (type & 0x0F) {
    case kMbOkCancel: btns = {{"_OK", kIdOk}, {"_Cancel", kIdCancel}}; break;
    case kMbAbortRetryIgnore: btns = {{"_Abort", kIdAbort}, {"_Retry", kIdRetry}, {"_Ignore", kIdIgnore}}; break;
    case kMbYesNoCancel: btns = {{"_Yes", kIdYes}, {"_No", kIdNo}, {"_Cancel", kIdCancel}}; break;
    case kMbYesNo: btns = {{"_Yes", kIdYes}, {"_No", kIdNo}}; break;
    case kMbRetryCancel: btns = {{"_Retry", kIdRetry}, {"_Cancel", kIdCancel}}; break;
    default: btns = {{"_OK", kIdOk}}; break;
  }
  GtkMessageType mt = GTK_MESSAGE_OTHER;
  switch (type & 0xF0) {
    case kMbIconStop: mt = GTK_MESSAGE_ERROR; break;
    case kMbIconQuestion: mt = GTK_MESSAGE_QUESTION; break;
    case kMbIconWarning: mt = GTK_MESSAGE_WARNING; break;
    case kMbIconInfo: mt = GTK_MESSAGE_INFO; break;
  }
  std::string body = ToUtf8(text ? text : u"");
  // The "%s" format keeps percent signs in the text literal.
  GtkWidget* dlg = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, mt, GTK_BUTTONS_NONE, "%s",
                                          body.c_str());
  std::string title = caption ? ToUtf8(caption) : std::string("Error");
  gtk_window_set_title(GTK_WINDOW(dlg), title.c_str());
  for (const Btn& b : btns) gtk_dialog_add_button(GTK_DIALOG(dlg), b.label, b.id);
  gtk_dialog_set_default_response(GTK_DIALOG(dlg), btns.front().id);
  int r = gtk_dialog_run(GTK_DIALOG(dlg));
  gtk_widget_destroy(dlg);
  // Button ids are positive, while GTK's own responses, such as closing the frame, are negative.
  if (r > 0) return r;
  // Closed from its frame: as Escape would answer.
  for (const Btn& b : btns)
    if (b.id == kIdCancel) return kIdCancel;
  // Yes/No closed from its frame gives kIdCancel although it has no such button, so ShowMsgKind
  // answers 0.
  return btns.size() == 1 ? kIdOk : kIdCancel;
}

int ShowMsgKind(void* owner, const zchar* text, const zchar* caption, int kind) {
  int type = kind == 1 ? kMbOkCancel : kind == 2 ? kMbYesNo : kMbOk;
  Zwnd2* w = Zwnd2::FromHnd(static_cast<HWND>(owner));
  int r = ShowMsgBox(w ? w->TopWindow() : nullptr, text, caption, type);
  return r == kIdOk || r == kIdRetry || r == kIdYes;
}
