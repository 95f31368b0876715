#!/usr/bin/python3
"""Writes the seed inputs of fuzz_xml_doc and fuzz_xml_snapshot into corpus/."""
import os
import struct

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
XSD = "http://www.w3.org/2001/XMLSchema"

DOCS = {
    "page": "<?xml version='1.0' encoding='UTF-16'?>\r<pag xmlns='http://www.zelvarine.com/2003/ZSchema'"
            " tit='a&amp;b'>\r\t<grp dim='1,2'><txt id='t'>hola &#241;</txt><!-- c --><br/>"
            "<tbl><col name='a'/><rec/></tbl></grp>\r\t<script><![CDATA[a<b]]></script></pag>\r",
    "schema": "<r><a>1</a><a>2</a></r><xs:schema xmlns:xs='%s'><xs:element name='r'><xs:complexType>"
              "<xs:sequence><xs:element name='a' type='xs:positiveInteger' maxOccurs='unbounded'/>"
              "</xs:sequence></xs:complexType></xs:element><xs:simpleType name='s'><xs:restriction"
              " base='xs:string'><xs:pattern value='(a|b)+\\d{2,3}[^x-z]'/></xs:restriction>"
              "</xs:simpleType></xs:schema>" % XSD,
    "doctype": "<!DOCTYPE d [<!ENTITY e 'x>y'>]><d a=\"1\" b='2'><e><![CDATA[x]]>tail</e>"
               "<stmt>s</stmt><?pi k='v'?></d>",
    "doctype_subset": "<!DOCTYPE d SYSTEM 'd.dtd' [<!-- don't ] > --><?pi it's ?><!ENTITY e \"]'\">]><d/>",
    "errors": "<a b='1' c=d><e></f><g h>",
    "choice": "<r><x/><y/><x/></r><schema xmlns='%s'><element name='r'><complexType><sequence>"
              "<choice minOccurs='0' maxOccurs='unbounded'><element name='x'/><element name='y'/>"
              "</choice></sequence></complexType></element></schema>" % XSD,
}


def le(*ints):
    return b"".join(struct.pack("<i", i) for i in ints)


def txt(s):
    return s.encode("utf-16-le") + b"\0\0"


def block(records):
    body = txt("ver1.0") + records + le(999)
    return le(4 + len(body)) + body


def record(kind, atts, ints, texts, kids=b"", nkids=0):
    out = le(kind, len(atts))
    for name, aints, atexts in atts:
        out += txt(name)
        for j, v in aints:
            out += le(j, v)
        out += le(-1)
        for j, t in atexts:
            out += le(j) + txt(t)
        out += le(-2)
    for j, v in ints:
        out += le(j, v)
    out += le(-3)
    for j, t in texts:
        out += le(j) + txt(t)
    out += le(-4, nkids) + kids + le(-5, 999999)
    return out


SNAPSHOTS = {
    "example": block(record(5, [("id", [(0, 7)], [(0, "id"), (1, "a1")])], [(11, 6)], [(0, "txt"), (1, "hi")])),
    "nested": block(record(3, [], [(11, 4)], [(0, "grp")],
                           record(-1, [], [], [(0, "txt")]) + record(7, [("k", [], [(0, "k"), (1, "v")])],
                                                                     [(11, 8), (40, -5)], [(0, "inp")]), 2)
                    + record(8888, [], [(11, 8889)], [])),
    "empty": block(b""),
}


def main():
    for folder, seeds in (("xml_doc", {k: b"\x01" + v.encode("utf-16-le") for k, v in DOCS.items()}),
                          ("xml_snapshot", SNAPSHOTS)):
        path = os.path.join(CORPUS, folder)
        os.makedirs(path, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(path, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
