#!/usr/bin/python3
"""Builds EARTH3.IMG, the globe's texture, and its preview.

NASA's equirectangular Earth (the public-domain image that Debian ships in
xplanet-images) is downsampled to 297 x 149 texels and quantized to 200
colours in palette entries 1 to 200. The texture sits in the top-left corner
of a 320x200 picture whose other pixels are colour 0, so that the globe's
measurement finds TextureWidth 296, TextureHeight 148 and GlobeRadius 74.
Entry 0 is black and no texel uses it; entries 201 to 255 stay unused, which
keeps the map clear of 250, 254 and 255, the entries the closing scene sets.

Usage: make_earth.py [--source JPG] [--out IMG] [--preview PNG]
"""

import argparse
import os

from PIL import Image

DEFAULT_SOURCE = "/usr/share/xplanet/images/earth.jpg"

TEXTURE_WIDTH = 297  # columns 0..296; the measurement counts from column 1
TEXTURE_HEIGHT = 149  # rows 0..148
COLOURS = 200
FIRST_ENTRY = 1
SCREEN_WIDTH, SCREEN_HEIGHT = 320, 200


def to_six_bits(value):
    return (value * 63 + 127) // 255


def six_to_eight(value):
    return (value << 2) | (value >> 4)


def build(source_path):
    source = Image.open(source_path).convert("RGB")
    texture = source.resize((TEXTURE_WIDTH, TEXTURE_HEIGHT),
                            Image.Resampling.LANCZOS, reducing_gap=3.0)
    # Quantize in the DAC's own 6-bit levels, so that no two palette entries
    # collapse into one colour on the display.
    texture = texture.point(lambda v: six_to_eight(to_six_bits(v)))
    quantized = texture.quantize(colors=COLOURS,
                                 method=Image.Quantize.MEDIANCUT,
                                 dither=Image.Dither.FLOYDSTEINBERG)
    used = quantized.getpalette()[:3 * COLOURS]
    palette = bytearray(768)
    for i in range(len(used) // 3):
        for c in range(3):
            palette[3 * (FIRST_ENTRY + i) + c] = to_six_bits(used[3 * i + c])
    pixels = bytearray(SCREEN_WIDTH * SCREEN_HEIGHT)
    indices = quantized.load()
    for v in range(TEXTURE_HEIGHT):
        for u in range(TEXTURE_WIDTH):
            pixels[v * SCREEN_WIDTH + u] = FIRST_ENTRY + indices[u, v]
    return bytes(palette), bytes(pixels)


def write_preview(palette, pixels, path, scale=2):
    image = Image.frombytes("P", (SCREEN_WIDTH, SCREEN_HEIGHT), pixels)
    image.putpalette([six_to_eight(c) for c in palette])
    size = (SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale)
    image = image.convert("RGB").resize(size, Image.Resampling.NEAREST)
    image.save(path)


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.dirname(tools_dir)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=DEFAULT_SOURCE)
    parser.add_argument("--out", default=os.path.join(data_dir, "EARTH3.IMG"))
    parser.add_argument("--preview", default=os.path.join(
        data_dir, "previews", "earth.png"))
    args = parser.parse_args()
    palette, pixels = build(args.source)
    with open(args.out, "wb") as out:
        out.write(palette + pixels)
    if args.preview:
        write_preview(palette, pixels, args.preview)


if __name__ == "__main__":
    main()
