// BasePag: the page-holder interface of books and embedded-page holders, through which
// windows and the page root reach the page a holder shows.
#pragma once

#include "zfrn/elements/BaseP.h"

class EXml;
class GrpR;
class PagZ;
class ScrDebug;

// Slots 121-160, after the element interface of BaseP (0-120). A holder owns its page and
// answers for it; the operations a holder kind does not need answer 0, null or nothing
// here. Levels are the page levels (0 the held page, 1 the active embedded page with
// content, 2 only the active embedded page, 3 the focused one).
class BasePag : public BaseP {
public:
  using BaseP::BaseP;
  ~BasePag() override = default;

  // The element interface keeps its own operations of the same names.
  using Base::GetPag;
  using Base::OpenHome;
  using BaseP::OpenPag;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER BasePag
  // The page the holder shows; null for none.
  virtual PagZ* GetPag() { return nullptr; }                                   // 121
  // No effect on what the holder shows.
  virtual void SetBtnOff(int flag) {}                                          // 122
  // The page text of the page the level chooses; null for none.
  virtual const zchar* GetPagXml(int a, int level) { return nullptr; }         // 123
  // what 0 the name, 1 the path, 2 the window's server-pages address; "" for none.
  virtual const zchar* GetPagName(int what, int level) { return nullptr; }     // 124
  // Reloads the page of the level in place, keeping its focus state. 1.
  virtual int ReloadPag(int a, int level, int c) { return 0; }                 // 125
  virtual int SavePagAs(const zchar* name, int level, int noOverwrite, int* exists) {
    return 0;
  }                                                                            // 126
  virtual int SavePag(int level, int noOverwrite, int* exists) { return 0; }   // 127
  // The held page becomes the new-page template. 1.
  virtual int NewPag() { return 0; }                                           // 128
  // The page goes back to its start and the window rebuilds its bars.
  virtual int OpenHome(int a, int b, int c) { return 0; }                      // 129
  // A page opened in the index part of a book; out gets the page shown.
  virtual void OpenIdxPag(const zchar* name, int flag, Base** out) {}          // 130
  // Opens a page: the second name instead when useSecond; out gets the page that takes the
  // input. The login texts may be null. The load's result.
  virtual int OpenPag(const zchar* name, const zchar* second, int a3, int useSecond,
                      int repaint, Base** out, int level, const zchar* host,
                      const zchar* port, const zchar* user, const zchar* password,
                      const zchar* role, const zchar* language, int keepPrm) {
    return 0;
  }                                                                            // 131
  virtual void SetDsgnMode(int on, int level, int keepTxt) {}                  // 132
  virtual void InsNewElm(const zchar* name, int a, int b) {}                   // 133
  virtual GrpR* GetRepGrp(int level) { return nullptr; }                       // 134
  // The window's edit commands on the active page. 1.
  virtual int UndoEdt(int a, int b, int c) { return 0; }                       // 135
  virtual int RedoEdt(int a, int b, int c) { return 0; }                       // 136
  virtual int CopyEdt(int a, int b, int c) { return 0; }                       // 137
  virtual int PasteEdt(int a, int b, int c) { return 0; }                      // 138
  virtual int CutEdt(int a, int b, int c) { return 0; }                        // 139
  virtual int DelEdt(int a, int b, int c) { return 0; }                        // 140
  virtual int FindEdt(int a, int b, int c) { return 0; }                       // 141
  virtual int SetSelFnt(int unused, int a, int b) { return 0; }                // 142
  // The breakpoint array of the page the level chooses (count in *count); null for none.
  virtual int* GetScrObj(int* count, int level, int b) { return nullptr; }     // 143
  // The design caret of the held page (the element interface's SetCaretPos keeps slot 58);
  // 0 while the page does not hold the caret.
  virtual int SetPagCaretPos(int pos) { return 0; }                            // 144
  // Page text arriving for the holder with its name, path and breakpoints. 1.
  virtual int SetPagData(const zchar* name, const zchar* text, const zchar* path,
                         const int* bps, int count, int activate, int design, int flag) {
    return 0;
  }                                                                            // 145
  // The page's "tit"; null when absent.
  virtual const zchar* GetTit() { return nullptr; }                            // 146
  virtual void SetTit(const zchar* text) {}                                    // 147
  // An attribute of the active page; null when absent.
  virtual const zchar* GetPagAtt(const zchar* name, int a, int b) {
    return nullptr;
  }                                                                            // 148
  virtual void SetPagAtt(const zchar* name, const zchar* value, int a) {}      // 149
  // The script properties of the page's elements and groups.
  virtual int GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size,
                         EXml* result, int* flag) { return 0; }                // 150
  virtual int SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                         EXml* result) { return 0; }                           // 151
  virtual int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) {
    return 0;
  }                                                                            // 152
  virtual int SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) {
    return 0;
  }                                                                            // 153
  virtual int LoadXmlVals(EXml* record) { return 0; }                          // 154
  virtual int GetVar(int a, EXml* result, EXml* path) { return 0; }            // 155
  // Resumes a stopped script run of the page the level chooses; 0/1.
  virtual int RunDebug(int mode, ScrDebug* dbg, int level) { return 0; }       // 156
  // Opens a page by name in the held page as a start page.
  virtual void LoadPagByName(const zchar* name) {}                             // 157
  // The split drag of a book between its index and page parts.
  virtual void BeginSplitDrag(int x) = 0;                                      // 158
  virtual void DragSplit(int x) = 0;                                           // 159
  virtual void EndSplitDrag() = 0;                                             // 160
#pragma GCC diagnostic pop

protected:
  // Both holders answer slot GetDefFnt so: the parent's font, Arial 16 plain at a root.
  void ParentDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
    if (BaseP* p = ParentP()) {
      p->GetDefFnt(face, size, bold, italic, underline);
      return;
    }
    if (face) *face = u"Arial";
    if (size) *size = 16;
    for (int* v : {bold, italic, underline}) {
      if (v) *v = 0;
    }
  }
};
// ORDER BasePag: the first slot and the count of the holder's own operations.
inline constexpr int kBasePagFirstSlot = 121;
inline constexpr int kBasePagSlots = 40;
static_assert(kBasePagFirstSlot + kBasePagSlots - 1 == 160, "BasePag ends at slot 160");
