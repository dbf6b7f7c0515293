#!/usr/bin/python3
"""Paints TREEPIC.IMG, the Christmas tree at night that opens the show.

Everything is drawn here from scratch: a starry sky with a crescent moon,
snowy hills with a cottage and far pines, a five-tier fir with needles,
snow on its tips, bead garlands, glowing lights and baubles, a star on top
and gifts in the snow. The scene is painted at four times the resolution,
averaged down to 320x200 and quantized to 180 colours.

The opening zoom ends on the rectangle (214, 84)-(291, 131), so that is
where the big bauble and the gift tag hang. Circles are drawn 1.2 times
wider than tall, since the 320x200 mode shows its pixels that much taller
than wide.

Palette: entry 0 is black; the picture avoids entries 2, 4, 15, 127 to 192
and 250 to 255, which later scenes recolour while the picture can still be
on screen. Screen column 319 is colour 0 (the zoom never writes it).

Usage: make_tree.py [--out IMG] [--preview PNG] [--seed N]
"""

import argparse
import math
import os

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 320, 200
SS = 4  # supersampling factor
PIXEL_RATIO = 1.2  # a 320x200 pixel shows this much taller than wide

# Palette entries the picture may use.
ALLOWED_ENTRIES = ([1, 3] + list(range(5, 15)) + list(range(16, 127)) +
                   list(range(193, 250)))

TREE_X = 190.0
# (top y, bottom y, half width at the bottom) of each tier, top to bottom.
TIERS = [(17, 50, 36), (34, 80, 60), (57, 110, 86), (85, 140, 108),
         (113, 170, 126)]
DITHER_SPREAD = 1.6  # in 6-bit levels
CLOSE_UP = (214, 84, 291, 131)  # where the opening zoom ends
BIG_BAUBLE = (248.0, 107.0, 14.0)  # centre x, centre y, radius across
TAG_BOX = (270, 113, 287, 122)  # the gift tag, in screen pixels
TAG_TEXT = "JOY"

TINY_FONT = {  # 3x5 capitals for the tag
    "J": ["..#", "..#", "..#", "#.#", ".#."],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
}


def rgb(r, g, b):
    return np.array([r, g, b], dtype=np.float64) / 255.0


class Canvas:
    """An RGB float image in screen units, sampled SS times per pixel."""

    def __init__(self):
        self.img = np.zeros((HEIGHT * SS, WIDTH * SS, 3))
        ys = (np.arange(HEIGHT * SS) + 0.5) / SS
        xs = (np.arange(WIDTH * SS) + 0.5) / SS
        self.ys, self.xs = ys, xs

    def window(self, x0, y0, x1, y1):
        """Slices and sample coordinates covering the screen box."""
        i0 = max(0, int(math.floor(y0 * SS)))
        i1 = min(HEIGHT * SS, int(math.ceil(y1 * SS)) + 1)
        j0 = max(0, int(math.floor(x0 * SS)))
        j1 = min(WIDTH * SS, int(math.ceil(x1 * SS)) + 1)
        sl = (slice(i0, i1), slice(j0, j1))
        yy, xx = np.meshgrid(self.ys[i0:i1], self.xs[j0:j1], indexing="ij")
        return sl, xx, yy

    def blend(self, sl, alpha, colour):
        """Mixes colour (an RGB or a per-sample RGB array) in by alpha."""
        alpha = np.clip(alpha, 0.0, 1.0)[..., None]
        self.img[sl] = self.img[sl] * (1 - alpha) + alpha * colour

    def add(self, sl, amount, colour):
        self.img[sl] += np.clip(amount, 0, None)[..., None] * colour

    def glow(self, cx, cy, sigma, colour, strength):
        reach = sigma * 3.5
        sl, xx, yy = self.window(cx - reach, cy - reach, cx + reach,
                                 cy + reach)
        d2 = (xx - cx) ** 2 + ((yy - cy) * PIXEL_RATIO) ** 2
        self.add(sl, strength * np.exp(-d2 / (2 * sigma * sigma)), colour)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0):
        sl, xx, yy = self.window(cx - rx, cy - ry, cx + rx, cy + ry)
        inside = ((xx - cx) / rx) ** 2 + ((yy - cy) / ry) ** 2 <= 1.0
        self.blend(sl, inside * alpha, colour)

    def segment(self, x0, y0, x1, y1, width, colour, alpha=1.0):
        pad = width + 1
        sl, xx, yy = self.window(min(x0, x1) - pad, min(y0, y1) - pad,
                                 max(x0, x1) + pad, max(y0, y1) + pad)
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        t = np.clip(((xx - x0) * dx + (yy - y0) * dy) / length2, 0, 1)
        d2 = (xx - x0 - t * dx) ** 2 + (yy - y0 - t * dy) ** 2
        self.blend(sl, (d2 <= (width / 2) ** 2) * alpha, colour)

    def polygon(self, points, colour, alpha=1.0):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        sl, xx, yy = self.window(min(xs), min(ys), max(xs), max(ys))
        inside = np.zeros(xx.shape, dtype=bool)
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            crosses = (ya > yy) != (yb > yy)
            with np.errstate(divide="ignore", invalid="ignore"):
                x_at = xa + (yy - ya) * (xb - xa) / (yb - ya)
            inside ^= crosses & (xx < x_at)
        self.blend(sl, inside * alpha, colour)

    def pixels(self):
        small = self.img.reshape(HEIGHT, SS, WIDTH, SS, 3).mean(axis=(1, 3))
        return np.clip(small, 0, 1)


def paint_sky(canvas, rng):
    sl, xx, yy = canvas.window(0, 0, WIDTH, HEIGHT)
    t = np.clip(yy / 160.0, 0, 1)[..., None]
    top, middle, low = rgb(3, 5, 22), rgb(10, 16, 50), rgb(34, 40, 88)
    sky = np.where(t < 0.6, top + (middle - top) * (t / 0.6),
                   middle + (low - middle) * ((t - 0.6) / 0.4))
    canvas.img[sl] = sky
    # A faint band of the Milky Way across the upper sky.
    band = np.exp(-((yy - (20 + 0.28 * xx)) / 16.0) ** 2) * 0.05
    canvas.add(sl, band, rgb(120, 110, 170))
    for _ in range(170):
        x, y = rng.uniform(1, 318), rng.uniform(1, 140)
        size = rng.choice([0.35, 0.45, 0.6], p=[0.6, 0.3, 0.1])
        tint = rng.choice([0, 1, 2])
        colour = [rgb(255, 255, 255), rgb(200, 215, 255),
                  rgb(255, 235, 200)][tint]
        canvas.glow(x, y, size, colour, rng.uniform(0.6, 1.3))
    for x, y in [(26, 72), (118, 22), (292, 20), (300, 64), (96, 58),
                 (255, 40), (62, 104), (308, 96), (20, 126)]:
        canvas.glow(x, y, 0.55, rgb(255, 255, 255), 1.6)
        canvas.segment(x - 3.2, y, x + 3.2, y, 0.35, rgb(220, 230, 255), 0.8)
        canvas.segment(x, y - 2.6, x, y + 2.6, 0.35, rgb(220, 230, 255), 0.8)


def paint_moon(canvas):
    cx, cy, r = 44.0, 30.0, 12.0
    canvas.glow(cx, cy, 18, rgb(120, 130, 170), 0.22)
    canvas.glow(cx, cy, 7, rgb(200, 200, 190), 0.25)
    sl, xx, yy = canvas.window(cx - r, cy - r, cx + r, cy + r)
    dist = np.hypot(xx - cx, (yy - cy) * PIXEL_RATIO)
    cut = np.hypot(xx - cx - 6.5, (yy - cy + 2.5) * PIXEL_RATIO)
    lit = (dist <= r) & (cut > r * 0.95)
    shade = np.clip(1.0 - dist / r * 0.25, 0, 1)[..., None]
    canvas.blend(sl, lit.astype(float), rgb(255, 246, 214) * shade)
    for mx, my, mr in [(36, 27, 1.6), (38, 35, 1.2), (41, 38.5, 0.9)]:
        canvas.ellipse(mx, my, mr, mr / PIXEL_RATIO, rgb(215, 205, 175), 0.8)


def ridge(x, base, parts):
    return base + sum(a * np.sin(x / p + phase) for a, p, phase in parts)


def paint_land(canvas, rng):
    # Far hills, then the snowfield the tree stands on.
    sl, xx, yy = canvas.window(0, 100, WIDTH, HEIGHT)
    far = ridge(xx, 139, [(6, 41, 0.4), (3, 13, 2.0)])
    mask = yy >= far
    depth = np.clip((yy - far) / 25.0, 0, 1)[..., None]
    hills = rgb(70, 82, 132) * (1 - depth) + rgb(40, 50, 96) * depth
    rim = np.exp(-((yy - far) / 1.2) ** 2)[..., None] * rgb(50, 55, 80)
    canvas.blend(sl, mask.astype(float), hills + rim)

    for x in list(range(4, 120, 9)) + list(range(268, 320, 8)):
        x = x + rng.uniform(-3, 3)
        ground = float(ridge(np.array(x), 139, [(6, 41, 0.4),
                                                 (3, 13, 2.0)]))
        height = rng.uniform(9, 17)
        paint_far_pine(canvas, x, ground + 2, height)

    paint_cottage(canvas, 38, 156)

    sl, xx, yy = canvas.window(0, 140, WIDTH, HEIGHT)
    near = ridge(xx, 159, [(2.5, 31, 1.0), (1.2, 9, 0.3)])
    mask = yy >= near
    depth = np.clip((yy - 155) / 45.0, 0, 1)[..., None]
    snow = rgb(118, 132, 186) * (1 - depth) + rgb(196, 208, 240) * depth
    edge = np.exp(-((yy - near) / 1.5) ** 2)[..., None] * rgb(60, 60, 70)
    # Soft drifts: gentle light and shade bands.
    drift = (0.06 * np.sin(xx / 23 + yy / 7) + 0.04 * np.sin(xx / 9 - yy / 3))
    canvas.blend(sl, mask.astype(float), snow * (1 + drift[..., None]) + edge)
    # The tree's lights warm the snow around its foot.
    dist = np.hypot((xx - TREE_X) / 120.0, (yy - 182) / 26.0)
    warm = np.exp(-dist * dist * 1.8) * mask
    canvas.add(sl, warm * 0.32, rgb(255, 170, 80))
    for _ in range(140):
        x, y = rng.uniform(1, 318), rng.uniform(163, 199)
        canvas.glow(x, y, 0.3, rgb(255, 255, 255), rng.uniform(0.5, 1.2))


def paint_far_pine(canvas, x, ground, height):
    dark, snow = rgb(22, 44, 62), rgb(150, 165, 210)
    layers = 3
    for k in range(layers):
        top = ground - height + k * height / (layers + 0.5)
        bottom = top + height / 1.9
        half = height * (0.22 + 0.12 * k)
        canvas.polygon([(x, top), (x + half, bottom), (x - half, bottom)],
                       dark)
        cap_y = top + (bottom - top) * 0.45
        canvas.polygon([(x, top), (x + half * 0.45, cap_y),
                        (x - half * 0.45, cap_y)],
                       snow, 0.55)
    canvas.segment(x, ground - 1, x, ground + 1.5, 1.0, rgb(30, 22, 20))


def paint_cottage(canvas, x, ground):
    wall, roof, snow = rgb(86, 46, 40), rgb(48, 30, 36), rgb(205, 215, 245)
    canvas.glow(x + 9, ground - 6, 12, rgb(255, 170, 70), 0.18)
    canvas.polygon([(x, ground - 12), (x + 20, ground - 12), (x + 20, ground),
                    (x, ground)], wall)
    canvas.polygon([(x + 4, ground - 28), (x + 8, ground - 28),
                    (x + 8, ground - 16), (x + 4, ground - 16)],
                   rgb(70, 40, 36))
    canvas.polygon([(x - 3, ground - 11), (x + 10, ground - 24),
                    (x + 23, ground - 11)], roof)
    canvas.polygon([(x - 3, ground - 11), (x + 10, ground - 24),
                    (x + 23, ground - 11), (x + 20, ground - 12.5),
                    (x + 10, ground - 21.5), (x, ground - 12.5)], snow)
    canvas.polygon([(x + 3.5, ground - 29), (x + 8.5, ground - 29),
                    (x + 8.5, ground - 27.5), (x + 3.5, ground - 27.5)], snow)
    for wx in (x + 3, x + 12):
        canvas.glow(wx + 2.5, ground - 6.5, 3, rgb(255, 190, 90), 0.5)
        canvas.polygon([(wx, ground - 9), (wx + 5, ground - 9),
                        (wx + 5, ground - 4), (wx, ground - 4)],
                       rgb(255, 214, 120))
        canvas.segment(wx + 2.5, ground - 9, wx + 2.5, ground - 4, 0.5,
                       rgb(70, 40, 30))
        canvas.segment(wx, ground - 6.5, wx + 5, ground - 6.5, 0.5,
                       rgb(70, 40, 30))
    canvas.glow(x + 6, ground - 33, 3, rgb(120, 120, 150), 0.15)
    canvas.glow(x + 9, ground - 39, 4, rgb(120, 120, 150), 0.12)


def tier_half_width(tier, y):
    top, bottom, half = tier
    t = np.clip((y - top) / (bottom - top), 0, 1)
    return half * t ** 1.08


def tier_bottom(tier, x):
    """The scalloped lower edge of a tier: branch tips hang down."""
    top, bottom, half = tier
    u = (x - TREE_X) / half
    tips = 2 + int(half // 14)
    scallop = np.abs(np.sin(np.pi * u * tips / 2.0 + 0.5))
    return bottom - 6.0 * (1 - u * u) - 3.5 * (1 - scallop)


def tier_mask(tier, xx, yy):
    top = tier[0]
    return ((yy >= top) & (np.abs(xx - TREE_X) <= tier_half_width(tier, yy))
            & (yy <= tier_bottom(tier, xx)))


def paint_tree(canvas, rng):
    # Trunk first; the lowest tier and the gifts hide most of it.
    canvas.polygon([(TREE_X - 7, 160), (TREE_X + 7, 160), (TREE_X + 8, 180),
                    (TREE_X - 8, 180)], rgb(70, 44, 28))
    canvas.polygon([(TREE_X - 7, 160), (TREE_X - 2, 160), (TREE_X - 2, 180),
                    (TREE_X - 8, 180)], rgb(100, 66, 40))
    canvas.glow(TREE_X, 95, 60, rgb(255, 180, 90), 0.07)
    for index in reversed(range(len(TIERS))):
        paint_tier(canvas, TIERS[index], rng, index)


def paint_tier(canvas, tier, rng, index):
    top, bottom, half = tier
    sl, xx, yy = canvas.window(TREE_X - half - 2, top, TREE_X + half + 2,
                               bottom + 2)
    mask = tier_mask(tier, xx, yy)
    # A shadow band below the tier on what lies behind it.
    below = ((yy > tier_bottom(tier, xx)) &
             (yy < tier_bottom(tier, xx) + 5) &
             (np.abs(xx - TREE_X) <= half * 0.97))
    canvas.img[sl] = np.where(below[..., None], canvas.img[sl] * 0.45,
                              canvas.img[sl])

    side = (xx - TREE_X) / np.maximum(tier_half_width(tier, yy), 1)
    depth = np.clip((yy - top) / (bottom - top), 0, 1)
    light = 0.55 - 0.35 * side + 0.35 * depth
    light = np.clip(light, 0.15, 1.0)[..., None]
    base = rgb(8, 40, 26) + (rgb(34, 106, 52) - rgb(8, 40, 26)) * light
    canvas.blend(sl, mask.astype(float), base)

    # Needles: short strokes that point outwards and down, like fir twigs.
    count = int(half * (bottom - top) * 0.9)
    for _ in range(count):
        y = rng.uniform(top + 2, bottom)
        w = float(tier_half_width(tier, y))
        x = TREE_X + rng.uniform(-w, w)
        if y > float(tier_bottom(tier, np.array(x))):
            continue
        s = (x - TREE_X) / max(w, 1)
        direction = 1 if s >= 0 else -1
        if abs(s) < 0.15:
            direction = rng.choice([-1, 1])
        angle = math.radians(rng.uniform(20, 55))
        length = rng.uniform(2.0, 4.5)
        x1 = x + direction * math.cos(angle) * length
        y1 = y + math.sin(angle) * length / PIXEL_RATIO
        d = (y - top) / (bottom - top)
        bright = 0.5 - 0.35 * s + 0.35 * d + rng.uniform(-0.25, 0.25)
        if bright > 0.55:
            colour = rgb(62, 146, 72) * min(1.25, 0.6 + bright * 0.6)
        else:
            colour = rgb(6, 34, 20) * (0.8 + bright)
        canvas.segment(x, y, x1, y1, 0.55, colour, 0.75)

    # Snow resting on the hanging tips.
    sl, xx, yy = canvas.window(TREE_X - half - 2, bottom - 12,
                               TREE_X + half + 2, bottom + 2)
    edge = tier_bottom(tier, xx)
    lip = (yy <= edge - 0.6) & (yy >= edge - 2.6) & tier_mask(tier, xx, yy)
    noise = np.sin(xx * 1.7 + index) * np.sin(xx * 0.43 + yy * 0.9)
    lip = lip & (noise > -0.35)
    shade = np.clip(0.85 - 0.25 * (xx - TREE_X) / half, 0.5, 1)[..., None]
    canvas.blend(sl, lip * 0.9, rgb(225, 232, 255) * shade)


def garland_points(tier, lift, sag, rising):
    top, bottom, half = tier
    y_left = bottom - lift - (rising * 6)
    y_right = bottom - lift + (rising * 6)
    points = []
    steps = int(half * 2 / 1.7)
    for i in range(steps + 1):
        t = i / steps
        y = y_left + (y_right - y_left) * t + sag * math.sin(math.pi * t)
        w = float(tier_half_width(tier, y)) * 0.97
        x = TREE_X - w + 2 * w * t
        points.append((x, y))
    return points


def paint_garlands(canvas):
    plan = [(0, 10, 5, 1), (1, 13, 7, -1), (2, 16, 9, 1), (3, 19, 10, -1),
            (4, 22, 11, 1)]
    for tier_index, lift, sag, rising in plan:
        tier = TIERS[tier_index]
        for x, y in garland_points(tier, lift, sag, rising):
            canvas.ellipse(x, y, 1.05, 1.05 / PIXEL_RATIO, rgb(150, 105, 20))
            canvas.ellipse(x - 0.25, y - 0.25, 0.6, 0.6 / PIXEL_RATIO,
                           rgb(255, 214, 90))
            canvas.ellipse(x - 0.35, y - 0.35, 0.22, 0.22, rgb(255, 255, 220))


def sphere(canvas, cx, cy, r, colour, glint=True):
    ry = r / PIXEL_RATIO
    sl, xx, yy = canvas.window(cx - r, cy - ry, cx + r, cy + ry)
    u = (xx - cx) / r
    v = (yy - cy) / ry
    d2 = u * u + v * v
    inside = d2 <= 1.0
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    lx, ly, lz = -0.5, -0.6, 0.62
    diffuse = np.clip(u * lx + v * ly + nz * lz, 0, 1)
    rim = np.clip(d2 - 0.55, 0, 1) * np.clip(v + 0.3, 0, 1)
    shade = 0.34 + 0.8 * diffuse
    body = colour[None, None, :] * shade[..., None]
    body = body + rim[..., None] * rgb(255, 170, 80) * 0.5
    hx, hy = u + 0.38, v + 0.42
    if glint:
        shine = np.exp(-(hx * hx + hy * hy) / 0.03)
        body = body + shine[..., None] * 0.95
    canvas.blend(sl, inside.astype(float), body)


def cap(canvas, cx, top, r):
    w = max(1.0, r * 0.35)
    canvas.polygon([(cx - w, top - 1.2), (cx + w, top - 1.2),
                    (cx + w, top + 0.6), (cx - w, top + 0.6)],
                   rgb(200, 160, 60))
    canvas.segment(cx, top - 1.2, cx, top - 1.2 - max(1.5, r * 0.35), 0.4,
                   rgb(210, 190, 120))


def paint_baubles(canvas):
    colours = [rgb(210, 28, 36), rgb(230, 180, 40), rgb(40, 90, 210),
               rgb(200, 200, 215), rgb(170, 40, 160), rgb(220, 90, 30)]
    # Offsets from the trunk's axis, rows, radii.
    spots = [(-14, 42, 3.2), (14, 46, 3.0), (-28, 66, 3.6), (27, 72, 3.8),
             (-2, 62, 3.0),
             (-44, 98, 4.2), (-6, 92, 4.0), (36, 100, 4.4), (-66, 128, 4.8),
             (-28, 124, 4.6), (18, 130, 4.8), (74, 132, 4.6), (-80, 158, 5.2),
             (-38, 152, 4.8), (50, 156, 5.0), (84, 160, 4.6), (8, 154, 4.4),
             (-42, 76, 3.4), (40, 80, 3.6)]
    for i, (dx, y, r) in enumerate(spots):
        x = TREE_X + dx
        colour = colours[i % len(colours)]
        cap(canvas, x, y - r / PIXEL_RATIO, r)
        sphere(canvas, x, y, r, colour)


def paint_big_bauble(canvas):
    cx, cy, r = BIG_BAUBLE
    ry = r / PIXEL_RATIO
    # Hanging thread and cap.
    canvas.segment(cx, cy - ry - 7, cx, cy - ry - 1, 0.5, rgb(230, 210, 140))
    sphere(canvas, cx, cy, r, rgb(200, 18, 30), glint=False)
    # A gold band around the middle, following the sphere's curve.
    sl, xx, yy = canvas.window(cx - r, cy - ry, cx + r, cy + ry)
    u = (xx - cx) / r
    v = (yy - cy) / ry
    d2 = u * u + v * v
    inside = d2 <= 1.0
    curve = 0.12 * np.sqrt(np.clip(1 - u * u, 0, 1))
    band = inside & (np.abs(v - curve) < 0.11)
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    shade = (0.3 + 0.8 * np.clip(-0.5 * u - 0.6 * v + 0.62 * nz, 0, 1))
    gold = rgb(240, 190, 60)[None, None, :] * shade[..., None]
    canvas.blend(sl, band.astype(float), gold)
    edge = inside & (np.abs(np.abs(v - curve) - 0.14) < 0.03)
    canvas.blend(sl, edge.astype(float), rgb(255, 225, 120) * 0.9)
    # Little gold dots above and below the band.
    for k in range(-5, 6):
        a = k / 6.0
        for offset in (-0.3, 0.3):
            vy = curve_at(a) + offset
            if a * a + vy * vy < 0.8:
                canvas.ellipse(cx + a * r, cy + vy * ry, 0.7, 0.6,
                               rgb(255, 215, 100))
    # The window-shaped reflection and the glint.
    canvas.ellipse(cx - r * 0.42, cy - ry * 0.45, r * 0.2, ry * 0.16,
                   rgb(255, 235, 235), 0.85)
    canvas.ellipse(cx - r * 0.42, cy - ry * 0.45, r * 0.09, ry * 0.08,
                   rgb(255, 255, 255))
    canvas.ellipse(cx - r * 0.2, cy - ry * 0.62, r * 0.07, ry * 0.06,
                   rgb(255, 240, 240), 0.8)
    canvas.glow(cx + r * 0.45, cy + ry * 0.5, 2.5, rgb(255, 120, 60), 0.25)
    # The cap, with its ridges.
    w = r * 0.28
    top = cy - ry
    canvas.polygon([(cx - w, top - 2.0), (cx + w, top - 2.0),
                    (cx + w, top + 0.8), (cx - w, top + 0.8)],
                   rgb(190, 150, 50))
    for k in range(-1, 2):
        canvas.segment(cx + k * w * 0.6, top - 2.0, cx + k * w * 0.6,
                       top + 0.8, 0.45, rgb(255, 220, 120))
    canvas.ellipse(cx, top - 2.6, 1.0, 0.8, rgb(220, 190, 100))


def curve_at(a):
    return 0.12 * max(0.0, 1 - a * a) ** 0.5


def paint_lights(canvas, light_spots):
    palette = [rgb(255, 230, 150), rgb(255, 200, 80), rgb(255, 120, 70),
               rgb(120, 170, 255), rgb(255, 110, 170), rgb(140, 255, 160)]
    for i, (x, y) in enumerate(light_spots):
        colour = palette[i % len(palette)]
        canvas.glow(x, y, 2.4, colour, 0.8)
        canvas.ellipse(x, y, 0.95, 0.95 / PIXEL_RATIO, colour * 0.8 + 0.25)


def light_positions(rng):
    spots = []
    for index, tier in enumerate(TIERS):
        top, bottom, half = tier
        for _ in range(4 + 3 * index):
            for _attempt in range(20):
                y = rng.uniform(top + 6, bottom - 3)
                w = float(tier_half_width(tier, y)) * 0.9
                x = TREE_X + rng.uniform(-w, w)
                bx, by, br = BIG_BAUBLE
                if (y < float(tier_bottom(tier, np.array(x))) - 2 and
                        math.hypot(x - bx, (y - by) * PIXEL_RATIO) > br + 3):
                    spots.append((x, y))
                    break
    # Two lights the close-up should show.
    spots += [(229, 93), (264, 99), (232, 127), (262, 124)]
    return spots


def paint_star(canvas):
    cx, cy = TREE_X, 13.0
    canvas.glow(cx, cy, 14, rgb(255, 200, 90), 0.35)
    canvas.glow(cx, cy, 5, rgb(255, 240, 180), 0.6)
    for dx, dy, length in [(1, 0, 24), (0, 1, 14), (0.7, 0.7, 9),
                           (0.7, -0.7, 9)]:
        for sign in (-1, 1):
            for step in range(12):
                t = step / 12.0
                x = cx + sign * dx * length * t
                y = cy + sign * dy * length * t / PIXEL_RATIO
                canvas.glow(x, y, 0.5, rgb(255, 240, 200), 0.5 * (1 - t))
    outer, inner = 11.0, 4.6
    corners = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        corners.append((cx + radius * math.cos(angle),
                        cy + radius * math.sin(angle) / PIXEL_RATIO))
    for k in range(10):
        a, b = corners[k], corners[(k + 1) % 10]
        lit = rgb(255, 236, 120) if k % 2 == 0 else rgb(214, 150, 30)
        if k in (3, 4, 5, 6):
            lit = lit * 0.82
        canvas.polygon([(cx, cy), a, b], lit)
    canvas.ellipse(cx - 1.2, cy - 1.4, 1.3, 1.0, rgb(255, 255, 230))


def paint_gift(canvas, x, y, w, h, depth, body, ribbon):
    """A box seen a little from above: front, top and right side."""
    top_lift = depth / PIXEL_RATIO
    side = [(x + w, y), (x + w + depth * 0.5, y - top_lift),
            (x + w + depth * 0.5, y + h - top_lift), (x + w, y + h)]
    top = [(x, y), (x + depth * 0.5, y - top_lift),
           (x + w + depth * 0.5, y - top_lift), (x + w, y)]
    canvas.ellipse(x + w * 0.55 + depth * 0.3, y + h - 0.5, w * 0.75 + depth,
                   3.0, rgb(50, 60, 110), 0.45)
    sl, xx, yy = canvas.window(x, y, x + w, y + h)
    inside = (xx >= x) & (xx <= x + w) & (yy >= y) & (yy <= y + h)
    fall = np.clip(1.08 - 0.35 * (yy - y) / h, 0, 1.2)[..., None]
    canvas.blend(sl, inside.astype(float), body[None, None, :] * fall)
    canvas.polygon(side, body * 0.62)
    canvas.polygon(top, np.clip(body * 1.3 + 0.05, 0, 1))
    mid = x + w * 0.5
    rw = max(1.2, w * 0.1)
    canvas.polygon([(mid - rw, y), (mid + rw, y), (mid + rw, y + h),
                    (mid - rw, y + h)], ribbon)
    canvas.polygon([(mid - rw, y), (mid + rw, y),
                    (mid + rw + depth * 0.5, y - top_lift),
                    (mid - rw + depth * 0.5, y - top_lift)],
                   np.clip(ribbon * 1.2, 0, 1))
    band_y = y + h * 0.45
    half = rw / PIXEL_RATIO
    lift = depth * 0.5
    canvas.polygon([(x + w, band_y - half),
                    (x + w + lift, band_y - half - top_lift),
                    (x + w + lift, band_y + half - top_lift),
                    (x + w, band_y + half)], ribbon * 0.7)
    canvas.polygon([(x, band_y - half), (x + w, band_y - half),
                    (x + w, band_y + half), (x, band_y + half)], ribbon)
    # Light catches the front's left edge.
    canvas.segment(x + 0.4, y, x + 0.4, y + h, 0.8,
                   np.clip(body * 1.35, 0, 1), 0.8)
    bx, by = mid + depth * 0.25, y - top_lift * 0.5
    loop = max(3.0, w * 0.22)
    for sign in (-1, 1):
        canvas.ellipse(bx + sign * loop * 0.6, by - loop * 0.45,
                       loop * 0.62, loop * 0.42, ribbon * 0.75)
        canvas.ellipse(bx + sign * loop * 0.6, by - loop * 0.5,
                       loop * 0.38, loop * 0.22, np.clip(ribbon * 1.2, 0, 1))
    canvas.ellipse(bx, by - loop * 0.3, loop * 0.3, loop * 0.25,
                   np.clip(ribbon * 1.15, 0, 1))


def paint_gifts(canvas):
    red, gold = rgb(190, 24, 34), rgb(240, 196, 70)
    blue, silver = rgb(36, 70, 180), rgb(220, 225, 240)
    green, cream = rgb(30, 130, 70), rgb(235, 60, 60)
    purple = rgb(130, 50, 150)
    paint_gift(canvas, 158, 166, 30, 20, 10, red, gold)
    paint_gift(canvas, 126, 175, 24, 15, 8, blue, silver)
    paint_gift(canvas, 208, 170, 22, 18, 8, green, cream)
    paint_gift(canvas, 191, 183, 22, 12, 7, purple, gold)
    paint_gift(canvas, 240, 181, 16, 11, 6, gold, red)


def paint_tag_string(canvas):
    x0, y0, _, _ = TAG_BOX
    canvas.segment(266, 101, x0 + 2.0, y0 + 4.5, 0.45, rgb(235, 225, 190))


def stamp_tag(image):
    """The gift tag, drawn pixel by pixel so that its word stays crisp."""
    x0, y0, x1, y1 = TAG_BOX
    paper, edge, ink = (238, 222, 178), (160, 120, 70), (196, 24, 34)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            notch = x - x0 < 3 and abs(y - (y0 + y1) / 2) > (x - x0) + 2.5
            if notch:
                continue
            border = (y in (y0, y1) or x == x1 or
                      (x - x0 < 3 and abs(y - (y0 + y1) / 2) >
                       (x - x0) + 1.5))
            shade = 1.0 - 0.18 * (x - x0) / (x1 - x0)
            colour = edge if border else tuple(int(c * shade) for c in paper)
            image[y, x] = np.array(colour) / 255.0
    image[(y0 + y1) // 2, x0 + 2] = np.array((90, 60, 40)) / 255.0
    tx, ty = x0 + 5, y0 + 2
    for ch in TAG_TEXT:
        for r, line in enumerate(TINY_FONT[ch]):
            for c, on in enumerate(line):
                if on == "#":
                    image[ty + r, tx + c] = np.array(ink) / 255.0
        tx += 4


def quantize(image):
    """Quantizes to the allowed entries, in the DAC's 6-bit levels.

    libimagequant picks the colours; each pixel then takes its nearest
    colour without dithering, which keeps the baubles and the close-up
    clean where dithering would scatter dark specks.
    """
    six = np.round(image * 63).astype(np.uint8)
    eight = (six << 2) | (six >> 4)
    # The close-up fills the screen for seconds, so its colours count more:
    # the palette is chosen from the picture plus the close-up enlarged.
    x0, y0, x1, y1 = CLOSE_UP
    close_up = np.repeat(np.repeat(eight[y0:y1 + 1, x0:x1 + 1], 3, axis=0),
                         3, axis=1)
    training = np.zeros((HEIGHT + close_up.shape[0], WIDTH, 3), np.uint8)
    training[:HEIGHT] = eight
    training[HEIGHT:, :close_up.shape[1]] = close_up
    training[HEIGHT:, close_up.shape[1]:] = close_up[:, :WIDTH -
                                                     close_up.shape[1]]
    picture = Image.fromarray(training, "RGB")
    quantized = picture.quantize(colors=len(ALLOWED_ENTRIES),
                                 method=Image.Quantize.LIBIMAGEQUANT)
    used = np.array(quantized.getpalette()[:3 * len(ALLOWED_ENTRIES)],
                    dtype=np.int64).reshape(-1, 3)
    colours = (used * 63 + 127) // 255
    colours_f = colours.astype(np.float64)
    # A light ordered dither breaks up the bands of the sky's glows; the
    # close-up stays undithered, as it is enlarged four times.
    bayer = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9],
                      [15, 7, 13, 5]]) / 16.0 - 0.47
    offsets = np.tile(bayer, (HEIGHT // 4, WIDTH // 4)) * DITHER_SPREAD
    offsets[y0:y1 + 1, x0:x1 + 1] = 0
    target = image * 63 + offsets[..., None]
    flat = target.reshape(-1, 3)
    weights = np.array([3, 4, 2])
    nearest = np.empty(len(flat), dtype=np.int64)
    for start in range(0, len(flat), 8000):
        chunk = flat[start:start + 8000]
        d = (((chunk[:, None, :] - colours_f[None, :, :]) ** 2) *
             weights).sum(axis=2)
        nearest[start:start + 8000] = d.argmin(axis=1)
    palette = bytearray(768)
    lookup = np.zeros(len(colours), dtype=np.uint8)
    for i, entry in enumerate(ALLOWED_ENTRIES[:len(colours)]):
        palette[3 * entry:3 * entry + 3] = bytes(int(c) for c in colours[i])
        lookup[i] = entry
    pixels = lookup[nearest].reshape(HEIGHT, WIDTH)
    pixels[:, WIDTH - 1] = 0
    return bytes(palette), pixels.tobytes()


def write_preview(palette, pixels, path):
    """The picture as a 4:3 monitor shows it, 960x720."""
    image = Image.frombytes("P", (WIDTH, HEIGHT), pixels)
    image.putpalette([(c << 2) | (c >> 4) for c in palette])
    image = image.convert("RGB").resize((960, 720), Image.Resampling.NEAREST)
    image.save(path)


def paint(seed):
    rng = np.random.default_rng(seed)
    canvas = Canvas()
    paint_sky(canvas, rng)
    paint_moon(canvas)
    paint_land(canvas, rng)
    paint_tree(canvas, rng)
    paint_garlands(canvas)
    paint_baubles(canvas)
    paint_lights(canvas, light_positions(rng))
    paint_tag_string(canvas)
    paint_big_bauble(canvas)
    paint_star(canvas)
    paint_gifts(canvas)
    image = canvas.pixels()
    stamp_tag(image)
    return image


def main():
    tools_dir = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.dirname(tools_dir)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(data_dir, "TREEPIC.IMG"))
    parser.add_argument("--preview", default=os.path.join(
        data_dir, "previews", "tree.png"))
    parser.add_argument("--seed", type=int, default=1224)
    args = parser.parse_args()
    palette, pixels = quantize(paint(args.seed))
    with open(args.out, "wb") as out:
        out.write(palette + pixels)
    if args.preview:
        write_preview(palette, pixels, args.preview)


if __name__ == "__main__":
    main()
