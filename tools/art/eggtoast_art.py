#!/usr/bin/env python3
"""Writes the SVG sources of the egg toast's bread-cutting and frying pictures.

Run from anywhere: python3 tools/art/eggtoast_art.py
Output: assets/images/eggtoast/*.svg (committed).

Two families share their geometry here:

- The slice seen from above (EggToast1_*): the whole slice, the holed slice, the cut-out disc and the
  round mould. The hole is at the centre of the slice's canvas, because the mould and the disc are both
  placed on the slice's own position.
- The slice lying in the pan, seen at the pan's angle (EggToast2_pan_*, bake, plate_bread): every frame
  shares one canvas and one hole, so the egg dropped onto the slice, the fried slice and the pepper and
  salt lying on it line up whatever frame is shown. The butter's melting frames share their own canvas.
"""
import math
import os
import random

from artkit import (INK, ROOT, SEED, WHITE, Pic, f, f1, gloss, shadow, smooth_closed, stroke, write)

OUT = os.path.join(ROOT, "assets", "images", "eggtoast")

CRUMB, CRUMB_SHADE, CRUMB_HI = "#f7d9a0", "#ecc07a", "#fdeccb"
CRUST, CRUST_SHADE, TOASTED = "#d98a3c", "#c9772e", "#b5652a"
EGG_WHITE, EGG_WHITE_SHADE = "#fffaf0", "#f0e4cc"
YOLK, YOLK_SHADE, YOLK_HI = "#ffb81c", "#f08c00", "#fff0a0"
BUTTER, BUTTER_SHADE, BUTTER_HI = "#ffd447", "#f0a92a", "#fff2a8"
SALT = "#ffffff"

# A slice of bread seen from above: domed top with two shoulders, straight sides, round corners
# (x, y as fractions of the slice's width and height, y down).
BREAD_SHAPE = [(-0.40, -0.50), (0.0, -0.52), (0.40, -0.50), (0.46, -0.36), (0.44, -0.05), (0.46, 0.15),
               (0.50, 0.32), (0.44, 0.47), (0.22, 0.51), (0.0, 0.50), (-0.22, 0.51), (-0.44, 0.47), (-0.50, 0.32),
               (-0.46, 0.15), (-0.44, -0.05), (-0.46, -0.36)]


def bread_path(cx, cy, w, h):
    return smooth_closed([(cx + x * w, cy + y * h) for x, y in BREAD_SHAPE], f1)


def path(d, attrs):
    return '<path d="%s" %s/>' % (d, attrs)


def ellipse(cx, cy, rx, ry, attrs):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f1(cx), f1(cy), f1(rx), f1(ry), attrs)


def crumbs(pic, cx, cy, w, h, keep_out, n, seed, colour, op=0.5):
    """A few crumb dots on the slice's face, none inside the hole (keep_out: cx, cy, rx, ry)."""
    rnd = random.Random(seed)
    placed = 0
    while placed < n:
        x = cx + rnd.uniform(-0.36, 0.36) * w
        y = cy + rnd.uniform(-0.36, 0.38) * h
        hx, hy, hrx, hry = keep_out
        if ((x - hx) / (hrx + 8)) ** 2 + ((y - hy) / (hry + 8)) ** 2 < 1:
            continue
        pic.add(ellipse(x, y, 2.6, 1.7, 'fill="%s" opacity="%s" transform="rotate(%d %s %s)"'
                        % (colour, op, rnd.randint(-40, 40), f1(x), f1(y))))
        placed += 1


# ---------------------------------------------------------------------------------------------
# The slice seen from above, 200 x 190; the hole (and the mould's edge) at the canvas centre.

SL_W, SL_H = 200, 190
SL_FACE = (100, 88, 190, 166)        # face centre and size; the slice's thickness shows 12 px below it
HOLE = (100, 95, 46)                 # the round hole: centre and radius

# The slice is as wide on the work place and on its plates as the toast in the pan (120): the two slices on
# a plate lie one over the other. The boxes of the pictures stay as they are (the drops on the work place
# and the mould's pick-up are decided by them), so the slice, its disc and the mould are drawn at this
# scale about the middle of their canvases; the stages pick a slice by the part of its box it draws.
BOARD_SCALE = 0.612


def write_board(pic, w, h):
    pic.body = (['<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">' % (f(w / 2), f(h / 2), BOARD_SCALE,
                                                                               f(-w / 2), f(-h / 2))]
                + pic.body + ["</g>"])
    write(OUT, pic)


def slice_face(pic, holed, toast=False):
    cx, cy, w, h = SL_FACE
    sw = 4.5
    shadow(pic, cx + 3, cy + h / 2 + 9, w * 0.44, 7, op=0.22, sd=3)
    hx, hy, hr = HOLE
    mask = ""
    if holed:
        # The hole goes through the crust, the crumb and the thickness alike.
        m = pic.uid("m")
        pic.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="white"/>'
                        '<circle cx="%s" cy="%s" r="%s" fill="black"/></mask>' % (m, SL_W, SL_H, f1(hx), f1(hy), f1(hr)))
        mask = ' mask="url(#%s)"' % m
    g = ['<g%s>' % mask]
    # the slice's thickness, seen below its face
    g.append('<g transform="translate(0 12)">%s</g>' % path(bread_path(cx, cy, w, h), 'fill="%s" %s'
                                                              % (TOASTED, stroke(sw))))
    g.append(path(bread_path(cx, cy, w, h), 'fill="%s" %s' % (pic.lin(CRUST, CRUST_SHADE, 0, 0, 1, 1), stroke(sw))))
    inner = bread_path(cx, cy + 3, w - 28, h - 28)
    crumb = pic.rad(CRUMB_HI, CRUMB_SHADE, 0.4, 0.35, 0.85) if not toast else pic.rad("#fbe2a6", "#eeb864")
    g.append(path(inner, 'fill="%s" stroke="%s" stroke-width="2.5"' % (crumb, CRUST_SHADE)))
    g.append(path(inner, 'fill="none" stroke="%s" stroke-width="7" opacity="0.22"' % CRUST))
    g.append("</g>")
    pic.add("".join(g))
    crumbs(pic, cx, cy, w, h, (hx, hy, hr, hr) if holed else (0, 0, 0.1, 0.1), 14, 5, TOASTED)
    if holed:
        # the cut wall of the hole: crumb seen on its far (upper) side, the cut edge outlined
        pic.add(path("M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z"
                     % (f1(hx - hr), f1(hy), f1(hr), f1(hr), f1(hx + hr), f1(hy), f1(hr), f1(hr * 0.78),
                        f1(hx - hr), f1(hy)), 'fill="%s"' % CRUMB_SHADE))
        pic.add(ellipse(hx, hy, hr, hr, 'fill="none" %s' % stroke(3.5)))
    # the highlight on the crust's top-left shoulder
    pic.add(path("M%s,%s Q%s,%s %s,%s" % (f1(cx - w * 0.38), f1(cy - h * 0.2), f1(cx - w * 0.36), f1(cy - h * 0.44),
                                          f1(cx - w * 0.14), f1(cy - h * 0.46)),
                 'fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.55"' % WHITE))


def make_slices():
    pic = Pic("EggToast1_bread", SL_W, SL_H, "eb")
    slice_face(pic, holed=False)
    write_board(pic, SL_W, SL_H)
    pic = Pic("EggToast1_hole_bread", SL_W, SL_H, "eh")
    slice_face(pic, holed=True)
    write_board(pic, SL_W, SL_H)


def make_disc():
    """The cut-out disc: the slice's crumb inside the hole, with its own small shade."""
    r = HOLE[2]
    size = int(2 * r + 4)
    c = size / 2
    pic = Pic("EggToast1_bread_inner_part", size, size, "ed")
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f1(c), f1(c), f1(r), pic.rad(CRUMB_HI, CRUMB_SHADE,
                                                                                              0.4, 0.35, 0.9),
                                                               stroke(3.5)))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="5" opacity="0.25"/>'
            % (f1(c), f1(c), f1(r - 6), CRUST))
    rnd = random.Random(9)
    for _ in range(6):
        a, rr = rnd.uniform(0, 2 * math.pi), rnd.uniform(0.2, 0.7) * r
        pic.add(ellipse(c + math.cos(a) * rr, c + math.sin(a) * rr, 2.6, 1.7, 'fill="%s" opacity="0.5"' % TOASTED))
    pic.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f1(c - r * 0.62), f1(c - r * 0.1), f1(r * 0.65), f1(r * 0.65),
                                                f1(c - r * 0.05), f1(c - r * 0.64)),
                 'fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.6"' % WHITE))
    write_board(pic, size, size)


MOULD_W = MOULD_H = 128


def make_mould():
    """The round mould seen from above: a pink grip ring round a metal cutting edge the size of the hole,
    with a bar and knob across it to hold."""
    pic = Pic("EggToast1_round_mold", MOULD_W, MOULD_H, "em")
    c = MOULD_W / 2
    hr = HOLE[2]
    outer = c - 3
    pink, pink_shade, pink_hi = "#ff6f8e", "#d9456a", "#ffb3c4"
    metal, metal_shade, metal_hi = "#c9d3dc", "#8e9ba8", "#f4f8fb"
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.25"/>' % (f1(c + 3), f1(c + 4), f1(outer - 1), INK))
    ring = ('M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0 Z M%s,%s a%s,%s 0 1 1 %s,0 a%s,%s 0 1 1 %s,0 Z'
            % (f1(c - outer), f1(c), f1(outer), f1(outer), f1(2 * outer), f1(outer), f1(outer), f1(-2 * outer),
               f1(c - hr - 5), f1(c), f1(hr + 5), f1(hr + 5), f1(2 * hr + 10), f1(hr + 5), f1(hr + 5),
               f1(-2 * hr - 10)))
    pic.add(path(ring, 'fill="%s" fill-rule="evenodd" %s' % (pic.lin(pink, pink_shade, 0, 0, 1, 1), stroke(4.5))))
    # the metal cutting edge just inside the grip: the hole's own size
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="7"/>'
            % (f1(c), f1(c), f1(hr + 1.5), metal_shade))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="4"/>'
            % (f1(c), f1(c), f1(hr + 2.5), metal))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2"/>' % (f1(c), f1(c), f1(hr - 2), INK))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2.5"/>' % (f1(c), f1(c), f1(hr + 5),
                                                                                           INK))
    # the highlight on the grip
    pic.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f1(c - outer + 7), f1(c - 4), f1(outer - 8), f1(outer - 8),
                                                f1(c - 6), f1(c - outer + 7)),
                 'fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.6"' % pink_hi))
    # the bar across, and the knob in the middle
    bar = '<rect x="%s" y="%s" width="%s" height="14" rx="7" %%s/>' % (f1(c - hr - 4), f1(c - 7), f1(2 * hr + 8))
    pic.add(bar % ('fill="%s" %s' % (pic.lin(metal_hi, metal_shade), stroke(3.5))))
    pic.add('<circle cx="%s" cy="%s" r="19" fill="%s" opacity="0.25"/>' % (f1(c + 2), f1(c + 4), INK))
    pic.add('<circle cx="%s" cy="%s" r="18" fill="%s" %s/>' % (f1(c), f1(c), pic.rad(pink_hi, pink, 0.35, 0.3, 0.8),
                                                              stroke(4)))
    pic.add(gloss(c - 6, c - 7, 6, 3, -30, 0.7, dot=False))
    write_board(pic, MOULD_W, MOULD_H)


# ---------------------------------------------------------------------------------------------
# The slice lying in the pan, 180 x 132, seen at the pan's angle (squashed to 0.72 of its height).

PB_W, PB_H = 180, 132
PB_FACE = (90, 60, 172, 112)         # face centre and size; the thickness shows 10 px below
PB_HOLE = (90, 65, 37, 26)           # the hole's ellipse: centre and radii


def pan_slice(pic, toasted, holed=True):
    cx, cy, w, h = PB_FACE
    sw = 4.5
    hx, hy, hrx, hry = PB_HOLE
    crust, crust_shade = (CRUST, CRUST_SHADE) if not toasted else (CRUST_SHADE, TOASTED)
    g = []
    m = pic.uid("m")
    pic.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="white"/>%s</mask>'
                    % (m, PB_W, PB_H, ellipse(hx, hy, hrx, hry, 'fill="black"') if holed else ""))
    g.append('<g mask="url(#%s)">' % m)
    g.append('<g transform="translate(0 10)">%s</g>' % path(bread_path(cx, cy, w, h), 'fill="%s" %s'
                                                              % ("#a65a24" if toasted else TOASTED, stroke(sw))))
    g.append(path(bread_path(cx, cy, w, h), 'fill="%s" %s' % (pic.lin(crust, crust_shade, 0, 0, 1, 1), stroke(sw))))
    inner = bread_path(cx, cy + 2, w - 24, h - 20)
    crumb = (pic.rad(CRUMB_HI, CRUMB_SHADE, 0.4, 0.35, 0.85) if not toasted
             else pic.rad("#f9d58e", "#e4a453", 0.4, 0.35, 0.85))
    g.append(path(inner, 'fill="%s" stroke="%s" stroke-width="2.5"' % (crumb, crust_shade)))
    g.append(path(inner, 'fill="none" stroke="%s" stroke-width="6" opacity="%s"' % (crust, 0.35 if toasted else 0.22)))
    g.append("</g>")
    pic.add("".join(g))
    crumbs(pic, cx, cy, w, h, (hx, hy, hrx, hry), 12, 7, TOASTED, 0.6 if toasted else 0.5)
    if holed:
        pic.add(path("M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z"
                     % (f1(hx - hrx), f1(hy), f1(hrx), f1(hry), f1(hx + hrx), f1(hy), f1(hrx), f1(hry * 0.72),
                        f1(hx - hrx), f1(hy)), 'fill="%s"' % (CRUMB_SHADE if not toasted else "#e4a453")))
        pic.add(ellipse(hx, hy, hrx, hry, 'fill="none" %s' % stroke(3)))
    pic.add(path("M%s,%s Q%s,%s %s,%s" % (f1(cx - w * 0.38), f1(cy - h * 0.18), f1(cx - w * 0.36), f1(cy - h * 0.44),
                                          f1(cx - w * 0.14), f1(cy - h * 0.46)),
                 'fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.5"' % WHITE))


def egg_in_hole(pic, cooked):
    """The egg lying in the slice's hole: its white spreads a little over the hole's rim, the yolk on top.
    Raw (cooked 0) the white is clear and glossy; setting (0.5) and fried (1) it turns white."""
    hx, hy, hrx, hry = PB_HOLE
    rx, ry = hrx + 7, hry + 6
    white_op = 0.8 + 0.2 * cooked
    pic.add(path(smooth_closed([(hx + rx * k * math.cos(a), hy + 1 + ry * k * math.sin(a))
                                for a, k in ((i * math.pi / 5, 1 + 0.07 * ((i * 7) % 3 - 1)) for i in range(10))], f1),
                 'fill="%s" fill-opacity="%s" %s' % (pic.rad(EGG_WHITE, EGG_WHITE_SHADE if cooked else "#f6efe0",
                                                             0.4, 0.35, 0.8), f1(white_op), stroke(3))))
    if cooked >= 1:
        # a golden frill where the white has fried crisp
        pic.add(ellipse(hx, hy + 1, rx - 3, ry - 3, 'fill="none" stroke="#f2c76b" stroke-width="3" opacity="0.6"'))
    yx, yy, yr = hx + 2, hy - 2, 17
    pic.add(ellipse(yx + 2, yy + 3, yr, yr * 0.8, 'fill="%s" opacity="0.18"' % INK))
    yolk = YOLK if cooked < 1 else "#ffaa14"
    pic.add(ellipse(yx, yy, yr, yr * 0.82, 'fill="%s" %s' % (pic.rad("#ffc933", YOLK_SHADE, 0.38, 0.32, 0.8)
                                                            if cooked < 1 else pic.rad(yolk, YOLK_SHADE), stroke(3))))
    pic.add(gloss(yx - 6, yy - 5, 6, 2.6, -30, 0.85))
    if not cooked:
        pic.add(gloss(hx - rx * 0.55, hy - ry * 0.1, 7, 2.5, -40, 0.7, dot=False))


def specks(pic, colour, n, seed, size, outline):
    """Seasoning lying on the toast: mostly on the egg, a few on the bread round it."""
    hx, hy, hrx, hry = PB_HOLE
    rnd = random.Random(seed)
    for i in range(n):
        spread = 1.25 if i < n * 0.7 else 2.1
        a = rnd.uniform(0, 2 * math.pi)
        rr = math.sqrt(rnd.uniform(0, 1))
        x = hx + math.cos(a) * hrx * spread * rr
        y = hy + math.sin(a) * hry * spread * rr
        s = size * rnd.uniform(0.8, 1.2)
        extra = ' stroke="%s" stroke-width="0.8" stroke-opacity="0.5"' % outline if outline else ""
        pic.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" transform="rotate(%d %s %s)"%s/>'
                % (f1(x - s / 2), f1(y - s / 2), f1(s), f1(s), f1(s * 0.3), colour, rnd.randint(0, 90), f1(x), f1(y),
                   extra))


# The slice is one size from the pan to the plate: the serving plate (417 x 272 at 0.45, so 188 on screen)
# holds two slices, each 0.675 of the 172 px face drawn here, 116 x 76 on screen. The pan frames, the egg
# and the seasoning lying on it and the served toast are drawn at that size in their shared canvas (about
# its centre), and the scenes show them at a net scale of 1 in the pan, on the spatula and on the plate.
SLICE_SCALE = 0.675


def write_slice(pic):
    cx, cy = PB_W / 2, PB_H / 2
    pic.body = (['<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">' % (f(cx), f(cy), SLICE_SCALE,
                                                                               f(-cx), f(-cy))]
                + pic.body + ["</g>"])
    write(OUT, pic)


def make_pan_pictures():
    pic = Pic("EggToast2_pan_bread", PB_W, PB_H, "pb")
    pan_slice(pic, toasted=False)
    write_slice(pic)
    for name, cooked in (("EggToast2_pan_bread_egg", 0), ("EggToast2_pan_bread_egg1", 0.5)):
        pic = Pic(name, PB_W, PB_H, name[-4:].replace("_", "e"))
        egg_in_hole(pic, cooked)
        write_slice(pic)
    pic = Pic("EggToast2_bake_pan_bread", PB_W, PB_H, "bk")
    pan_slice(pic, toasted=True)
    egg_in_hole(pic, 1)
    write_slice(pic)
    pic = Pic("EggToast2_pan_pepper", PB_W, PB_H, "pp")
    specks(pic, SEED, 34, 11, 3.2, None)
    write_slice(pic)
    pic = Pic("EggToast2_pan_salt", PB_W, PB_H, "ps")
    specks(pic, SALT, 30, 23, 3.4, INK)
    write_slice(pic)
    # The served toast: the fried slice with its pepper and salt, lifted out of the pan (same canvas, so the
    # spatula takes up exactly what lay in the pan).
    pic = Pic("EggToast2_plate_bread", PB_W, PB_H, "pl")
    pan_slice(pic, toasted=True)
    egg_in_hole(pic, 1)
    specks(pic, SEED, 34, 11, 3.2, None)
    specks(pic, SALT, 30, 23, 3.4, INK)
    write_slice(pic)


# ---------------------------------------------------------------------------------------------
# The butter and its melting, 180 x 110 for every frame: a pat that slumps into a golden puddle.

BU_W, BU_H = 180, 110


def butter_frame(pic, i, t):
    cx, cy = BU_W / 2, BU_H / 2 + 6
    # the puddle spreading under the pat
    if t > 0:
        prx, pry = 30 + 58 * t, 20 + 26 * t
        pic.add(path(smooth_closed([(cx + prx * k * math.cos(a), cy + 10 * (1 - t) + pry * k * math.sin(a))
                                    for a, k in ((j * math.pi / 6, 1 + 0.06 * ((j * 5) % 3 - 1)) for j in range(12))],
                                   f1),
                     'fill="%s" fill-opacity="%s" %s' % (pic.rad(BUTTER_HI, BUTTER, 0.4, 0.4, 0.8),
                                                         f1(0.75 + 0.2 * t), stroke(3))))
        pic.add(gloss(cx - prx * 0.45, cy - pry * 0.35, prx * 0.2, pry * 0.12, -10, 0.7))
    # the pat: a cube seen from above and in front, lower and rounder as it melts
    k = 1 - t
    if k <= 0.02:
        return
    w, d, h = 62 * (0.55 + 0.45 * k), 34 * (0.6 + 0.4 * k), 26 * k
    x0, y0 = cx - w / 2, cy - d / 2 - h / 2
    r = 6 + 10 * t
    top = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %%s/>' % (f1(x0), f1(y0), f1(w), f1(d), f1(r))
    if h > 1:
        pic.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>'
                % (f1(x0), f1(y0 + d * 0.4), f1(w), f1(d * 0.6 + h), f1(r), pic.lin(BUTTER, BUTTER_SHADE), stroke(3.5)))
    pic.add(top % ('fill="%s" %s' % (pic.lin(BUTTER_HI, BUTTER), stroke(3.5))))
    pic.add(gloss(x0 + w * 0.28, y0 + d * 0.32, w * 0.16, d * 0.09, -8, 0.75))


def make_butter():
    for i in range(1, 7):
        pic = Pic("EggToast2_butter_ani%d" % i, BU_W, BU_H, "bu%d" % i)
        butter_frame(pic, i, (i - 1) / 5)
        write(OUT, pic)


def main():
    make_slices()
    make_disc()
    make_mould()
    make_pan_pictures()
    make_butter()


if __name__ == "__main__":
    main()
