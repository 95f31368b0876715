// Menu2: a menu bar (GtkMenuBar) or popup menu (GtkMenu) with command ids, "&" mnemonics
// and accelerator labels.
#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "win/Menu.h"

class Menu2 final : public Menu {
public:
  explicit Menu2(bool popup);
  ~Menu2() override;
  Menu2(const Menu2&) = delete;
  Menu2& operator=(const Menu2&) = delete;

  // The item text as composed: "&" before the mnemonic; a tab, "Alt+" and accelText after.
  static std::u16string ComposeLabel(const zchar* label, int key, const zchar* accelText);
  // The GTK form of a label's text part: "&x" -> "_x", "&&" -> "&", "_" -> "__".
  static std::string GtkMnemonic(const std::u16string& text);
  static Menu2* FromHnd(HMENU hnd);

  // ORDER Menu
  int AddItemKey(const zchar* label, int key, const zchar* accelText) override;
  int AddItem(bmp* bitmap) override;
  int AddSep() override;
  int DelItem(int pos) override;
  int CheckItem(int pos, int on) override;
  int EnableItem(int id, int state) override;
  int GetItemState(int pos) override;
  int ShowPopup(HWND wnd, int x, int y) override;
  int HiliteItem(HWND wnd, int pos, int on) override;
  int DrawBar(HWND wnd) override;
  int SetVnt(HWND wnd) override;

  // The native menu: the GtkMenuBar or GtkMenu.
  GtkWidget* Bar() const { return shell_; }
  HMENU Hnd() const { return reinterpret_cast<HMENU>(shell_); }
  bool IsPopup() const { return popup_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The composed text of the item at pos, empty for separators and bitmaps.
  std::u16string ItemText(int pos) const;
  // The GTK item at pos, null when there is none.
  GtkWidget* ItemWidget(int pos) const;

private:
  enum class Kind { Text, Bitmap, Sep };
  struct Item {
    Kind kind;
    int id;
    std::u16string text;  // composed label
    int flags = 0;        // Menu::kGrayed, kDisabled, kChecked, kHilite
    GdkPixbuf* picture = nullptr;  // a bitmap item's picture, owned
    GtkWidget* widget = nullptr;
  };

  int Append(Item item);
  GtkWidget* MakeWidget(const Item& item);
  void Rebuild(int pos);
  Item* ById(int id);
  static void OnActivate(GtkMenuItem* mi, gpointer self);
  static gboolean OnBarRelease(GtkWidget* shell, GdkEventButton* e, gpointer self);
  static gboolean OnMnemonic(GtkWidget* mi, gboolean cycling, gpointer self);
  static void OnSelect(GtkMenuItem* mi, gpointer self);
  void Command(GtkWidget* mi);
  GtkWidget* Target() const;

  GtkWidget* shell_ = nullptr;  // owned (one reference)
  bool popup_ = false;
  int counter_ = 0;             // the next command id; separators take one too
  std::vector<Item> items_;
  GtkWidget* popupTarget_ = nullptr;  // the window of a shown popup, not owned
  int chosen_ = -1;                   // the command picked in a shown popup
};
