// ToolG: the icon tool, every toolbar item but the address box: a picture, a built-in icon,
// a separator ("line") or a blank cell.
#pragma once

#include <string>

#include "ZHandles.h"
#include "zfrn/elements/toolbar/Tool.h"

class ToolG : public Tool {
public:
  static constexpr int kWidth = 23;      // an icon or a named tool
  static constexpr int kNarrow = 15;     // a separator or a tool without a name

  using Tool::Tool;
  // Releases the picture.
  ~ToolG() override;

  // An icon tool never answers a point.
  Base* GetElmAt(int, int) override { return nullptr; }                        // 14
  // One column of the toolbar's row: its width, the picture's or the narrow one.
  void PlaceInFlow(int* col, int* row, int* right, int origin, int avail, int scroll,
                   int wrap, DevCon* dc) override;                             // 16
  int SetFocus(int state, int key, int flag) override;                         // 19
  // The shortcut: letters and digits only, modifiers matched exactly.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  int HandleMouseLDown(VnEvntM* m) override;                                   // 25
  // Every release that reaches the tool runs its action.
  int HandleMouseLUp(VnEvntM* m) override;                                     // 26
  int HandleMouseMove(VnEvntM* m) override;                                    // 30
  void LoadXml(Elm* src, int valFlag) override;                                // 40
  const zchar* GetToolTip(int* x, int* y) override;                            // 42
  // The bytes of the picture the tool asked the server for: stored, loaded, shown.
  int SetImgData(const zchar* name, int size, const void* bytes) override;     // 43
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // Loads the "img" picture; a picture of the pages' folders ("_" names) is asked of the
  // server only when it is missing, any other always (the copy read may be old).
  void ApplyAtts() override;                                                   // 47

  int BuiltIn = 0;        // the "img" value began with "_"
  std::u16string ImgName; // the "img" value without that "_"
  HIMG Img = nullptr;     // owned: released through the window manager

private:
  // The move handling of the mouse; 1 when it takes the event.
  int TrackMouse(VnEvntM* m);
  void SetImg(HIMG img);
};
