#!/usr/bin/python3
"""Writes the seed inputs of fuzz_cnc_frame into corpus/cnc_frame (needs python3-lzo)."""
import os
import struct

import lzo

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "cnc_frame")

RECV_INT, RECV_TXT, RECV_CHARS, RECV_BYTES97, PACK_ON, PACK_OFF, WAIT, RECV_BYTES = range(8)


def op(kind, arg=0):
    return (arg << 3) | kind


def i32(v):
    return struct.pack("<i", v)


def txt(s):
    d = s.encode("utf-16-le")
    return i32(len(d) // 2) + d


def frame(plain):
    packed = lzo.compress(plain, 1, False)
    return i32(len(packed)) + i32(len(plain)) + packed


def seed(name, flags, prog, wire):
    prog = (prog * 8)[:8]
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes([flags]) + bytes(prog) + wire)


os.makedirs(HERE, exist_ok=True)
seed("plain", 0, [op(RECV_INT), op(RECV_TXT), op(RECV_BYTES, 3)], i32(7) + txt("abc") + b"xyz")
seed("frame", 1, [op(RECV_INT), op(RECV_TXT), op(RECV_BYTES97, 2)],
     frame(i32(42) + txt("OK") + bytes(range(194))))
seed("frames", 1, [op(RECV_TXT), op(RECV_INT)],
     frame(txt("<row id='1'/>" * 20) + i32(1)) + frame(txt("second") + i32(2)))
seed("mixed", 0, [op(RECV_INT), op(PACK_ON), op(RECV_TXT), op(PACK_OFF), op(RECV_CHARS, 2)],
     i32(1) + frame(txt("in a frame")) + "zz".encode("utf-16-le"))
seed("empty_frame", 1, [op(RECV_BYTES, 0), op(RECV_INT)], i32(0) + i32(0) + frame(i32(5)))
seed("wait", 1, [op(WAIT), op(RECV_INT), op(WAIT)], frame(i32(3) + i32(4)))
