#!/usr/bin/python3
"""Writes the seed inputs of fuzz_db_text and fuzz_db_reply into corpus/."""
import struct

from make_xml_seeds import tokens, txt, write


def tree(name, value="", atts=(), kids=()):
    out = tokens(name, value)
    for n, v in atts:
        out += tokens("att", n, v)
    for k in kids:
        out += txt("elm") + k
    return out + txt("end")


ROW = tree("row", atts=(("c0", "1"), ("c1", "x")))
CURSOR = tree("", atts=(("z_ColName", "a,b"), ("z_ColType", "0,1"), ("z_ColNd", "0,2"), ("pos", "0"),
                        ("topeI", "1"), ("topeF", "0"), ("z_index", "a"), ("z_indexTy", "1")),
              kids=(ROW, ROW))
OLDER = tree("", kids=tuple(tree("v", v) for v in ("2", "2", "a", "b", "c", "d", "5", "1", "0")))
PAGE = struct.pack("<i", 3) + "pag".encode("utf-16-le") + tree(
    "", kids=(tree("ok", "1"), tree("arch", "p.zpl"), tree("rol", "r"), tree("rols", kids=(tree("r", "a"),)),
              tree("css", atts=(("sameCrc", "1"),)), tree("z_SrvData", kids=(tree("k", "v"),))))

REPLIES = {
    "cursor": CURSOR,
    "older": OLDER,
    "page": PAGE,
    "srt": tree("", kids=(tree("srtCorrupted", "bad"), tree("d", atts=(("a", "1"),)))),
    "huge_counts": tree("", kids=tuple(tree("v", v) for v in ("2147483647", "2147483647", "x"))),
    "negative": struct.pack("<i", -5),
}

TEXTS = {
    "items": "usr:'a,b',psw:x,bare,srv:h:2000",
    "list": "ds,write,'a,b',a1...a3,p\\,q",
    "location": "//host:1801/dir/page",
    "local": "_pages/start",
    "address": "www.example.org:2000",
    "dots": "../x/..\\y:*",
}


write("db_reply", REPLIES)
write("db_text", {k: v.encode("utf-16-le") for k, v in TEXTS.items()})
