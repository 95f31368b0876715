// The text-entry helpers: CSS style text, time texts in a mask, fixed-argument forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/EntryHelp.h"
#include "shared/ztext.h"

namespace {

using namespace ctl;

// The return value tells whether anything was written: 1 with at least one declaration, 0 with an
// empty text. A null colour is left out, but an empty one still gives "color:rgb(); ". A colour
// beginning with # is copied as it stands, while a list such as 0,0,0 is wrapped in rgb(). Sizes
// are converted, so 16 becomes 13px and 3 becomes 2px, while 2 and -20 write no size at all.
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
      // Page texts that would end the declaration or the attribute are left out.
      {u"0,0,0; x:y", u"1, 2, 3", nullptr, 0, 0, 0, 1, u"background-color:rgb(1, 2, 3); "},
      {u"#12345g", u"red", nullptr, 0, 0, 0, 0, u""},
      {nullptr, nullptr, u"Arial;}", 0, 0, 0, 0, u""},
      {nullptr, nullptr, u"Ari\"al", 0, 0, 0, 0, u""},
      {nullptr, nullptr, u"Liberation Sans", 0, 0, 0, 1, u"font-family:Liberation Sans; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.css));
    // The buffer starts with text in it, so the rows that expect an empty style prove that the
    // function ends the string itself even when it writes no declaration.
    zchar out[kCssSize] = u"junk";
    EXPECT_EQ(WriteCssStyle(c.txt, c.bk, c.face, c.size, c.bold, c.italic, 0, out), c.want);
    EXPECT_EQ(std::u16string(out), c.css);
  }
}

// Every style text is a declaration list that a CSS parser reads back with only the
// declarations written, whatever the page gave as colours and faces.
TEST(CssStyle, EveryOutputParsesAsDeclarationsOnly) {
  const zchar* colours[] = {nullptr, u"", u"0,0,0", u"#FFFFFF", u"0,0,0; x:y", u"1,2,3)",
                            u"#ab;c", u"\"", u"1 2 3"};
  const zchar* faces[] = {nullptr, u"Arial", u"Arial;}", u"a{b", u"x'y", u"</style>", u"a\\b",
                          u"Liberation Sans"};
  // mkstemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char path[] = "/tmp/zelv_css_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string lines;
  int n = 0;
  // Nine text colours, nine backgrounds and eight faces give 648 styles, each with size, bold and
  // italic set so that the page texts stand among ordinary declarations.
  for (const zchar* c : colours)
    for (const zchar* b : colours)
      for (const zchar* f : faces) {
        zchar out[kCssSize];
        WriteCssStyle(c, b, f, 16, 1, 1, 0, out);
        // One style per line lets the script match its line count with n; a style that contained a
        // line break would make the counts differ.
        lines += ToUtf8(out) + "\n";
        ++n;
      }
  ASSERT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  close(fd);
  // The styles travel in a file and only its path and the count are on the command line, so the
  // shell never interprets their quotes and backslashes. The four backslashes before the n become
  // two in the C++ string and one after the shell's double quotes, which Python reads as a newline
  // escape.
  const std::string cmd =
      std::string("/usr/bin/python3 -c \"import sys, tinycss2\n"
                  "ok = {'font-family', 'font-size', 'font-weight', 'font-style', 'color', "
                  "'background-color'}\n"
                  "n = 0\n"
                  "for line in open(sys.argv[1], encoding='utf-8'):\n"
                  "    for d in tinycss2.parse_declaration_list(line.rstrip('\\\\n'), "
                  "skip_whitespace=True):\n"
                  "        assert d.type == 'declaration' and d.name in ok, (line, d)\n"
                  "    n += 1\n"
                  "assert n == int(sys.argv[2]), n\n\" ") +
      path + " " + std::to_string(n);
  // A failed assert in the script gives a nonzero status, and so does a missing interpreter or
  // tinycss2 module; the message below names the package for that reason.
  const int status = std::system(cmd.c_str());
  unlink(path);
  EXPECT_EQ(status, 0) << "tinycss2 (python3-tinycss2) read something else";
}

// A face that is too long is cut, not dropped: the result is still 1 and the text fills the buffer
// up to its terminator. The extra element behind the buffer shows that nothing is written past
// kCssSize.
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
    // All outputs start at 1, so a missing piece must be set to 0 explicitly: "12:" has to clear
    // both minutes and seconds. The pm flag is expected to be 0 for every text, including hour 12.
    int h = 1, m = 1, s = 1, pm = 1;
    ParseTimeTxt(c.text, &h, &m, &s, &pm);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(pm, 0);
  }
  // A time of zero becomes an empty text, a missing mask works like HH:MM, and the separator comes
  // from the mask, not from the typed text. With the am/pm mask 15:30 turns into 03:30 and no
  // marker is added.
  struct Conv {
    const zchar* mask;
    const zchar* text;
    const zchar* want;
  } convs[] = {{u"HH:MM", u"9:5", u"09:05"}, {u"HH:MM", u"0:0", u""},
               {u"HH.MM.SS", u"9:5:7", u"09.05.07"}, {u"HH:MM am/pm", u"15:30", u"03:30"},
               {nullptr, u"23.59", u"23:59"}};
  for (const Conv& c : convs) {
    SCOPED_TRACE(ToUtf8(c.text));
    // Eight characters and the terminator, just enough for the longest result here, 09.05.07.
    zchar out[9];
    ConvTimeTxt(out, c.mask, c.text);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST(FixedForms, BlankZerosAndTheDateTimeBuffer) {
  zchar out[100];
  // The last argument decides what a zero looks like: 0 gives an empty text, 1 writes it with its
  // decimals. These are the results FmtNumTxt gives with blankZero set and the same value for
  // fixed.
  FmtNumTxtEdt(out, 100, u"0", 2, u"1,000.00", 0);
  EXPECT_EQ(std::u16string(out), u"");
  FmtNumTxtEdt(out, 100, u"0", 2, u"1,000.00", 1);
  EXPECT_EQ(std::u16string(out), u"0.00");
  FmtNumTxtEdt(out, 100, u"0", 2, u"1", 1);
  EXPECT_EQ(std::u16string(out), u"0,00");
  zchar dt[kDateTxtSize];
  // A day beyond the end of its month is pulled back to the last valid one: 31 February 2024
  // becomes the 29th, as 2024 is a leap year.
  ConvDateTimeTxtEdt(dt, u"DD/MM/CCYY", kDateMaskStored, u"2024-02-31", 0);
  EXPECT_EQ(std::u16string(dt), u"29/02/2024");
}

}  // namespace
