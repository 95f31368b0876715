// RefTre: a node of the reference tree: the attributes the server keeps for it, its open
// state, word-wrapped label with the in-place label editor, and its laid-out box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZHandles.h"
#include "zfrn/elements/textarea/TxtUndo.h"
#include "zfrn/xml/XmlSch.h"

class DevCon;
class EXml;
class Ref2;
struct TreePagReq;

// A wrapped line of a label: characters [start, end) of "txt" and their width.
struct RefLine {
  int start = 0, end = 0, width = 0;
};

// Layout arguments shared by every node of one pass.
struct RefLayoutCtx {
  int ox = 0, oy = 0;          // layout origin (client corner less the scroll offsets)
  int right = 0;               // right edge of the client area, window x
  int indent = 0, rowH = 0, topIcoW = 0, topRowH = 0;
  HFONT small = nullptr, large = nullptr;
  DevCon* dc = nullptr;
  int row = 0;                 // running row counter
  int widest = 0;              // widest node extent
  int runY = 0;                // running y below the origin
};

// What one painting pass hands every node.
struct RefPaintCtx {
  class RefTre* cur = nullptr;
  int active = 0;
  HBRUSH bkBrush = nullptr, selBrush = nullptr;
  HPEN bkPen = nullptr;
  int right = 0;
  const zchar* bk = nullptr;   // background colour text
  HFONT small = nullptr, smallU = nullptr, large = nullptr, largeU = nullptr;
  DevCon* dc = nullptr;
  int cl = 0, ct = 0, cr = 0, cb = 0;  // inclusive clip
};

// The children of a node are RefTre nodes; the display order is the depth-first order of the
// nodes whose ancestors are all open, the root excluded. Building, saving and every walk stay
// within the document depth limit: a deeper reply is built down to the limit.
class RefTre : public XmlSch {
public:
  // Codes of the caret motions.
  enum Move : int {
    kLineStart = -1, kLineEnd = -2, kLineUp = -3, kWordLeft = -4, kLineDown = -5,
    kWordRight = -6, kDelWord = -7,
  };

  // An empty closed node below parent (none for the root): caret 0, no selection.
  RefTre(RefTre* parent, Ref2* owner);
  ~RefTre() override;
  XmlSch* NvoElm() override;

  // ---- Building and saving -----------------------------------------------------------------
  // The attributes "id", "txt", "hk", "img", "ref" and "page" of the reply element (entities
  // decoded, empty ones left out), then a child node per child element. Nothing for null.
  void Build(EXml* src);
  // The node into an element: "id" and "txt" always, "hk", "img", "ref" and "page" without a
  // value when absent; the i-th child into the child "r<i>".
  void WriteSave(EXml* dst);

  // ---- Navigation --------------------------------------------------------------------------
  // The shown nodes below list, in display order (walked without recursion).
  static void Shown(RefTre* list, std::vector<RefTre*>& out);
  RefTre* FirstVis();
  RefTre* LastVis();
  // The node after (before) cur in display order below this one; null after the last; the
  // previous of the first is the first itself; null when cur is not below.
  RefTre* NextVis(RefTre* cur);
  RefTre* PrevVis(RefTre* cur);
  int Contains(RefTre* node);
  void CloseAll();
  int CloseOthers(RefTre* node);

  // ---- Keys and commands ------------------------------------------------------------------
  static int NavKey(RefTre* list, int key, int kind, int shift, int ctrl, int alt, RefTre** cur,
                    RefTre* root, int focus, int* layout, TreePagReq* req);
  static RefTre* HotKey(RefTre* list, int key, RefTre* cur, TreePagReq* req);
  static int EdtCmd(RefTre* list, int code, RefTre** cur);
  // The label editor's keys; 1 when it took the key.
  int EdtKey(int key, int kind, int shift, int ctrl, int alt, int right);

  // ---- The label editor -------------------------------------------------------------------
  void SetEdt(int on);
  void DelChr();
  void PasteTxt();
  void UndoTxt();
  void RedoTxt();
  void MoveCaret(int code, int right);
  void SetCaretAt(int x, int y, int right);
  // The caret bar in label edit, else the node's box; the result is the label-edit state.
  int GetCaretRect(int* x, int* y, int* w, int* h, int right);
  // The index under a window point of the wrapped label.
  int PosAt(int x, int y, int right);
  // Selects the word under the point (double click).
  void SelectWordAt(int x, int y, int right);

  // ---- Layout, hits and painting (RefTrePaint.cpp) ----------------------------------------
  static void Layout(RefTre* n, int* parentDesc, RefLayoutCtx& lc);
  // Wraps the label to the usable width of the node's last layout, in the given context (a
  // borrowed display context when null); *cut becomes 1 when a word ended the wrapping.
  std::vector<RefLine> Wrap(DevCon* dc, int right, int* cut = nullptr);
  static int HitTest(RefTre* list, int x, int y, int dbl, int right, RefTre** cur);
  static const zchar* GetTipAt(RefTre* list, int x, int y, int right);
  static void PaintList(RefTre* list, RefPaintCtx& pc);
  void PaintNode(int selected, RefPaintCtx& pc);
  void PaintExpander(RefPaintCtx& pc);
  void PaintImg(HIMG img, RefPaintCtx& pc);
  void PaintLabel(int selected, RefPaintCtx& pc);
  void PaintSelLine(const RefLine& line, int y, RefPaintCtx& pc);
  void PaintRowFrame(const RefLine& line, int y, int selected, RefPaintCtx& pc);

  // ---- Pictures ---------------------------------------------------------------------------
  int SetImgData(const zchar* name, int size, const void* bytes);

  // ---- Helpers ----------------------------------------------------------------------------
  RefTre* Kid(size_t i) const { return static_cast<RefTre*>(GetChild(i)); }
  RefTre* Up() const { return static_cast<RefTre*>(GetParent()); }
  size_t KidCnt() const { return GetChildCnt(); }
  int HasKids() const { return GetChildCnt() > 0; }
  const zchar* Att(const zchar* name) const;
  const zchar* Str(const zchar* name) const;
  std::u16string Label() const { return Str(u"txt"); }
  // The page the node opens: its "pag", "param" and "doc" ("" when absent). Nothing for null.
  void Produce(TreePagReq* req) const;
  // Stores the label (an empty one removes "txt").
  void SetLabel(const std::u16string& text);
  int TextStart() const { return X + Indent + IcoW; }
  // The label font of the node's depth for the context.
  HFONT LabelFont(DevCon* dc, int underline);

  // ---- State ------------------------------------------------------------------------------
  int Open = 0;
  int Depth = 0;
  Ref2* Owner = nullptr;       // not owned
  int X = 0, Y = 0, W = 0, H = 0;
  int OrgX = 0, OrgY = 0;
  int IcoW = 0, LineH = 0, Indent = 0;
  int MoreLines = 0;
  int TextW = 0, TextH = 0;
  int Row = 0, DescCnt = 0;
  int Edt = 0;                 // label edit is on
  int Overwrite = 0;
  int DragSel = 0;
  int Caret = 0;
  int SelBeg = -1, SelEnd = -1;
  int SelAnchor = 0;
  int StickyX = 0;
  std::u16string SavedTxt;     // the label when label edit started
  std::unique_ptr<TxtUndo> Undo = std::make_unique<TxtUndo>();
  zchar* ImgName = nullptr;    // owned
  int ImgFw = 0;
  HIMG Img = nullptr;          // not owned: the owner's pictures

private:
  void ClrSel() { SelBeg = SelEnd = -1; }
  int HasSel() const { return SelBeg >= 0 && SelEnd > SelBeg; }
  // Replaces [pos, pos + count) of the label by text.
  void Splice(int pos, int count, const std::u16string& text);
  void CopySel();
  void InsertChr(zchar c);
  // The wrapped label in the label font, selected into dc; a caret always has a line: one
  // over the whole label when nothing wraps.
  std::vector<RefLine> CaretLines(DevCon* dc, int right);
  // The line of the wrapped label that holds index pos.
  static size_t LineOf(const std::vector<RefLine>& lines, int pos);
};
