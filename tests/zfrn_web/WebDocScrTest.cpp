// The client script block of the web record pages as text: its line form and frame, the
// lines it writes per field and per key, and what empty or bad inputs leave out; the
// block's JavaScript through node --check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebCheck.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/catalogue/WzrdWebDocScr.h"

namespace {

using webtest::IsWebLine;
using webtest::Lines;
using webtest::StaticText;

// One entry of a field or key list. The two table texts have empty defaults, so a key can be
// written as {u"code"}, and an empty text is how a test says that the field has no search or no
// frame.
struct FieldIn {
  std::u16string id, tbl2 = {}, tblPg = {};  // a key list names only the ids
};

// Field and key lists as the generators hand them: children r0, r1, ... with the ids.
class DocScr : public ::testing::Test {
protected:
  // The fixture owns the elements. WzrdWebDocScr takes the lists as plain pointers, so they stay
  // alive until the test ends and are freed here.
  ~DocScr() override {
    for (EXml* e : made_) WebEngine::Xml().DelElm(e);
  }
  EXml* List(const std::vector<FieldIn>& fields) {
    EXml* e = WebEngine::Xml().NvoElm();
    made_.push_back(e);
    // The counter numbers the children from 0, so the second field becomes r1, and the order of
    // the list is the order of the children.
    int n = 0;
    for (const FieldIn& f : fields) {
      EXml* c = e->AddChildByCode(u'r', n++, f.id.c_str());
      c->SetAttVal(u"tbl2", f.tbl2.c_str());
      c->SetAttVal(u"tblPg", f.tblPg.c_str());
    }
    return e;
  }
  // The client JavaScript the block puts on the page.
  std::u16string Js(const std::u16string& out) {
    // StaticText turns the generated page lines back into the text they emit. The checks on the
    // script frame do not stop the test, so a wrong frame is reported together with whatever the
    // caller finds later.
    std::u16string s = StaticText(out);
    const std::u16string open = u"  <script>\n", close = u"  </script>\n";
    EXPECT_EQ(s.compare(0, open.size(), open), 0);
    EXPECT_EQ(s.substr(s.size() - close.size()), close);
    return s.substr(open.size(), s.size() - open.size() - close.size());
  }
  // Builds both lists and returns the raw output. The table defaults to item, which is why
  // expected lines in the tests below name 'item' and 'itemW.zpl' without passing a table.
  std::u16string Write(const std::vector<FieldIn>& fields, const std::vector<FieldIn>& keys, const zchar* key,
                       int upper, const zchar* table = u"item") {
    std::u16string out;
    WzrdWebDocScr(out, List(fields), List(keys), table, key, upper);
    return out;
  }

private:
  std::vector<EXml*> made_;
};

TEST_F(DocScr, EveryLineIsAnAddXmlLineAndTheBlockIsOneScript) {
  const std::u16string out = Write({{u"code", u"", u""}, {u"name", u"party", u"party"}}, {{u"code"}}, u"code", 1);
  // The raw output holds no line feed. Those in the JavaScript appear once StaticText has decoded
  // the lines, so one found here would have split a generated line in two.
  EXPECT_EQ(out.find(u'\n'), std::u16string::npos);
  for (const std::u16string& l : Lines(out)) ASSERT_TRUE(IsWebLine(l)) << webtest::JsonStr(l);
  const std::u16string js = Js(out);
  // An empty answer means that node had no complaint; otherwise the comparison shows its message.
  EXPECT_EQ(webtest::JsCheck(js), "");
  // Double quotes only in the data block.
  const size_t data = js.find(u"// ----- Data ----------"), fns = js.find(u"// ----- functions ----------");
  ASSERT_NE(data, std::u16string::npos);
  ASSERT_LT(data, fns);
  const size_t lib = js.find(u"// ----- Zml() ----------");
  // Visits each double quote in turn. One is accepted between the Zml() marker and the functions
  // marker, and elsewhere it is reported with its offset, without ending the loop, so one run
  // lists them all.
  for (size_t q = js.find(u'"'); q != std::u16string::npos; q = js.find(u'"', q + 1))
    if (q < lib || q > fns) ADD_FAILURE() << "a double quote outside the data block and the library at " << q;
  // The inserted blocks in their order, then the globals last.
  const size_t msg = js.find(u"Doc.prototype.MssgDisplay"), frame = js.find(u"function showFrame(");
  // The chain runs SearchSrv, MssgDisplay, the Zml() library, then the line that creates zml from
  // it. A second chain covers Server, showFrame and closeFrame.
  EXPECT_LT(js.find(u"Doc.prototype.SearchSrv"), msg);
  EXPECT_LT(msg, lib);
  EXPECT_LT(lib, js.find(u"var zml=new Zml();"));
  EXPECT_LT(js.find(u"function Server("), frame);
  EXPECT_LT(frame, js.find(u"function closeFrame("));
  // 59 is the length of the expected line with its four blanks and its line feed. Whoever changes
  // the globals has to change the number along with the text.
  EXPECT_EQ(js.substr(js.size() - 59), u"    var _z_id='view',_z_source,_z_lang,_z_user,_z_session;\n");
}

TEST_F(DocScr, PerFieldAndPerKeyLinesFollowTheLists) {
  // The four fields cover the combinations of the two table texts: code has neither, party both,
  // item the search table alone and unit the frame table alone. The party names differ, so a
  // mix-up of tbl2 and tblPg would show.
  const std::vector<FieldIn> fields = {
      {u"code", u"", u""}, {u"party", u"party", u"partyPg"}, {u"item", u"item", u""}, {u"unit", u"", u"unitPg"}};
  const std::u16string js = Js(Write(fields, {{u"code"}, {u"party"}}, u"code", 0));
  // Exact counts catch a doubled line as well as a missing one. With the keys code and party, a
  // key's agrJson line must come twice, once for each of the two requests, while the plain field
  // item must have none.
  webtest::ExpectCounts(js, {
      {u"if (id=='_zs_code') this.SearchDisplay(id,0,'','item');", 1, "the key field's search names the table"},
      {u"if (id=='_zs_party') this.SearchDisplay(id,0,'','party');", 1, "tbl2 gives a search line"},
      {u"if (id=='_zf_party') showFrame('partyPg',id,0,'','party');", 1, "tblPg gives a frame line"},
      {u"if (id=='_zs_item') this.SearchDisplay(id,0,'','item');", 1, "search alone"},
      {u"if (id=='_zf_item')", 0, "no tblPg, no frame line"},
      {u"if (id=='_zf_unit') showFrame('unitPg',id,0,'','unit');", 1, "frame alone"},
      {u"if (id=='_zs_unit')", 0, "no tbl2, no search line"},
      {u"zml.agrJson('code',scr.get('code'));", 2, "each key in the record and the update request"},
      {u"zml.agrJson('party',scr.get('party'));", 2, "the second key too"},
      {u"zml.agrJson('item',", 0, "no key, no item"},
      {u"this.setDat('unit',zml.get('temp','unit'));", 1, "the answer shows every field"},
      {u"if (i!=undefined && by=='_zs_code') { this.setDat('code',val); this.Srch('match'); }", 1,
       "the key field's search result fetches the record"},
      {u"if (i!=undefined && by=='_zs_code') { this.setDat('code',val); this.Update('code'); }", 1,
       "and, as a field of the list, is also sent as an update"},
      {u"scr.toUpperCase", 0, "upper-case flag 0"},
      {u"Server(mode,zml.getJson(),'itemW.zpl');", 1, "record requests go to the table's page"},
  });
  // The search line of a field comes before its frame line, and the key field's
  // SearchClose fetches before it updates.
  EXPECT_LT(js.find(u"if (id=='_zs_party')"), js.find(u"if (id=='_zf_party')"));
  EXPECT_LT(js.find(u"this.Srch('match'); }"), js.find(u"this.Update('code'); }"));
}

TEST_F(DocScr, EmptyAndBadInputsKeepEveryFixedFunction) {
  // One call of the generator with texts that must be in its script and texts that must not. The
  // table stays at its default, so the case with an empty key field still searches 'item'.
  struct Case {
    std::vector<FieldIn> fields, keys;
    const zchar* key;
    int upper;
    std::vector<std::u16string> present, absent;
    const char* note;
  } cases[] = {
      {{}, {}, u"", 0,
       {u"zml.iniJson(); zml.agrJson('mode',mode);\n      Server(mode,",
        u"zml.agrJson('value',zml.get(id));\n      Server('update',", u"if (id=='_zs_') this.SearchDisplay(id,0,'','item');",
        u"if (key==13 && none && id=='') {", u"scr.focus('');", u"Doc.prototype.SearchSrv=function(){"},
       {u"zml.get('temp','", u"by=='_zs_') { this.setDat('',val); this.Update"},
       "no fields, no keys, no key field: requests carry only the mode, or mode, field and value"},
      {{{u"code", u"", u""}}, {{u"code"}}, u"code", 1, {u"      if (id=='code') scr.toUpperCase(id);\n"}, {},
       "upper-case flag 1"},
      {{{u"a'b", u"x", u""}, {u"ok", u"t');alert(1);//", u"../p"}}, {{u"k-1"}}, u"code", 0,
       {u"this.setDat('ok',zml.get('temp','ok'));"}, {u"a'b", u"alert", u"../p", u"k-1", u"if (id=='_zs_ok')", u"if (id=='_zf_ok')"},
       "a bad id gives its field no lines, a bad table no button line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Js also checks the script frame, so the frame is covered for the empty and the bad lists
    // too. In the last case the id ok is well formed and keeps its setDat line, while its tbl2
    // with a quote and its tblPg with a slash cost it the search and frame lines.
    const std::u16string js = Js(Write(c.fields, c.keys, c.key, c.upper));
    EXPECT_EQ(webtest::JsCheck(js), "");
    for (const std::u16string& p : c.present) EXPECT_NE(js.find(p), std::u16string::npos) << webtest::JsonStr(p);
    for (const std::u16string& a : c.absent) EXPECT_EQ(js.find(a), std::u16string::npos) << webtest::JsonStr(a);
    // These functions do not depend on the lists, so they are looked for in the three cases alike,
    // including the one without fields and keys.
    for (const char16_t* fn : {u"Doc.prototype.ini=", u"Doc.prototype.KeyDownTbl=", u"Doc.prototype.SrvResp=",
                               u"Doc.prototype.Disable=", u"function Resize(", u"function Help(", u"function focusLast("})
      EXPECT_NE(js.find(fn), std::u16string::npos) << webtest::JsonStr(fn);
  }
}

}  // namespace
