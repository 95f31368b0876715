// Moving a child among its siblings, and the first child of a scrolling element.
#include <gtest/gtest.h>

#include <string>

#include "support/TestText.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The names of the root's children, in order.
std::u16string Order(const Elm* root) {
  // Every element in these tests has a one-letter name, so the joined names read as the order
  // itself, such as "bcda".
  std::u16string s;
  for (size_t i = 0; i < root->GetChildCnt(); ++i) s += U16(root->GetChild(i)->GetName());
  return s;
}

// The target index is the place the child holds after the move. Moving a from 0 to 3 gives "bcda",
// with a at index 3. A move onto the child's own place still returns 1, while 4 equals the child
// count and is refused without touching the order.
TEST(MoveChild, ShiftsTheChildrenBetweenTheTwoPlaces) {
  struct Case {
    int from, to;
    const char16_t* order;
    int result;
    const char* note;
  };
  const Case cases[] = {
      {0, 3, u"bcda", 1, "first to last"},
      {3, 0, u"dabc", 1, "last to first"},
      {1, 2, u"acbd", 1, "one down"},
      {2, 1, u"acbd", 1, "one up"},
      {2, 2, u"abcd", 1, "onto itself"},
      {1, 4, u"abcd", 0, "past the last sibling"},
      {1, -1, u"abcd", 0, "negative index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    XmlDct doc;
    ASSERT_EQ(doc.Parse(u"<r><a/><b/><c/><d/></r>", 1), 1);
    XmlSch* root = AsSch(doc.GetChild(0));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->MoveChild(c.to, root->GetChild(static_cast<size_t>(c.from))), c.result);
    EXPECT_EQ(Order(root), c.order);
  }
}

TEST(MoveChild, RefusesAChildOfAnotherElement) {
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<r><a><x/></a><b/></r>", 1), 1);
  XmlSch* root = AsSch(doc.GetChild(0));
  // x is a grandchild of the root, so its parent is a and not the element asked to move it.
  Elm* stranger = root->GetChild(0)->GetChild(0);
  EXPECT_EQ(root->MoveChild(1, stranger), 0);
  EXPECT_EQ(root->MoveChild(0, nullptr), 0);
  EXPECT_EQ(Order(root), u"ab");
  // The refused call must also leave x attached to a.
  EXPECT_EQ(root->GetChild(0)->GetChildCnt(), 1u);
}

}  // namespace
