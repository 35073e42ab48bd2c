#!/usr/bin/env python3
"""Reads an image file with Pillow and prints "FORMAT WIDTHxHEIGHT MODE FRAMES DURATION":
Pillow's format name, the first frame's size and mode, the frame (or page) count and the
first frame's duration in milliseconds (0 when the file has none)."""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image:
    image.load()
    frames = getattr(image, "n_frames", 1)
    duration = image.info.get("duration", 0)
    print(f"{image.format} {image.width}x{image.height} {image.mode} {frames} {duration}")
