// The text-entry helpers: CSS style text, time texts in a mask, fixed-argument forms.
#include <gtest/gtest.h>

#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/EntryHelp.h"
#include "shared/ztext.h"

namespace {

using namespace ctl;

TEST(CssStyle, WritesEachDeclarationInOrder) {
  struct Case {
    const zchar* txt;
    const zchar* bk;
    const zchar* face;
    int size, bold, italic;
    int want;
    const zchar* css;
  } cases[] = {
      {u"0,0,0", u"#FFFFFF", u"Arial", 16, 1, 0, 1,
       u"font-family:Arial; font-size:13px; font-weight:bold; color:rgb(0,0,0); background-color:#FFFFFF; "},
      {nullptr, nullptr, nullptr, 2, 0, 0, 0, u""},
      {nullptr, nullptr, nullptr, 3, 0, 0, 1, u"font-size:2px; "},
      {nullptr, nullptr, u"", -20, 0, 1, 1, u"font-style:italic; "},
      {u"", nullptr, nullptr, 0, 0, 0, 1, u"color:rgb(); "},
      {u"#102030", u"1,2,3", nullptr, 0, 0, 0, 1, u"color:#102030; background-color:rgb(1,2,3); "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.css));
    zchar out[kCssSize] = u"junk";
    EXPECT_EQ(WriteCssStyle(c.txt, c.bk, c.face, c.size, c.bold, c.italic, 0, out), c.want);
    EXPECT_EQ(std::u16string(out), c.css);
  }
}

TEST(CssStyle, StaysInsideItsBuffer) {
  const std::u16string face(500, u'F');
  zchar out[kCssSize + 1];
  out[kCssSize] = u'#';
  EXPECT_EQ(WriteCssStyle(nullptr, nullptr, face.c_str(), 0, 0, 0, 0, out), 1);
  EXPECT_EQ(TxtLen(out), static_cast<size_t>(kCssSize - 1));
  EXPECT_EQ(out[kCssSize], u'#');
}

TEST(TimeTexts, ReadsPiecesAndRewritesThemInAMask) {
  struct Case {
    const zchar* text;
    int h, m, s;
  } cases[] = {{u"7.5", 7, 5, 0}, {u"12:30:15:99", 12, 30, 15}, {u"", 0, 0, 0}, {nullptr, 0, 0, 0},
               {u" 9, 8", 9, 8, 0}, {u"12:", 12, 0, 0}, {u"-3:x", -3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? ToUtf8(c.text) : "(null)");
    int h = 1, m = 1, s = 1, pm = 1;
    ParseTimeTxt(c.text, &h, &m, &s, &pm);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(pm, 0);
  }
  struct Conv {
    const zchar* mask;
    const zchar* text;
    const zchar* want;
  } convs[] = {{u"HH:MM", u"9:5", u"09:05"}, {u"HH:MM", u"0:0", u""},
               {u"HH.MM.SS", u"9:5:7", u"09.05.07"}, {u"HH:MM am/pm", u"15:30", u"03:30"},
               {nullptr, u"23.59", u"23:59"}};
  for (const Conv& c : convs) {
    SCOPED_TRACE(ToUtf8(c.text));
    zchar out[9];
    ConvTimeTxt(out, c.mask, c.text);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST(FixedForms, BlankZerosAndTheDateTimeBuffer) {
  zchar out[100];
  FmtNumTxtEdt(out, 100, u"0", 2, u"1,000.00", 0);
  EXPECT_EQ(std::u16string(out), u"");
  FmtNumTxtEdt(out, 100, u"0", 2, u"1,000.00", 1);
  EXPECT_EQ(std::u16string(out), u"0.00");
  FmtNumTxtEdt(out, 100, u"0", 2, u"1", 1);
  EXPECT_EQ(std::u16string(out), u"0,00");
  zchar dt[kDateTxtSize];
  ConvDateTimeTxtEdt(dt, u"DD/MM/CCYY", kDateMaskStored, u"2024-02-31", 0);
  EXPECT_EQ(std::u16string(dt), u"29/02/2024");
}

}  // namespace
