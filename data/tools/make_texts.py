#!/usr/bin/python3
"""Writes LETTER.TXT and FINALE.TXT with yule-convert, and the letter's preview.

The texts are UTF-8 in data/sources/: letter.txt and finale.txt. yule-convert
makes them DOS text the way it does for anyone's letter: code page 437 (the
closing text's frame is box drawing), CR LF line ends, the letter word-wrapped
to the 30 characters the viewer shows and ended by a Ctrl-Z, the closing text
to 79 columns. This tool checks that the letter stays ASCII and within its
width and the closing text within the 80x25 console, so that yule-convert
neither wraps nor replaces a character of ours.

The preview draws the first letter page the way the letter viewer does:
15 lines at x = 5, y = 12 (r + 1), 10 pixels a character, set bits only,
green at odd and red at even positions, later lines over earlier ones.

Usage: make_texts.py [--data-dir DATA] [--convert YULE_CONVERT]
"""

import argparse
import os
import subprocess

from PIL import Image

LETTER_WIDTH = 30
PAGE_LINES = 15
CONSOLE_LINES, CONSOLE_COLUMNS = 25, 79


def check_letter(text):
    lines = text.split("\n")[:-1]
    if not 40 <= len(lines) <= 80:
        raise SystemExit(f"letter has {len(lines)} lines")
    for line in lines:
        if len(line) > LETTER_WIDTH or not line.isascii():
            raise SystemExit(f"letter line too wide or not ASCII: {line!r}")


def check_finale(text):
    lines = text.split("\n")[:-1]
    if len(lines) > CONSOLE_LINES:
        raise SystemExit(f"closing text has {len(lines)} lines")
    for line in lines:
        if len(line) > CONSOLE_COLUMNS:
            raise SystemExit(f"closing line too wide: {line!r}")
        line.encode("cp437")


def write_letter_page(font_path, letter_path, path, scale=3):
    font = open(font_path, "rb").read()
    letter = open(letter_path, "rb").read().split(b"\x1a")[0]
    lines = letter.split(b"\r\n")[:PAGE_LINES]
    image = Image.new("RGB", (320, 200))
    pixels = image.load()
    for r, line in enumerate(lines):
        top = 12 * (r + 1)
        for i, char in enumerate(line[:LETTER_WIDTH]):
            colour = (0, 255, 0) if i % 2 == 0 else (255, 0, 0)
            glyph = font[32 * char:32 * char + 16]
            for y, bits in enumerate(glyph):
                for k in range(8):
                    if bits & (0x80 >> k):
                        pixels[5 + 10 * i + k, top + y] = colour
    image.resize((320 * scale, 200 * scale),
                 Image.Resampling.NEAREST).save(path)


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(tools_dir))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", default=os.path.dirname(tools_dir))
    parser.add_argument("--convert",
                        default=os.path.join(root, "build", "yule-convert"))
    args = parser.parse_args()
    data = args.data_dir
    sources = os.path.join(data, "sources")
    for verb, source, out, check in (
            ("letter", "letter.txt", "LETTER.TXT", check_letter),
            ("finale", "finale.txt", "FINALE.TXT", check_finale)):
        path = os.path.join(sources, source)
        with open(path, encoding="utf-8") as text:
            check(text.read())
        subprocess.run([args.convert, verb, path, os.path.join(data, out)],
                       check=True)
    write_letter_page(os.path.join(data, "medieval.fnt"),
                      os.path.join(data, "LETTER.TXT"),
                      os.path.join(data, "previews", "letter-page.png"))


if __name__ == "__main__":
    main()
