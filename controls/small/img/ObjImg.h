// ObjImg: the image box of the "img" tag: a picture file shown in a button face, loaded
// lazily from the local folders and fetched from the server, pressed like a button.
#pragma once

#include <string>

#include "ZDefs.h"
#include "ZHandles.h"
#include "controls/common/CtlBase.h"

// The image box owns its picture (freed through the host) and the copy of its name; the
// host is not owned. The host confines file names; the box also refuses to load, fetch,
// store or delete a name that is not a plain relative one.
class ObjImg final : public CtlBase {
public:
  explicit ObjImg(ObjBs* host);
  ~ObjImg();
  ObjImg(const ObjImg&) = delete;
  ObjImg& operator=(const ObjImg&) = delete;

  // ---- Slots of its own, in slot order ------------------------------------------------
  void ApplyAtts() override;                                                     // 2
  void Reload() override;                                                        // 4
  int GetTxtHeight() override;                                                   // 6
  const zchar* GetVal(int display, int b, int spare) override;                   // 7 the name
  void SetValEx(const zchar* text, int a, int b) override;                       // 8
  void SetVal(const zchar* text) override;                                       // 10
  void CopyValFrom(BotonVrt* other) override;                                    // 12
  const zchar* GetAtt(const zchar* name) override;                               // 13
  int OnKey(VnEvntK* key, int flag, Base** out) override;                        // 14
  int OnMouseDown(VnEvntM* m) override;                                          // 15
  int OnMouseUp(VnEvntM* m) override;                                            // 16
  int SetFocusState(int state, int a, int b) override;                           // 23
  int CanFocus() override;                                                       // 24 needs "available"
  int GetScrProp(const zchar* name, const zchar* sub, zchar* buf, int capacity, EXml* out,
                 int* outFlag) override;                                         // 36 no "ObjFont"
  void SetScrProp(const zchar* name, const zchar* sub, const zchar* value, EXml* elm) override;  // 37
  void CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                  int* baseline, DevCon* dc) override;                           // 41
  int PasteTxt(const zchar* text) override;                                      // 42
  int WriteValRec(EXml* rec, const zchar* extra, int b, int kind, EXml* args) override;  // 48
  int ReadValRec(int a, int b, int c, int d, int e, EXml* value, int spare1, int spare2,
                 int kind, EXml* args, int idxA, int idxB) override;             // 49
  int ExecDefault(int flag) override;                                            // 50
  void AddFormVal(EXml*, int, int) override {}                                   // 51
  int WriteHtml(int mode, int spare, EXml* parent) override;                     // 53
  int GetBtnFocus() override { return FocusState; }                              // 55
  int SetImgData(const zchar* name, int size, const void* bytes) override;       // 58
  int SetImg(const zchar* name) override;                                        // 59
  void Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                           // 66

  HIMG GetPicture() const { return Picture; }
  int IsPressed() const { return Pressed; }

private:
  // The box's size in pixels and grid columns, and the face border it is measured with.
  struct Size {
    int width = 0, height = 0, columns = 0, border = 0;
    bool pixels = false;  // "bPx": the dim is in pixels
  };
  Size Measure();
  // The picture's file name (without the "_" of a built-in one); empty when it is not a
  // plain relative name, which no file operation gets.
  std::u16string FileName() const;
  void Load(DevCon* dc);
  void FreePicture();
  void Scripts();
  void Press(int key);

  int Pressed = 0;
  int Margins[4] = {};    // left, top, right, bottom of the face, from the layout
  int BuiltIn = 0;        // the name begins with "_": a picture of the local "img" folder
  int Loaded = 0;         // a load of the current name was tried
  bool HasName = false;
  std::u16string Name;    // the picture name
  HIMG Picture = nullptr; // owned, freed through the host
};
