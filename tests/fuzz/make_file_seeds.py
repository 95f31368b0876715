#!/usr/bin/python3
"""Writes the seed inputs of fuzz_prn_mode and fuzz_txt_load into corpus/."""
import struct

from make_xml_seeds import write

MAGIC = 0x314D445A  # "ZDM1"


def block(device="", settings=b"", setup=b"", fields=0x8903, orientation=1, paper=9,
          length=2970, width=2100, copies=1, quality=600, color=2, collate=0, size=None):
    name = device.encode("utf-16-le")
    total = 56 + len(name) + len(settings) + len(setup)
    head = struct.pack("<3I8i3I", MAGIC, total if size is None else size, fields, orientation,
                       paper, length, width, copies, quality, color, collate, len(name) // 2,
                       len(settings), len(setup))
    return head + name + settings + setup


PRN = {
    "a4_default": block("Accounts", b"[Print Settings]\nprinter=Accounts\n",
                        b"[Page Setup]\nPPDName=A4\n"),
    "custom_landscape": block("Label printer", fields=0x890F, orientation=2, paper=0,
                              length=1500, width=1000, quality=-1, color=1, collate=1, copies=3),
    "bare": block(),
    "size_mismatch": block("x", size=40),
    "huge_counts": struct.pack("<3I8i3I", MAGIC, 56, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF),
}

PAGE = '<?xml version="1.0"?>\r\n<zpage titulo="Caf\u00e9 \u00d1and\u00fa">\r\n\t<txt>a</txt>\r\n</zpage>\r\n'
CONFIG = '<config>\r\n<srv dir="127.0.0.1:2000" idioma="es"/>\r\n</config>\r\n'

TXT = {
    "utf16_bom": b"\xff\xfe" + PAGE.encode("utf-16-le"),
    "utf16_bare": CONFIG.encode("utf-16-le"),
    "utf8_bom": b"\xef\xbb\xbf" + PAGE.encode("utf-8"),
    "ansi": PAGE.encode("cp1252"),
    "ansi_config": CONFIG.encode("cp1252"),
    "one_byte": b"A",
    "empty": b"",
    "odd_utf16": b"\xff\xfe" + "ab".encode("utf-16-le") + b"c",
    "cp1252_holes": bytes([0x41, 0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x80, 0xa0, 0xff]),
}

if __name__ == "__main__":
    write("prn_mode", PRN)
    write("txt_load", TXT)
