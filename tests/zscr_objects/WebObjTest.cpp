// WEB: request selectors through the host's web-request function, and the desktop case
// without one.
#include "WebObj.h"

#include "ObjTest.h"

namespace {

// What the host's web-request function received, one text per call: the request handle,
// the selector and the element's children's values.
struct WebLog {
  std::vector<std::u16string> calls;
};
// The host's WebReq is a plain function pointer with no context argument, so the recorder finds
// the running test's log through this global. It points into the fixture and is valid only between
// SetUp and TearDown.
WebLog* gLog = nullptr;

// Stands in for the host's web-request function. It writes down the call before changing the
// element, so a logged line shows only the children the caller passed in.
int RecordWebReq(void* request, int selector, EXml* elm) {
  std::u16string line = FromUtf8(std::to_string(reinterpret_cast<intptr_t>(request))) + u"|" +
                        FromUtf8(std::to_string(selector)) + u"|";
  // Values are joined by commas with none in front of the first, so write with a and b on request
  // 77 logs "77|3|a,b", and a call without arguments ends at the bar.
  for (size_t i = 0; i < elm->GetChildCount(nullptr); ++i)
    line += (i ? u"," : u"") + U16(elm->GetChildAt(i)->GetVal());
  gLog->calls.push_back(line);
  // Adding a child for selector 0 lets a test see that whatever the host puts in the element comes
  // back as the script method's result.
  if (selector == 0) elm->AddChild(u"Host", u"example.com");
  return 1;
}

class Web : public ObjTest {
protected:
  WebLog log_;
  void SetUp() override {
    ObjTest::SetUp();
    gLog = &log_;
  }
  void TearDown() override {
    ObjTest::TearDown();
    gLog = nullptr;
  }
};

TEST_F(Web, KnowsExactlyItsSevenMethods) {
  ObjExtern* web = Make(NvoClsWeb);
  ClsExtern* cls = web->GetCls();
  for (const zchar* m : {u"ok", u"getHeaders", u"getFormData", u"setHttpHeader", u"write",
                         u"fileName", u"error"})
    EXPECT_EQ(cls->IsMethod(m), 1);
  // Names match by exact case and in full, and an empty name is no method.
  for (const zchar* m : {u"Write", u"OK", u"headers", u""}) EXPECT_EQ(cls->IsMethod(m), 0);
  // Starts at 1 so that the 0 expected below must have been written by the call.
  int ret = 1;
  EXPECT_EQ(Call(web, u"Write", {u"x"}, &ret), u"untouched");
  EXPECT_EQ(ret, 0);
}

TEST_F(Web, TheDesktopClientHasNoRequestToServe) {
  ObjExtern* web = Make(NvoClsWeb);
  // Making the object asks the bridge for the request handle, exactly once.
  EXPECT_EQ(bridge_.calls, std::vector<std::u16string>{u"GetWebReq|1"});
  for (const zchar* m : {u"getHeaders", u"getFormData", u"setHttpHeader", u"write"}) {
    SCOPED_TRACE(ToUtf8(m));
    // Starts at 0: the method must still count as known, giving 1, although there is no request to
    // pass it to.
    int ret = 0;
    EXPECT_EQ(Call(web, m, {u"a"}, &ret), u"untouched");  // nothing is called, nothing set
    EXPECT_EQ(ret, 1);
  }
  EXPECT_EQ(Call(web, u"ok"), u"0");
  EXPECT_EQ(Call(web, u"error"), u"");
  EXPECT_EQ(Call(web, u"fileName"), u"");
  EXPECT_TRUE(log_.calls.empty());
}

TEST_F(Web, AServingHostGetsEachRequestWithItsSelector) {
  host_.SrvMode = 1;
  host_.WebReq = RecordWebReq;
  bridge_.webReq = reinterpret_cast<void*>(77);
  bridge_.hasWebFile = true;
  bridge_.webFile = u"pedido.zpl";
  ObjExtern* web = Make(NvoClsWeb);
  bridge_.webReq = reinterpret_cast<void*>(88);  // the handle was taken when the object was made

  EXPECT_EQ(Call(web, u"ok"), u"1");
  Call(web, u"write", {u"a", u"b"});
  Call(web, u"write", {u"c"});
  // The element carries both its own value and a child, to show which one travels: the log has
  // "own text" and nothing of the child.
  XmlPtr xmlArg = Tree(u"own text", {u"child"});
  CallElms(web, u"setHttpHeader", {xmlArg.get()});
  Call(web, u"getHeaders");
  EXPECT_EQ(U16(result_->GetChildAt(0)->GetVal()), u"example.com");
  Call(web, u"getFormData");
  // The selectors are 0 for getHeaders, 1 for getFormData, 2 for setHttpHeader and 3 for write.
  // The earlier ok call left no entry, so it is answered without the host's function.
  EXPECT_EQ(log_.calls, (std::vector<std::u16string>{u"77|3|a,b", u"77|3|c", u"77|2|own text",
                                                     u"77|0|", u"77|1|"}));
  EXPECT_EQ(Call(web, u"fileName"), u"pedido.zpl");
}

}  // namespace
