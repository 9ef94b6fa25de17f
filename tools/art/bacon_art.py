#!/usr/bin/env python3
"""Writes the SVG sources of the bacon and ham frying pictures.

Run from anywhere: python3 tools/art/bacon_art.py
Output: assets/images/bacon/*.svg (committed).

- BH_bacon_ani1..4: one strip of bacon, raw, frying, nearly done, fried. The strips lie three in a
  row on the raw plate and in the pan, 30 and 35 px apart, so a strip is a flat wavy ribbon 172 x 34.
- BH_ham_ani1..4: one round slice of ham with its rim of fat, raw to golden. Three lie fanned on a
  plate, 65 px apart, so a slice is 104 x 84.
- BH_tong2 and BH_tong1: the tongs (213 x 173, one canvas). BH_tong2 is the whole pair seen from
  the back: the hinge with the grips at the top right and the upper arm; BH_tong1, a child at the
  picture's centre, is the lower arm alone, drawn over the food the tongs hold. The food hangs at
  local (76.5, 46.5), between the two tips.

Frames of one food share one canvas and one outline: only the colours change as it cooks.
"""
import math
import os
import random

from artkit import INK, WHITE, Pic, f1, gloss, images, stroke, write

OUT = images("bacon")

SW = 3.5    # the strips' and slices' outline (thin food, seen small)
SW_TONG = 4.5


def path(d, attrs):
    return '<path d="%s" %s/>' % (d, attrs)


def ellipse(cx, cy, rx, ry, attrs):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f1(cx), f1(cy), f1(rx), f1(ry), attrs)


def mix(a, b, t):
    """The colour t of the way from a to b (both "#rrggbb")."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


def polyline_path(points, closed=True):
    d = "M" + " L".join("%s,%s" % (f1(x), f1(y)) for x, y in points)
    return d + (" Z" if closed else "")


# ---------------------------------------------------------------------------------------------
# Bacon: a wavy ribbon along the picture, lean red with two stripes of fat.

BACON_W, BACON_H = 172, 34

# (lean, lean shade, fat, crisp edge) for raw, frying, nearly done, fried: pink lean and white fat
# going to a deep brick red with golden fat and toasted edges, so a fried strip reads as fried even
# small, on the tongs and on the serving plate.
BACON_COLOURS = [
    ("#f27d80", "#d95f66", "#fff1ea", "#f7b7b0"),
    ("#e5645a", "#c64d47", "#ffe3c6", "#e9926e"),
    ("#d35240", "#ad3c2e", "#ffd49c", "#cf7a3a"),
    ("#c4452f", "#9c3322", "#f9c67c", "#b5652a"),
]


def wave_y(x, phase, amp=4.5, length=80.0):
    return amp * math.sin(2 * math.pi * x / length + phase)


def bacon_edges(pic, inset, half):
    """Top and bottom edge points of the ribbon, `half` px either side of its wavy centre line."""
    x0, x1 = inset + 6, pic.w - inset - 6
    cy = pic.h / 2
    n = 40
    top, bottom = [], []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = cy + wave_y(x, 0.6)
        top.append((x, y - half))
        bottom.append((x, y + half))
    return top, bottom


def bacon_outline(pic, half):
    top, bottom = bacon_edges(pic, SW / 2 + 0.5, half)
    # rounded ends: a few points round each end
    def cap(a, b, side):
        (ax, ay), (bx, by) = a, b
        mx, my = (ax + bx) / 2, (ay + by) / 2
        r = abs(by - ay) / 2
        return [(mx + side * r * 0.55 * math.sin(math.pi * k / 6), my - r * math.cos(math.pi * k / 6))
                for k in range(1, 6)]
    right = cap(top[-1], bottom[-1], 1)
    left = cap(bottom[0], top[0], -1)
    left = [(x, 2 * ((top[0][1] + bottom[0][1]) / 2) - y) for x, y in left]
    return top + right + bottom[::-1] + left


def stripe(pic, offset, width):
    """A line along the ribbon, `offset` px below its centre line."""
    top, _ = bacon_edges(pic, SW + 4, 0)
    return [(x, y + offset) for x, y in top]


def draw_bacon(pic, k):
    lean, shade, fat, crisp = BACON_COLOURS[k - 1]
    t = (k - 1) / 3
    half = BACON_H / 2 - SW / 2 - 1.5
    outline = polyline_path(bacon_outline(pic, half))
    cid = pic.clip(path(outline, ""))
    pic.add(path(outline, 'fill="%s"' % pic.lin(lean, shade, 0, 0, 0, 1)))
    body = []
    # the fat: one wide stripe above the middle, one thin one below
    for off, w in ((-4.5, 5.5), (6, 3)):
        body.append(path(polyline_path(stripe(pic, off, w), closed=False),
                         'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"' % (fat, f1(w))))
    # a few darker streaks of lean
    rnd = random.Random(7)
    for _ in range(5):
        x = rnd.uniform(22, pic.w - 26)
        y = pic.h / 2 + wave_y(x, 0.6) + rnd.choice((-11, 1.5, 12))
        body.append(path("M%s,%s q7,-1.5 14,0" % (f1(x), f1(y)),
                         'fill="none" stroke="%s" stroke-width="1.6" stroke-linecap="round" opacity="0.55"'
                         % shade))
    # crisp golden edges once it has fried a while
    if k > 1:
        body.append(path(outline, 'fill="none" stroke="%s" stroke-width="%s" opacity="%s"'
                         % (crisp, f1(3 + 3 * t), f1(0.35 + 0.45 * t))))
        rnd = random.Random(11)
        for _ in range(int(3 + 6 * t)):
            x = rnd.uniform(18, pic.w - 18)
            y = pic.h / 2 + wave_y(x, 0.6) + rnd.uniform(-9, 9)
            body.append(ellipse(x, y, 2.4, 1.4, 'fill="%s" opacity="%s"' % (crisp, f1(0.3 + 0.4 * t))))
    pic.add('<g clip-path="%s">%s</g>' % (cid, "".join(body)))
    pic.add(path(outline, 'fill="none" %s' % stroke(SW)))
    # the gloss of fat, brighter as it sizzles
    hx = 34
    pic.add(gloss(hx, pic.h / 2 + wave_y(hx, 0.6) - 7, 11, 2.2, -4, round(0.55 + 0.2 * t, 2)))
    pic.add(ellipse(118, pic.h / 2 + wave_y(118, 0.6) - 7.5, 7, 1.6, 'fill="%s" opacity="0.5"' % WHITE))


# ---------------------------------------------------------------------------------------------
# Ham: a round slice with a rim of fat; it browns in golden patches as it fries.

HAM_W, HAM_H = 104, 84

# (meat, meat shade, meat highlight, rim, rim shade, brown patches)
HAM_COLOURS = [
    ("#f49aa0", "#d9707a", "#ffc4c8", "#fde3dc", "#f2b8b0", None),
    ("#f2928f", "#d8706f", "#ffc0bb", "#fcdccb", "#efb496", "#eba363"),
    ("#ee8a80", "#d2675d", "#ffbda8", "#fad6b4", "#e9aa7a", "#e0954c"),
    ("#ea8273", "#cc6152", "#ffc0a0", "#f9d3a0", "#e6a468", "#d4843a"),
]


def draw_ham(pic, k):
    meat, mshade, mhi, rim, rshade, brown = HAM_COLOURS[k - 1]
    t = (k - 1) / 3
    cx, cy = pic.w / 2, pic.h / 2
    rx, ry = pic.w / 2 - 3, pic.h / 2 - 3
    # the rim of fat, a little wavy
    pts = []
    for i in range(36):
        a = 2 * math.pi * i / 36
        w = 1 + 0.025 * math.sin(5 * a + 0.4)
        pts.append((cx + rx * w * math.cos(a) * 0.985, cy + ry * w * math.sin(a) * 0.97))
    outer = polyline_path(pts)
    pic.add(path(outer, 'fill="%s"' % pic.lin(rim, rshade, 0, 0, 0.4, 1)))
    # the meat
    mrx, mry = rx * 0.8, ry * 0.76
    pic.add(ellipse(cx - 1, cy - 1, mrx, mry, 'fill="%s"' % pic.rad(mhi, meat, 0.4, 0.35, 0.8)))
    pic.add(ellipse(cx - 1, cy - 1, mrx, mry, 'fill="none" stroke="%s" stroke-width="2"' % mshade))
    # marbling
    rnd = random.Random(3)
    for _ in range(5):
        a = rnd.uniform(0, 2 * math.pi)
        x, y = cx + math.cos(a) * mrx * 0.5, cy + math.sin(a) * mry * 0.45
        pic.add(ellipse(x, y, 6, 2.4, 'fill="%s" opacity="0.4" transform="rotate(%d %s %s)"'
                        % (mshade, rnd.randint(0, 180), f1(x), f1(y))))
    # golden patches where it touched the pan: a soft sear that spreads as it fries
    if brown:
        cid = pic.clip(ellipse(cx - 1, cy - 1, mrx + 8, mry + 6, ""))
        soft = pic.blur(2.5)
        rnd = random.Random(9)
        blots = [ellipse(cx + 4, cy + 4, mrx * (0.5 + 0.4 * t), mry * (0.45 + 0.4 * t),
                         'fill="%s" opacity="%s" filter="%s"' % (brown, f1(0.2 + 0.3 * t), soft))]
        for _ in range(int(2 + 3 * t)):
            a = rnd.uniform(0, 2 * math.pi)
            x, y = cx + math.cos(a) * mrx * 0.55, cy + math.sin(a) * mry * 0.5
            blots.append(ellipse(x, y, 7 + 5 * t, 4 + 3 * t,
                                 'fill="%s" opacity="%s" filter="%s"' % (brown, f1(0.3 + 0.35 * t), soft)))
        pic.add('<g clip-path="%s">%s</g>' % (cid, "".join(blots)))
    pic.add(path(outer, 'fill="none" %s' % stroke(3)))
    pic.add(gloss(cx - rx * 0.42, cy - ry * 0.42, rx * 0.2, ry * 0.09, -20, round(0.55 + 0.15 * t, 2)))


# ---------------------------------------------------------------------------------------------
# The tongs: two steel arms joined at a hinge, with pink grips; tips at the lower left.

TONG_W, TONG_H = 213, 173
FOOD_AT = (76.5, TONG_H - 46.5)     # where the food hangs (SVG y down)
HINGE = (188, 28)


def arm(tip, width_tip, width_hinge, grip_from):
    """An arm from the hinge to its tip: the steel part and the grip near the hinge."""
    hx, hy = HINGE
    tx, ty = tip
    dx, dy = tx - hx, ty - hy
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux

    def quad(s0, s1, w0, w1, bend=0.0):
        a = (hx + ux * s0 + nx * w0 / 2, hy + uy * s0 + ny * w0 / 2)
        b = (hx + ux * s1 + nx * w1 / 2, hy + uy * s1 + ny * w1 / 2)
        c = (hx + ux * s1 - nx * w1 / 2, hy + uy * s1 - ny * w1 / 2)
        d = (hx + ux * s0 - nx * w0 / 2, hy + uy * s0 - ny * w0 / 2)
        return [a, b, c, d]

    steel = quad(0, length, width_hinge, width_tip)
    grip = quad(8, grip_from, width_hinge + 6, width_hinge + 3)
    return steel, grip, (ux, uy), (nx, ny), length


def draw_arm(pic, tip, front):
    steel, grip, (ux, uy), (nx, ny), length = arm(tip, 14, 19, 86)
    metal, mshade, mhi = "#c9d3dc", "#8e9ba8", "#f4f8fb"
    pink, pshade, phi = "#ff6f8e", "#d9456a", "#ffb3c4"
    sd = polyline_path(steel)
    pic.add(path(sd, 'fill="%s" %s' % (pic.lin(mhi if front else metal, mshade, 0, 0, 1, 1), stroke(SW_TONG))))
    # the scalloped tip that holds the food
    tx, ty = tip
    pic.add('<path d="M%s,%s q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
            % (f1(tx - ux * 16 + nx * 4), f1(ty - uy * 16 + ny * 4), f1(ux * 6 - nx * 6), f1(uy * 6 - ny * 6),
               f1(ux * 12 - nx * 8), f1(uy * 12 - ny * 8), mshade))
    # a shine along the steel
    a = (HINGE[0] + ux * 92 - nx * 2.5, HINGE[1] + uy * 92 - ny * 2.5)
    b = (HINGE[0] + ux * (length - 14) - nx * 2, HINGE[1] + uy * (length - 14) - ny * 2)
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>'
            % (f1(a[0]), f1(a[1]), f1(b[0]), f1(b[1]), WHITE))
    gd = polyline_path(grip)
    pic.add(path(gd, 'fill="%s" %s' % (pic.lin(pink, pshade, 0, 0, 1, 1), stroke(SW_TONG))))
    # ridges on the grip and its highlight
    for s in (28, 44, 60, 76):
        p = (HINGE[0] + ux * s, HINGE[1] + uy * s)
        pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'
                % (f1(p[0] + nx * 7), f1(p[1] + ny * 7), f1(p[0] - nx * 7), f1(p[1] - ny * 7), pshade))
    a = (HINGE[0] + ux * 20 - nx * 4, HINGE[1] + uy * 20 - ny * 4)
    b = (HINGE[0] + ux * 78 - nx * 4, HINGE[1] + uy * 78 - ny * 4)
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.6"/>'
            % (f1(a[0]), f1(a[1]), f1(b[0]), f1(b[1]), phi))


def draw_hinge(pic):
    hx, hy = HINGE
    pic.add(ellipse(hx + 2, hy - 2, 17, 17, 'fill="%s" %s' % (pic.rad("#f4f8fb", "#8e9ba8"), stroke(SW_TONG))))
    pic.add(ellipse(hx + 2, hy - 2, 7, 7, 'fill="%s" stroke="%s" stroke-width="2.5"' % ("#fff4dc", INK)))
    pic.add(ellipse(hx - 3, hy - 9, 4.5, 2.5, 'fill="%s" opacity="0.8" transform="rotate(-35 %s %s)"'
                    % (WHITE, f1(hx - 3), f1(hy - 9))))


UPPER_TIP = (FOOD_AT[0] - 24, FOOD_AT[1] - 22)
LOWER_TIP = (FOOD_AT[0] - 10, FOOD_AT[1] + 24)


def make_tongs():
    back = Pic("BH_tong2", TONG_W, TONG_H, "tg2")
    draw_arm(back, UPPER_TIP, front=False)
    draw_hinge(back)
    write(OUT, back)
    front = Pic("BH_tong1", TONG_W, TONG_H, "tg1")
    draw_arm(front, LOWER_TIP, front=True)
    draw_hinge(front)
    write(OUT, front)


def main():
    for k in range(1, 5):
        pic = Pic("BH_bacon_ani%d" % k, BACON_W, BACON_H, "bb%d" % k)
        draw_bacon(pic, k)
        write(OUT, pic)
        pic = Pic("BH_ham_ani%d" % k, HAM_W, HAM_H, "bh%d" % k)
        draw_ham(pic, k)
        write(OUT, pic)
    make_tongs()


if __name__ == "__main__":
    main()
