#!/usr/bin/python3
"""Writes the programs' icon: the gift box before the spinning globe.

yule-render draws the frame (refresh 2733 of the show with the letter
paged every 4 s, 38.99478 s, one frame of the box scene) from the committed
data files; the icon is the
globe's square, 128x128, with the black around the globe transparent. The
globe is drawn round in pixels, so it stays round here (a 4:3 monitor
shows it a little taller).

Usage: make_icon.py [--render YULE_RENDER] [--data-dir DATA] [--out ICON]
"""

import argparse
import os
import subprocess
import tempfile

from PIL import Image, ImageDraw

FRAME_TIME = "38.99478"
FRAME_END = "38.995"
FRAME_FILE = "002733.png"
SIZE = 128
OUTSIDE = 128  # mask value of the black around the globe


def render_frame(render, data_dir, scratch):
    frames = os.path.join(scratch, "frames")
    subprocess.run([render, "--quiet", "--data", data_dir, "--page-seconds",
                    "4", "--from", FRAME_TIME, "--to", FRAME_END,
                    frames + "/"], check=True)
    return Image.open(os.path.join(frames, FRAME_FILE))


def outside_mask(crop):
    """Opaque but for the colour-0 pixels joined to the corners."""
    mask = crop.point(lambda index: 255 if index else 0, "L")
    right, bottom = crop.width - 1, crop.height - 1
    for corner in ((0, 0), (right, 0), (0, bottom), (right, bottom)):
        if mask.getpixel(corner) == 0:
            ImageDraw.floodfill(mask, corner, OUTSIDE)
    return mask.point(lambda value: 0 if value == OUTSIDE else 255)


def icon_from(frame):
    crop = frame.crop(frame.getbbox())  # the globe: all but colour 0
    rgba = crop.convert("RGBA")
    rgba.putalpha(outside_mask(crop))
    scale = SIZE / max(crop.size)
    scaled = rgba.resize((round(crop.width * scale),
                          round(crop.height * scale)),
                         Image.Resampling.LANCZOS)
    icon = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    icon.paste(scaled, ((SIZE - scaled.width) // 2,
                        (SIZE - scaled.height) // 2))
    return icon


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.dirname(tools_dir)
    repo_dir = os.path.dirname(data_dir)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--render",
                        default=os.path.join(repo_dir, "build", "yule-render"))
    parser.add_argument("--data-dir", default=data_dir)
    parser.add_argument("--out", default=os.path.join(data_dir, "icons",
                                                      "yule.png"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        icon = icon_from(render_frame(args.render, args.data_dir, scratch))
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    icon.save(args.out, optimize=True)


if __name__ == "__main__":
    main()
