#!/usr/bin/python3
"""Builds medieval.fnt, the letter's blackletter font, and its preview sheet.

Printable ASCII and the Latin-1 letters of code page 437 start from the
Blankenburg outlines (SIL OFL 1.1, Copyright (c) 2009 by Peter Wiegel),
rendered by FreeType with monochrome hinting at 14 pixels, stems widened a
little and every glyph squeezed into 8 columns with its baseline on row 12.
Descenders are cut to two rows, because the letter viewer's lines are only
12 pixels apart. Glyphs that come out unreadable at that size (all the
capitals among them) are replaced by the hand-drawn bitmaps of
medieval_glyphs.py; accented letters are built from their base letter and a
hand-drawn mark, the capitals squashed under theirs so that the line above
does not cover it. Every code the face lacks (control pictures, box drawing,
Greek, symbols) comes from the built-in Unifont table of make_rom_font.py.

The glyphs are written as a BDF font of 8x16 cells (data/sources/medieval.bdf,
by Unicode character), which `yule-convert font` then turns into the font
file, the way it does for anyone's font.

The result is a Modified Version under the SIL OFL 1.1
(data/OFL-blankenburg.txt) and does not carry the original's name.

Usage: make_medieval_font.py [--face TTF] [--hex UNIFONT_HEX] [--bdf BDF]
                             [--out FNT] [--sheet PNG]
                             [--convert YULE_CONVERT]
"""

import argparse
import os
import subprocess
import sys
import unicodedata

import freetype

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_rom_font  # noqa: E402
import medieval_glyphs  # noqa: E402

DEFAULT_FACE = "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf"

PIXEL_SIZE = 14
STRETCH = 1.2  # horizontal scale before fitting; blackletter is narrow
EMBOLDEN_X = 48  # 26.6 fixed point: three quarters of a pixel, stems only
BASELINE_ROW = 12  # the lowest row of a letter that sits on the baseline
DESCENDER_LAST_ROW = 14
X_HEIGHT_ROW = 6  # the top row of x-height letters
LINE_PITCH = 12  # the letter viewer's
# The first row of a mark above a capital: the line above's descenders end
# on our row DESCENDER_LAST_ROW - LINE_PITCH, and one blank row keeps them
# apart.
CAPITAL_MARK_ROW = DESCENDER_LAST_ROW - LINE_PITCH + 2

# Signs the face draws too small to read at this size; Unifont's are kept.
UNIFONT_SIGNS = "\u00bd\u00bc\u00b1\u00f7\u00b0\u00b2"

CELL_WIDTH = 8
CELL_ROWS = 16


def render_face_glyph(face, char):
    """Renders one character as 16 row bytes, or None if the face lacks it."""
    if face.get_char_index(ord(char)) == 0:
        return None
    stretch = STRETCH
    while True:
        face.set_transform(
            freetype.Matrix(int(stretch * 0x10000), 0, 0, 0x10000),
            freetype.Vector(0, 0))
        face.load_char(char, freetype.FT_LOAD_NO_BITMAP |
                       freetype.FT_LOAD_TARGET_MONO)
        outline = face.glyph._FT_GlyphSlot.contents.outline
        freetype.FT_Outline_EmboldenXY(freetype.byref(outline), EMBOLDEN_X, 0)
        face.glyph.render(freetype.FT_RENDER_MODE_MONO)
        if face.glyph.bitmap.width <= CELL_WIDTH or stretch < 0.5:
            break
        stretch -= 0.05
    bitmap = face.glyph.bitmap
    ink = [[bool(bitmap.buffer[y * bitmap.pitch + x // 8] & (0x80 >> (x % 8)))
            for x in range(bitmap.width)] for y in range(bitmap.rows)]
    top = BASELINE_ROW + 1 - face.glyph.bitmap_top
    left = max(0, (CELL_WIDTH - bitmap.width) // 2)
    rows = [[False] * CELL_WIDTH for _ in range(CELL_ROWS + 8)]
    for y, line in enumerate(ink):
        for x, on in enumerate(line[:CELL_WIDTH]):
            if on and 0 <= top + y < len(rows):
                rows[top + y][left + x] = True
    # Descenders: drop the first row below the baseline until the tail ends
    # by DESCENDER_LAST_ROW, which keeps the tail's shape and shortens it.
    while any(any(row) for row in rows[DESCENDER_LAST_ROW + 1:]):
        del rows[BASELINE_ROW + 1]
        rows.append([False] * CELL_WIDTH)
    return [to_byte(row) for row in rows[:CELL_ROWS]]


def to_byte(row):
    value = 0
    for k, on in enumerate(row):
        if on:
            value |= 0x80 >> k
    return value


def decomposition(char):
    """(base letter, combining mark) of an accented letter, else None."""
    parts = unicodedata.normalize("NFD", char)
    if len(parts) == 2 and parts[1] in medieval_glyphs.MARKS:
        return parts[0], parts[1]
    return None


def accented(base_rows, base_char, mark):
    """Puts a mark above (or a cedilla below) a finished base letter; a
    capital under a mark is its squashed drawing, the mark on
    CAPITAL_MARK_ROW (a ring down to the letter's top)."""
    rows = list(base_rows)
    mark_rows = medieval_glyphs.MARKS[mark]
    if mark == "\u0327":  # cedilla hangs below the baseline
        first = BASELINE_ROW + 1
    elif base_char.isupper():
        rows = list(medieval_glyphs.under_mark()[base_char])
        first = CAPITAL_MARK_ROW
    else:
        if base_char in "ij":  # the mark takes the dot's place
            for r in range(X_HEIGHT_ROW):
                rows[r] = 0
        first = X_HEIGHT_ROW - 1 - len(mark_rows)
        for r in range(max(0, first), X_HEIGHT_ROW):
            rows[r] = 0
    for i, bits in enumerate(mark_rows):
        if 0 <= first + i < CELL_ROWS:
            rows[first + i] |= bits
    return rows


def build_font(face_path, hex_path):
    rom = make_rom_font.cp437_glyphs(hex_path)
    face = freetype.Face(face_path)
    face.set_pixel_sizes(0, PIXEL_SIZE)
    hand = medieval_glyphs.glyphs()
    glyphs = [list(rows) for rows in rom]

    def letter(char):
        if char in hand:
            return hand[char]
        return render_face_glyph(face, char)

    for code in range(256):
        char = chr(make_rom_font.cp437_code_point(code))
        if code in (0, 32, 255):
            glyphs[code] = [0] * CELL_ROWS
            continue
        if code < 32 or code == 127 or char in UNIFONT_SIGNS:
            continue  # control pictures, the house and a few signs
        parts = decomposition(char)
        if char in hand:
            rows = hand[char]
        elif parts is not None:
            rows = accented(letter(parts[0]), parts[0], parts[1])
        else:
            rows = render_face_glyph(face, char)
        if rows is not None:
            glyphs[code] = rows
    return glyphs


COPYRIGHT = ("Copyright (c) 2009 by Peter Wiegel (Blankenburg, modified); "
             "other glyphs " + make_rom_font.UNIFONT_COPYRIGHT +
             " (GNU Unifont); SIL Open Font License 1.1")


def write_bdf(glyphs, path):
    """The 253 glyphs that show a character, as 8x16 BDF cells whose
    baseline lies under row BASELINE_ROW."""
    ascent = BASELINE_ROW + 1
    descent = CELL_ROWS - ascent
    codes = [code for code in range(256) if code not in (0, 32, 255)]
    lines = [
        "STARTFONT 2.1",
        "FONT -yule-medieval-medium-r-normal--16-160-75-75-c-80-iso10646-1",
        "SIZE 16 75 75", f"FONTBOUNDINGBOX 8 16 0 -{descent}",
        "STARTPROPERTIES 5", f'COPYRIGHT "{COPYRIGHT}"',
        f"FONT_ASCENT {ascent}", f"FONT_DESCENT {descent}",
        'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"',
        "ENDPROPERTIES", f"CHARS {len(codes)}"]
    for code in codes:
        code_point = make_rom_font.cp437_code_point(code)
        lines += [f"STARTCHAR U+{code_point:04X}", f"ENCODING {code_point}",
                  "SWIDTH 500 0", "DWIDTH 8 0", f"BBX 8 16 0 -{descent}",
                  "BITMAP"]
        lines += [f"{row:02X}" for row in glyphs[code]]
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def write_sheet(glyphs, path, scale=3):
    """All 256 glyphs in a 16x16 grid, the baseline row marked."""
    make_rom_font.write_preview(glyphs, path, scale, background=(40, 40, 72),
                                marker_row=BASELINE_ROW)


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.dirname(tools_dir)
    root = os.path.dirname(data_dir)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--face", default=DEFAULT_FACE)
    parser.add_argument("--bdf", default=os.path.join(
        data_dir, "sources", "medieval.bdf"))
    parser.add_argument("--convert",
                        default=os.path.join(root, "build", "yule-convert"))
    parser.add_argument("--hex", default=make_rom_font.DEFAULT_HEX)
    parser.add_argument("--out", default=os.path.join(data_dir,
                                                      "medieval.fnt"))
    parser.add_argument("--sheet", default=os.path.join(
        data_dir, "previews", "font-sheet.png"))
    args = parser.parse_args()
    glyphs = build_font(args.face, args.hex)
    write_bdf(glyphs, args.bdf)
    subprocess.run([args.convert, "font", args.bdf, args.out], check=True)
    if args.sheet:
        write_sheet(glyphs, args.sheet)


if __name__ == "__main__":
    main()
