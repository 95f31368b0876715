#!/usr/bin/env python3
"""Writes the image fixtures of the image-library tests (committed; kept to show how)."""
from PIL import Image

# 8 x 6, every pixel its own colour, the bottom-right pixel fully transparent.
im = Image.new("RGBA", (8, 6))
for y in range(6):
    for x in range(8):
        im.putpixel((x, y), (x * 30, y * 40, 200 - x * 10, 255))
im.putpixel((7, 5), (0, 0, 0, 0))
im.save("check.png")
im.convert("RGB").save("check.jpg", quality=100, subsampling=0)

# Two frames: red for 200 ms, then blue for 300 ms, looping.
red = Image.new("RGB", (4, 4), (255, 0, 0))
blue = Image.new("RGB", (4, 4), (0, 0, 255))
red.save("anim.gif", save_all=True, append_images=[blue], duration=[200, 300], loop=0)
