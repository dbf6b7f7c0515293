#!/usr/bin/python3
"""Writes the two OFL 1.1 licence files that stand beside the fonts.

The licence text is taken from Debian's copyright file of fonts-blankenburg
(machine-readable format: continuation lines start with a space, a lone "."
is an empty line) and prefixed with each font's copyright line.

Usage: make_licence_texts.py [--copyright DEBIAN_COPYRIGHT] [--data-dir DATA]
"""

import argparse
import gzip
import os

DEFAULT_COPYRIGHT = "/usr/share/doc/fonts-blankenburg/copyright"

FONTS = {
    "OFL-blankenburg.txt": [
        "Copyright (c) 2009 by Peter Wiegel.",
        "\"Blankenburg\" is a trademark of Peter Wiegel and is treated here",
        "as a Reserved Font Name.",
        "",
        "medieval.fnt is a Modified Version of the Blankenburg font: the",
        "outlines rendered as 8x16 bitmaps, several glyphs redrawn by hand",
        "and the codes the font lacks filled from GNU Unifont (see",
        "OFL-unifont.txt). It is not named Blankenburg.",
    ],
    "OFL-unifont.txt": [
        "GNU Unifont glyphs, Copyright (C) 1998-2022 Roman Czyborra,",
        "Paul Hardy, Qianqian Fang, Andrew Miller, Johnnie Weaver,",
        "David Corbett, et al.",
        "",
        "Unifont is dual-licensed under the GNU GPL 2+ with the GNU font",
        "embedding exception and the SIL Open Font License 1.1; its glyphs",
        "in src/platform/rom_font_table.cpp and in medieval.fnt are used",
        "under the SIL Open Font License 1.1, below.",
    ],
}


def read_text(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8") as source:
        return source.read().splitlines()


def ofl_text(copyright_lines):
    """The OFL body of the first 'License: OFL-1.1' paragraph."""
    body, inside = [], False
    for line in copyright_lines:
        if line.startswith("License: OFL-1.1"):
            inside = True
            continue
        if inside:
            if not line.startswith(" "):
                break
            text = line[1:].rstrip()
            body.append("" if text == "." else text)
    if not body:
        raise SystemExit("no OFL-1.1 licence paragraph found")
    return body


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--copyright", default=DEFAULT_COPYRIGHT)
    parser.add_argument("--data-dir", default=os.path.dirname(tools_dir))
    args = parser.parse_args()
    body = ofl_text(read_text(args.copyright))
    for name, head in FONTS.items():
        with open(os.path.join(args.data_dir, name), "w", encoding="ascii",
                  newline="\n") as out:
            out.write("\n".join(head + [""] + body) + "\n")


if __name__ == "__main__":
    main()
