// arbol2: a node of the menu tree: a copy of its page element with the role filter's
// verdict, its open state, its laid-out row, its search editor and its picture.
#pragma once

#include <cstdint>

#include "ZHandles.h"
#include "zfrn/xml/XmlSch.h"

class DevCon;
class EXml;
class Grupo;
class TreeV2;
class VnEvntK;

// What a node produced for opening: the page, its parameter text and the document.
struct TreePagReq {
  const zchar* pag = nullptr;
  const zchar* param = nullptr;
  const zchar* doc = nullptr;
  int produced = 0;  // a node produced them (even empty)
  int hit = 0;       // the node was a search result
  // Takes the three attributes of a node ("" when absent).
  void From(class arbol2* n, int asHit);
};

// The fonts and colours a painting pass hands to every row.
struct TreePaintCtx {
  arbol2* cur = nullptr;       // the current node
  int active = 0;              // the tree holds the window's input
  HBRUSH bkBrush = nullptr;
  HPEN bkPen = nullptr;
  int right = 0;               // right limit R in window coordinates
  int sepX = 0;                // where the dotted separator under a branch starts
  const zchar* bk = nullptr;   // background colour text
  const zchar* curAct = nullptr;   // "bclrCurAct" (may be null)
  const zchar* curIna = nullptr;   // "bclrCurIna" (may be null)
  const zchar* fntClr = nullptr;
  const zchar* fntClrCurAct = nullptr;
  const zchar* fntClrCurIna = nullptr;
  HFONT nested = nullptr, nestedU = nullptr, top = nullptr, topU = nullptr;
  DevCon* dc = nullptr;
  int cl = 0, ct = 0, cr = 0, cb = 0;  // inner clip, inclusive
};

// Layout arguments shared by every row of one pass.
struct TreeLayoutCtx {
  int ox = 0, oy = 0;          // layout origin (window coordinates, scroll applied)
  int width = 0;               // element width
  int height = 0;              // height the logo row may fill up to
  int indent = 0, rowH = 0, topIcoW = 0, topRowH = 0;
  HFONT nested = nullptr, top = nullptr;
  DevCon* dc = nullptr;
  int row = 0;                 // running row counter
  int contentW = 0;            // widest row extent
  int runY = 0;                // running y below the origin
};

// The children of a node are arbol2 nodes. Walks follow display order: a node, then its
// children when it is open; hidden nodes are skipped with everything below them. Recursive
// walks go no deeper than the document depth limit, as the page they were built from.
class arbol2 : public XmlSch {
public:
  // Depth from the parent (0 without one); every flag 0, no picture, no editor.
  arbol2(arbol2* parent, TreeV2* owner);
  // Frees the picture name and the search editor, then the node with its children.
  ~arbol2() override;
  XmlSch* NvoElm() override;

  // ---- Building and visibility ----------------------------------------------------------
  // Builds the children of parent from the element children of src through the role filter
  // (display only: what may be opened the server decides when the page is asked for), then
  // the logo node under the root.
  static void Build(arbol2* parent, Elm* src, EXml* roles, const zchar* user);
  // Makes visible, from node upwards, each hidden node unless its user mark is -1.
  static void UnhideUp(arbol2* node);
  // Hidden nodes with a visible child become visible again, and their ancestors with them.
  static void UnhideUsed(arbol2* node);

  // ---- Walking ----------------------------------------------------------------------------
  static arbol2* FirstVis(arbol2* node);
  static arbol2* LastVis(arbol2* node);
  // The visible node after cur in display order below list (the logo never); FirstVis
  // without a current node; null after the last.
  static arbol2* NextVis(arbol2* list, arbol2* cur);
  // The visible node before cur; cur itself when it is the first; FirstVis without one;
  // null when cur is not below list.
  static arbol2* PrevVis(arbol2* list, arbol2* cur);
  static void CloseAll(arbol2* node);
  // Closes every branch below list that does not hold node; 0 when node is not below it.
  static int CloseOthers(arbol2* list, arbol2* node);
  // 1 when node is n or below it.
  static int Holds(arbol2* n, arbol2* node);

  // ---- Hot keys, hits and the caret row ---------------------------------------------------
  // key: an upper-case letter or a digit.
  static arbol2* HotKey(arbol2* list, int key, arbol2* cur, TreePagReq* req);
  // The key character of a node: "hk", else "txt", else 0, compared without letter case.
  static int HotChar(arbol2* n);
  static int FoldChar(int c) { return c < 97 ? c : c - 32; }
  static int GetCaretRect(arbol2* n, int* x, int* y, int* w, int* h);
  static const zchar* GetTipAt(arbol2* list, int x, int y, int left, int width);
  // dbl: double click. left + width: the label boxes' right end. 1 when anything changed.
  static int HitTest(arbol2* list, int x, int y, int dbl, int left, int width, arbol2** cur);

  // ---- Layout -----------------------------------------------------------------------------
  // Lays the node out at the running position; adds its shown rows to *parentDesc.
  static void Layout(arbol2* n, int* parentDesc, TreeLayoutCtx& lc);

  // ---- Keys ------------------------------------------------------------------------------
  // The current node's keys from list down; *layout becomes 1 when handled.
  static int NavKey(arbol2* list, int key, int kind, int shift, int ctrl, int alt, arbol2** cur,
                    arbol2* root, int focus, int* layout, TreePagReq* req, VnEvntK* e);
  // The search box's keys: F2, Ctrl+V, Escape, Enter and typing.
  static int EdtKey(arbol2* n, int key, int kind, int shift, int ctrl, int alt, int* layout,
                    VnEvntK* e);

  // ---- The search box ---------------------------------------------------------------------
  // Replaces the results under the search box by the nodes that match the text.
  static void Search(arbol2* box, const zchar* text);
  // Opens the branches that lead to the node a result stands for; the first match (children
  // before their node) goes to *first.
  static void MarkPath(arbol2* n, const zchar* pag, const zchar* txt, int* found, arbol2** first);
  // Every search editor is emptied and set editing; the last search box in display order.
  static arbol2* OpenSearch(arbol2* n);
  static void ResumeEdt(arbol2* n);
  static void SuspendEdt(arbol2* n);
  int IsSearch() const;
  int IsEditing() const;
  // Starts (1) or stops (0) editing the search editor.
  void SetEditing(int on);

  // ---- Pictures ---------------------------------------------------------------------------
  static int SetImg(arbol2* n, const zchar* name, TreeV2* tree);
  static int SetImgData(arbol2* n, const zchar* name, int size, const void* bytes, TreeV2* tree);

  // ---- Painting (arbol2Paint.cpp) --------------------------------------------------------
  static void PaintList(arbol2* list, TreePaintCtx& pc);
  static void PaintNode(arbol2* n, int current, TreePaintCtx& pc);
  static void PaintExpander(arbol2* n, TreePaintCtx& pc);
  static void PaintImg(arbol2* n, HIMG img, TreePaintCtx& pc);
  static void PaintLabel(arbol2* n, int current, TreePaintCtx& pc);
  static void PaintSearch(arbol2* n, TreePaintCtx& pc);

  // ---- Helpers ----------------------------------------------------------------------------
  arbol2* Kid(size_t i) const;
  arbol2* Up() const;
  size_t KidCnt() const { return GetChildCnt(); }
  // The attribute's own value, null when absent; Str gives "" instead.
  const zchar* Att(const zchar* name) const;
  const zchar* Str(const zchar* name) const;
  int Visible() const { return !Hidden; }
  int HasKids() const { return GetChildCnt() > 0; }
  int IsLeafRow() const { return GetChildCnt() == 0; }

  // ---- State ------------------------------------------------------------------------------
  TreeV2* Owner = nullptr;  // not owned: the tree
  int Depth = 0;            // 0 the root, 1 the top level
  int Open = 0;
  int Hidden = 0;           // hidden by the role filter
  int Allowed = 0;          // allowed by the role filter; the children inherit it
  int UserMark = 0;         // 1 named by "user", -1 named with "-", 0 otherwise
  int Hit = 0;              // a search result
  int Logo = 0;             // the logo node at the end of the top level
  zchar* ImgName = nullptr; // owned: "img" without its leading "_"
  int ImgFw = 0;            // "img" began with "_"
  HIMG Img = nullptr;       // not owned: the tree's pictures own it
  Grupo* Edt = nullptr;     // owned: the search box's editor
  int OrgX = 0, OrgY = 0;   // layout origin
  int X = 0, Y = 0;         // top-left of the row
  int IcoW = 0, LineH = 0, Indent = 0;
  int TextW = 0, TextH = 0; // label width + 2, label height
  int W = 0, H = 0;         // right extent from the origin; height with the open subtree
  int Row = 0, DescCnt = 0;
};
