// The built-in page texts.
#include "zfrn/pages/page/PagBuiltIn.h"

namespace {

// The page texts are joined from adjacent literals at compile time, so this must stay a plain u""
// literal. Lines end in \r alone.
#define ZELV_PAG_HEAD u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r"
// Carries no space at either end; the pieces around it supply them.
#define ZELV_PAG_NS u"xmlns=\"http://www.zelvarine.com/2003/ZSchema\""

// An array of static lifetime, which lets GetBuiltInPag hand out its address without a copy.
constexpr const zchar kNotFound[] =
    ZELV_PAG_HEAD
    u"<pag " ZELV_PAG_NS u" tit=\"Error\">\r"
    u"<grp dim=\"1,-1,10,20\" brdr=\"2,1\" clr=\"0,0,0\" bclr=\"213,210,210\">"
    u"<br/><sp/><txt>Page not found</txt></grp>\r"
    u"</pag>\r";

// The quotes around the element name are written as &quot; entities within the markup.
constexpr const zchar kTreeRefused[] =
    ZELV_PAG_HEAD
    u"<pag " ZELV_PAG_NS u" roles=\"\" tit=\"Hola\">\r"
    u"<grp dim=\"1,-1,10,20\" brdr=\"0,2\" clr=\"37,43,54\" bclr=\"232,235,242\">"
    u"<br/><sp/><txt>No se permite el elemento &quot;tree&quot; en pagina derecha.</txt>"
    u"<br/><sp/><br/><tab n=\"2\"/><txt>Intentelo como pagina izquierda</txt><br/></grp>\r"
    u"</pag>\r";

// The two framed pages differ in the inner group's width, the message and its indents.
#define ZELV_FRAMED_PAG(innerDim, firstTab, message, secondTab)                                \
  ZELV_PAG_HEAD                                                                                \
  u"<pag " ZELV_PAG_NS u" tit=\"Error\">\r"                                                    \
  u"<grp dim=\"1,-1,10,20\" brdr=\"0,2\" clr=\"37,43,54\" bclr=\"218,221,229\"><br/><sp/>"     \
  u"<grp dim=\"" innerDim u"\" tit=\"Error\" clr=\"51,51,51\" clrBrdr=\"168,179,204\" "        \
  u"bclr=\"255,255,255\" fntClrBrdr=\"37,43,54\" brdr=\"0,5\" fnt=\"Arial,22b\" hSpace=\"4\">" \
  firstTab u"<txt>" message u"</txt><br/>" secondTab                                           \
  u"<but id=\"but\" dim=\"15,0\" text=\"Return home\" default=\"1\" brdr=\"5,0\" "             \
  u"OnEnter=\"goToIni()\" bclr=\"12,128,255\" clrBrdr=\"12,128,255\" clr=\"255,255,255\" "     \
  u"no3D=\"Y\"/><br/></grp></grp>\r"                                                           \
  u"<script><![CDATA[\r"                                                                       \
  u"class Main {\r"                                                                            \
  u"\tvar frn, zdb;\r"                                                                         \
  u"\tfun Main { frn=new FRNT; }\r"                                                            \
  u"\tfun goToIni() { frn.exit(\"logout\"); }\r"                                               \
  u"}\r"                                                                                       \
  u"]]></script>\r"                                                                            \
  u"</pag>\r"

// The macro arguments must be u"" literals, since they are joined with the text around them. The
// button's OnEnter calls goToIni by name, so that name must match the function in the page's
// script, which uses the frn object that Main creates first. The accented letter is an escape, so
// the text does not depend on the encoding of the source.
constexpr const zchar kFrameErr[] = ZELV_FRAMED_PAG(u"33,5,10,20", u"<tab n=\"2\"/>",
                                                    u"P\u00e1gina no encontrada", u"<tab n=\"3\"/>");
// The same frame with a first dim value of 38 instead of 33, for a message of 31 characters
// instead of 20. Another framed page has to be defined before the #undef lines below.
constexpr const zchar kSrvErr[] =
    ZELV_FRAMED_PAG(u"38,5,10,20", u"<tab/>", u"Servidor o p\u00e1gina no encontrada",
                    u"<tab n=\"4\"/>");

#undef ZELV_FRAMED_PAG
#undef ZELV_PAG_NS
#undef ZELV_PAG_HEAD

}  // namespace

// The caller gets a pointer to constant text and must neither free nor change it; each call with
// the same value gives the same pointer.
const zchar* GetBuiltInPag(BuiltInPag which) {
  switch (which) {
    case BuiltInPag::kTreeRefused: return kTreeRefused;
    case BuiltInPag::kFrameErr: return kFrameErr;
    case BuiltInPag::kSrvErr: return kSrvErr;
    // Takes kNotFound and also a value outside the enumerators, so the result is never null.
    default: return kNotFound;
  }
}
