#!/usr/bin/python3
"""Builds EARTH3.IMG, the globe's texture, with yule-convert, and its preview.

NASA's equirectangular Earth (the public-domain image that Debian ships in
xplanet-images) goes through `yule-convert texture`, the way anyone's map
does: 297 x 149 texels in the top-left corner of a 320x200 picture whose
other pixels are colour 0, so that the globe measures TextureWidth 296,
TextureHeight 148 and GlobeRadius 74, quantized with dithering into palette
entries 1 to 249. Entry 0 is black and no texel uses it; 250, 254 and 255,
the entries the closing scene sets, stay unused.

Usage: make_earth.py [--source JPG] [--out IMG] [--preview PNG]
                     [--convert YULE_CONVERT]
"""

import argparse
import os
import subprocess

from PIL import Image

DEFAULT_SOURCE = "/usr/share/xplanet/images/earth.jpg"
SCREEN_WIDTH, SCREEN_HEIGHT = 320, 200


def six_to_eight(value):
    return (value << 2) | (value >> 4)


def write_preview(picture, path, scale=2):
    palette, pixels = picture[:768], picture[768:768 + 64000]
    image = Image.frombytes("P", (SCREEN_WIDTH, SCREEN_HEIGHT), pixels)
    image.putpalette([six_to_eight(c) for c in palette])
    size = (SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale)
    image = image.convert("RGB").resize(size, Image.Resampling.NEAREST)
    image.save(path)


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.dirname(tools_dir)
    root = os.path.dirname(data_dir)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=DEFAULT_SOURCE)
    parser.add_argument("--out", default=os.path.join(data_dir, "EARTH3.IMG"))
    parser.add_argument("--preview", default=os.path.join(
        data_dir, "previews", "earth.png"))
    parser.add_argument("--convert",
                        default=os.path.join(root, "build", "yule-convert"))
    args = parser.parse_args()
    subprocess.run([args.convert, "texture", args.source, args.out],
                   check=True)
    if args.preview:
        with open(args.out, "rb") as picture:
            write_preview(picture.read(), args.preview)


if __name__ == "__main__":
    main()
