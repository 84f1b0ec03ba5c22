#!/usr/bin/env python3
"""Checks that characters of a shot are drawn with unifont.hex's glyphs.

Usage: drawn_as_unifont.py SHOT.png TEXT.txt unifont.hex CHARACTERS
Finds each character in the text dump (25 rows of 80 cells), and in the shot's cell there every
pixel of the glyph is one colour that no other pixel of the cell has. Exit status 1 otherwise.
"""
import struct, sys, zlib


def read_png(path):
    data = open(path, 'rb').read()
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunks.setdefault(kind, b'')
        chunks[kind] += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
    assert depth == 8 and colour == 2, 'an 8-bit RGB shot'
    raw, stride, rows, prior = zlib.decompress(chunks[b'IDAT']), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prior[i], prior[i - 3] if i >= 3 else 0
            p = a + b - c
            paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
            line[i] = (line[i] + [0, a, b, (a + b) // 2, paeth][kind]) & 0xFF
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        prior = line
    return rows


def cells(character):
    # The game's widths: letters below U+0500 one cell; CJK and CP932's symbols two.
    return 1 if ord(character) < 0x500 else 2 if ord(character) >= 0x2000 else 1


def main():
    shot, dump, font_path, wanted = sys.argv[1:5]
    pixels = read_png(shot)
    font = {}
    for line in open(font_path):
        code, bits = line.strip().split(':')
        font[chr(int(code, 16))] = bits
    places = {}
    for row, line in enumerate(open(dump, encoding='utf-8').read().split('\n')[:25]):
        column = 0
        for character in line:
            places.setdefault(character, (row, column))
            column += cells(character)
    bad = 0
    for character in wanted:
        if character not in places:
            print(f'{character} is not on the screen'); bad += 1; continue
        row, column = places[character]
        bits = font[character]
        per_row = len(bits) // 16  # hex digits a row: 2 for 8 pixels, 4 for 16
        width = per_row * 4
        on, off = set(), set()
        for y in range(16):
            value = int(bits[y * per_row:(y + 1) * per_row], 16)
            for x in range(width):
                colour = pixels[row * 16 + y][column * 8 + x]
                (on if value >> (width - 1 - x) & 1 else off).add(colour)
        if len(on) != 1 or on & off:
            print(f'{character} at row {row + 1}, column {column + 1} is not unifont.hex\'s glyph')
            bad += 1
    sys.exit(1 if bad else 0)


main()
