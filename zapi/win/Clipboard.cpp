#include "zapi/win/Clipboard.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <gtk/gtk.h>

#include "shared/ztext.h"
#include "zapi/win/WinCtx.h"

namespace {

// What the clipboard offers while we own it.
struct ClipData {
  bool hasPriv = false, hasText = false, hasHtml = false;
  std::string priv;  // the block and the zero byte the writer adds
  std::string text;  // UTF-8
  std::string html;  // UTF-8 html document
};

enum : guint { kInfoPriv = 1, kInfoText = 2, kInfoHtml = 3 };

ClipData* staged = nullptr;  // the clipboard left open by format 2

void OnGet(GtkClipboard*, GtkSelectionData* sel, guint info, gpointer p) {
  auto* d = static_cast<ClipData*>(p);
  switch (info) {
    case kInfoPriv:
      gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8,
                             reinterpret_cast<const guchar*>(d->priv.data()),
                             static_cast<int>(d->priv.size()));
      break;
    case kInfoText: gtk_selection_data_set_text(sel, d->text.c_str(), static_cast<int>(d->text.size())); break;
    case kInfoHtml:
      gtk_selection_data_set(sel, gtk_selection_data_get_target(sel), 8,
                             reinterpret_cast<const guchar*>(d->html.data()),
                             static_cast<int>(d->html.size()));
      break;
  }
}

void OnClear(GtkClipboard*, gpointer p) { delete static_cast<ClipData*>(p); }

// Empties the clipboard and puts what d holds.
int Publish(const ClipData& d) {
  if (!WinInit()) return 0;
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  if (d.hasPriv) gtk_target_list_add(list, gdk_atom_intern(kPrivateFormat, FALSE), 0, kInfoPriv);
  // The bare html document, without the header of "HTML Format" (see ClipWriteHtml).
  if (d.hasHtml) gtk_target_list_add(list, gdk_atom_intern_static_string("text/html"), 0, kInfoHtml);
  if (d.hasText) gtk_target_list_add_text_targets(list, kInfoText);
  int n = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &n);
  gtk_target_list_unref(list);
  GtkClipboard* clip = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  auto* copy = new ClipData(d);
  gboolean ok = gtk_clipboard_set_with_data(clip, targets, static_cast<guint>(n), OnGet, OnClear, copy);
  gtk_target_table_free(targets, n);
  if (!ok) {
    delete copy;
    return 0;
  }
  gtk_clipboard_set_can_store(clip, nullptr, 0);
  return 1;
}

std::string TextOf(const void* data, int length) {
  auto* t = static_cast<const zchar*>(data);
  if (!t) return std::string();
  size_t n = length < 0 ? TxtLen(t) : static_cast<size_t>(length);
  return ToUtf8(std::u16string_view(t, n));
}

std::string PrivOf(const void* data, int length) {
  std::string b;
  if (data && length > 0) b.assign(static_cast<const char*>(data), static_cast<size_t>(length));
  b.push_back('\0');
  return b;
}

void WriteOffset(std::string& doc, const char* field, size_t value) {
  size_t at = doc.find(field);
  if (at == std::string::npos) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08zu", value);
  std::memcpy(&doc[at + std::strlen(field)], digits, 8);
}

}  // namespace

std::string BuildHtmlClip(const zchar* text) {
  std::string doc =
      "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\n"
      "StartFragment:00000000\r\nEndFragment:00000000\r\n"
      "<html><body>\r\n<!--StartFragment-->\r\n";
  doc += ToUtf8(text ? text : u"");
  doc += "\r\n<!--EndFragment-->\r\n</body>\r\n</html>";
  WriteOffset(doc, "StartHTML:", doc.find("<html>"));
  WriteOffset(doc, "EndHTML:", doc.size());
  WriteOffset(doc, "StartFragment:", doc.find("<!--StartFragment-->"));
  WriteOffset(doc, "EndFragment:", doc.find("<!--EndFragment-->"));
  return doc;
}

int ClipWriteHtml(const zchar* text) {
  if (!text || !*text) return 0;
  std::string doc = BuildHtmlClip(text);
  ClipData d;
  d.hasHtml = true;
  // "HTML Format" goes out as text/html, which X applications read and write as the bare
  // document: the header lines (Version, StartHTML, EndHTML, StartFragment, EndFragment)
  // and the terminating zero are left out, so the header's byte offsets do not apply here.
  d.html = doc.substr(doc.find("<html>"));
  return Publish(d);
}

int ClipWrite(const void* data, int length, int format) {
  ClipData d;
  switch (format) {
    case 0:
      d.hasText = true;
      d.text = TextOf(data, length);
      return Publish(d);
    case 1:
      d.hasPriv = true;
      d.priv = PrivOf(data, length);
      return Publish(d);
    case 2:
      delete staged;
      staged = new ClipData;
      staged->hasPriv = true;
      staged->priv = PrivOf(data, length);
      return 1;
    case 3: {
      ClipData open = staged ? *staged : ClipData{};
      delete staged;
      staged = nullptr;
      open.hasText = true;
      open.text = TextOf(data, length);
      return Publish(open);
    }
    case 4:
      return ClipWriteHtml(static_cast<const zchar*>(data));
    default:
      if (staged) {
        ClipData open = *staged;
        delete staged;
        staged = nullptr;
        Publish(open);
      }
      return 1;
  }
}

namespace {

std::unique_ptr<zchar[]> Copy(const std::u16string& s) {
  auto out = std::make_unique<zchar[]>(s.size() + 1);
  std::memcpy(out.get(), s.data(), s.size() * sizeof(zchar));
  out[s.size()] = 0;
  return out;
}

// A clipboard read runs a nested main loop; wake-ups wait until it is over.
struct ReadGuard {
  ReadGuard() { ++Ctx().clipReads; }
  ~ReadGuard() { --Ctx().clipReads; }
};

}  // namespace

std::unique_ptr<zchar[]> ClipRead(bool privateFormat) {
  if (!WinInit()) return Copy(u"");
  GtkClipboard* clip = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  ReadGuard guard;
  if (!privateFormat) {
    gchar* t = gtk_clipboard_wait_for_text(clip);
    if (!t) return nullptr;
    std::u16string w = FromUtf8(t);
    g_free(t);
    return Copy(w);
  }
  GtkSelectionData* sel =
      gtk_clipboard_wait_for_contents(clip, gdk_atom_intern(kPrivateFormat, FALSE));
  if (!sel) return nullptr;
  int len = gtk_selection_data_get_length(sel);
  std::unique_ptr<zchar[]> out =
      PrivBlockOf(gtk_selection_data_get_data(sel), len > 0 ? static_cast<size_t>(len) : 0);
  gtk_selection_data_free(sel);
  return out;
}

std::unique_ptr<zchar[]> PrivBlockOf(const void* bytes, size_t length) {
  if (!bytes || length < 4) return nullptr;
  int32_t n = 0;
  std::memcpy(&n, bytes, 4);
  // The block's own length must lie within what arrived, and hold at least itself.
  if (n < 4 || static_cast<size_t>(n) > length) return nullptr;
  auto out = std::make_unique<zchar[]>(static_cast<size_t>(n) + 1);  // 2 x (n + 1) bytes, zeroed
  std::memcpy(out.get(), bytes, static_cast<size_t>(n));
  return out;
}
