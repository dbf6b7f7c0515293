#!/usr/bin/python3
"""Writes LETTER.TXT and FINALE.TXT, and the preview of the letter's page.

Both are DOS text: every line ends in CR LF. The letter ends with one
Ctrl-Z byte and keeps every line within the 30 characters the viewer shows;
the closing text is code page 437 (its frame is box drawing) and fits the
80x25 console: at most 25 lines of at most 79 columns.

The preview draws the first letter page the way the letter viewer does:
15 lines at x = 5, y = 12 (r + 1), 10 pixels a character, set bits only,
green at odd and red at even positions, later lines over earlier ones.

Usage: make_texts.py [--data-dir DATA]
"""

import argparse
import os

from PIL import Image

LETTER = """\
Dear friends, near and far,

(PgDn or Enter turns a page,
PgUp turns back, Down and Up
move a line, Home and End go
to the first and last page.
Press Esc when you are done:
the show goes on, and there
is a present waiting.)

Another year has whirled by
like a sledge on fresh snow,
and here we are again, with
cocoa in one hand and this
letter in the other.

We hope it finds you warm,
well fed, and surrounded by
the people you love best.

This year our little crew
taught an old machine new
tricks. It counts the ticks
of a clock that stopped long
ago, and it swears the snow
outside its window is real.
We have not told it.

The tree by the door grew
a whole inch. We decorated
it anyway: one bauble far
too big for it, and a tag
that simply says JOY.

The cat has claimed the box
the new monitor came in.
The monitor now lives on
the floor. All are content.

Our resolutions, as ever:
fewer bugs, more biscuits,
and to answer letters like
this one before March.

May your lights never tangle,
your batteries never go flat
and your snowmen keep their
carrot noses until spring.

Merry Christmas, and a happy,
peaceful New Year to you and
to everyone you hold dear.

With love and a little
sparkle,

         the yule crew
"""

FINALE = """\
╔══════════════════════════════════════════════════════════════════════╗
║      *  Merry Christmas and a Happy New Year from the yule crew!  *  ║
╚══════════════════════════════════════════════════════════════════════╝

      *           Thank you for watching. May your days be merry
     /°\\          and bright, and all your Christmases white.
    /∙ °\\
   /° ∙ °\\        Made with love by the yule developers.
  /∙ ° ∙ °\\
 /° ∙ ° ∙ °\\
     ▐█▌

  ┌─ Credits ───────────────────────────────────────────────────────────┐
  │ Christmas tree picture   our own painting, MIT licence              │
  │ Earth texture            NASA Visible Earth, public domain          │
  │ Medieval letter font     from Blankenburg by Peter Wiegel, OFL 1.1  │
  │ Built-in ROM font        from GNU Unifont, SIL OFL 1.1              │
  │ Program code             the yule developers, MIT licence           │
  └─────────────────────────────────────────────────────────────────────┘

                  ░▒▓█  Peace on Earth, goodwill to all.  █▓▒░
"""

LETTER_WIDTH = 30
PAGE_LINES = 15
CONSOLE_LINES, CONSOLE_COLUMNS = 25, 79


def dos_lines(text):
    return text.split("\n")[:-1]


def letter_bytes():
    lines = dos_lines(LETTER)
    if not 40 <= len(lines) <= 80:
        raise SystemExit(f"letter has {len(lines)} lines")
    for line in lines:
        if len(line) > LETTER_WIDTH or not line.isascii():
            raise SystemExit(f"letter line too wide or not ASCII: {line!r}")
    return "".join(line + "\r\n" for line in lines).encode("ascii") + b"\x1a"


def finale_bytes():
    lines = dos_lines(FINALE)
    if len(lines) > CONSOLE_LINES:
        raise SystemExit(f"closing text has {len(lines)} lines")
    for line in lines:
        if len(line) > CONSOLE_COLUMNS:
            raise SystemExit(f"closing line too wide: {line!r}")
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def write_letter_page(font_path, path, scale=3):
    font = open(font_path, "rb").read()
    lines = dos_lines(LETTER)[:PAGE_LINES]
    image = Image.new("RGB", (320, 200))
    pixels = image.load()
    for r, line in enumerate(lines):
        top = 12 * (r + 1)
        for i, char in enumerate(line[:LETTER_WIDTH]):
            colour = (0, 255, 0) if i % 2 == 0 else (255, 0, 0)
            glyph = font[32 * ord(char):32 * ord(char) + 16]
            for y, bits in enumerate(glyph):
                for k in range(8):
                    if bits & (0x80 >> k):
                        pixels[5 + 10 * i + k, top + y] = colour
    image.resize((320 * scale, 200 * scale),
                 Image.Resampling.NEAREST).save(path)


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", default=os.path.dirname(tools_dir))
    args = parser.parse_args()
    data = args.data_dir
    with open(os.path.join(data, "LETTER.TXT"), "wb") as out:
        out.write(letter_bytes())
    with open(os.path.join(data, "FINALE.TXT"), "wb") as out:
        out.write(finale_bytes())
    write_letter_page(os.path.join(data, "medieval.fnt"),
                      os.path.join(data, "previews", "letter-page.png"))


if __name__ == "__main__":
    main()
