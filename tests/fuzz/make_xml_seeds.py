#!/usr/bin/python3
"""Writes the seed inputs of fuzz_xml_stream and fuzz_xml_lists into corpus/."""
import os
import struct

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def txt(s):
    d = s.encode("utf-16-le")
    return struct.pack("<i", len(d) // 2) + d


def tokens(*ts):
    return b"".join(txt(t) for t in ts)


REQ = tokens("req", "", "att", "a", "1", "att", "b", "2", "elm", "x", "9", "end", "end")

SEEDS = {
    "req": b"\x00" + REQ,
    "req_merge": b"\x01" + REQ,
    "nested": b"\x00" + tokens("r", "v") + tokens("elm", "c", "") * 20 + tokens("end") * 21,
    "truncated": b"\x00" + REQ[: len(REQ) // 2],
    "unknown": b"\x00" + tokens("r", "", "bad"),
    "merge_dup": b"\x01" + tokens("t", "", "elm", "x", "1", "end", "elm", "x", "2", "end", "end"),
    "negative_count": b"\x00" + struct.pack("<i", -1),
}

# Page texts for the list, token and parameter scanners, as UTF-16LE.
TEXTS = {
    "colon": "a:1,b:'x,y',z",
    "equals": "a=1 b='two words' c",
    "tokens": "a+b*(c-1) x = \" b\"",
    "params": "n:(1,(2,3)),d:4,p:_get(head,cust,id)",
    "quotes": "it\\'s 'open v:'a\\\\',w:2",
}


def write(folder, seeds):
    here = os.path.join(CORPUS, folder)
    os.makedirs(here, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    write("xml_stream", SEEDS)
    write("xml_lists", {name: text.encode("utf-16-le") for name, text in TEXTS.items()})
