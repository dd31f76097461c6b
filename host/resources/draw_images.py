#!/usr/bin/env python3
"""Draws the two images of the host's class library that the loading dialog
shows: loading.gif (16 x 16, a turning ring of eight dots) and
background.png (260 x 30, a dark bar). Standard library only.

Usage: draw_images.py OUTPUT_FOLDER
"""

import math
import os
import struct
import sys
import zlib

GIF_SIZE = 16
GIF_FRAMES = 8
GIF_DELAY = 10  # hundredths of a second per frame
# Index 0 is transparent; then a dim, a mid and a bright dot.
GIF_PALETTE = [(0, 0, 0), (90, 96, 104), (160, 168, 176), (255, 255, 255)]

BAR_WIDTH = 260
BAR_HEIGHT = 30


def lzw_encode(indices, min_code_size):
    """The GIF variant of LZW: variable code width, clear and end codes."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, width):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = fresh_table()
    emit(clear, width)
    current = ()
    for index in indices:
        extended = current + (index,)
        if extended in table:
            current = extended
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            # The decoder adds its entry one code later, so it widens when
            # the entry after this one would not fit.
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = fresh_table()
        current = (index,)
    if current:
        emit(table[current], width)
    emit(end, width)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def sub_blocks(data):
    chunks = bytearray()
    for start in range(0, len(data), 255):
        block = data[start:start + 255]
        chunks.append(len(block))
        chunks += block
    chunks.append(0)
    return bytes(chunks)


def spinner_frame(frame):
    """Palette indices of one frame: eight dots round the centre, the dot at
    position |frame| brightest and the one before it a little less."""
    pixels = [0] * (GIF_SIZE * GIF_SIZE)
    centre = (GIF_SIZE - 1) / 2
    for dot in range(GIF_FRAMES):
        angle = 2 * math.pi * dot / GIF_FRAMES
        cx = centre + 5.5 * math.cos(angle)
        cy = centre + 5.5 * math.sin(angle)
        age = (frame - dot) % GIF_FRAMES
        colour = 3 if age == 0 else 2 if age == 1 else 1
        for y in range(GIF_SIZE):
            for x in range(GIF_SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= 2.0:
                    pixels[y * GIF_SIZE + x] = colour
    return pixels


def loading_gif():
    min_code_size = 2  # four colours
    data = bytearray(b"GIF89a")
    # Logical screen with a global colour table of 2^(1+1) entries.
    data += struct.pack("<HHBBB", GIF_SIZE, GIF_SIZE, 0x80 | 0x01, 0, 0)
    for red, green, blue in GIF_PALETTE:
        data += bytes((red, green, blue))
    # Loop for ever.
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in range(GIF_FRAMES):
        # Graphic control: restore to background, transparent index 0.
        data += b"\x21\xF9\x04" + struct.pack("<BHB", (2 << 2) | 0x01, GIF_DELAY, 0) + b"\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, GIF_SIZE, GIF_SIZE, 0)
        data.append(min_code_size)
        data += sub_blocks(lzw_encode(spinner_frame(frame), min_code_size))
    data.append(0x3B)
    return bytes(data)


def png_chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def background_png():
    """A dark bar, a little lighter at the top, with a one-pixel edge."""
    rows = bytearray()
    for y in range(BAR_HEIGHT):
        rows.append(0)  # no filter
        shade = 70 - (y * 24) // BAR_HEIGHT
        for x in range(BAR_WIDTH):
            edge = x in (0, BAR_WIDTH - 1) or y in (0, BAR_HEIGHT - 1)
            value = 110 if edge else shade
            rows += bytes((value, value, value + 8, 230))
    header = struct.pack(">IIBBBBB", BAR_WIDTH, BAR_HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, content in (("loading.gif", loading_gif()), ("background.png", background_png())):
        with open(os.path.join(folder, name), "wb") as image:
            image.write(content)


if __name__ == "__main__":
    main()
