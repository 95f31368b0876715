// The web portal's index page: entry, page frame, the portal's style rules and the static
// body (header, tab divisions, footer).
#include "zfrn/wizards/web/WzrdIndexW.h"

#include <initializer_list>
#include <new>
#include <stdexcept>

#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebJsLib.h"
#include "zfrn/wizards/web/WzrdWebRecPage.h"
#include "zfrn/wizards/web/WzrdWebText.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// The portal's own rules, written before the shared sheet.
constexpr std::u16string_view kRules = uR"CSS(    .maindiv { position:absolute; top:70px; right:0px; bottom:13px; left:0px; background-color:white; display:none;}
    .menu { color:#cccccc; font-size:100%; margin:0px 0px 0px 0px; padding:0px 0px 0px 0px; height:15px; line-height:1.1em;}
    .menu:hover { background-color:rgb(55,55,55);}
    .menu2 { color:#cccccc; font-size:100%; margin:0px 0px 0px 0px; padding:0px 6px 0px 6px; height:15px; line-height:1.1em;}
    .lang:hover { background-color:rgb(163,163,194);}
    .Erp,.tdErp,.bErp,.reference,.tdReference { background-color:white; padding:0px 1px 0px 1px;}
    .Erp:focus,.reference:focus { background-color:blue; color:white;}
    #z_srch:focus { background-color:white; color:black; border:0px;})CSS";

// The block starts by closing the script element that Ini opens, so it has to follow the last
// piece of script directly. The header is 70px high, which matches the top:70px of .maindiv in
// kRules; change both together or the tabs overlap the header. The .maindiv divisions start hidden
// through display:none, so a script has to show the one wanted.
constexpr std::u16string_view kHeader = uR"HTML(  </script>
  <div id='z_header' style='position:absolute; top:0px; left:0px; width:100%; min-width:600px; height:70px;'>
    <div class='GrayS' style='position:absolute; top:0px; left:0px; right:0px; height:40px;'>
      <div style='position:relative; float:left; width:100px; display:inline-block; height:40px; overflow:visible; z-index:5;'>
        <input type='image' id='z_logo' alt='' src='/assets/images/orvath_logo.png' style='margin:8px 33px 8px 13px; padding:2px; width:50px; height:50px; background-color:white;'>
      </div>
      <div style='position:relative; float:right; width:100px; display:inline-block; height:40px; overflow:visible; z-index:5;'>
        <input type='image' id='z_logo2' alt='' src='/assets/images/logo_empresa.png' style='margin:8px 13px 8px 33px; padding:2px; width:50px; height:50px; background-color:white;'>
      </div>
      <div style='position:absolute; top:8px; left:100px; right:100px; height:30px;'>
        <div id='z_srchp' style='position:absolute; top:0px; left:0px; right:40px; border-radius:5px 0px 0px 5px; height:30px; background-color:white;'>
          <input type='text' id='z_srch' style='margin:1px 0px 1px 5px; padding:5px 9px 5px 4px; width:340px; height:18px; font-size:120%; border:0px;' placeholder='@TR:Search for business, institutions...@' onkeydown='KeyDown(event,id)' onchange='Change(id)'>
        </div>
        <div style='position:relative; float:right; border-radius:0px 5px 5px 0px; width:40px; height:30px; background-color:#eeeeee;'>
          <input type='image' id='z_srchb' alt='' src='/assets/images/z_search.png' style='margin:1px 5px 3px 0px; padding:5px 5px 3px 10px; width:20px; height:20px;' onclick='Click(id)'>
        </div>
      </div>
    </div>
    <div id='searchDiv' class='Transparent' style='position:absolute; top:39px; left:0px; right:0px; height:0px; padding:0px 100px; z-index:25;'></div>
    <div class='GrayS' style='position:absolute; top:40px; left:0px; right:0px; height:25px; padding:5px 100px 0px 100px;'>
      <div id='menuDiv' style='position:relative; float:left; display:inline-block; height:30px;'></div>
      <div id='menuRight' style='position:relative; float:right; display:inline-block; height:30px;'></div>
      <div style='position:relative; float:right; width:100px; display:inline-block; height:30px; overflow:visible; z-index:5;'></div>
    </div>
  </div>
  <div id='homediv' class='maindiv'>
    <div class='Total White'>
      <div id='homediv2' class='TotalH'>
        <div id='homediv3' class='TotalV Table White' style='padding:10px 3px 3px 10px;'></div>
      </div>
    </div>
  </div>
  <div id='sourcediv' class='maindiv'>
    <div id='sourcediv1' style='position:absolute; top:0px; left:0px; right:0px; bottom:0px;'></div>
    <div style='position:absolute; top:0px; left:0px; right:0px; bottom:0px;'>
      <div class='Total White'>
        <div id='fuentediv2' class='TotalH'>
          <div id='fuentediv3' class='TotalV Table White' style='min-width:250px; padding:10px;'>
            <div id='sourcegrp' class='RowGrp White'></div>
          </div>
        </div>
      </div>
    </div>
  </div>)HTML";

// The first two closing tags belong to langmenu and languagediv, which Languages leaves open. The
// two pieces must stay next to each other, or the footer and the later tabs end up inside the
// hidden language tab.
constexpr std::u16string_view kAfterLanguages = uR"HTML(    </div>
  </div>
  <div id='z_footer' class='GrayS' style='position:absolute; bottom:0px; left:0px; width:100%; height:13'>
    <p style='margin:1px 0px 1px 100px; font-size:85%;'>@ADDR@</p>
  </div>
  <div id='referdiv' class='maindiv'>
    <div class='Total White'>
      <div id='referdiv2' class='TotalH'>
        <div id='referdiv3' class='TotalV Table White Shadow' style='padding:10px 3px 3px 10px;'></div>
      </div>
    </div>
  </div>
  <div id='configdiv' class='maindiv'>
    <div class='Total White'>
      <div id='configdiv2' class='TotalH'>
        <div id='configdiv3' class='TotalV Table White Shadow' style='padding:10px 3px 3px 10px;'>
          <p class='pRefer'>Config</p>
          <p class='pRefer'>Configuratios</p>
          <p class='pRefer'>Crear Fuente de datos</p>
        </div>
      </div>
    </div>
  </div>)HTML";

// ---- The registration rows -----------------------------------------------------------------

// A row of a state (-1: the rows before and after every state) and its cells, one line each.
class Rows {
public:
  // Keeps a reference, not a copy, so the string must outlive the Rows object. Each method appends
  // one complete row at the end of that string, and the order of the calls is the order on the
  // page.
  explicit Rows(std::u16string& o) : o_(o) {}

  // An empty row that serves as vertical space of px pixels. It carries the state's class like any
  // other row, so the spacing appears and disappears with its state.
  void Gap(int state, int px = 10) {
    WzrdWebLn ln(o_);
    Head(ln, state) << u"<div class='Cell White' style='height:";
    ln.Int(px) << u"px;'></div></div>";
  }
  // The text goes into the markup as it is, through the same operator that writes the tags, so it
  // must already be valid HTML. The same holds for labels, ids and captions below.
  void Text(int state, std::u16string_view text) {
    WzrdWebLn ln(o_);
    Head(ln, state) << u"<div class='Cell White pDscr'>" << text << u"</div></div>";
  }
  // A labelled field; password fields are password inputs, user fields disabled ones.
  enum class Kind { kText, kPassword, kNewPassword, kDisabled };
  // Writes a label cell and an input cell, with the width in pixels. The id is all that the
  // KeyDown, Change and other handlers receive to tell the fields apart, so it must be unique in
  // the whole page.
  void Field(int state, std::u16string_view label, std::u16string_view id, int width, Kind kind = Kind::kText) {
    WzrdWebLn ln(o_);
    Head(ln, state) << u"<div class='Cell White pDscr pRgstr'>" << label
                    << u"</div><div class='Cell White'><input type='";
    ln << (kind == Kind::kPassword || kind == Kind::kNewPassword ? u"password" : u"text") << u"' id='" << id << u"'";
    // A disabled field gets neither the numbered class nor the handlers written further down, as
    // the user cannot type in it. A script that collects a state's inputs by that class will not
    // find it.
    if (kind == Kind::kDisabled) {
      ln << u" class='Stndr rgstr' disabled";
    } else {
      // The numbered class ties the input to its state: state 2 gives 'Stndr rgstr rgstr2'. It
      // differs from the row's class, which is rrgs2. The number is written without a test for -1,
      // so fields and buttons need a real state.
      ln << u" class='Stndr rgstr rgstr";
      ln.Int(state) << u"'";
    }
    // The two password kinds differ only in this hint to the browser: current-password lets it
    // offer a stored password, new-password tells it that one is being chosen.
    if (kind == Kind::kPassword) ln << u" autocomplete='current-password'";
    if (kind == Kind::kNewPassword) ln << u" autocomplete='new-password'";
    ln << u" style='width:";
    ln.Int(width) << u"px;'";
    if (kind != Kind::kDisabled)
      ln << u" onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onpaste='Paste(id)' onchange='Change(id)'"
            u" onfocusout='FocusOut(id)'";
    ln << u"></div></div>";
  }
  struct Button {
    std::u16string_view id, caption;
  };
  // Puts all the buttons in one cell, in list order. The label cell is written even when the label
  // is empty, which keeps the buttons in the second column under the inputs.
  void Buttons(int state, std::initializer_list<Button> buttons, std::u16string_view label = u"") {
    WzrdWebLn ln(o_);
    Head(ln, state) << u"<div class='Cell White pDscr pRgstr' style='padding:0px 10px; height:10px;'>" << label
                    << u"</div><div class='Cell White'>";
    for (const Button& b : buttons) {
      ln << u"<input type='button' id='" << b.id << u"' class='Stndr rgstr rgstr";
      ln.Int(state) << u"' style='padding:0px 10px 0px 10px; border-color:#808080;' value='" << b.caption
                    << u"' onclick='Click(id)' onkeydown='KeyDown(event,id)' onchange='Change(id)'>";
    }
    ln << u"</div></div>";
  }

private:
  // Opens the row and leaves its div open; the caller closes it. State 3 gives the classes 'Row
  // White rrgs3', while -1 gives only 'Row White', so such a row belongs to no state. Returning ln
  // lets the caller go on in the same line.
  static WzrdWebLn& Head(WzrdWebLn& ln, int state) {
    ln << u"          <div class='Row White";
    if (state >= 0) {
      ln << u" rrgs";
      ln.Int(state);
    }
    return ln << u"'>";
  }
  std::u16string& o_;
};

// The division of the registration tab: its caption and the rows of the ten states.
void RegisterDiv(std::u16string& o) {
  // Five divisions stay open after this block, from registerdiv down to the RowGrp, and the
  // closing block at the end of the function ends exactly those five. Any change in the nesting
  // has to be made in both places.
  WzrdIndexWBlock(o, uR"HTML(  <div id='registerdiv' class='maindiv'>
    <div class='Total White'>
      <div id='registerdiv2' class='TotalH'>
        <div id='registerdiv3' class='TotalV Table White'>
          <div class='Caption GrayS'><p id='rgstrT' style='margin:0px 20px 0px 70px; float:left; color:white; font-size:120%;'>@TR:Account Log In@</p></div>
          <div class='RowGrp White'>)HTML");
  using K = Rows::Kind;
  Rows r(o);
  // The rows of all states are written into the page at once, one state after another, and told
  // apart only by their class. Moving between states needs no new page, only a change in which
  // rows are visible.
  r.Gap(-1);
  r.Text(0, u"Log in or open an account to access cutting edge technology ERP");
  r.Gap(0);
  r.Field(0, u"Username", u"rgsUser", 200);
  r.Field(0, u"Password (case sensitive):", u"rgsPssw", 200, K::kPassword);
  r.Gap(0);
  r.Buttons(0, {{u"rgsLogin", u"Log In"}, {u"rgsOpen", u"Open New Account"}, {u"rgsForgot", u"Forgot your password"}});
  r.Gap(0);
  r.Gap(1);
  r.Gap(1);
  r.Buttons(1, {{u"rgsLogout", u"Log Out"}}, u"You may Logout");
  r.Gap(1, 20);
  r.Text(1, u"To change your Profile, type again your password:");
  r.Gap(1);
  r.Field(1, u"Username", u"rgsChPrUser", 200);
  r.Field(1, u"Password (case sensitive):", u"rgsChPrPssw", 200, K::kPassword);
  r.Gap(1);
  r.Buttons(1, {{u"rgsChPr", u"Change Profile"}});
  r.Gap(2);
  r.Gap(2);
  // The username is shown here but cannot be edited, so this form updates the data of an existing
  // account without renaming it.
  r.Field(2, u"Username", u"rgsProfUser", 200, K::kDisabled);
  r.Field(2, u"Name", u"rgsProfName", 670);
  r.Field(2, u"Country", u"rgsProfCountry", 200);
  r.Field(2, u"State", u"rgsProfState", 200);
  r.Field(2, u"City", u"rgsProfCity", 200);
  r.Field(2, u"District", u"rgsProfDistrict", 200);
  r.Field(2, u"Street", u"rgsProfStreet", 670);
  r.Field(2, u"Number", u"rgsProfNumber", 60);
  r.Field(2, u"Email", u"rgsProfEmail", 670);
  r.Gap(2);
  r.Buttons(2, {{u"rgsProfOk", u"Update Profile"}, {u"rgsProfCncl", u"Cancel"}});
  r.Gap(2);
  r.Text(2, u"To change your Password, type it two times:");
  r.Gap(2);
  // The password is asked for twice and has its own button, rgsPsswOk, apart from rgsProfOk above,
  // so profile and password are separate actions on the same state.
  r.Field(2, u"Password (case sensitive):", u"rgsProfPssw", 200, K::kNewPassword);
  r.Field(2, u"Password (again):", u"rgsProfPssw2", 200, K::kNewPassword);
  r.Buttons(2, {{u"rgsPsswOk", u"Update Password"}});
  r.Gap(2);
  r.Gap(3);
  r.Field(3, u"Username", u"rgsNewUser", 200);
  r.Field(3, u"Password (case sensitive):", u"rgsNewPssw", 200, K::kNewPassword);
  r.Field(3, u"Password (again):", u"rgsNewPssw2", 200, K::kNewPassword);
  r.Field(3, u"Name", u"rgsNewName", 670);
  r.Field(3, u"Country", u"rgsNewCountry", 200);
  r.Field(3, u"Email", u"rgsNewEmail", 670);
  r.Gap(3);
  r.Buttons(3, {{u"rgsNew", u"Create new account"}, {u"rgsNewCncl", u"Cancel"}});
  r.Gap(3);
  const struct {
    int state;
    const char16_t* text;
    const char16_t* id;
    bool gapAfter;
  } notes[] = {
      {4, u"You are registered", u"rgsOkRegst", true},
      {5, u"You profile is updated.", u"rgsOkUpd", false},
  };
  // State 4 gives gap, text, gap, button, gap. State 5 stops after the button because its gapAfter
  // is false.
  for (const auto& n : notes) {
    r.Gap(n.state);
    r.Text(n.state, n.text);
    r.Gap(n.state);
    r.Buttons(n.state, {{n.id, u"Ok"}});
    if (n.gapAfter) r.Gap(n.state);
  }
  r.Gap(6);
  r.Text(6, u"Type your username. You will receive an email, width a temporary password. You could change it later.");
  r.Gap(6);
  r.Field(6, u"Username", u"rgsFrgtU", 200);
  r.Gap(6);
  r.Buttons(6, {{u"rgsFrgtOk", u"Ok"}, {u"rgsFrgtCncl", u"Cancel"}});
  r.Gap(6);
  const struct {
    int state;
    const char16_t* text;
    const char16_t* id;
  } ends[] = {
      {7, u"You are Chequed In", u"rgsLgIn"},
      {8, u"Worg password or username", u"rgsWorg"},
      {9, u"You are Chequed Out", u"rgsLgOut"},
  };
  // These three notices have the same shape with no exception, so the table needs no gapAfter:
  // state 7 gives gap, text, gap, button rgsLgIn, gap.
  for (const auto& n : ends) {
    r.Gap(n.state);
    r.Text(n.state, n.text);
    r.Gap(n.state);
    r.Buttons(n.state, {{n.id, u"Ok"}});
    r.Gap(n.state);
  }
  r.Gap(-1);
  WzrdIndexWBlock(o, u"          </div>\n        </div>\n      </div>\n    </div>\n  </div>");
}

// The language menu: 18 px a language, one read-only input each.
void Languages(const WzrdIndexWCtx& c, std::u16string& o) {
  WzrdWebLine(o, u"  <div id='languagediv' class='maindiv'>");
  {
    // The braces end the life of ln before the next WzrdWebLine appends to the same string.
    WzrdWebLn ln(o);
    ln << u"    <div id='langmenu' class='Table' style='position:absolute; top:0px; right:10px; border:1px solid "
          u"rgb(226,226,226); width:200px; height:";
    // The height follows the number of languages: three give 54px, none gives 0px. A change in the
    // row height must be made in this factor too.
    ln.Int(static_cast<int>(c.langs.size()) * 18) << u"px;'>";
  }
  WzrdWebLine(o, u"      <div class='RowGrp White'>");
  for (const WzrdIndexWCtx::Lang& l : c.langs) {
    WzrdWebLn ln(o);
    ln << u"        <div class='Row White'><div class='Cell White'><input type='text' id='lng";
    // Code and name come from the definition and not from literals, so they go through Html before
    // they enter the quoted attributes. The code also completes the id: 'es' gives lnges.
    ln.Html(l.code.c_str()) << u"' class='Stndr lang' style='border:0px; width:200px;' value='";
    ln.Html(l.name.c_str()) << u"' readonly onkeydown='KeyDown(event,id)' onclick='Click(id)'></div></div>";
  }
  // Closes only the RowGrp; kAfterLanguages closes the two outer divisions.
  WzrdWebLine(o, u"      </div>");
}

// ini: its locals, the HTML in its order, the lines joined with CR LF.
void Ini(const WzrdIndexWCtx& c, std::u16string& o) {
  o += u"\t\tfun ini(eForm,eHeader) {\r";
  o += u"\t\t\tvar e,pag,_z_srv=\"\";\r";
  WzrdWebLine(o, u"<!DOCTYPE html>");
  WzrdWebLine(o, u"<html lang='en-US'>");
  WzrdWebLine(o, u"<head>");
  WzrdWebLine(o, u"  <title>Velmar</title>");
  WzrdWebLine(o, u"  <style>");
  WzrdIndexWBlock(o, kRules);
  WzrdWebCss(o);
  WzrdWebLine(o, u"  </style>");
  WzrdWebLine(o, u"</head>");
  WzrdWebLine(o, u"<body id='z_pag' onkeydown='KeyDown(event,id)' onresize='Resize()'>");
  WzrdWebLine(o, u"  <script>");
  // From here to WzrdIndexWFunctions everything lands inside the one script element, which the
  // first line of kHeader closes. HTML written between these calls would be read as JavaScript.
  WzrdIndexWDoc(o);
  WzrdWebMsgScr(o);
  WzrdIndexWHome(o);
  WzrdIndexWObjects(o);
  WzrdIndexWRegister(o);
  WzrdIndexWTabs(c, o);
  WzrdWebJsLib(o);
  WzrdIndexWFunctions(o);
  std::u16string header(kHeader);
  WzrdIndexWBlock(o, header);
  RegisterDiv(o);
  Languages(c, o);
  std::u16string after(kAfterLanguages);
  // The 6 is the length of @ADDR@. If the mark were removed from the text, find would return npos
  // and replace would throw std::out_of_range, which WzrdIndexW turns into a result of 0.
  after.replace(after.find(u"@ADDR@"), 6, kPortalAddress);
  WzrdIndexWBlock(o, after);
  WzrdWebDlgDiv(o);
  // Runs after the header, the tabs and the dialog division, so that the elements exist when
  // doc.ini starts.
  WzrdWebLine(o, u"  <script>doc.ini();</script>");
  WzrdWebLine(o, u"</body>");
  WzrdWebPageEnd(o, WzrdCompactNote::Without);
}

std::u16string WritePage(const WzrdIndexWCtx& c) {
  WzrdOut w(200000);
  w.Raw(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>").Eol();
  w.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", c.title).End().Eol();
  w.Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"unfont", u"0").Att(u"tit", c.caption).Att(u"style", u"MainGrp").End();
  w.Empty(u"br").Empty(u"sp").Open(u"txt").End().Xml(c.caption).Close(u"txt").Empty(u"br").Close(u"grp").Eol();
  // Inside CDATA the tags and ampersands of the embedded HTML need no XML escaping. The one
  // sequence that must not occur in the script is the one that ends a CDATA section.
  w.Raw(u"<script>").BeginCData().Eol();
  std::u16string o;
  o += u"\tInstallDriver(\"ZDB8\");\r";
  o += u"\tclass Main {\r";
  o += u"\t\tvar sys,frn,zdb;\r";
  o += u"\t\tfun Main() {\r";
  o += u"\t\t\tsys=new SYS; frn=new FRNT; zdb=new ZDB;\r";
  o += u"\t\t\tzdb.connect();\r";
  o += u"\t\t}\r";
  Ini(c, o);
  // Written after ini and before the brace that closes Main, so what it adds belongs to that
  // class.
  WzrdWebJsLitFun(o, 2);
  o += u"\t}\r";
  w.Raw(o);
  w.EndCData().Raw(u"</script>").Eol();
  w.Close(u"pag").Eol();
  return std::move(w.Str());
}

}  // namespace

// Returns 1 when the page has been written to out and 0 otherwise. The definition is read by
// position: child 1 holds the title, child 2 the pag element and child 4 the languages, so
// reordering these children breaks the page.
int WzrdIndexW(EXml* out, EXml* def, Zdbs* /*cnc*/, const zchar* /*path*/) {
  if (!out || !def) return 0;
  EXml* d1 = def->GetChildAt(1);
  EXml* d2 = def->GetChildAt(2);
  EXml* d4 = def->GetChildAt(4);
  EXml* pag = d2 ? d2->GetChild(u"pag", 0, 0, 0) : nullptr;
  if (!d1 || !pag || !d4) return 0;
  try {
    WzrdIndexWCtx c;
    c.title = GetChildTxt(d1, u"tbl");
    // An empty title stops the page, whereas a missing caption below is accepted as an empty text.
    if (c.title.empty()) return 0;
    const zchar* cap = pag->GetAttVal(u"tit");
    c.caption = cap ? cap : u"";
    const int n = d4->GetChildCount(nullptr);
    for (int i = 0; i < n; ++i) {
      EXml* l = d4->GetChildAt(i);
      const zchar* code = l ? l->GetAttVal(u"lang") : nullptr;
      const zchar* name = l ? l->GetAttVal(u"Lang") : nullptr;
      // A child without one of the attributes still becomes an entry, with an empty text in its
      // place, and so takes up a row of the menu. The two attribute names differ only in the case
      // of the first letter.
      c.langs.push_back({code ? code : u"", name ? name : u""});
    }
    // The whole page is built before out is touched, so an exception while building leaves out as
    // it was.
    const std::u16string page = WritePage(c);
    out->SetVal(page.c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::logic_error&) {
    // std::logic_error covers the out_of_range and length_error that string operations throw, so
    // these reach the caller as 0 and not as exceptions.
    return 0;
  }
}
