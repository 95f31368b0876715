#!/usr/bin/env python3
"""Writes the BMP fixtures of the bitmap tests: every bit count and form the reader takes.

Run from this folder; the files are committed, so this only documents how they were made.
"""
import struct


def header(width, height, bits, compression, image, colours, hdr=40, masks=b""):
    info = struct.pack("<IiiHHIIiiII", hdr, width, height, 1, bits, compression, image,
                       3780, 3780, colours, 0)
    info += b"\0" * (hdr - 40) if hdr > 40 else b""
    return info + masks


def write(name, width, height, bits, rows, palette=(), compression=0, colours=None,
          hdr=40, masks=b"", data=None):
    """rows: file order (bottom-up unless height < 0), each a list of values."""
    if data is None:
        out = b""
        for row in rows:
            if bits in (1, 4, 8):
                acc, nbits, line = 0, 0, b""
                for v in row:
                    acc = (acc << bits) | v
                    nbits += bits
                    if nbits == 8:
                        line += bytes([acc])
                        acc, nbits = 0, 0
                if nbits:
                    line += bytes([acc << (8 - nbits)])
            elif bits == 16:
                line = b"".join(struct.pack("<H", v) for v in row)
            elif bits == 24:
                line = b"".join(bytes([v & 255, (v >> 8) & 255, v >> 16]) for v in row)
            else:
                line = b"".join(struct.pack("<I", v) for v in row)
            line += b"\0" * (-len(line) % 4)
            out += line
        data = out
    table = b"".join(bytes([b, g, r, 0]) for (r, g, b) in palette)
    used = len(palette) if colours is None else colours
    info = header(width, height, bits, compression, len(data), used, hdr, masks)
    offset = 14 + len(info) + len(table)
    with open(name, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset))
        f.write(info + table + data)


def pattern(w, h, n):
    return [[(x * 3 + y * 5) % n for x in range(w)] for y in range(h)]


pal16 = [((i * 37) % 256, (i * 91) % 256, (i * 53) % 256) for i in range(16)]
pal256 = [((i * 7) % 256, (255 - i) % 256, (i * 13) % 256) for i in range(256)]

write("bits1.bmp", 13, 5, 1, pattern(13, 5, 2), [(0, 0, 128), (255, 230, 0)])
write("bits4.bmp", 7, 6, 4, pattern(7, 6, 16), pal16, colours=0)
write("bits4_used5.bmp", 9, 3, 4, pattern(9, 3, 5), pal16[:5])
write("bits8.bmp", 9, 4, 8, pattern(9, 4, 256), pal256, colours=0)
write("bits8_topdown.bmp", 6, -5, 8, pattern(6, 5, 40), pal256[:40])
write("bits8_v4header.bmp", 5, 3, 8, pattern(5, 3, 12), pal256[:12], hdr=108)
write("bits24.bmp", 5, 3, 24, [[(x * 50) << 16 | (y * 90) << 8 | (x * y * 20) for x in range(5)]
                               for y in range(3)])
write("bits24_v5header.bmp", 3, 2, 24, [[0x102030, 0x405060, 0x708090], [0xA0B0C0, 0xD0E0F0, 0x010203]],
      hdr=124)
write("bits32.bmp", 4, 3, 32, [[(x * 60) << 16 | (y * 70) << 8 | 33 for x in range(4)] for y in range(3)])
write("bits16_555.bmp", 5, 2, 16, [[(x * 6) << 10 | (y * 9) << 5 | 31 for x in range(5)] for y in range(2)])
write("bits16_565.bmp", 5, 2, 16, [[(x * 6) << 11 | (y * 20) << 5 | 17 for x in range(5)] for y in range(2)],
      compression=3, masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))

# Run-length forms: runs, an absolute run, end of line, end of bitmap.
rle8 = bytes([3, 1, 0, 3, 2, 3, 4, 0, 1, 5, 0, 0,   # row 0: 1 1 1 2 3 4 5  (absolute run padded)
              7, 6, 0, 0,                            # row 1: seven 6s
              2, 9, 5, 10, 0, 1])                    # row 2: 9 9 10 10 10 10 10, end
write("rle8.bmp", 7, 3, 8, None, pal256[:16], compression=1, data=rle8)
rle4 = bytes([6, 0x12, 0, 0,                         # row 0: 1 2 1 2 1 2
              0, 4, 0x34, 0x56, 2, 0x77, 0, 0,       # row 1: 3 4 5 6 7 7
              6, 0xAB, 0, 1])                        # row 2: a b a b a b, end
write("rle4.bmp", 6, 3, 4, None, pal16, compression=2, data=rle4)
