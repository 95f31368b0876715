// Generated page texts of a chosen size for the document benchmarks.
#pragma once

#include <string>

// A page in the page format with `rows` groups of typical elements (about 200 characters
// of text per element) and one script.
inline std::u16string MakePage(int rows) {
  std::u16string t = u"<?xml version='1.0' encoding='UTF-16'?>\r\n"
                     u"<pag xmlns='http://www.zelvarine.com/2003/ZSchema' tit='Pedidos'"
                     u" dim='0,0,800,600'>\r\n\t<grp id='main' dim='0,0,800,600'>\r\n";
  for (int i = 0; i < rows; ++i) {
    std::u16string n;
    for (char c : std::to_string(i)) n.push_back(static_cast<char16_t>(c));
    t += u"\t\t<grp id='g" + n + u"' dim='0," + n + u",800,20' tit='Fila &amp; " + n + u"'>\r\n";
    t += u"\t\t\t<txt id='t" + n + u"' dim='10,0,120,20' fnt='Arial,10'>Art&#237;culo " + n +
         u"</txt>\r\n";
    t += u"\t\t\t<inp id='i" + n + u"' dim='140,0,200,20' type='num' nc='12' nd='2'"
         u" OnChange='Main.Cambio(\"i" + n + u"\")'/>\r\n";
    t += u"\t\t\t<sp n='2'/><br/>\r\n";
    t += u"\t\t</grp>\r\n";
  }
  t += u"\t</grp>\r\n\t<script><![CDATA[class Main { fun Main() { x = 1 < 2; } }]]></script>\r\n"
       u"</pag>\r\n";
  return t;
}

// The smallest page of at least `chars` characters.
inline std::u16string MakePageOfSize(size_t chars) {
  int rows = 16;
  std::u16string t = MakePage(rows);
  while (t.size() < chars) {
    rows = static_cast<int>(rows * (static_cast<double>(chars) / t.size()) + 1);
    t = MakePage(rows);
  }
  return t;
}
