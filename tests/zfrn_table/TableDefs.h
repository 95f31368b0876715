// Table definitions shared by the table wizard tests.
#pragma once

#include <string>

// The item table of the examples: a text key, a number with a default, a text with a
// default, a help text and a lookup table, one row.
inline const std::u16string kItemDef =
    u"<def><tbl>item</tbl><dscr>Items &amp; more</dscr><cols>"
    u"<c><col>code</col><type>0</type><nc>10</nc><pk>1</pk><dscr>Code</dscr></c>"
    u"<c><col>qty</col><type>1</type><nc>12</nc><nd>2</nd><def>1</def><dscr>Quantity</dscr></c>"
    u"<c><col>note</col><type>0</type><nc>40</nc><def>none</def><dscr2>say \"hi\"</dscr2><tbl>notes</tbl></c>"
    u"</cols><data><r><code>it's</code><qty>5</qty></r></data></def>";

// A definition of table `tbl` with the given column elements and further table fields.
inline std::u16string Def(const std::u16string& cols, const std::u16string& more = u"",
                          const std::u16string& tbl = u"t") {
  return u"<def><tbl>" + tbl + u"</tbl><cols>" + cols + u"</cols>" + more + u"</def>";
}
