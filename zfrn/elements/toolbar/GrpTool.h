// GrpTool: the toolbar, a one-row group of tools rebuilt from tool definitions.
#pragma once

#include "zfrn/pages/group/Grupo.h"

class Tool;

// Tag "toolBar". Its tools are not read from its own XML children: the window loads them
// from the base tool definitions and merges the current pages' definitions in.
class GrpTool : public Grupo {
public:
  // One row of 10-pixel columns, one column a tool.
  GrpTool(EvntLst* lst, Vnt2* wnd, Base* parent);
  ~GrpTool() override = default;

  // An Alt release while a tool is highlighted clears the highlights (the event goes on);
  // other keys go to the tools.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // Takes the source's name, text and attributes; its children are not tools.
  void LoadXml(Elm* src, int valFlag) override;                                // 40

  // Loads tool definitions (the children of src, whatever their tags): a name the toolbar
  // already has reloads that tool, "address" makes the address box, "line" a separator
  // (never two in a row from one call), anything else an icon tool, appended. With clear
  // the toolbar's tools go first; without, definitions merge into the tools there.
  static void LoadTools(GrpTool* bar, int clear, Elm* src);

  // The tool whose own "name" is name; null when none.
  Tool* FindTool(const zchar* name);
};
