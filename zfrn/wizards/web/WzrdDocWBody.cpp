// The HTML body of the web document page: the main panel (title bar, General Information
// and Document panels, details band, grids, summary band, action buttons), the hidden
// dialogs, the frame, the print area and the start call.
#include <string>
#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// Writes the body straight into the context's text: o_ is c.out itself and s_ its switches, so the
// context must outlive the object. A WzrdWebLn holds one line open while the helpers append to o_
// directly, which makes the order of the calls the order of the HTML.
class Body {
public:
  explicit Body(WzrdDocWCtx& c) : c_(c), o_(c.out), s_(c.sw) {}
  void Write();

private:
  // A line of fixed HTML after n blanks.
  void L(int n, std::u16string_view html) {
    WzrdWebLn ln(o_);
    ln << std::u16string(static_cast<size_t>(n), u' ') << html;
  }
  void Tr(const zchar* label) {
    // Ends the page-script string, adds the translation as an expression and starts the string
    // again, so it is usable only while a line is open.
    o_ += u"\" & ";
    WzrdWebTr(label, o_);
    o_ += u" & \"";
  }
  // <div class='Row'><div class='cls'>label</div><div class='Cell'> ... </div></div> on
  // one line, the field written by field().
  template <class F>
  void Row(int n, std::u16string_view cls, const zchar* label, F field, std::u16string_view cell = u"Cell") {
    // field() runs while this line is open, so it may only append to it. Fields that take lines of
    // their own go through SelRow or have their row opened and closed by hand. A null label leaves
    // the label cell empty but keeps the cell.
    WzrdWebLn ln(o_);
    ln << std::u16string(static_cast<size_t>(n), u' ') << u"<div class='Row'><div class='" << cls << u"'>";
    if (label) Tr(label);
    ln << u"</div><div class='" << cell << u"'>";
    field();
    ln << u"</div></div>";
  }
  void Input(const zchar* id, int type, int width, int disabled, const zchar* size = nullptr,
             const zchar* cls = nullptr) {
    WzrdWebInpChg(id, type, size, o_, width, disabled, 0, nullptr, cls);
  }
  // A row whose field is a code select: the opening line, the select's lines, the closing.
  void SelRow(int n, std::u16string_view cls, const zchar* label, const zchar* id, const zchar* ds,
              const zchar* name, const zchar* dflt = u"") {
    {
      // The braces end the opening line before WzrdWebSelCode writes the lines of the select;
      // without them these would start inside a line that is still open.
      WzrdWebLn ln(o_);
      ln << std::u16string(static_cast<size_t>(n), u' ') << u"<div class='Row'><div class='" << cls << u"'>";
      Tr(label);
      ln << u"</div><div class='Cell'>";
    }
    WzrdWebSelCode(id, 0, 0, o_, 0, ds, 0, name, 0, dflt);
    L(n, u"</div></div>");
  }
  void Select(int n, std::u16string_view id, std::initializer_list<std::pair<const zchar*, const zchar*>> opts) {
    L(n, u"<select id='" + std::u16string(id) +
             u"' class='Stndr dir' onkeydown='KeyDown(event,id)' onchange='Change(id)' onfocus='Focus(id)' "
             u"onfocusout='FocusOut(id)'>");
    // The first pair is the one marked selected, so the order in the call sets the initial choice:
    // "new" for stored, "normal" for mask.
    bool first = true;
    for (const auto& [v, t] : opts) {
      L(n + 2, u"<option value='" + std::u16string(v) + u"'" + (first ? u" selected" : u"") + u">" + t + u"</option>");
      first = false;
    }
    L(n, u"</select>");
  }
  // The image button that opens a dialog (previous documents or items, advance), inside
  // the line being written.
  void DialogBut(const zchar* id, std::u16string_view extraStyle = u"") {
    WzrdWebPut(o_, u"<input type='image' id='");
    WzrdWebPut(o_, id);
    WzrdWebPut(o_, u"' class='Stndr dir' src='");
    WzrdWebImg(o_);
    // The fixed style ends with ";" and its quote is closed only after extraStyle, so the extra
    // declarations can follow without a separator of their own.
    WzrdWebPut(o_, u"Pag_Search.png' style='width:1.1em;height:1.1em;");
    WzrdWebPut(o_, extraStyle);
    WzrdWebPut(o_, u"' onkeydown='KeyDown(event,id)' onclick='Click(id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'>");
  }
  void Panels();
  void Details();
  void Grids();
  void Summary();
  void Actions();
  void Dialogs();

  WzrdDocWCtx& c_;
  std::u16string& o_;
  const WzrdDocWSw& s_;
};

// Nine div elements are open when Panels starts: Total, totalh, totalv, then RowGrp, Row and Cell,
// then the inner Table, RowGrp and Row. Panels closes the last of them and Actions the other
// eight, so a div added here needs a close there.
void Body::Write() {
  L(2, u"<div class='Total Transparent'>");
  L(2, u"<div id='totalh' class='TotalH'>");
  L(2, u"<div id='totalv' class='TotalV Table Gray Shadow'>");
  L(2, u"<div class='Caption GrayS'>");
  WzrdWebToolBar(o_, c_.group.c_str(), 0, 0, 0, 0, 0, 0, 0);
  L(2, u"</div>");
  L(2, u"<div class='RowGrp'>");
  L(4, u"<div class='Row'>");
  L(4, u"<div class='Cell'>");
  L(4, u"<div class='Table' style='padding:10px;'>");
  L(4, u"<div class='RowGrp'>");
  L(4, u"<div class='Row'>");
  Panels();
  Details();
  Grids();
  Summary();
  Actions();
  Dialogs();
  // The start call comes after the panel, the dialogs and the print area because a browser runs it
  // as soon as it is parsed, and elements further down would not exist yet.
  L(2, u"<script>doc.ini();</script>");
  WzrdWebLine(o_, u"</body>");
}

// Fills the row that Write left open with two cells and closes it with the last line, so that
// Details can begin a row of its own.
void Body::Panels() {
  // General Information.
  L(6, u"<div class='Cell' style='padding:0px 5px 10px 0px;'>");
  L(8, u"<div class='Table WhiteS Shadow'>");
  {
    WzrdWebLn ln(o_);
    ln << u"         <div class='Caption cptDoc'>";
    Tr(u"General Information");
    ln << u"</div>";
  }
  L(9, u"<div class='RowGrp'>");
  L(10, u"<div class='Row'><div class='Cell sInf WhiteCell'></div></div>");
  SelRow(10, u"Cell sInf pDscr", u"Branch", u"branch", u"dBranch", u"z_dscr");
  // Store is chosen from the same data set as Branch, so it needs no request of its own in the
  // head of webPage.
  if (s_.inventory) SelRow(10, u"Cell sInf pDscr", u"Store", u"store", u"dBranch", u"z_dscr");
  // Group and Type both read dDct; only Group is given a default, the definition's group text.
  SelRow(10, u"Cell sInf pDscr", u"Group", u"group", u"dDct", u"z_dscr", c_.group.c_str());
  SelRow(10, u"Cell sInf pDscr", u"Type", u"type", u"dDct", u"z_dscr");
  L(10, u"<div class='Row'><div class='Cell WhiteCell'></div></div>");
  L(9, u"</div>");
  L(8, u"</div>");
  L(6, u"</div>");
  // Document.
  L(6, u"<div class='CellR' style='padding:0px 0px 10px 5px;'>");
  L(8, u"<div class='Table WhiteS Shadow'>");
  {
    WzrdWebLn ln(o_);
    ln << u"         <div class='Caption cptDoc'>";
    Tr(u"Document");
    ln << u"</div>";
  }
  L(9, u"<div class='RowGrp'>");
  L(10, u"<div class='Row'><div class='Cell WhiteCell'></div></div>");
  // The row is opened and closed by hand because Select writes lines of its own, which Row would
  // put inside an open line.
  L(12, u"<div class='Row'><div class='Cell sDoct pDscr' style='width:10px;height:10px;'></div><div class='Cell'>");
  Select(12, u"stored",
         {{u"new", u"NEW"}, {u"strd", u"STORED"}, {u"del", u"DELETE"}, {u"con", u"CANCEL"}, {u"upd", u"UPDATE"},
          {u"view", u"VIEW"}});
  L(12, u"</div></div>");
  {
    WzrdWebLn ln(o_);
    ln << u"            <div class='Row'><div class='Cell sDoct pDscr'><p id='pFolio'>";
    Tr(u"Folio");
    ln << u"</p></div><div class='Cell'>";
    Input(u"folio", 0, 130, 0, nullptr, u"StndrF");
    ln << u"</div></div>";
  }
  {
    WzrdWebLn ln(o_);
    // The label is written empty, with only its id, and nxtfolio is passed as disabled, unlike
    // folio above.
    ln << u"            <div class='Row'><div class='Cell sDoct pDscr'><p id='pType'></p></div><div class='Cell'>";
    Input(u"nxtfolio", 0, 130, 1);
    ln << u"</div></div>";
  }
  Row(12, u"Cell sDoct pDscr", u"Date", [&] { Input(u"date", 2, 130, 0); });
  L(10, u"<div class='Row'><div class='Cell WhiteCell'></div></div>");
  L(9, u"</div>");
  L(8, u"</div>");
  L(6, u"</div>");
  L(4, u"</div>");
}

void Body::Details() {
  {
    WzrdWebLn ln(o_);
    ln << u"    <div class='Row GrayS'><div class='Cell cptDoc'>";
    Tr(u"Details");
    ln << u"</div></div>";
  }
  L(4, u"<div class='Row WhiteS'>");
  L(6, u"<div class='Cell' style='padding:10px 5px 10px 0px;'>");
  // The opening and the closing tag of the table both depend on this one flag; two separate tests
  // could drift apart and unbalance the page.
  const bool table = s_.acrCode || s_.tin || s_.address || s_.accounts;
  if (table) L(10, u"<div class='Table'>");
  const std::u16string_view left = u"Cell sDtlsL pDscr";
  if (s_.bank) SelRow(12, left, u"Bank", u"bank", u"dBank", u"z_dscr");
  // This row is built by hand because it has four cells, the label, the field and one for each of
  // the two buttons, where Row writes two.
  if (s_.acrCode) {
    WzrdWebLn ln(o_);
    ln << u"            <div class='Row'><div class='" << left << u"'>";
    Tr(s_.supplier ? u"Supplier" : u"Customer");
    ln << u"</div><div class='Cell'>";
    Input(u"code", 0, 0, 0);
    ln << u"</div><div class='Cell'>";
    WzrdWebSrchBut(u"code", o_);
    ln << u"</div><div class='Cell'>";
    WzrdWebImpBut(u"code", o_);
    ln << u"</div></div>";
  }
  if (s_.tin) Row(12, left, u"TaxIdNum", [&] { Input(u"tin", 0, 0, 1); });
  if (s_.address) {
    WzrdWebLn ln(o_);
    ln << u"            <div class='Row'><div class='Cell'>";
    WzrdWebTxtArea(u"NameAddr", u"4", u"50", o_, 0, 1);
    ln << u"</div></div>";
  }
  if (s_.accounts) {
    {
      // The entry type and its number share one cell: this line opens row and cell, the select
      // adds its own lines, and the line with num closes both. The braces end each line before the
      // next writer starts.
      WzrdWebLn ln(o_);
      ln << u"            <div class='Row'><div class='" << left << u"'>";
      Tr(u"Entry");
      ln << u"</div><div class='Cell'>";
    }
    WzrdWebSelCode(u"entrytype", 0, 0, o_, 0, u"dJType", 0, u"z_dscr", 0, u"");
    {
      WzrdWebLn ln(o_);
      ln << u"            ";
      Input(u"num", 1, 40, 1);
      ln << u"</div></div>";
    }
    Row(12, left, u"Month 13", [&] { Input(u"month13", 5, 150, 0); });
  }
  if (table) L(10, u"</div>");
  L(6, u"</div>");
  L(6, u"<div class='CellR' style='padding:10px 0px 10px 5px;'>");
  L(10, u"<div class='Table'>");
  const std::u16string_view right = u"Cell sDtlsR pDscr";
  if (s_.prevDoc) {
    Row(12, right, u"Previous doc", [&] { DialogBut(u"dialogPrvDoc"); });
    Row(12, right, u"Previous items", [&] { DialogBut(u"dialogPrvItems"); });
  }
  if (s_.discounts >= 1)
    Row(12, right, u"Discounts", [&] {
      // The inputs stand side by side in one cell. discounts 2 gives discount1 and discount2, and
      // a digit above 3 still gives three inputs.
      Input(u"discount1", 1, 40, 0, u"4");
      if (s_.discounts >= 2) Input(u"discount2", 1, 40, 0, u"4");
      if (s_.discounts >= 3) Input(u"discount3", 1, 40, 0, u"4");
    });
  if (s_.currency) {
    SelRow(12, right, u"Currency", u"currency", u"dCur", u"z_dscr");
    Row(12, right, u"Rate", [&] { Input(u"rate", 1, 120, 0); });
  }
  if (s_.trader) SelRow(12, right, s_.supplier ? u"Buyer" : u"Seller", u"trader", u"dTrader", u"z_name");
  if (s_.accounts) {
    // The label cell stays empty but is still written, so that the select lines up with the fields
    // of the other rows.
    L(12, u"<div class='Row'><div class='Cell sDtlsR pDscr WhiteCell'></div><div class='Cell'>");
    Select(12, u"mask",
           {{u"normal", u"Normal Entry"}, {u"proj", u"by Project"}, {u"dept", u"by Department"},
            {u"conproj", u"Concept/Project"}, {u"condept", u"Concept/Depart"}, {u"conprjdpt", u"Cnc/Project/Depart"}});
    L(12, u"</div></div>");
  }
  if (s_.reference) Row(12, right, u"Reference", [&] { Input(u"refer", 0, 150, 0); });
  L(10, u"</div>");
  L(6, u"</div>");
  L(4, u"</div>");
}

void Body::Grids() {
  L(4, u"<div class='Row'>");
  L(6, u"<div class='Cell' style='padding:10px 0px 10px 0px;'>");
  // Each switch that is on adds an empty container with a fixed id, in this order: with inventory
  // and accounts on, items comes before tJournal. With none on, the row keeps an empty cell.
  for (const auto& [on, id] : {std::pair<bool, const zchar*>{s_.inventory, u"items"},
                               {s_.portfolio, u"tPortfolio"},
                               {s_.accounts, u"tJournal"}})
    if (on)
      L(6, u"<div id='" + std::u16string(id) +
               u"' class='Table WhiteS dir' style='border:2px solid rgb(75,75,75);'></div>");
  L(6, u"</div>");
  L(4, u"</div>");
}

void Body::Summary() {
  L(4, u"<div class='Row WhiteS'>");
  L(6, u"<div class='Cell' style='padding:10px 5px 10px 0px;'>");
  L(10, u"<div class='Table'>");
  const std::u16string_view left = u"Cell sSmrL pDscr";
  if (s_.interest) Row(12, left, u"Interest %", [&] { Input(u"interestp", 1, 150, 0); });
  if (s_.creditLimit) {
    Row(12, left, u"Credit Limit", [&] { Input(u"crdLimit", 1, 150, 1); });
    Row(12, left, u"Balance", [&] { Input(u"balance", 1, 150, 1); });
    Row(12, left, u"Available", [&] { Input(u"available", 1, 150, 1); });
  }
  if (s_.dueDate)
    Row(12, left, u"Due days", [&] {
      // Days and date are two fields of one row, so the second label is written as a span inside
      // the field's cell.
      Input(u"dueDays", 1, 30, 0, u"3");
      WzrdWebPut(o_, u"<span style='padding:0px 10px 0px 10px;'>");
      Tr(u"Due Date");
      WzrdWebPut(o_, u"</span>");
      Input(u"dueDate", 2, 130, 0);
    });
  if (s_.terms) Row(12, left, u"Terms", [&] { Input(u"terms", 0, 250, 0); });
  if (s_.comments)
    Row(12, u"Cell pDscr", s_.inventory ? u"Ship to" : u"Comment",
        [&] { WzrdWebTxtArea(u"comment", u"4", u"50", o_, 0, 0); });
  L(10, u"</div>");
  L(6, u"</div>");
  L(6, u"<div class='CellR' style='padding:10px 0px 10px 5px;'>");
  L(10, u"<div class='Table'>");
  const std::u16string_view right = u"Cell sSmrR pDscr";
  // These switches bring in the total rows. With freight alone the column shows Total, Shipping, a
  // second Total and Amount; with none of them and no interest or accounts it shows Amount only.
  const bool totals = s_.discounts || s_.freight || s_.tax || s_.tax2 || s_.advance || s_.portfolio;
  auto amount = [&](const zchar* label, const zchar* id, int disabled) {
    Row(12, right, label, [&] { Input(id, 1, 150, disabled); }, u"CellR");
  };
  // With a grid on, Detail() passes 1 and the field is disabled; without one it passes 0 and the
  // total can be typed in.
  if (totals) amount(u"Total", u"total", s_.Detail());
  if (totals && s_.discounts) amount(u"Discount", u"discount", 1);
  if (totals && s_.freight) amount(u"Shipping", u"freight", 0);
  // The second total follows whichever of Discount and Shipping was written, and has its own id,
  // total2, because total is already in use above.
  if (totals && (s_.discounts || s_.freight)) amount(u"Total", u"total2", 1);
  if (totals && s_.tax2) amount(u"Tax2", u"tax2", 1);
  if (s_.interest) amount(u"Interest", u"interest", 1);
  // The portfolio switch takes the sales tax row out even when tax is on, and puts To_Assign in
  // its place.
  if (s_.tax && !s_.portfolio) amount(u"Sales_Tax", u"tax", 1);
  if (s_.portfolio) amount(u"To_Assign", u"toassign", 1);
  if (s_.advance) {
    // Three cells are needed here, label, dialog button and amount, so the row is written by hand
    // instead of through amount.
    WzrdWebLn ln(o_);
    ln << u"            <div class='Row'><div class='" << right << u"'>";
    Tr(u"Advance");
    ln << u"</div><div class='Cell'>";
    DialogBut(u"dialogAdvance", u"margin:0px 0px 0px 10px");
    ln << u"</div><div class='CellR'>";
    Input(u"advance", 1, 150, 1);
    ln << u"</div></div>";
  }
  if (!s_.accounts)
    amount(s_.portfolio ? (s_.credit ? u"Credit" : u"Debit") : u"Amount", u"amount", s_.portfolio ? 0 : 1);
  L(10, u"</div>");
  L(6, u"</div>");
  L(4, u"</div>");
}

void Body::Actions() {
  L(4, u"<div class='Row'>");
  L(6, u"<div class='CellR' style='padding:10px 0px 0px 0px;'>");
  struct Act {
    const zchar *id, *caption, *image, *title;
  };
  // The table order is the order of the buttons on the page. All six are written whatever the
  // switches say.
  const Act acts[] = {
      {u"clearDoc", u"Clear", u"Clear.png", u"Clear Document"},
      {u"deleteDoc", u"Delete", u"Delete.png", u"Delete Document"},
      {u"cancelDoc", u"Cancel", u"Cancel.png", u"Cancel Document"},
      {u"updateDoc", u"Update", u"Update.png", u"Update Document"},
      {u"printDoc", u"Print", u"Print.png", u"Print Document"},
      {u"saveDoc", u"Save", u"save.png", u"Save Document"},
  };
  for (const Act& a : acts) {
    WzrdWebLn ln(o_);
    // The caption's id is the button's id plus "2", such as saveDoc2 beside saveDoc, so the two
    // can be addressed separately; a renamed button renames its caption too.
    ln << u"      <span id='" << a.id << u"2' style='padding:4px 2px 0px 10px;'>" << a.caption
       << u"</span><input type='image' id='" << a.id << u"' class='Stndr dir' src='";
    ln.Img();
    ln << a.image << u"' style='width:20px;height:20px;' onkeydown='KeyDown(event,id)' onclick='Click(id)' "
       << u"onfocus='Focus(id)' onfocusout='FocusOut(id)' title='" << a.title << u"'>";
  }
  L(6, u"</div>");
  L(4, u"</div>");
  // Closes what Write opened and Panels left: RowGrp, Table, Cell, Row, RowGrp, totalv, totalh and
  // Total. The count has to follow any change to the nesting there.
  for (int k = 0; k < 8; ++k) L(2, u"</div>");
}

// Runs after Actions has closed the main panel, so the dialogs, the frame and the print area stand
// beside the panel and not inside it.
void Body::Dialogs() {
  WzrdWebSearchDlg(o_);
  if (s_.inventory) WzrdWebAuxDlg(u"InvAux", o_, 0, 1);
  // AuxStock needs both inventory and the customer side; a supplier document with inventory gets
  // InvAux and PrvItems without it.
  if (s_.inventory && !s_.supplier) WzrdWebAuxDlg(u"AuxStock", o_, 1, 1);
  // This dialog has no condition, so its elements are in the page whatever the switches are.
  WzrdWebAuxDlg(u"PrvDoc", o_, 1, 0);
  if (s_.inventory) WzrdWebAuxDlg(u"PrvItems", o_, 1, 1);
  if (s_.advance) WzrdWebAuxDlg(u"Advance", o_, 1, 1);
  WzrdWebDlgDiv(o_);
  WzrdWebFrameDiv(o_);
  WzrdWebPrintDiv(o_);
}

}  // namespace

// A temporary is enough, since Body keeps only references and its whole result is the text added
// to c.out.
void WzrdDocWBody(WzrdDocWCtx& c) { Body(c).Write(); }
