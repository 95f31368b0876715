#!/usr/bin/env python3
"""Decodes an image with PIL and prints its size and pixels as hexadecimal RGB, rows from the top.

The bitmap tests compare their own decoder with this independent one.
"""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as im:
    rgb = im.convert("RGB")
    w, h = rgb.size
    print(w, h)
    px = rgb.load()
    for y in range(h):
        print(" ".join("%02x%02x%02x" % px[x, y] for x in range(w)))
