#!/usr/bin/env python3
"""Writes the SVG sources of the mixing pictures: the bowl stages of the pancakes (batter) and the omelette
(eggs, pepper, salt), and the eggs and shakers the egg toast borrows.

Run from anywhere: python3 tools/art/mixing_art.py
Output: assets/images/mixing/*.svg (committed).

Everything that goes into the bowl is drawn on the bowl's own 380 x 270 canvas (the bowl and its layers all
stand at design (384, 365)), so the layers line up with the bowl's inside: BOWL_* below is that geometry, in
SVG coordinates (y down). The batter and beaten-egg frames stand 4 units further left, at design (380, 365),
and are drawn 4 px to the right on the same canvas so that they too fill the inside exactly.
"""
import math
import os
import random

from artkit import (CREAM, CREAM_SHADE, INK, PALETTE, ROOT, SEED, SKY, SKY_HI, SKY_SHADE, WHITE, Pic, blob,
                    crescent, f, gloss, plate, shadow, smooth_closed, sparkle, stroke, vgrad, write)

OUT = os.path.join(ROOT, "assets", "images", "mixing")

# ---------------------------------------------------------------------------------------------
# The bowl, 380 x 270 (SVG y down).

BOWL_W, BOWL_H = 380, 270
RIM = (190, 74, 184, 64)        # outer rim ellipse: cx, cy, rx, ry (its left end at x 6 is where eggs knock)
INNER = (190, 76, 170, 54)      # the opening; everything in the bowl lies inside it
BASE_Y = 262

EGG_SHELL = ("#fbe6c4", "#e8c291", "#fffaf0")
EGG_WHITE, EGG_WHITE_SHADE = "#fffaf0", "#f0e4cc"
YOLK, YOLK_SHADE, YOLK_HI = "#ffb81c", "#f08c00", "#fff0a0"
MILK, MILK_SHADE = "#ffffff", "#e6eef5"
FLOUR, FLOUR_SHADE = "#fffaf0", "#efe2c6"
BATTER, BATTER_SHADE, BATTER_HI = "#fbdc96", "#eab55a", "#fff1c8"
BEATEN, BEATEN_SHADE, BEATEN_HI = "#ffcf45", "#f0a52a", "#fff0a0"
PEPPER = SEED


def ell(cx, cy, rx, ry, attrs=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs)


def inner_clip(pic, dx=0, grow=0, up=0):
    """A clip to the bowl's opening (optionally shifted right by dx, a little bigger, or open upwards by
    `up` px so heaps may rise over the back rim)."""
    cx, cy, rx, ry = INNER
    shape = ell(cx + dx, cy, rx + grow, ry + grow)
    if up:
        shape += '<rect x="%s" y="%s" width="%s" height="%s"/>' % (
            f(cx + dx - rx * 0.8), f(cy - ry - up), f(rx * 1.6), f(ry + up))
    return pic.clip(shape)


def bowl_body_path():
    x0, x1 = RIM[0] - RIM[2], RIM[0] + RIM[2]
    return ('M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z'
            % (f(x0), f(RIM[1]), f(x0 + 4), f(190), f(80), f(BASE_Y), f(150), f(BASE_Y),
               f(230), f(BASE_Y), f(300), f(BASE_Y), f(x1 - 4), f(190), f(x1), f(RIM[1])))


def make_bowl():
    cx, cy, rx, ry = RIM
    icx, icy, irx, iry = INNER
    base, shade, hi = PALETTE["sky"]

    back = Pic("Omlet1_bowl_back", BOWL_W, BOWL_H, "mbb")
    back.add('<path d="%s" fill="%s" %s/>' % (bowl_body_path(), back.lin(base, shade, 0, 0, 1, 0.3), stroke(5)))
    back.add(ell(cx, cy, rx, ry, 'fill="%s" %s' % (hi, stroke(5))))
    # the inside: the back wall in the rim's shadow, lighter towards the front
    back.add(ell(icx, icy, irx, iry, 'fill="%s" stroke="%s" stroke-width="3"' % (
        back.lin("#b9e1f4", "#f4fbff"), SKY_SHADE)))
    back.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z" fill="%s" opacity="0.35"/>' % (
        f(icx - irx + 6), f(icy), f(irx - 6), f(iry - 4), f(icx + irx - 6), f(icy),
        f(irx - 10), f(iry - 18), f(icx - irx + 6), f(icy), SKY_SHADE))
    write(OUT, back)

    front = Pic("Omlet1_bowl_front", BOWL_W, BOWL_H, "mbf")
    x0, x1 = cx - rx, cx + rx
    wall = ('M%s,%s A%s,%s 0 0 0 %s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z'
            % (f(x0), f(cy), f(rx), f(ry), f(x1), f(cy), f(x1 - 4), f(190), f(300), f(BASE_Y), f(230), f(BASE_Y),
               f(150), f(BASE_Y), f(80), f(BASE_Y), f(x0 + 4), f(190), f(x0), f(cy)))
    # the foot
    front.add(ell(190, BASE_Y - 2, 78, 7, 'fill="%s" %s' % (shade, stroke(4))))
    front.add('<path d="%s" fill="%s" %s/>' % (wall, front.lin(base, shade, 0, 0, 1, 0.25), stroke(5)))
    wall_clip = front.clip('<path d="%s"/>' % wall)
    # a band of white dots round the belly
    front.add('<g clip-path="%s">' % wall_clip)
    front.add('<path d="M0,%s Q190,%s 380,%s" fill="none" stroke="%s" stroke-width="30"/>' % (
        f(170), f(246), f(170), SKY_HI))
    rnd_y = lambda t: (1 - t) ** 2 * 170 + 2 * t * (1 - t) * 246 + t * t * 170
    for k in range(9):
        t = (k + 0.5) / 9
        front.add('<circle cx="%s" cy="%s" r="6.5" fill="%s" %s/>' % (f(380 * t), f(rnd_y(t)), WHITE, stroke(2)))
    # shade on the lower right, shine on the left
    front.add('<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="%s" stroke-width="26" opacity="0.35"/>' % (
        f(360), f(120), f(350), f(200), f(290), f(258), f(200), f(262), SKY_SHADE))
    front.add('</g>')
    front.add('<path d="M%s,%s C%s,%s %s,%s %s,%s" fill="none" stroke="%s" stroke-width="11" '
              'stroke-linecap="round" opacity="0.6"/>' % (f(34), f(150), f(44), f(196), f(70), f(222), f(98), f(236), WHITE))
    # the rim's front half: its top surface between the outer and the inner edge
    front.add('<path d="M%s,%s A%s,%s 0 0 0 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" fill="%s" %s/>' % (
        f(x0), f(cy), f(rx), f(ry), f(x1), f(cy), f(icx + irx), f(icy), f(irx), f(iry), f(icx - irx), f(icy),
        hi, stroke(5)))
    front.add('<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" stroke="%s" stroke-width="3" '
              'stroke-linecap="round" opacity="0.9"/>' % (
                  f(x0 + 30), f(cy + 34), f(rx - 10), f(ry - 6), f(150), f(cy + ry - 2), WHITE))
    write(OUT, front)


# ---------------------------------------------------------------------------------------------
# What goes into the bowl (each on the bowl's canvas).

def heap(pic, cx, bottom, rx, top, colours, seed, dots=None):
    """A soft heap (flour, powder, sugar) standing on `bottom`, its top at `top`."""
    base, shade, hi = colours
    h = bottom - top
    pts = [(cx - rx, bottom), (cx - rx * 0.75, bottom - h * 0.45), (cx - rx * 0.4, bottom - h * 0.9),
           (cx, top), (cx + rx * 0.45, bottom - h * 0.88), (cx + rx * 0.8, bottom - h * 0.4), (cx + rx, bottom)]
    rnd = random.Random(seed)
    pts = [(x + rnd.uniform(-3, 3), y + rnd.uniform(-2, 2)) for x, y in pts]
    d = 'M%s,%s' % (f(pts[0][0]), f(pts[0][1]))
    for i in range(1, len(pts) - 1):
        mx, my = (pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2
        d += ' Q%s,%s %s,%s' % (f(pts[i][0]), f(pts[i][1]), f(mx), f(my))
    d += ' L%s,%s Z' % (f(pts[-1][0]), f(pts[-1][1]))
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.lin(base, shade, 0.2, 0, 0.8, 1), stroke(3.5)))
    c = pic.clip('<path d="%s"/>' % d)
    pic.add('<g clip-path="%s">%s</g>' % (c, ell(cx + rx * 0.45, bottom - h * 0.1, rx * 0.6, h * 0.55,
                                                'fill="%s" opacity="0.5"' % shade)))
    pic.add(ell(cx - rx * 0.3, top + h * 0.35, rx * 0.22, h * 0.14,
                'fill="%s" opacity="0.8" transform="rotate(-20 %s %s)"' % (hi, f(cx - rx * 0.3), f(top + h * 0.35))))
    for x, y, r in (dots or []):
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.8"/>' % (f(x), f(y), f(r), shade))


def layer(name, prefix):
    return Pic(name, BOWL_W, BOWL_H, prefix)


def make_flour():
    pic = layer("Pancake1_BowelFlour", "mfl")
    pic.add('<g clip-path="%s">' % inner_clip(pic, up=30))
    heap(pic, 150, 132, 112, 26, (FLOUR, FLOUR_SHADE, WHITE), 3,
         dots=[(110, 80, 2.5), (170, 64, 2), (196, 96, 2.5), (132, 104, 2), (82, 110, 2)])
    pic.add('</g>')
    write(OUT, pic)


def make_powder():
    pic = layer("Pancake1_BowlBakingPowder", "mbp")
    pic.add('<g clip-path="%s">' % inner_clip(pic, up=30))
    heap(pic, 262, 118, 70, 34, ("#ffffff", "#dfe8f2", "#ffffff"), 5,
         dots=[(246, 70, 2), (280, 86, 2.5), (262, 100, 2)])
    for x, y in ((238, 58), (292, 66)):
        pic.add(sparkle(x, y, 6, 1.5, "#fff2a8"))
    pic.add('</g>')
    write(OUT, pic)


def make_sugar():
    pic = layer("Pancake1_BowlSuger", "msg")
    pic.add('<g clip-path="%s">' % inner_clip(pic, up=30))
    heap(pic, 206, 100, 84, 20, ("#ffffff", "#e3ecf6", "#ffffff"), 8)
    rnd = random.Random(11)
    for _ in range(26):
        x = rnd.uniform(140, 272)
        y = rnd.uniform(30, 96)
        if abs(x - 206) / 84 + (96 - y) / 76 > 1.05:
            continue
        s = rnd.uniform(2.5, 4)
        pic.add('<rect x="%s" y="%s" width="%s" height="%s" rx="0.8" fill="%s" stroke="%s" stroke-width="1" '
                'transform="rotate(%d %s %s)"/>' % (f(x - s / 2), f(y - s / 2), f(s), f(s), SKY_HI, SKY_SHADE,
                                                     rnd.randint(0, 90), f(x), f(y)))
    for x, y in ((176, 44), (236, 40), (206, 72)):
        pic.add(sparkle(x, y, 7, 1.5))
    pic.add('</g>')
    write(OUT, pic)


def make_milk_layer():
    pic = layer("Pancake1_BowlMilk", "mmk")
    pic.add('<g clip-path="%s">' % inner_clip(pic))
    # A pool lying low in the bowl, so that the heaps poured before and after it still rise out of it.
    pic.add(ell(190, 106, 148, 32, 'fill="%s" %s' % (pic.lin(MILK, MILK_SHADE, 0, 0, 0.3, 1), stroke(3.5))))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
        f(116), f(110), f(190), f(126), f(270), f(108), MILK_SHADE))
    pic.add(ell(132, 94, 38, 7, 'fill="%s" opacity="0.9" transform="rotate(-6 132 94)"' % WHITE))
    pic.add('<circle cx="196" cy="90" r="4" fill="%s"/>' % WHITE)
    pic.add('</g>')
    write(OUT, pic)


def egg_in_bowl(pic, cx, cy, seed, white_op=1.0):
    """A cracked egg lying in the bowl: its white spread round the yolk, the yolk glossy."""
    pic.add('<path d="%s" fill="%s" fill-opacity="%s" stroke="%s" stroke-width="2.5" stroke-opacity="0.55"/>' % (
        blob(cx, cy + 3, 56, 25, 0.12, 10, seed), EGG_WHITE, white_op, INK))
    pic.add(ell(cx + 2, cy, 25, 19, 'fill="%s" %s' % (pic.rad(YOLK_HI, YOLK, 0.35, 0.3, 0.9), stroke(3))))
    pic.add(ell(cx + 9, cy + 6, 13, 8, 'fill="%s" opacity="0.45"' % YOLK_SHADE))
    pic.add(gloss(cx - 7, cy - 7, 7, 4, -20, 0.8))


EGG_SPOTS = [(122, 94), (252, 98), (188, 66)]


def make_bowl_eggs():
    for k, (x, y) in enumerate(EGG_SPOTS, start=1):
        pic = layer("Omlet1_bowl_egg%d" % k, "mbe%d" % k)
        pic.add('<g clip-path="%s">' % inner_clip(pic))
        egg_in_bowl(pic, x, y, 20 + k)
        pic.add('</g>')
        write(OUT, pic)


def make_egg_white():
    pic = layer("Omlet1_bowl_egg_white", "mew")
    pic.add('<g clip-path="%s">' % inner_clip(pic))
    pic.add(ell(190, 90, 160, 46, 'fill="%s" %s' % (pic.lin(EGG_WHITE, "#ecd8b0", 0, 0, 0.2, 1), stroke(3))))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" '
            'opacity="0.7"/>' % (f(70), f(104), f(130), f(126), f(220), f(128), "#ecd8b0"))
    pic.add(ell(124, 72, 42, 8, 'fill="%s" opacity="0.85" transform="rotate(-6 124 72)"' % WHITE))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
        f(230), f(112), f(280), f(108), f(312), f(92), EGG_WHITE_SHADE))
    pic.add('</g>')
    write(OUT, pic)


def specks(pic, seed, n, colour, edge, size=(2.2, 3.6), square=False):
    rnd = random.Random(seed)
    cx, cy, rx, ry = 190, 84, 150, 40
    placed = 0
    while placed < n:
        x, y = rnd.uniform(cx - rx, cx + rx), rnd.uniform(cy - ry, cy + ry)
        if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 > 1:
            continue
        placed += 1
        r = rnd.uniform(*size)
        if square:
            pic.add('<rect x="%s" y="%s" width="%s" height="%s" rx="0.8" fill="%s" stroke="%s" stroke-width="1.2" '
                    'transform="rotate(%d %s %s)"/>' % (f(x - r), f(y - r), f(2 * r), f(2 * r), colour, edge,
                                                         rnd.randint(0, 90), f(x), f(y)))
        else:
            pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="0.8"/>' % (
                f(x), f(y), f(r), colour, edge))


def make_salt_and_pepper_layers():
    pic = layer("Omlet1_bowl_salt", "mbs")
    specks(pic, 31, 46, WHITE, INK, (1.8, 2.6), square=True)
    write(OUT, pic)
    pic = layer("Omlet1_bowl_pepper", "mbpp")
    specks(pic, 37, 70, PEPPER, "#332d36", (1.4, 2.6))
    write(OUT, pic)


def swirl(pic, cx, cy, rx, ry, turns, colour, width, op, phase):
    """A spiral of stirring drawn on a surface ellipse."""
    pts = []
    n = 60
    for i in range(n + 1):
        t = i / n
        a = phase + t * turns * 2 * math.pi
        r = 0.15 + 0.8 * t
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in pts)
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="%s"/>' % (d, colour, f(width), op))


def mixture(name, colours, lumps, swirl_turns, phase, streaks, prefix, specks_of=None, smooth=False):
    base, shade, hi = colours
    pic = layer(name, prefix)
    dx = 4  # stands at design (380, 365): 4 units left of the bowl
    cx, cy = 190 + dx, 86
    pic.add('<g clip-path="%s">' % inner_clip(pic, dx))
    pic.add(ell(cx, cy, 164, 50, 'fill="%s" %s' % (pic.lin(base, shade, 0, 0, 0.3, 1), stroke(3.5))))
    surf = pic.clip(ell(cx, cy, 162, 48))
    pic.add('<g clip-path="%s">' % surf)
    for colour, width, op, ph in streaks:
        swirl(pic, cx, cy, 150, 42, swirl_turns, colour, width, op, phase + ph)
    rnd = random.Random(len(name) * 7 + int(phase * 10))
    for _ in range(lumps):
        x, y = rnd.uniform(cx - 130, cx + 130), rnd.uniform(cy - 32, cy + 32)
        if ((x - cx) / 140) ** 2 + ((y - cy) / 38) ** 2 > 1:
            continue
        r = rnd.uniform(5, 9)
        pic.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5" stroke-opacity="0.5"/>' % (
            blob(x, y, r * 1.3, r * 0.8, 0.2, 7, rnd.randint(0, 99)), FLOUR, INK))
    if specks_of:
        specks(pic, 41, 30, specks_of, "#332d36", (1.3, 2.2))
    pic.add('</g>')
    if smooth:
        pic.add(gloss(cx - 70, cy - 20, 34, 7, -6, 0.75))
        for x, y, r in ((cx + 60, cy - 10, 4), (cx + 80, cy + 6, 3), (cx - 20, cy + 18, 3.5)):
            pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
                f(x), f(y), f(r), hi, shade))
    else:
        pic.add(ell(cx - 80, cy - 24, 26, 5, 'fill="%s" opacity="0.7" transform="rotate(-6 %s %s)"' % (
            WHITE, f(cx - 80), f(cy - 24))))
    pic.add('</g>')
    write(OUT, pic)


def make_mixtures():
    batter = (BATTER, BATTER_SHADE, BATTER_HI)
    # the batter: flour and yolk streaks that smooth out
    mixture("Pancake1_BowlMixtureAni2", batter, 12, 2.2, 0.0,
            [(WHITE, 10, 0.8, 0.0), (YOLK, 7, 0.7, 1.6)], "mm2")
    mixture("Pancake1_BowlMixtureAni3", batter, 6, 2.4, 1.1,
            [(WHITE, 8, 0.6, 0.0), (YOLK, 6, 0.55, 1.8), (BATTER_SHADE, 4, 0.6, 3.0)], "mm3")
    mixture("Pancake1_BowlMixtureAni4", batter, 2, 2.6, 2.3,
            [(BATTER_HI, 7, 0.8, 0.0), (BATTER_SHADE, 4, 0.6, 2.0)], "mm4")
    mixture("Pancake1_BowlMixtureAni5", batter, 0, 2.0, 0.4, [(BATTER_HI, 5, 0.5, 0.0)], "mm5", smooth=True)
    beaten = (BEATEN, BEATEN_SHADE, BEATEN_HI)
    mixture("Omlet1_bowl_mix_ani1", beaten, 0, 2.2, 0.0,
            [(EGG_WHITE, 10, 0.85, 0.0), (YOLK_SHADE, 6, 0.6, 1.7)], "mo1", specks_of=PEPPER)
    mixture("Omlet1_bowl_mix_ani2", beaten, 0, 2.5, 1.3,
            [(EGG_WHITE, 7, 0.6, 0.0), (YOLK_SHADE, 5, 0.5, 2.0)], "mo2", specks_of=PEPPER)
    mixture("Omlet1_bowl_mix_ani3", beaten, 0, 2.7, 2.5,
            [(BEATEN_HI, 7, 0.7, 0.0), (YOLK_SHADE, 4, 0.45, 1.4)], "mo3", specks_of=PEPPER)
    mixture("Omlet1_bowl_mix_ani4", beaten, 0, 2.0, 0.4, [(BEATEN_HI, 5, 0.5, 0.0)], "mo4", specks_of=PEPPER,
            smooth=True)


# ---------------------------------------------------------------------------------------------
# Eggs: on the plate, knocking, the shell halves, the falling egg.

def egg_path(cx, cy, rx, ry):
    """An egg, wider below its middle."""
    top, bot = cy - ry, cy + ry
    return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z'
            % (f(cx), f(top), f(cx + rx * 0.62), f(top), f(cx + rx), f(cy - ry * 0.2), f(cx + rx), f(cy + ry * 0.25),
               f(cx + rx), f(cy + ry * 0.72), f(cx + rx * 0.55), f(bot), f(cx), f(bot),
               f(cx - rx * 0.55), f(bot), f(cx - rx), f(cy + ry * 0.72), f(cx - rx), f(cy + ry * 0.25),
               f(cx - rx), f(cy - ry * 0.2), f(cx - rx * 0.62), f(top), f(cx), f(top)))


def egg(pic, cx, cy, rx, ry, sw=3, cracked=False):
    base, shade, hi = EGG_SHELL
    d = egg_path(cx, cy, rx, ry)
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.rad(base, shade, 0.38, 0.32, 0.85), stroke(sw)))
    c = pic.clip('<path d="%s"/>' % d)
    pic.add('<g clip-path="%s">%s</g>' % (c, ell(cx + rx * 0.55, cy + ry * 0.55, rx * 0.75, ry * 0.6,
                                                'fill="%s" opacity="0.45"' % shade)))
    pic.add(ell(cx - rx * 0.38, cy - ry * 0.42, rx * 0.22, ry * 0.16,
                'fill="%s" opacity="0.85" transform="rotate(-30 %s %s)"' % (WHITE, f(cx - rx * 0.38), f(cy - ry * 0.42))))
    for x, y in ((cx + rx * 0.3, cy + ry * 0.1), (cx - rx * 0.2, cy + ry * 0.5)):
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.6"/>' % (f(x), f(y), f(max(1.2, rx * 0.05)), shade))
    if cracked:
        zig = [(cx - rx, cy - ry * 0.02)]
        n = 7
        for i in range(1, n):
            zig.append((cx - rx + 2 * rx * i / n, cy + (-ry * 0.16 if i % 2 else ry * 0.1)))
        zig.append((cx + rx, cy - ry * 0.02))
        pic.add('<g clip-path="%s"><polyline points="%s" fill="none" %s/></g>' % (
            c, ' '.join('%s,%s' % (f(x), f(y)) for x, y in zig), stroke(sw * 0.8)))


def make_eggs():
    pic = Pic("Omlet1_plate_egg", 58, 74, "mpe")
    egg(pic, 29, 37, 27, 35, 3)
    write(OUT, pic)
    for k, cracked in ((1, False), (2, True)):
        pic = Pic("Omlet1_egg_ani_%d" % k, 64, 84, "mea%d" % k)
        egg(pic, 32, 42, 30, 40, 3.5, cracked)
        write(OUT, pic)

    # the left half of a broken shell, hanging from its top right corner: dome on the left, the broken edge
    # down the right side, the inside showing along it
    pic = Pic("Omlet1_egg_ani_3", 40, 80, "mes")
    base, shade, hi = EGG_SHELL
    edge = [(37, 3), (31, 14), (36, 26), (29, 38), (35, 50), (28, 62), (34, 77)]
    d = 'M37,3 C19,3 3,24 3,46 C3,64 15,77 34,77 ' + ' '.join('L%s,%s' % (f(x), f(y)) for x, y in reversed(edge[:-1])) + ' Z'
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.rad(base, shade, 0.3, 0.3, 0.9), stroke(3)))
    lining = 'M' + ' L'.join('%s,%s' % (f(x - 6), f(y)) for x, y in edge) + ' ' + ' '.join(
        'L%s,%s' % (f(x), f(y)) for x, y in reversed(edge)) + ' Z'
    pic.add('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % (
        lining, EGG_WHITE, EGG_SHELL[1]))
    pic.add(ell(13, 26, 4, 9, 'fill="%s" opacity="0.8" transform="rotate(25 13 26)"' % WHITE))
    write(OUT, pic)

    # the egg falling out: white drawn out into a drop, the yolk in it
    pic = Pic("Omlet1_egg_ani_4", 60, 76, "med")
    d = 'M30,3 C36,18 56,34 56,50 C56,65 45,73 30,73 C15,73 4,65 4,50 C4,34 24,18 30,3 Z'
    pic.add('<path d="%s" fill="%s" fill-opacity="0.95" stroke="%s" stroke-width="2.5" stroke-opacity="0.6"/>' % (
        d, EGG_WHITE, INK))
    pic.add(ell(31, 51, 17, 16, 'fill="%s" %s' % (pic.rad(YOLK_HI, YOLK, 0.35, 0.3, 0.9), stroke(3))))
    pic.add(ell(37, 57, 8, 6, 'fill="%s" opacity="0.45"' % YOLK_SHADE))
    pic.add(gloss(24, 45, 5, 3, -25, 0.85))
    write(OUT, pic)

    # the plate the eggs wait on, eggs at local (63, 95), (132, 89), (97, 57) (omelette) and (83, 70),
    # (132, 69) (pancakes), y up
    pic = Pic("Omlet1_plate", 196, 150, "mpl")
    plate(pic, 98, 110, 93, 36, ring=PALETTE["strawberry"][0], sw=4)
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# Shakers: salt (110 x 250, holes at local (55, 230)) and pepper (86 x 256, holes at (43, 240)).

def shaker(pic, w, h, holes_at, body, cap, grains, grain_edge, ground_shadow=False):
    cx = w / 2
    cap_top, cap_bot = 6, 62
    foot = h - 12
    if ground_shadow:
        shadow(pic, cx + 3, foot + 4, w * 0.42, 5, 0.25, 2.5)
    bb, bs, bh = body
    # the glass body with its contents
    d = ('M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(cx - w * 0.36), f(cap_bot - 4), f(cx + w * 0.36), f(cap_bot - 4), f(w - 4), f(cap_bot + 20), f(w - 5),
        f(cap_bot + 50), f(w - 5), f(foot - 14), f(w - 5), f(foot), f(w - 22), f(foot), f(22), f(foot),
        f(5), f(foot), f(5), f(foot - 14)))
    d = d.replace(' Z', ' L5,%s Q4,%s %s,%s Z' % (f(cap_bot + 50), f(cap_bot + 20), f(cx - w * 0.36), f(cap_bot - 4)))
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.lin(bh, bb, 0, 0, 1, 0), stroke(4.5)))
    c = pic.clip('<path d="%s"/>' % d)
    fill_top = cap_bot + (foot - cap_bot) * 0.3
    pic.add('<g clip-path="%s">' % c)
    pic.add('<path d="M0,%s Q%s,%s %s,%s L%s,%s L0,%s Z" fill="%s"/>' % (
        f(fill_top), f(cx), f(fill_top - 10), f(w), f(fill_top), f(w), f(h), f(h), grains[0]))
    rnd = random.Random(int(w * 3 + h))
    for _ in range(int(w * h / 90)):
        x, y = rnd.uniform(4, w - 4), rnd.uniform(fill_top, foot)
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(rnd.uniform(1.2, 2.4)), grain_edge))
    pic.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" opacity="0.3"/>' % (
        f(w * 0.68), f(cap_bot), f(w * 0.32), f(h), bs))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.7"/>' % (
        f(w * 0.22), f(cap_bot + 24), f(w * 0.22), f(foot - 24), WHITE, f(w * 0.08)))
    pic.add('</g>')
    pic.add('<path d="%s" fill="none" %s/>' % (d, stroke(4.5)))
    # the cap: a rounded dome with holes round (holes_at)
    cb, cs, ch = cap
    cap_d = ('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z' % (
        f(cx - w * 0.4), f(cap_bot), f(cx - w * 0.42), f(cap_top), f(cx), f(cap_top), f(cx), f(cap_top),
        f(cx + w * 0.42), f(cap_top), f(cx + w * 0.4), f(cap_bot)))
    pic.add('<path d="%s" fill="%s" %s/>' % (cap_d, pic.lin(cb, cs, 0, 0, 1, 0.6), stroke(4.5)))
    pic.add('<rect x="%s" y="%s" width="%s" height="12" rx="5" fill="%s" %s/>' % (
        f(cx - w * 0.44), f(cap_bot - 10), f(w * 0.88), cs, stroke(4)))
    pic.add(crescent(cx - w * 0.06, cap_top + 26, w * 0.3, 18, 0.5))
    hx, hy = holes_at
    for dx, dy in ((0, 0), (-12, 4), (12, 4), (-6, -7), (6, -7)):
        pic.add('<circle cx="%s" cy="%s" r="2.6" fill="%s"/>' % (f(hx + dx), f(hy + dy), INK))


def make_shakers():
    salt_body = ("#eaf6fc", SKY_HI, WHITE)
    salt_cap = PALETTE["sky"]
    for name, ground in (("Omlet1_salt1", False), ("Omlet1_salt_shadow", True)):
        pic = Pic(name, 110, 250, "ms" + ("h" if ground else "1"))
        shaker(pic, 110, 250, (55, 20), salt_body, salt_cap, ("#ffffff",), "#dfe8f2", ground)
        write(OUT, pic)
    pic = Pic("Omlet1_pepper", 86, 256, "mpp")
    shaker(pic, 86, 256, (43, 16), ("#f4e6e0", "#e8d2c8", WHITE), PALETTE["tomato"], ("#6b5a60",), SEED)
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The whisk, 120 x 200: the handle up to the right, the wire loops down to the left. The whisk in the bowl
# is held at (0.7, 0.7) of its picture, where the handle meets the wires: (84, 60) from the top left.

WHISK_W, WHISK_H = 120, 200
NECK = (84, 60)
DIP = 44  # how far down its wires (from the neck) the whisk in the bowl goes into the batter


def whisk(pic, dipped=False):
    """The whisk; `dipped`: its wires go into the batter halfway down, where a ring of batter clings to them."""
    nx, ny = NECK
    # the head: three wire loops from the neck to the tip, seen turned a little
    tip = (24, 192)
    ang = math.atan2(tip[1] - ny, tip[0] - nx)
    length = math.hypot(tip[0] - nx, tip[1] - ny)
    ux, uy = math.cos(ang), math.sin(ang)
    px, py = -uy, ux
    base, shade, hi = PALETTE["metal"]
    cut = DIP  # how far down the wires the batter's surface lies
    if dipped:
        # keep what is above the batter's level surface
        cx, cy = nx + ux * cut, ny + uy * cut
        keep = '<rect x="0" y="0" width="%d" height="%s"/>' % (WHISK_W, f(cy))
        pic.add('<g clip-path="%s">' % pic.clip(keep))
    for k, wide in enumerate((34, 22, 10)):
        d = 'M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s' % (
            f(nx), f(ny),
            f(nx + ux * length * 0.35 + px * wide), f(ny + uy * length * 0.35 + py * wide),
            f(tip[0] - ux * 8 + px * wide * 0.9), f(tip[1] - uy * 8 + py * wide * 0.9),
            f(tip[0]), f(tip[1]),
            f(tip[0] - ux * 8 - px * wide * 0.9), f(tip[1] - uy * 8 - py * wide * 0.9),
            f(nx + ux * length * 0.35 - px * wide), f(ny + uy * length * 0.35 - py * wide),
            f(nx), f(ny))
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="7.5" stroke-linecap="round"/>' % (d, INK))
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>' % (
            d, hi if k == 0 else base))
    if dipped:
        pic.add('</g>')
        # the batter swirling round the wires where they go in (a colour between the batter and the beaten egg)
        cx, cy = nx + ux * cut, ny + uy * cut
        pic.add('<path d="%s" fill="%s" %s/>' % (blob(cx, cy + 1, 40, 10, 0.15, 9, 6), "#fdd680", stroke(3)))
        pic.add(ell(cx - 14, cy - 2, 12, 3.5, 'fill="%s" opacity="0.8"' % WHITE))
        for dx, r in ((-26, 4), (18, 3)):
            pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(cx + dx), f(cy - 14 - r), f(r), "#fdd680", stroke(2)))
    # the handle
    hx, hy = 112, 8
    hb, hs, hh = PALETTE["strawberry"]
    hang = math.atan2(hy - ny, hx - nx)
    hl = math.hypot(hx - nx, hy - ny)
    pic.add('<g transform="translate(%s %s) rotate(%s)">' % (f(nx), f(ny), f(math.degrees(hang))))
    pic.add('<rect x="-4" y="-11" width="%s" height="22" rx="11" fill="%s" %s/>' % (
        f(hl + 2), pic.lin(hh, hs, 0, 0, 0, 1), stroke(4)))
    pic.add('<rect x="-8" y="-9" width="16" height="18" rx="4" fill="%s" %s/>' % (base, stroke(3.5)))
    pic.add('<path d="M14,-5 L%s,-5" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.7"/>' % (
        f(hl - 12), WHITE))
    pic.add('<circle cx="%s" cy="0" r="3.5" fill="%s" %s/>' % (f(hl - 10), hs, stroke(2)))
    pic.add('</g>')


# The whisk in the bowl is held at (0.7, 0.7) of its picture: there, under the finger, its wires go into the
# batter, so the picture is the resting whisk moved to put that point at (0.7, 0.3) from the top left, on a
# canvas big enough for the handle above it (the part in the batter is not drawn).
DIPPED_W, DIPPED_H = 200, 360


def make_whisks():
    pic = Pic("Omlet1_stair", WHISK_W, WHISK_H, "mst")
    whisk(pic)
    write(OUT, pic)
    pic = Pic("Omlet1_stair1", DIPPED_W, DIPPED_H, "mst1")
    nx, ny = NECK
    tip = (24, 192)
    length = math.hypot(tip[0] - nx, tip[1] - ny)
    k = DIP / length
    at = (nx + (tip[0] - nx) * k, ny + (tip[1] - ny) * k)
    pic.add('<g transform="translate(%s %s)">' % (f(0.7 * DIPPED_W - at[0]), f(0.3 * DIPPED_H - at[1])))
    whisk(pic, dipped=True)
    pic.add('</g>')
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# Packets: flour (150 x 200, torn open at local (16, 166)), baking powder (110 x 160, spout at (4, 136)),
# milk (120 x 190, spout at (30, 160)) and its stream.

def wheat(pic, cx, cy, s):
    g = '<g transform="translate(%s %s) scale(%s)">' % (f(cx), f(cy), f(s))
    g += '<path d="M0,26 Q-2,0 2,-26" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % INK
    for i in range(4):
        y = -20 + i * 11
        for side in (-1, 1):
            g += ('<ellipse cx="%s" cy="%s" rx="5" ry="9" fill="%s" stroke="%s" stroke-width="2" '
                  'transform="rotate(%d %s %s)"/>' % (f(side * 6), f(y), PALETTE["butter"][0], INK, side * 30,
                                                      f(side * 6), f(y)))
    g += '<ellipse cx="1" cy="-28" rx="4.5" ry="8" fill="%s" stroke="%s" stroke-width="2"/>' % (PALETTE["butter"][0], INK)
    return g + '</g>'


def make_flour_packet():
    w, h = 150, 200
    pic = Pic("Pancake1_FlourPacket", w, h, "mfp")
    base, shade, hi = "#fff4dc", "#f2d9a6", "#ffffff"
    # the bag with its folded top; its top left corner torn off
    body = 'M30,22 L142,22 Q146,22 146,28 L146,186 Q146,196 136,196 L14,196 Q4,196 4,186 L4,44 Z'
    pic.add('<path d="%s" fill="%s" %s/>' % (body, pic.lin(base, shade, 0, 0, 1, 0.2), stroke(4.5)))
    pic.add('<path d="M50,22 L54,6 L136,6 L142,22 Z" fill="%s" %s/>' % (shade, stroke(4)))
    for x in range(66, 134, 14):
        pic.add('<path d="M%d,9 L%d,20" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.7"/>' % (x, x - 2, INK))
    # the tear and the flour inside it
    pic.add('<path d="M4,44 L30,22 L26,30 L20,28 L18,36 L10,36 Z" fill="%s" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/>' % (WHITE, INK))
    pic.add('<path d="%s" fill="%s" opacity="0.9"/>' % (blob(14, 32, 10, 7, 0.2, 7, 4), WHITE))
    # the label: a blue oval with a wheat ear
    pic.add(ell(76, 118, 52, 46, 'fill="%s" %s' % (pic.lin(SKY, SKY_SHADE), stroke(3.5))))
    pic.add(ell(76, 118, 42, 36, 'fill="%s" stroke="%s" stroke-width="2"' % (SKY_HI, WHITE)))
    pic.add(wheat(pic, 76, 118, 0.95))
    pic.add('<path d="M24,178 Q76,186 128,178" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % SKY)
    pic.add('<path d="M14,60 L14,176" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.7"/>' % WHITE)
    pic.add('<path d="M136,40 L136,184" stroke="%s" stroke-width="9" stroke-linecap="round" opacity="0.35"/>' % shade)
    write(OUT, pic)


def make_powder_tin():
    w, h = 110, 160
    pic = Pic("Pancake1_BakingPowder", w, h, "mpt")
    base, shade, hi = PALETTE["tomato"]
    body = 'M10,36 L100,36 L100,146 Q100,156 90,156 L20,156 Q10,156 10,146 Z'
    pic.add('<path d="%s" fill="%s" %s/>' % (body, pic.lin(hi, shade, 0, 0, 1, 0.2), stroke(4.5)))
    # label band with a little puffed-up cake
    pic.add('<rect x="10" y="70" width="90" height="52" fill="%s" %s/>' % (CREAM, stroke(3)))
    pic.add('<path d="M38,108 L72,108 L68,94 L42,94 Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (
        PALETTE["strawberry"][0], INK))
    pic.add('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (blob(55, 88, 18, 11, 0.1, 8, 2), "#f2b25a", INK))
    pic.add(sparkle(82, 82, 6, 1.5, PALETTE["butter"][0]))
    pic.add(sparkle(28, 84, 4.5, 1.5, PALETTE["butter"][0]))
    # the lid and the spout at the top left
    pic.add(ell(55, 36, 46, 12, 'fill="%s" %s' % (WHITE, stroke(4))))
    pic.add('<rect x="8" y="26" width="94" height="12" rx="6" fill="%s" %s/>' % (CREAM_SHADE, stroke(3.5)))
    pic.add('<path d="M4,22 L26,16 L28,30 L10,34 Z" fill="%s" %s/>' % (WHITE, stroke(3.5)))
    pic.add('<path d="M16,24 L14,16" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % INK)
    pic.add('<path d="M20,48 L20,144" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.55"/>' % WHITE)
    write(OUT, pic)


def make_milk_carton():
    w, h = 120, 190
    pic = Pic("Pancake1_MilkPacket", w, h, "mmp")
    base, shade, hi = WHITE, MILK_SHADE, WHITE
    # gable top; the opened spout on its left slope at (30, 30)
    pic.add('<path d="M8,48 L26,16 L94,16 L112,48 Z" fill="%s" %s/>' % (shade, stroke(4.5)))
    pic.add('<rect x="30" y="4" width="60" height="14" rx="3" fill="%s" %s/>' % (WHITE, stroke(3.5)))
    pic.add('<path d="M18,34 L30,14 L42,34 Z" fill="%s" %s/>' % (SKY_HI, stroke(3)))
    pic.add('<path d="M25,31 L30,22 L35,31 Z" fill="%s"/>' % INK)
    body = 'M8,48 L112,48 L112,176 Q112,186 102,186 L18,186 Q8,186 8,176 Z'
    pic.add('<path d="%s" fill="%s" %s/>' % (body, pic.lin(base, shade, 0, 0, 1, 0.2), stroke(4.5)))
    # a sky band with a milk splash
    pic.add('<path d="M8,96 Q60,84 112,96 L112,150 L8,150 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (SKY, INK))
    pic.add('<path d="M30,130 Q36,108 50,114 Q56,96 64,112 Q78,102 82,124 Q92,128 86,138 L34,138 Q24,136 30,130 Z" '
            'fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (WHITE, INK))
    pic.add('<path d="M60,64 Q70,76 60,84 Q50,76 60,64 Z" fill="%s" stroke="%s" stroke-width="2.5"/>' % (SKY, INK))
    pic.add('<path d="M20,58 L20,172" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.8"/>' % WHITE)
    pic.add('<path d="M104,56 L104,176" stroke="%s" stroke-width="8" stroke-linecap="round" opacity="0.6"/>' % shade)
    write(OUT, pic)


def make_milk_streams():
    # hangs from its top right corner at the carton's spout, straight down to the milk in the bowl
    w, h = 44, 176
    for k in (1, 2):
        pic = Pic("Pancake1_Milkplist%d" % k, w, h, "mms%d" % k)
        wob = 3 if k == 1 else -3
        left = [(26, 0), (24 + wob, 50), (26 - wob, 100), (24 + wob, 150), (22, 160)]
        right = [(42, 0), (40 + wob, 50), (42 - wob, 100), (40 + wob, 150), (40, 160)]
        d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in left)
        d += ' Q30,%s 12,172 Q31,168 50,172 Q44,166 %s,%s' % (f(168), f(right[-1][0]), f(right[-1][1]))
        d += ' L' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in reversed(right)) + ' Z'
        d = d.replace('50,172', '43,172')
        pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.lin(WHITE, MILK_SHADE, 0, 0, 1, 0), stroke(3)))
        pic.add('<path d="M30,8 L%s,60 L30,110" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" '
                'opacity="0.9"/>' % (f(29 + wob), SKY_HI))
        for x, y in ((10 if k == 1 else 36, 156), (6 if k == 1 else 40, 166)):
            pic.add('<circle cx="%s" cy="%s" r="3" fill="%s" stroke="%s" stroke-width="1.5"/>' % (f(x), f(y), WHITE, INK))
        write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The sugar: a dish (176 x 104) and its heap (130 x 60, at local (88, 73), y up).

def make_sugar_dish():
    pic = Pic("Pancake1_SugerPlate", 176, 104, "msp")
    base, shade, hi = PALETTE["pink"]
    pic.add(ell(90, 96, 60, 6, 'fill="%s" opacity="0.22"' % INK))
    pic.add('<path d="M6,52 Q12,94 88,96 Q164,94 170,52 Z" fill="%s" %s/>' % (pic.lin(base, shade, 0, 0, 1, 0.6), stroke(4.5)))
    pic.add(ell(88, 52, 82, 24, 'fill="%s" %s' % (hi, stroke(4.5))))
    pic.add(ell(88, 56, 64, 15, 'fill="%s" stroke="%s" stroke-width="2.5"' % (WHITE, shade)))
    for k in range(6):
        t = (k + 0.5) / 6
        x = 18 + 140 * t
        y = 52 + 40 * math.sin(math.pi * t) * 0.72
        pic.add('<circle cx="%s" cy="%s" r="4" fill="%s"/>' % (f(x), f(y + 4), WHITE))
    pic.add('<path d="M20,62 Q30,80 52,86" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.6"/>' % WHITE)
    write(OUT, pic)

    pic = Pic("Pancake1_SugerInPlate", 130, 60, "msh")
    heap(pic, 65, 58, 62, 6, ("#ffffff", "#e3ecf6", "#ffffff"), 9)
    rnd = random.Random(13)
    for _ in range(18):
        x, y = rnd.uniform(20, 110), rnd.uniform(14, 54)
        if abs(x - 65) / 62 + (58 - y) / 52 > 1.0:
            continue
        s = rnd.uniform(2.5, 4)
        pic.add('<rect x="%s" y="%s" width="%s" height="%s" rx="0.8" fill="%s" stroke="%s" stroke-width="1" '
                'transform="rotate(%d %s %s)"/>' % (f(x - s / 2), f(y - s / 2), f(s), f(s), SKY_HI, SKY_SHADE,
                                                     rnd.randint(0, 90), f(x), f(y)))
    pic.add(sparkle(44, 24, 6, 1.5))
    pic.add(sparkle(86, 34, 5, 1.5))
    write(OUT, pic)


def main():
    make_bowl()
    make_flour()
    make_powder()
    make_sugar()
    make_milk_layer()
    make_bowl_eggs()
    make_egg_white()
    make_salt_and_pepper_layers()
    make_mixtures()
    make_eggs()
    make_shakers()
    make_whisks()
    make_flour_packet()
    make_powder_tin()
    make_milk_carton()
    make_milk_streams()
    make_sugar_dish()


if __name__ == "__main__":
    main()
