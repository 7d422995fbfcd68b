#!/usr/bin/env python3
"""Writes the example's textures as PNG files: brick, grass and concrete.

Each is one tile of a repeating texture, drawn here from nothing but a seeded random
number generator, so that the files are the same on every run:

- brick.png: two courses of a running bond, 0.5 m by 0.25 m (2 px a centimetre);
- grass.png and concrete.png: 1 m by 1 m of speckled green and grey (256 px).

    tools/make-textures.py [FOLDER]      (default: examples/textures)
"""
import os
import random
import struct
import sys
import zlib


def png(path, width, height, pixel):
    """Writes an 8-bit RGB PNG whose pixel (x, y) is pixel(x, y) -> (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(max(0, min(255, int(c))) for c in pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def brick(path):
    width, height = 256, 128          # 0.5 m by 0.25 m
    course = height // 2              # two courses of 12.5 cm
    length = width // 2               # bricks of 25 cm, mortar included
    mortar = 4
    rng = random.Random(20)
    # A shade for each brick of the tile, and a little grain in every pixel.
    shades = {(row, col): rng.uniform(0.8, 1.1) for row in range(2) for col in range(3)}
    grain = [[rng.uniform(-12, 12) for _ in range(width)] for _ in range(height)]

    def pixel(x, y):
        row = y // course
        shift = length // 2 if row == 1 else 0
        along = (x + shift) % length
        col = (x + shift) // length
        if y % course < mortar or along < mortar:
            g = 175 + grain[y][x] / 2
            return (g, g - 4, g - 12)
        s = shades[(row, col)]
        return (150 * s + grain[y][x], 62 * s + grain[y][x] / 2, 44 * s + grain[y][x] / 2)

    png(path, width, height, pixel)


def speckled(path, base, spread, seed):
    size = 256
    rng = random.Random(seed)
    noise = [[rng.gauss(0, 1) for _ in range(size)] for _ in range(size)]

    def pixel(x, y):
        # Each pixel with its neighbours, wrapping round, so the tile repeats seamlessly.
        n = (noise[y][x] * 2 + noise[y][(x + 1) % size] + noise[(y + 1) % size][x]) / 4
        return tuple(c + spread * n for c in base)

    png(path, size, size, pixel)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "examples", "textures")
    os.makedirs(folder, exist_ok=True)
    brick(os.path.join(folder, "brick.png"))
    speckled(os.path.join(folder, "grass.png"), (78, 128, 52), 38, 3)
    speckled(os.path.join(folder, "concrete.png"), (178, 175, 168), 14, 8)


if __name__ == "__main__":
    main()
