#!/usr/bin/env python3
"""Writes the SVG sources of the plate dishes' decoration and eating pictures.

Run from anywhere: python3 tools/art/deco_art.py
Output: assets/images/deco/*.svg (committed; the build renders them).

What it draws: the category buttons (plate, syrup, fruit, sauce, snacks, meat, vegetable), the eight
thumbnails and the eight chosen items of every category, the plain serving plate, the foods (pancake
stack, egg toast, bacon and ham, omelette), the sauce bowl, the snack plate on its stand and the bite mask.

Every item is drawn once, as a piece centred on (0, 0) in a 100 px box (`put` scales it); the
thumbnail and the picture laid on the food arrange the same pieces. Coordinates are SVG's (y down).

Where the food meets its items the scenes fix the geometry, so it lives here once:
- The serving plate is 417 x 272: the pancake hangs from its local (208.5, 180), the omelette from
  (208.5, 136), so the plate is 2 x 208.5 wide and its middle sits near y 136 from the bottom.
- The pancake stack's top lies 96 px above the stack's centre. The syrup and the fruit hang 96 px
  above it (12 px to the right) on the decoration table, and 120 px above it (centred) when eating,
  so both are drawn round the average, and the syrup pool and the fruit keep 12 px inside the top.
"""
import math
import random

from artkit import (CREAM, INK, PALETTE, SEED, SKY_HI, WHITE, WELL, Pic, blob, f, f1, gloss, images, shadow,
                    smooth_closed, stroke, write)

OUT = images("deco")

SW_ITEM = 3          # outline of small pictures (items, thumbnails)
SW_MED = 4.5         # plates, dishes, buttons


# ---------------------------------------------------------------------------------------------
# Small helpers this script needs and the kit does not have (yet). `put`, `sticker_filter`, the
# list tile and the category button below are not tied to these dishes and would fit in artkit.

def put(piece, x, y, size, rot=0.0, sw=SW_ITEM, sy=1.0, flip=False, pic=None):
    """A piece drawn in its 100 px box, scaled to `size` px at (x, y), turned by `rot` degrees,
    squashed to `sy` of its height (lying flat on a tilted surface). The outline keeps `sw` px."""
    k = size / 100.0
    kx = -k if flip else k
    inner = piece(pic, sw / (k * math.sqrt(sy))) if pic is not None else piece(sw / (k * math.sqrt(sy)))
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s %s)">%s</g>'
            % (f1(x), f1(y), f1(rot), "%.4f" % kx, "%.4f" % (k * sy), inner))


def ellipse(cx, cy, rx, ry, attrs):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f1(cx), f1(cy), f1(rx), f1(ry), attrs)


def circle(cx, cy, r, attrs):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f1(cx), f1(cy), f1(r), attrs)


def path(d, attrs):
    return '<path d="%s" %s/>' % (d, attrs)


def fs(fill, sw):
    """Fill plus the outline."""
    return 'fill="%s" %s' % (fill, stroke(sw))


def hl(op=0.6):
    return 'fill="%s" opacity="%s"' % (WHITE, op)


def line(sw, colour=INK, op=1.0):
    return ('fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" '
            'opacity="%s"' % (colour, f1(sw), op))


def sticker_filter(pic, white=5.0, ink=3.0):
    """A filter that gives a drawing a round white die-cut border with a brown edge (a sticker),
    as the juice category buttons' icons have; returns its url()."""
    i = pic.uid("s")
    a, b = white, white + ink
    pic.defs.append(
        '<filter id="%s" x="-25%%" y="-25%%" width="150%%" height="150%%">'
        '<feGaussianBlur in="SourceAlpha" stdDeviation="%s" result="bo"/>'
        '<feComponentTransfer in="bo" result="o"><feFuncA type="linear" slope="12" intercept="-0.6"/>'
        '</feComponentTransfer>'
        '<feGaussianBlur in="SourceAlpha" stdDeviation="%s" result="bw"/>'
        '<feComponentTransfer in="bw" result="w"><feFuncA type="linear" slope="12" intercept="-0.6"/>'
        '</feComponentTransfer>'
        '<feFlood flood-color="%s"/><feComposite in2="o" operator="in" result="oi"/>'
        '<feFlood flood-color="%s"/><feComposite in2="w" operator="in" result="wi"/>'
        '<feMerge><feMergeNode in="oi"/><feMergeNode in="wi"/><feMergeNode in="SourceGraphic"/></feMerge>'
        '</filter>' % (i, f1(b * 0.62), f1(a * 0.62), INK, WHITE))
    return "url(#%s)" % i


# ---------------------------------------------------------------------------------------------
# Thumbnail tiles and category buttons

TH_W, TH_H = 150, 84          # in the 160 x 90 cells of the item lists, 10 px apart
TILES = {  # face top, face bottom, lip
    "plate": ("#effaff", "#c4e9f9", "#3d98c9"),
    "syrup": ("#fffaf0", "#f7e2b8", "#d99a5b"),
    "fruit": ("#fff0f4", "#ffc4d3", "#f07fa0"),
    "sauce": ("#fffaf0", "#f7e2b8", "#d99a5b"),
    "snacks": ("#fffbe6", "#ffe79a", "#f0a92a"),
    "meat": ("#fff3ee", "#ffd3c4", "#e0701a"),
    "vegetable": ("#f5fde9", "#d5f0b0", "#4f9a2a"),
}


def tile(pic, kind):
    top, bottom, lip = TILES[kind]
    pic.add('<rect x="2" y="6" width="146" height="77" rx="20" fill="%s" opacity="0.25"/>' % INK)
    pic.add('<rect x="2" y="6" width="146" height="75" rx="20" fill="%s" %s/>' % (lip, stroke(3)))
    pic.add('<rect x="2" y="2" width="146" height="75" rx="20" fill="%s" %s/>' % (pic.lin(top, bottom), stroke(3)))
    pic.add('<rect x="16" y="6" width="118" height="9" rx="4.5" fill="%s" opacity="0.6"/>' % WHITE)


# A locked thumbnail carries the video badge: a red disc 16 px across the middle, 34 px right of and
# 21 px above the thumbnail's centre. The items keep out of it (a few px of overlap at most).
BADGE = (TH_W / 2 + 34, TH_H / 2 - 21, 17)


def clear_of_badge(x, y, size, overlap=7):
    """Moves a thumbnail piece centred (x, y), about `size` across, down and smaller until the badge
    leaves it in sight; returns (x, y, size)."""
    bx, by, br = BADGE
    for _ in range(40):
        r = size * 0.45
        if math.hypot(x - bx, y - by) >= r + br - overlap:
            break
        if y + r < TH_H - 6:
            y += 1.5
        else:
            size *= 0.96
            x = min(x + 0.6, TH_W - 4 - size * 0.45)
    return x, y, size


BT_W, BT_H = 130, 150         # shown at 0.8 of their height: 130 x 120 on screen


def category_button(name, colours, icon_fn):
    base, shade, hi = colours
    pic = Pic(name, BT_W, BT_H, "b" + name[3:7].lower())
    g = '<g transform="scale(1 1.25)">'
    g += '<rect x="7" y="13" width="116" height="104" rx="28" fill="%s" opacity="0.28"/>' % INK
    g += '<rect x="5" y="9" width="120" height="102" rx="28" fill="%s" %s/>' % (shade, stroke(4))
    g += '<rect x="5" y="3" width="120" height="102" rx="28" fill="%s" %s/>' % (pic.lin(base, shade), stroke(4))
    g += '<path d="M22,25 Q26,11 44,11 L86,11 Q104,11 108,25 Q65,19 22,25 Z" fill="%s" opacity="0.45"/>' % WHITE
    g += '<g filter="%s">%s</g>' % (sticker_filter(pic), icon_fn(pic))
    g += "</g>"
    pic.add(g)
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The serving plate: Omlet3_plate (plain) and Deco_Plate_Use_1..8, 417 x 272

PL_W, PL_H = 417, 272
PL_C = (208.5, 122)           # centre of the plate's top ellipse
PL_R = (204, 117)


def plate_body(pic, rim, rim_shade, pattern="", well=WELL, sw=SW_MED):
    """A plate seen from the front and above: ground shadow, the edge's thickness, the face with a
    coloured rim band, a pale well. `pattern(pic)` returns SVG drawn on the rim band (clipped)."""
    cx, cy = PL_C
    rx, ry = PL_R
    shadow(pic, cx + 4, cy + 22, rx - 4, ry - 2, op=0.22, sd=4)
    # the edge's thickness
    pic.add(ellipse(cx, cy + 11, rx - 4, ry - 4, fs(rim_shade, sw)))
    # the face
    pic.add(ellipse(cx, cy, rx, ry, 'fill="%s" %s' % (pic.lin(rim, rim_shade, 0, 0, 0.3, 1), stroke(sw))))
    band_in = (rx * 0.7, ry * 0.7)
    if pattern:
        cid = pic.clip(ellipse(cx, cy, rx - 2, ry - 2, ""))
        pic.add('<g clip-path="%s">%s</g>' % (cid, pattern(pic)))
    # the well, a little lower (it is dished)
    pic.add(ellipse(cx, cy + 4, band_in[0], band_in[1], 'fill="%s" stroke="%s" stroke-width="3" stroke-opacity="0.35"'
                    % (pic.lin(WHITE, well, 0, 0, 0.2, 1), INK)))
    pic.add(ellipse(cx, cy + 8, band_in[0] * 0.9, band_in[1] * 0.84,
                    'fill="none" stroke="%s" stroke-width="3" opacity="0.5"' % WELL))
    # shine on the rim, top left
    pic.add(path('M%s,%s A%s,%s 0 0 1 %s,%s' % (f(cx - rx * 0.83), f(cy - ry * 0.3), f(rx * 0.86), f(ry * 0.86),
                                                  f(cx - rx * 0.25), f(cy - ry * 0.84)), line(6, WHITE, 0.75)))
    pic.add(circle(cx - rx * 0.12, cy - ry * 0.86, 3.5, hl(0.8)))


def ring_points(n, kx=0.85, ky=0.85, phase=0.0):
    """Points spaced round the rim band."""
    cx, cy = PL_C
    rx, ry = PL_R
    return [(cx + rx * kx * math.cos(phase + 2 * math.pi * i / n), cy + ry * ky * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


def daisy(x, y, r, petal, centre, sw):
    s = ""
    for i in range(6):
        a = i * 60
        s += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" %s/>'
              % (f1(x), f1(y - r * 0.55), f1(r * 0.32), f1(r * 0.55), a, f1(x), f1(y), fs(petal, sw)))
    s += circle(x, y, r * 0.33, fs(centre, sw))
    return s


def star_path(x, y, r, r2=0.45, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * r2
        p.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return "M" + " L".join("%s,%s" % (f1(a), f1(b)) for a, b in p) + " Z"


def heart_path(x, y, s):
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
            % (f1(x), f1(y + s * 0.9), f1(x - s * 1.3), f1(y + s * 0.1), f1(x - s * 0.7), f1(y - s * 0.9),
               f1(x), f1(y - s * 0.3), f1(x + s * 0.7), f1(y - s * 0.9), f1(x + s * 1.3), f1(y + s * 0.1),
               f1(x), f1(y + s * 0.9)))


def plate_design(k):
    """(rim, rim shade, pattern function) of plate k (1..8); 0 is the plain serving plate."""
    cx, cy = PL_C
    rx, ry = PL_R

    def dots(colour):
        def pat(pic):
            s = ""
            for ring_k, n, r in ((0.84, 22, 8), ):
                for (x, y) in ring_points(n, ring_k, ring_k, 0.1):
                    s += ellipse(x, y, r, r * 0.75, 'fill="%s"' % colour)
            return s
        return pat

    def stripes(colour, n=28):
        def pat(pic):
            s = ""
            for i in range(n):
                a = 2 * math.pi * i / n
                x0, y0 = cx + rx * 0.68 * math.cos(a), cy + 4 + ry * 0.68 * math.sin(a)
                x1, y1 = cx + rx * 1.05 * math.cos(a), cy + ry * 1.05 * math.sin(a)
                s += path("M%s,%s L%s,%s" % (f1(x0), f1(y0), f1(x1), f1(y1)), line(9, colour, 0.9))
            return s
        return pat

    def flowers(pic):
        s = ""
        for i, (x, y) in enumerate(ring_points(12, 0.85, 0.85, 0.25)):
            s += daisy(x, y, 17, WHITE if i % 2 else "#fff2a8", "#f0a92a", 2)
        return s

    def leaves(pic):
        s = ""
        for i, (x, y) in enumerate(ring_points(16, 0.85, 0.85, 0.0)):
            a = math.degrees(math.atan2((y - cy) / ry, (x - cx) / rx)) + 90
            s += ('<path d="M0,-13 Q9,-2 0,13 Q-9,-2 0,-13 Z" transform="translate(%s %s) rotate(%s)" %s/>'
                  % (f1(x), f1(y), f1(a + 35), fs("#7cc543", 2)))
            s += ('<path d="M0,-10 L0,10" transform="translate(%s %s) rotate(%s)" %s/>'
                  % (f1(x), f1(y), f1(a + 35), line(1.5, "#4f9a2a")))
        return s

    def stars(pic):
        s = ""
        for i, (x, y) in enumerate(ring_points(14, 0.85, 0.85, 0.2)):
            s += path(star_path(x, y, 12 if i % 2 else 9), fs("#ffd447", 2))
        return s

    def gingham(pic):
        s = ""
        for i in range(-12, 13):
            x = cx + i * 18
            s += '<rect x="%s" y="0" width="9" height="%d" fill="#e8483b" opacity="0.35"/>' % (f1(x), PL_H)
        for j in range(-8, 9):
            y = cy + j * 18
            s += '<rect x="0" y="%s" width="%d" height="9" fill="#e8483b" opacity="0.35"/>' % (f1(y), PL_W)
        return s

    def rainbow(pic):
        s = ""
        cols = ["#e8483b", "#ff9a2e", "#ffd447", "#7cc543", "#6cc6ee", "#9b6ad1"]
        for i, c in enumerate(cols):
            kk = 0.97 - i * 0.05
            s += ellipse(cx, cy + i * 0.6, rx * kk, ry * kk, 'fill="none" stroke="%s" stroke-width="7"' % c)
        return s

    def hearts(pic):
        s = ""
        for i, (x, y) in enumerate(ring_points(14, 0.85, 0.85, 0.1)):
            s += path(heart_path(x, y, 9), fs(WHITE, 2))
        return s

    designs = {
        0: ("#ffffff", "#e6eef5", None),
        1: ("#bfe9fa", "#6cc6ee", dots(WHITE)),
        2: ("#ffb3c7", "#f07fa0", hearts),
        3: ("#d5f0b0", "#7cc543", leaves),
        4: ("#fff2a8", "#ffd447", flowers),
        5: ("#ffc983", "#ff9a2e", stripes("#fff4dc")),
        6: ("#c9a8ef", "#9b6ad1", stars),
        7: ("#ffffff", "#f2d9a6", gingham),
        8: ("#ffffff", "#e6eef5", rainbow),
    }
    return designs[k]


def make_plates():
    for k in range(0, 9):
        name = "Omlet3_plate" if k == 0 else "Deco_Plate_Use_%d" % k
        pic = Pic(name, PL_W, PL_H, "pl%d" % k)
        rim, shade, pat = plate_design(k)
        plate_body(pic, rim, shade, pat)
        write(OUT, pic)
        if k == 0:
            continue
        th = Pic("Deco_Plate_Pnl_%d" % k, TH_W, TH_H, "pp%d" % k)
        tile(th, "plate")
        inner = Pic("x", PL_W, PL_H, "pp%di" % k)
        plate_body(inner, rim, shade, pat, sw=SW_MED / 0.31)
        th.defs.extend(inner.defs)
        th.add('<g transform="translate(5 2) scale(0.336 0.29)">%s</g>' % "".join(inner.body))
        write(OUT, th)


# ---------------------------------------------------------------------------------------------
# The foods

TABLE_SCALE = 1.4             # the decoration table is a close-up: food 1.4 times its size on the stove

PC_W, PC_H = 298, 290         # the pancake stack's canvas (its box is where the stack can be bitten)
# Four pancakes, as many as the pan makes, at the close-up's 1.4 times the frying stage's plate: 155 wide
# there and stacked 18 apart, so 217 wide and 25 apart here. The top face's centre stays 96 above the
# picture's centre, where the syrup and the fruit land; the stack then stands on the plate's middle.
PC_RX, PC_RY = 104, 34        # every pancake's ellipse
PC_T = 25                     # the step from one pancake to the next
PC_N = 4
PC_TOP = (149, 48)            # centre of the top pancake's face
TOP_SCALE = PC_RX / 139       # the syrups and fruits were drawn for a face 139 across: their scale on it


def pancake_stack(pic, sw=SW_MED):
    top, edge, pale = "#f2b25a", "#c97a2b", "#fbe3a8"
    cx, cy0 = PC_TOP
    rnd = random.Random(7)
    shadow(pic, cx + 3, cy0 + PC_N * PC_T + PC_RY - 4, PC_RX, PC_RY - 6, op=0.25, sd=4)
    layers = []
    for i in range(PC_N):           # 0 = top
        dx = rnd.uniform(-4, 4) if i else 0
        rx = PC_RX - 3 + rnd.uniform(-2, 3) if i else PC_RX - 3
        layers.append((cx + dx, cy0 + i * PC_T, rx))
    side = pic.lin("#f6c470", edge, 0, 0, 1, 0.2)
    for i in reversed(range(PC_N)):
        x, yt, rx = layers[i]
        yb = yt + PC_T
        # a rounded side band: the pancake's rim bulges a little
        d = ("M%s,%s C%s,%s %s,%s %s,%s A%s,%s 0 0 0 %s,%s C%s,%s %s,%s %s,%s Z"
             % (f1(x - rx), f1(yt), f1(x - rx - 5), f1(yt + 8), f1(x - rx - 5), f1(yb - 4), f1(x - rx + 3), f1(yb),
                f1(rx - 3), f1(PC_RY), f1(x + rx - 3), f1(yb),
                f1(x + rx + 5), f1(yb - 4), f1(x + rx + 5), f1(yt + 8), f1(x + rx), f1(yt)))
        pic.add(path(d, 'fill="%s" %s' % (side, stroke(sw))))
        # the pale cooked ring where this pancake meets the one below
        pic.add(path("M%s,%s A%s,%s 0 0 0 %s,%s" % (f1(x - rx + 6), f1(yb - 9), f1(rx - 6), f1(PC_RY), f1(x + rx - 6),
                                                    f1(yb - 9)), line(5, pale, 0.85)))
        # the face is only seen on top
        if i == 0:
            pic.add(ellipse(x, yt, rx, PC_RY, 'fill="%s" %s' % (pic.rad(top, "#e39a44", 0.4, 0.35, 0.75), stroke(sw))))
            pic.add(ellipse(x, yt + 2, rx - 16, PC_RY - 8, 'fill="none" stroke="%s" stroke-width="8" opacity="0.35"'
                            % pale))
            for (px, py) in ((-60, -8), (-20, 10), (30, -14), (70, 6), (5, -22), (-85, 10), (95, -10)):
                pic.add(circle(x + px * TOP_SCALE, yt + py * TOP_SCALE, 2.6, 'fill="%s" opacity="0.45"' % edge))
            pic.add(gloss(x - 70 * TOP_SCALE, yt - 20 * TOP_SCALE, 22 * TOP_SCALE, 6, -8, 0.55))


def make_pancake():
    pic = Pic("Deco_plate_pancake", PC_W, PC_H, "pc")
    pancake_stack(pic)
    write(OUT, pic)


TO_W, TO_H = 280, 220         # the egg toast at design (240, 500) on the plate at (224, 500)
TOAST_ON_TABLE = 0.675 * TABLE_SCALE  # a served slice (180 x 132, drawn at 0.675 for the frying stage's plate)


BREAD_SHAPE = [(-0.40, 0.50), (0.0, 0.51), (0.40, 0.50), (0.45, 0.36), (0.44, 0.0), (0.46, -0.17), (0.52, -0.33),
               (0.43, -0.47), (0.22, -0.52), (0.0, -0.51), (-0.22, -0.52), (-0.43, -0.47), (-0.52, -0.33),
               (-0.46, -0.17), (-0.44, 0.0), (-0.45, 0.36)]


def bread_outline(cx, cy, w, h):
    """A slice of bread seen from above: domed top with two shoulders, straight sides, round corners."""
    return smooth_closed([(cx + x * w, cy + y * h) for x, y in BREAD_SHAPE], f1)


def fried_egg(pic, cx, cy, rx, ry, sw, seed=3, pepper=True):
    white, wshade = "#fffaf0", "#f0e4cc"
    pic.add(path(blob(cx, cy, rx, ry, 0.1, 10, seed), 'fill="%s" %s' % (pic.rad(white, wshade, 0.4, 0.35, 0.8),
                                                                         stroke(sw))))
    yx, yy = cx + rx * 0.08, cy - ry * 0.05
    yr = min(rx, ry) * 0.62
    pic.add(ellipse(yx + 2, yy + 4, yr, yr * 0.85, 'fill="%s" opacity="0.18"' % INK))
    pic.add(ellipse(yx, yy, yr, yr * 0.86, 'fill="%s" %s' % (pic.rad("#ffc933", "#f08c00", 0.38, 0.32, 0.8), stroke(sw))))
    pic.add(gloss(yx - yr * 0.35, yy - yr * 0.35, yr * 0.32, yr * 0.13, -30, 0.8))
    if pepper:   # the salt and pepper shaken on in the frying stage
        rnd = random.Random(seed)
        for i in range(16):
            a = rnd.uniform(0, 2 * math.pi)
            rr = rnd.uniform(0.45, 0.9)
            x, y = cx + math.cos(a) * rx * rr, cy + math.sin(a) * ry * rr
            if i % 2:
                pic.add(circle(x, y, 1.7, 'fill="%s" opacity="0.8"' % SEED))
            else:
                pic.add(circle(x, y, 1.6, 'fill="%s" stroke="%s" stroke-width="0.6" stroke-opacity="0.4"' % (WHITE, INK)))


def embed(pic, draw, w, h, prefix, cx, cy, rot=0.0, scale=1.0, piece=""):
    """Draws another script's picture (`draw` on a w x h canvas) into `pic`, centred on (cx, cy), turned by
    `rot` degrees and scaled: the table shows the very food the cooking stage made. `piece` names the
    cooking stage's picture of it (data-piece), so that the size check can measure the piece on its own."""
    sub = Pic("piece", w, h, prefix)
    draw(sub)
    pic.defs.extend(sub.defs)
    # Cut to its canvas, as the cooking stage's picture is.
    cid = pic.clip('<rect width="%d" height="%d"/>' % (w, h))
    mark = ' data-piece="%s"' % piece if piece else ""
    pic.add('<g%s transform="translate(%s %s) rotate(%s) scale(%.4g) translate(%s %s)"><g clip-path="%s">%s</g></g>'
            % (mark, f1(cx), f1(cy), f1(rot), scale, f1(-w / 2), f1(-h / 2), cid, "".join(sub.body)))


def make_toast():
    """The two slices the frying stage serves, fried in butter with the egg in the hole, peppered and salted:
    the frying stage's own served toast, the second slice laid half over the first."""
    import eggtoast_art as et

    def served(sub):
        et.pan_slice(sub, toasted=True)
        et.egg_in_hole(sub, 1)
        et.specks(sub, SEED, 34, 11, 3.2, None)
        et.specks(sub, et.SALT, 30, 23, 3.4, INK)

    pic = Pic("Deco_plate_bread", TO_W, TO_H, "to")
    shadow(pic, 142, 150, 128, 44, op=0.22, sd=5)
    k = TOAST_ON_TABLE
    embed(pic, served, et.PB_W, et.PB_H, "tb", 96, 72, -8, k, "EggToast2_plate_bread")
    embed(pic, served, et.PB_W, et.PB_H, "tf", 184, 142, 6, k, "EggToast2_plate_bread")
    write(OUT, pic)


BH_W, BH_H = 300, 200         # bacon and ham at design (224, 500), on the plate's well


def bacon_strip(pic, pts_list, width, sw):
    """A wavy bacon strip along a line of points: lean red with fat stripes."""
    lean, fat = "#d9534a", "#ffd9c4"
    d = "M%s,%s" % (f1(pts_list[0][0]), f1(pts_list[0][1]))
    for i in range(1, len(pts_list)):
        x0, y0 = pts_list[i - 1]
        x1, y1 = pts_list[i]
        d += " Q%s,%s %s,%s" % (f1((x0 + x1) / 2 + (y1 - y0) * 0.0), f1((y0 + y1) / 2 + (-14 if i % 2 else 14)),
                                 f1(x1), f1(y1))
    s = path(d, 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"'
             % (INK, f1(width + 2 * sw)))
    s += path(d, 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"'
              % ("#b83b35", f1(width)))
    s += path(d, 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"'
              % (lean, f1(width * 0.8)))
    s += '<g transform="translate(0 %s)">%s</g>' % (f1(-width * 0.16), path(d, line(width * 0.2, fat, 1)))
    s += '<g transform="translate(0 %s)">%s</g>' % (f1(width * 0.24), path(d, line(width * 0.1, fat, 0.9)))
    s += '<g transform="translate(-3 %s)">%s</g>' % (f1(-width * 0.3), path(d, line(2.5, WHITE, 0.6)))
    return s


def ham_slice(pic, cx, cy, rx, ry, sw, seed=1, rot=0):
    """A round slice of ham lying flat, as it comes out of the pan: a pale rind round the pink meat,
    pale curls of marbling, gloss."""
    ham, hshade, hhi = "#f27f8c", "#d2606e", "#ffc4c8"
    outer = blob(cx, cy, rx, ry, 0.05, 10, seed)
    inner = blob(cx - 1, cy - 1, rx * 0.9, ry * 0.88, 0.05, 10, seed)
    s = '<g transform="rotate(%s %s %s)">' % (f1(rot), f1(cx), f1(cy))
    s += path(outer, fs("#fde6dc", sw))
    s += path(inner, 'fill="%s" stroke="%s" stroke-width="%s"' % (pic.rad("#ff9aa6", ham, 0.4, 0.35, 0.8), hshade, f1(sw * 0.5)))
    rnd = random.Random(seed)
    for i in range(3):
        x = cx + (i - 1) * rx * 0.45 + rnd.uniform(-4, 4)
        y = cy + rnd.uniform(-ry * 0.1, ry * 0.15)
        s += path("M%s,%s c%s,%s %s,%s %s,%s s%s,%s %s,%s"
                  % (f1(x - rx * 0.16), f1(y), f1(rx * 0.05), f1(-ry * 0.14), f1(rx * 0.14), f1(-ry * 0.14), f1(rx * 0.16),
                     f1(0), f1(rx * 0.1), f1(ry * 0.12), f1(rx * 0.18), f1(-ry * 0.02)), line(sw * 0.7, hhi, 0.95))
    s += gloss(cx - rx * 0.42, cy - ry * 0.42, rx * 0.2, ry * 0.1, -15, 0.6)
    return s + "</g>"


def make_bacon_ham():
    """The dish as the frying stage serves it: its three fried ham slices fanned at the back and its three
    fried strips of bacon across the front, drawn by the frying stage's own drawing (its last, fried frame)
    at the table's scale, so the plate shows the same food, as brown and as many, as the pan left."""
    import bacon_art as ba
    pic = Pic("Deco_bacon_ham", BH_W, BH_H, "bh")
    shadow(pic, 150, 124, 132, 64, op=0.18, sd=5)
    for i, (cx, cy, rot) in enumerate(((78, 72, -12), (222, 70, 10), (150, 62, 0))):
        embed(pic, lambda sub: ba.draw_ham(sub, 4), ba.HAM_W, ba.HAM_H, "bhh%d" % i, cx, cy, rot, TABLE_SCALE,
              "BH_ham_ani4")
    for i, (cx, cy, rot) in enumerate(((150, 118, -3), (146, 146, 2), (152, 174, -2))):
        embed(pic, lambda sub: ba.draw_bacon(sub, 4), ba.BACON_W, ba.BACON_H, "bhb%d" % i, cx, cy, rot,
              TABLE_SCALE, "BH_bacon_ani4")
    write(OUT, pic)


OM_W, OM_H = 320, 196         # the omelette at design (227, 496); meat at (147, 532), vegetable at (282, 538)
# The frying stage serves the omelette drawing at 0.45 (141 x 87); the table shows it at the close-up scale,
# about the canvas's middle moved 8 left and 12 up, under the meat and the vegetable. The canvas stays: its
# box is where the omelette can be bitten.
OM_ON_TABLE = 0.45 * TABLE_SCALE
OM_TABLE_SHIFT = (-8, -12)


def make_omelette():
    pic = Pic("Omlet3_plate_omlette", OM_W, OM_H, "om")
    draw_omelette(pic)
    cx, cy = OM_W / 2 + OM_TABLE_SHIFT[0], OM_H / 2 + OM_TABLE_SHIFT[1]
    pic.body = (['<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">' % (f1(cx), f1(cy), OM_ON_TABLE,
                                                                               f1(-OM_W / 2), f1(-OM_H / 2))]
                + pic.body + ["</g>"])
    write(OUT, pic)


def draw_omelette(pic, chives=True):
    """A folded omelette: a half-moon, its round edge at the back, the fold's soft lip at the front. The
    frying stage folds it in the pan, lifts and serves this same drawing."""
    egg, eshade, ehi = "#ffd447", "#f0a92a", "#fff2a8"
    cx = OM_W / 2
    yb, rx, ry = 122, 152, 114             # the back arc: ends at (cx +- rx, yb), top at yb - ry
    front = 178                            # the lowest point of the fold
    shadow(pic, cx + 4, front + 4, rx - 14, 12, op=0.25, sd=4)
    outline = ("M%s,%s A%s,%s 0 0 1 %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
               % (f1(cx - rx), f1(yb), f1(rx), f1(ry), f1(cx + rx), f1(yb),
                  f1(cx + rx + 4), f1(yb + 40), f1(cx + 70), f1(front), f1(cx), f1(front),
                  f1(cx - 70), f1(front), f1(cx - rx - 4), f1(yb + 40), f1(cx - rx), f1(yb)))
    # the underside shows a little below the lip
    pic.add('<g transform="translate(3 9)">%s</g>' % path(outline, fs("#e8a030", SW_MED)))
    pic.add(path(outline, 'fill="%s" %s' % (pic.rad(ehi, egg, 0.4, 0.3, 0.85), stroke(SW_MED))))
    cid = pic.clip(path(outline, ""))
    # the top, a touch more golden than the lip, with fried spots and chives
    top = ("M%s,%s A%s,%s 0 0 1 %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
           % (f1(cx - rx), f1(yb), f1(rx), f1(ry), f1(cx + rx), f1(yb),
              f1(cx + rx - 10), f1(yb + 18), f1(cx + 70), f1(front - 34), f1(cx), f1(front - 34),
              f1(cx - 70), f1(front - 34), f1(cx - rx + 10), f1(yb + 18), f1(cx - rx), f1(yb)))
    g = '<g clip-path="%s">' % cid
    g += path(top, 'fill="%s"' % pic.lin("#ffd95a", "#f7bf3c"))
    rnd = random.Random(11)
    for _ in range(26):
        x, y = cx + rnd.uniform(-130, 130), yb + rnd.uniform(-92, 30)
        if ((x - cx) / 140) ** 2 + ((y - yb) / 100) ** 2 > 0.9 or y > front - 40:
            continue
        g += ellipse(x, y, rnd.uniform(5, 10), rnd.uniform(3, 5), 'fill="%s" opacity="0.35"' % "#e0902a")
    g += path(top.split(" Z")[0].split("C", 1)[0] if False else
              "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s"
              % (f1(cx + rx), f1(yb), f1(cx + rx - 10), f1(yb + 18), f1(cx + 70), f1(front - 34), f1(cx), f1(front - 34),
                 f1(cx - 70), f1(front - 34), f1(cx - rx + 10), f1(yb + 18), f1(cx - rx), f1(yb)),
              line(3, eshade, 0.9))
    # the lip's shine
    g += path("M%s,%s C%s,%s %s,%s %s,%s" % (f1(cx - 110), f1(front - 22), f1(cx - 70), f1(front - 12), f1(cx - 20),
                                            f1(front - 10), f1(cx + 20), f1(front - 12)), line(5, WHITE, 0.6))
    g += "</g>"
    pic.add(g)
    for _ in range(14 if chives else 0):   # chives
        x, y = cx + rnd.uniform(-115, 115), yb + rnd.uniform(-85, 20)
        if ((x - cx) / 135) ** 2 + ((y - yb) / 95) ** 2 > 0.8:
            continue
        a = rnd.uniform(0, 180)
        pic.add('<rect x="%s" y="%s" width="9" height="3.2" rx="1.6" fill="#4f9a2a" transform="rotate(%d %s %s)"/>'
                % (f1(x - 4.5), f1(y - 1.6), a, f1(x), f1(y)))
    pic.add(gloss(cx - 86, yb - 70, 28, 8, -28, 0.65))


# ---------------------------------------------------------------------------------------------
# The sauce bowl (back, sauce, front) and the snack plate, on the right of the table

BW_W, BW_H = 200, 160         # at design (593, 430): x 493..693, y 350..510
BW_C = (100, 52)              # centre of the rim
BW_R = (94, 34)               # outer rim
BW_IN = (80, 26)              # the sauce's surface
BOWL = ("#6cc6ee", "#3d98c9", "#bfe9fa")


def bowl_back(pic):
    cx, cy = BW_C
    rx, ry = BW_R
    shadow(pic, cx + 4, BW_H - 14, 70, 10, op=0.25, sd=3)
    pic.add(ellipse(cx, cy, rx, ry, fs(BOWL[0], SW_MED)))
    pic.add(ellipse(cx, cy + 3, rx - 10, ry - 7, 'fill="%s" stroke="%s" stroke-width="2.5"'
                    % (pic.lin("#2f7fae", "#bfe9fa"), BOWL[1])))


def bowl_front(pic):
    cx, cy = BW_C
    rx, ry = BW_R
    bottom = BW_H - 12
    body = ("M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 1 %s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z"
            % (f1(cx - rx), f1(cy), f1(rx), f1(ry), f1(cx + rx), f1(cy),
               f1(rx - 10), f1(ry - 7), f1(cx - rx + 10), f1(cy + 3) if False else f1(cy),
               f1(cx - rx), f1(cy), f1(cx - rx), f1(cy), f1(cx - rx), f1(cy),
               f1(cx - rx), f1(cy), f1(cx - rx), f1(cy), f1(cx - rx), f1(cy), f1(cx - rx), f1(cy)))
    # the outer body: from the rim's ends down to the foot
    outer = ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s A%s,%s 0 0 1 %s,%s Z"
             % (f1(cx - rx), f1(cy), f1(cx - rx + 2), f1(cy + 60), f1(cx - 52), f1(bottom - 8), f1(cx - 40), f1(bottom),
                f1(cx + 40), f1(bottom), f1(cx + 52), f1(bottom - 8), f1(cx + rx - 2), f1(cy + 60), f1(cx + rx), f1(cy),
                f1(rx), f1(ry), f1(cx - rx), f1(cy)))
    del body
    pic.add(path(outer, 'fill="%s" %s' % (pic.lin(BOWL[0], BOWL[1], 0, 0, 1, 0.5), stroke(SW_MED))))
    # the foot
    pic.add(ellipse(cx, bottom, 42, 8, fs(BOWL[1], 3.5)))
    pic.add(path(outer, 'fill="%s" stroke="none"' % pic.lin(BOWL[0], BOWL[1], 0, 0, 1, 0.5)))
    pic.add(path(outer, 'fill="none" %s' % stroke(SW_MED)))
    # the front half of the rim, over the sauce
    rim = ("M%s,%s A%s,%s 0 0 0 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z"
           % (f1(cx - rx), f1(cy), f1(rx), f1(ry), f1(cx + rx), f1(cy), f1(cx + rx - 10), f1(cy + 3),
              f1(rx - 10), f1(ry - 7), f1(cx - rx + 10), f1(cy + 3)))
    pic.add(path(rim, fs(BOWL[0], 3)))
    pic.add(path("M%s,%s A%s,%s 0 0 0 %s,%s" % (f1(cx - rx), f1(cy), f1(rx), f1(ry), f1(cx + rx), f1(cy)),
                 'fill="none" %s' % stroke(SW_MED)))
    # a polka-dot band and the shine
    for i in range(7):
        x = cx - 66 + i * 22
        y = cy + 48 + 10 * math.cos((x - cx) / 70)
        pic.add(circle(x, y, 6, 'fill="%s" opacity="0.9"' % WHITE))
    pic.add(path("M%s,%s Q%s,%s %s,%s" % (f1(cx - 78), f1(cy + 26), f1(cx - 74), f1(cy + 62), f1(cx - 48),
                                          f1(cy + 84)), line(7, WHITE, 0.55)))


def make_bowl():
    b = Pic("Deco_Souce_Use_BowlBack", BW_W, BW_H, "bb")
    bowl_back(b)
    write(OUT, b)
    fr = Pic("Deco_Souce_Use_BowlFront", BW_W, BW_H, "bf")
    bowl_front(fr)
    write(OUT, fr)


SP_W, SP_H = 236, 240         # the snack stand at design (593, 590): x 475..711, y 470..710
SP_C = (118, 117)             # its plate's middle, design y 593: where the snacks rest
SP_R = (114, 50)
SP_FOOT = 222                 # its foot on the table, design y 488, behind the sauce bowl's rim


def snack_plate(pic, sw=SW_MED):
    """A little cake stand: the table's edge runs behind the plates (design y ~490), so the snack plate
    stands on a foot there instead of hanging in front of the window."""
    cx, cy = SP_C
    rx, ry = SP_R
    fy = SP_FOOT
    shadow(pic, cx + 3, fy + 6, 56, 9, op=0.25, sd=3)
    pic.add(ellipse(cx, fy, 50, 13, fs("#d6b8ea", sw)))
    pic.add(ellipse(cx, fy - 4, 46, 11, fs("#f3e6fa", sw)))
    stem = ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z"
            % (f1(cx - 11), f1(cy + ry), f1(cx - 12), f1(fy - 40), f1(cx - 26), f1(fy - 16), f1(cx - 28), f1(fy - 6),
               f1(cx + 28), f1(fy - 6), f1(cx + 26), f1(fy - 16), f1(cx + 12), f1(fy - 40), f1(cx + 11), f1(cy + ry)))
    pic.add(path(stem, 'fill="%s" %s' % (pic.lin("#f3e6fa", "#c9a8ef", 0, 0, 1, 0), stroke(sw))))
    pic.add(ellipse(cx, (cy + ry + fy) / 2 - 6, 17, 9, fs("#e6c8ef", sw)))
    pic.add(path("M%s,%s L%s,%s" % (f1(cx - 5), f1(cy + ry + 6), f1(cx - 8), f1(fy - 14)), line(4, WHITE, 0.6)))
    pic.add(ellipse(cx, cy + 8, rx - 3, ry - 3, fs("#e6c8ef", sw)))
    pic.add(ellipse(cx, cy, rx, ry, 'fill="%s" %s' % (pic.lin("#f3e6fa", "#d6b8ea", 0, 0, 0.3, 1), stroke(sw))))
    for (x, y) in [(cx + rx * 0.85 * math.cos(2 * math.pi * i / 14), cy + ry * 0.85 * math.sin(2 * math.pi * i / 14))
                   for i in range(14)]:
        pic.add(circle(x, y, 4.5, 'fill="%s"' % WHITE))
    pic.add(ellipse(cx, cy + 3, rx * 0.68, ry * 0.66, 'fill="%s" stroke="%s" stroke-width="2.5" stroke-opacity="0.35"'
                    % (pic.lin(WHITE, WELL, 0, 0, 0.2, 1), INK)))
    pic.add(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f1(cx - rx * 0.82), f1(cy - ry * 0.28), f1(rx * 0.86), f1(ry * 0.86),
                                                f1(cx - rx * 0.2), f1(cy - ry * 0.84)), line(5, WHITE, 0.75)))


def make_snack_plate():
    pic = Pic("Deco_Snake_Use_Plate", SP_W, SP_H, "sp")
    snack_plate(pic)
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The bite: where it is opaque, one tap erases the dish

MK_W, MK_H = 124, 116


def make_eat_mask():
    pic = Pic("eat_mask", MK_W, MK_H, "mk")
    cx, cy, r = 62, 58, 42
    s = circle(cx, cy, r + 2, 'fill="%s"' % INK)
    n = 11
    for i in range(n):
        a = 2 * math.pi * i / n + 0.2
        rr = r + (2 if i % 2 else -1)
        s += circle(cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.96, 14.5 if i % 3 else 13, 'fill="%s"' % INK)
    pic.add(s)
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# Item pieces. Each is drawn centred on (0, 0) in a 100 px box; `sw` is its outline weight in
# that box (put() passes the weight that comes out right after scaling).

def p_strawberry(pic, sw):
    body = "M0,44 C-26,36 -44,8 -40,-14 C-37,-30 -20,-34 0,-30 C20,-34 37,-30 40,-14 C44,8 26,36 0,44 Z"
    s = path(body, 'fill="%s" %s' % (pic.rad("#ff7a7a", "#c8283a", 0.38, 0.3, 0.8), stroke(sw)))
    for (x, y) in ((-22, -8), (-6, -12), (12, -10), (26, -4), (-16, 8), (2, 4), (18, 10), (-6, 20), (8, 26), (-24, -20)):
        s += ellipse(x, y, 2.6, 3.8, 'fill="#ffe27a" stroke="#c8283a" stroke-width="%s"' % f1(sw * 0.3))
    leaves = "M0,-30 L-24,-40 L-12,-30 L-30,-26 L-8,-24 L0,-16 L8,-24 L30,-26 L12,-30 L24,-40 Z"
    s += path(leaves, fs("#7cc543", sw * 0.9))
    s += path("M0,-31 Q2,-42 8,-46", line(sw * 1.2, "#4f9a2a"))
    s += gloss(-24, -14, 7, 3.5, -50, 0.7, dot=False)
    return s


def p_blueberry(pic, sw):
    s = circle(0, 0, 44, 'fill="%s" %s' % (pic.rad("#7f8ee8", "#3b4aa8", 0.38, 0.3, 0.8), stroke(sw)))
    s += path(star_path(4, -20, 14, 0.45, 5), 'fill="#2e3a82" stroke="%s" stroke-width="%s"' % (INK, f1(sw * 0.6)))
    s += gloss(-20, -14, 9, 4.5, -50, 0.7, dot=False)
    return s


def p_banana(pic, sw):
    s = circle(0, 0, 46, 'fill="#fff3c4" %s' % stroke(sw))
    s += circle(0, 0, 38, 'fill="none" stroke="#f2d58a" stroke-width="%s"' % f1(sw * 1.2))
    for k in range(6):
        a = k * math.pi / 3 + 0.3
        s += ellipse(math.cos(a) * 14, math.sin(a) * 14, 3.5, 5.5, 'fill="#c9a35a" transform="rotate(%d %s %s)"'
                     % (math.degrees(a) + 90, f1(math.cos(a) * 14), f1(math.sin(a) * 14)))
    s += path("M-32,-10 A34,34 0 0 1 -8,-33", line(sw * 1.3, WHITE, 0.8))
    return s


def p_kiwi(pic, sw):
    s = circle(0, 0, 46, fs("#8a6a3a", sw))
    s += circle(0, 0, 41, 'fill="%s"' % pic.rad("#b5e05a", "#7cb82e", 0.4, 0.4, 0.7))
    s += circle(0, 0, 14, 'fill="#f4ffd8"')
    for k in range(10):
        a = k * math.pi / 5
        x, y = math.cos(a) * 22, math.sin(a) * 22
        s += ellipse(x, y, 2.6, 5, 'fill="%s" transform="rotate(%d %s %s)"' % (SEED, math.degrees(a) + 90, f1(x), f1(y)))
    for k in range(20):
        a = k * math.pi / 10
        s += path("M%s,%s L%s,%s" % (f1(math.cos(a) * 16), f1(math.sin(a) * 16), f1(math.cos(a) * 36),
                                     f1(math.sin(a) * 36)), line(1.2, "#f4ffd8", 0.5))
    s += path("M-32,-12 A34,34 0 0 1 -10,-33", line(sw * 1.2, WHITE, 0.7))
    return s


def p_raspberry(pic, sw):
    s = path("M0,42 C-30,40 -42,12 -40,-8 C-38,-36 38,-36 40,-8 C42,12 30,40 0,42 Z", fs("#c8345a", sw))
    for row, (y, n, w) in enumerate(((-22, 4, 52), (-6, 5, 66), (10, 5, 64), (26, 3, 40))):
        for i in range(n):
            x = -w / 2 + w * (i + 0.5) / n
            s += circle(x, y, 10.5, 'fill="%s" stroke="#a8284a" stroke-width="%s"'
                        % (pic.rad("#ff7a9c", "#d93a62", 0.35, 0.3, 0.8), f1(sw * 0.45)))
            s += circle(x - 3.5, y - 3.5, 2.6, hl(0.75))
    s += ellipse(0, -30, 8, 3.5, 'fill="#a8284a"')
    return s


def p_orange(pic, sw):
    """An orange half-wheel standing on its cut edge."""
    s = path("M-46,24 A46,46 0 0 1 46,24 Z", fs("#ff9a2e", sw))
    s += path("M-38,22 A38,38 0 0 1 38,22 Z", 'fill="%s"' % pic.rad("#ffd08a", "#ffad4a", 0.5, 0.8, 0.8))
    for k in range(1, 6):
        a = math.pi + k * math.pi / 6
        s += path("M0,22 L%s,%s" % (f1(math.cos(a) * 36), f1(22 + math.sin(a) * 36)), line(sw * 0.7, "#fff4dc", 0.9))
    s += circle(0, 22, 5, 'fill="#fff4dc"')
    s += path("M-46,24 L46,24", line(sw, INK))
    s += path("M-30,-2 A34,34 0 0 1 -6,-18", line(sw * 1.1, WHITE, 0.8))
    return s


def p_cherry(pic, sw):
    s = path("M-16,6 Q-10,-30 8,-44 Q14,-20 22,8", line(sw * 1.1, "#4f9a2a"))
    s += path("M8,-44 Q24,-52 36,-40 Q22,-34 8,-44 Z", fs("#7cc543", sw * 0.8))
    for x, y in ((-18, 18), (22, 20)):
        s += circle(x, y, 24, 'fill="%s" %s' % (pic.rad("#ff5a5a", "#b01e30", 0.35, 0.3, 0.8), stroke(sw)))
        s += gloss(x - 9, y - 9, 6, 3, -45, 0.75, dot=False)
    return s


def p_grape(pic, sw):
    s = circle(0, 0, 44, 'fill="%s" %s' % (pic.rad("#b58be0", "#6d44a6", 0.38, 0.3, 0.8), stroke(sw)))
    s += gloss(-18, -16, 10, 5, -45, 0.7, dot=True)
    return s


FRUITS = {  # piece, thumbnail size, on the pancakes: (count, size, squash), name
    1: (p_strawberry, 46, (6, 54, 1.0), "strawberries"),
    2: (p_blueberry, 30, (15, 28, 1.0), "blueberries"),
    3: (p_banana, 44, (8, 46, 0.55), "banana slices"),
    4: (p_kiwi, 48, (6, 52, 0.55), "kiwi slices"),
    5: (p_raspberry, 36, (10, 34, 1.0), "raspberries"),
    6: (p_orange, 50, (6, 50, 1.0), "orange half-slices"),
    7: (p_cherry, 48, (5, 50, 1.0), "cherries"),
    8: (p_grape, 30, (13, 30, 1.0), "grapes"),
}

# The pancake's top as seen from the syrup's and fruit's pictures (centred on the average of the
# two scenes' positions): the face's centre and the ellipse they keep inside.
TOPPING_W = 300
TOP_IN = (-6, 12)
TOP_KEEP = (112, 30)


def scatter(n, rx, ry, seed, rows=None):
    """n points spread over an ellipse (centre 0, 0), back to front."""
    rnd = random.Random(seed)
    pts_ = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        r = math.sqrt((i + 0.5) / n)
        a = i * golden + rnd.uniform(-0.2, 0.2)
        pts_.append((math.cos(a) * r * rx, math.sin(a) * r * ry))
    return sorted(pts_, key=lambda p: p[1])


def make_fruits():
    for k, (piece, tsize, (count, size, sy), _) in FRUITS.items():
        w, h = 280, 160
        pic = Pic("Deco_Fruite_Use_%d" % k, w, h, "fu%d" % k)
        cx, cy = w / 2 + TOP_IN[0], h / 2 + TOP_IN[1]
        rnd = random.Random(k)
        for (x, y) in scatter(count, TOP_KEEP[0] - size * 0.3, TOP_KEEP[1] - 2, k):
            foot = size * (0.5 * sy if sy < 1 else 0.42)
            shadow_s = ellipse(cx + x + 3, cy + y + 2, size * 0.42, size * 0.14, 'fill="%s" opacity="0.2"' % INK)
            pic.add(shadow_s)
            pic.add(put(piece, cx + x, cy + y - foot + 4, size * rnd.uniform(0.92, 1.06), rnd.uniform(-20, 20)
                        if sy == 1 else rnd.uniform(-8, 8), sw=SW_ITEM / TOP_SCALE, sy=sy, pic=pic))
        about(pic, 0, cx, cy, TOP_SCALE)
        write(OUT, pic)

        th = Pic("Deco_Fruite_Pnl_%d" % k, TH_W, TH_H, "fp%d" % k)
        tile(th, "fruit")
        spots = [(30, 42), (122, 48), (74, 42)] if tsize >= 40 else \
            [(22, 32), (42, 50), (112, 54), (134, 48), (24, 58), (92, 58), (70, 36)]
        for i, (x, y) in enumerate(spots):
            x, y, size = clear_of_badge(x, y, tsize * (1.12 if tsize >= 40 else 1.0))
            th.add(ellipse(x + 2, y + size * 0.36, size * 0.34, size * 0.09, 'fill="%s" opacity="0.18"' % INK))
            th.add(put(piece, x, y, size, (-14, 14, 0, 8, -8, 10, 0)[i], sy=0.8 if sy < 1 else 1.0, pic=th))
        write(OUT, th)


# ---------------------------------------------------------------------------------------------
# Syrups: a glossy pool on the top pancake with drips over its front edge

SY_W, SY_H = 300, 200
SYRUPS = {  # base, shade, highlight, name
    1: ("#c8732a", "#9a4f16", "#f5b46a", "maple"),
    2: ("#6b3a22", "#4a2514", "#b07a55", "chocolate"),
    3: ("#e8485f", "#b82d44", "#ff9aa8", "strawberry"),
    4: ("#ffc21f", "#e09200", "#fff0a0", "honey"),
    5: ("#7b5bc8", "#523a94", "#b9a2ec", "blueberry"),
    6: ("#fffaf0", "#e8dcc4", "#ffffff", "condensed milk"),
    7: ("#8fd16a", "#5ea83e", "#d4f5b8", "pistachio"),
    8: ("#5cbef0", "#2f8fc8", "#c4ecff", "blue raspberry"),
}
DRIPS = [(-90, 24, 15), (-60, 44, 20), (-26, 30, 16), (10, 46, 22), (48, 26, 15), (78, 40, 19), (100, 16, 13)]  # dx, length, width


def syrup_shapes(cx, cy):
    """The pool and its drips as path data, the pool centred (cx, cy)."""
    rx, ry = TOP_KEEP[0] - 6, TOP_KEEP[1]
    pool = blob(cx, cy, rx, ry, 0.06, 11, 4)
    drips = []
    for dx, length, w in DRIPS:
        yf = cy + ry * math.sqrt(max(0.0, 1 - (dx / rx) ** 2)) - 4
        x = cx + dx
        top, end = yf - 10, yf + length
        r = w * 0.5                      # the drop at the end, a little fatter than the waist
        waist = w * 0.34
        drips.append("M%s,%s C%s,%s %s,%s %s,%s A%s,%s 0 1 0 %s,%s C%s,%s %s,%s %s,%s Z"
                     % (f1(x - w * 0.62), f1(top), f1(x - waist), f1(top + 12), f1(x - waist), f1(end - r * 1.6),
                        f1(x - r * 0.8), f1(end - r * 0.6), f1(r), f1(r), f1(x + r * 0.8), f1(end - r * 0.6),
                        f1(x + waist), f1(end - r * 1.6), f1(x + waist), f1(top + 12), f1(x + w * 0.62), f1(top)))
    return pool, drips


def syrup(pic, colours, cx, cy, sw):
    """The syrup on the stack's top face centred (cx, cy), drawn at TOP_SCALE about it (its outline kept)."""
    start = len(pic.body)
    syrup_full(pic, colours, cx, cy, sw / TOP_SCALE)
    about(pic, start, cx, cy, TOP_SCALE)


def about(pic, start, cx, cy, k):
    """Scales what was drawn into `pic` since body item `start` by k about (cx, cy)."""
    pic.body[start:] = (['<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">'
                         % (f1(cx), f1(cy), k, f1(-cx), f1(-cy))] + pic.body[start:] + ["</g>"])


def syrup_full(pic, colours, cx, cy, sw):
    base, shade, hi = colours[:3]
    pool, drips = syrup_shapes(cx, cy)
    # one outline round the union: the outlines first, then the fills over them
    for d in [pool] + drips:
        pic.add(path(d, 'fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (INK, f1(2 * sw))))
    fill = pic.lin(base, shade, 0, 0, 0.2, 1)
    for d in drips + [pool]:
        pic.add(path(d, 'fill="%s"' % fill))
    pic.add(path(blob(cx + 10, cy + 8, TOP_KEEP[0] - 30, TOP_KEEP[1] - 12, 0.06, 11, 4),
                 'fill="%s" opacity="0.35"' % shade))
    pic.add(gloss(cx - 58, cy - 12, 26, 5, -6, 0.75))
    pic.add(path("M%s,%s Q%s,%s %s,%s" % (f1(cx + 20), f1(cy - 18), f1(cx + 55), f1(cy - 22), f1(cx + 78),
                                          f1(cy - 12)), line(3, WHITE, 0.6)))
    rx, ry = TOP_KEEP[0] - 6, TOP_KEEP[1]
    for dx, length, w in DRIPS[1::2]:
        yf = cy + ry * math.sqrt(max(0.0, 1 - (dx / rx) ** 2)) - 4
        pic.add(path("M%s,%s L%s,%s" % (f1(cx + dx - w * 0.2), f1(yf + 4), f1(cx + dx - w * 0.2), f1(yf + length - 4)),
                     line(3, WHITE, 0.55)))


def syrup_bottle(pic, colours, sw):
    base, shade, hi = colours[:3]
    s = path("M-12,-34 L12,-34 L14,-22 Q30,-16 30,2 L30,34 Q30,46 18,46 L-18,46 Q-30,46 -30,34 L-30,2 "
             "Q-30,-16 -14,-22 Z", 'fill="%s" %s' % (pic.lin(base, shade, 0, 0, 1, 0.3), stroke(sw)))
    s += path("M-20,4 L20,4 L20,30 L-20,30 Z", 'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"'
              % (CREAM, INK, f1(sw * 0.6)))
    s += path("M0,8 C6,16 8,20 8,22 A8,8 0 0 1 -8,22 C-8,20 -6,16 0,8 Z", fs(base, sw * 0.5))
    s += path("M-10,-50 L10,-50 L12,-34 L-12,-34 Z", fs("#ff6f8e", sw))
    s += path("M-4,-62 L4,-62 L6,-50 L-6,-50 Z", fs("#ff6f8e", sw * 0.8))
    s += path("M-22,-4 L-22,36", line(sw * 1.4, WHITE, 0.5))
    return s


def make_syrups():
    for k, colours in SYRUPS.items():
        pic = Pic("Deco_Syrup_Use_%d" % k, SY_W, SY_H, "su%d" % k)
        syrup(pic, colours, SY_W / 2 + TOP_IN[0], SY_H / 2 + TOP_IN[1], 3.5)
        write(OUT, pic)

        th = Pic("Deco_Syrup_Pnl_%d" % k, TH_W, TH_H, "sy%d" % k)
        tile(th, "syrup")
        kx = 0.25
        stack = Pic("x", PC_W, PC_H, "sy%ds" % k)
        pancake_stack(stack, 3 / kx)
        syrup_pic = Pic("x", SY_W, SY_H, "sy%dt" % k)
        syrup(syrup_pic, colours, SY_W / 2 + TOP_IN[0], SY_H / 2 + TOP_IN[1], 3 / kx / 2)
        th.defs.extend(stack.defs + syrup_pic.defs)
        sx, sy_ = 42, 41                        # the mini stack's centre
        th.add('<g transform="translate(%s %s) scale(%s)">%s</g>' % (f1(sx - PC_W * kx / 2), f1(sy_ - PC_H * kx / 2), kx,
                                                                    "".join(stack.body)))
        ox = sx + 6 * kx - SY_W * kx / 2
        oy = sy_ - 108 * kx - SY_H * kx / 2
        th.add('<g transform="translate(%s %s) scale(%s)">%s</g>' % (f1(ox), f1(oy), kx, "".join(syrup_pic.body)))
        base = colours[0]
        th.add(path("M94,42 Q66,26 %s,%s" % (f1(sx + 8), f1(sy_ - 26)), line(6, INK)))
        th.add(path("M94,42 Q66,26 %s,%s" % (f1(sx + 8), f1(sy_ - 26)), line(3, base)))
        th.add('<g transform="translate(116 52) rotate(-62) scale(0.58)">%s</g>' % syrup_bottle(th, colours, 3 / 0.6))
        write(OUT, th)


# ---------------------------------------------------------------------------------------------
# Sauces: the sauce's surface inside the bowl, with what makes each one itself

SAUCES = {  # base, shade, highlight, name, topping
    1: ("#e8483b", "#b82d2a", "#ff8a74", "ketchup", "swirl"),
    2: ("#ffd02a", "#e0a400", "#fff2a0", "mustard", "seeds"),
    3: ("#6b3a22", "#4a2514", "#b07a55", "chocolate", "square"),
    4: ("#ffb81c", "#e08a00", "#fff0a0", "honey", "dipper"),
    5: ("#fffaf0", "#eadfc8", "#ffffff", "mayonnaise", "swirl"),
    6: ("#ff5a78", "#d9385a", "#ffb3c4", "strawberry jam", "strawberry"),
    7: ("#8fc43e", "#5e922a", "#cdeb8f", "guacamole", "chunks"),
    8: ("#7b4bb8", "#55308a", "#b99ae6", "blueberry jam", "blueberries"),
}


def swirl(pic, x, y, w, colours, sw):
    """A soft-serve dollop: three stacked rounded tiers, the top one a curl."""
    base, shade, hi = colours[:3]
    s = ""
    tiers = [(0, w / 2, w * 0.22), (-w * 0.22, w * 0.36, w * 0.2), (-w * 0.42, w * 0.22, w * 0.17)]
    for dy, rx, ry in tiers:
        s += ellipse(x, y + dy, rx, ry, 'fill="%s" %s' % (pic.lin(base, shade, 0, 0, 0.3, 1), stroke(sw)))
        s += path("M%s,%s Q%s,%s %s,%s" % (f1(x - rx * 0.6), f1(y + dy - ry * 0.2), f1(x - rx * 0.2), f1(y + dy - ry * 0.8),
                                           f1(x + rx * 0.2), f1(y + dy - ry * 0.7)), line(sw * 0.9, WHITE, 0.6))
    s += path("M%s,%s Q%s,%s %s,%s" % (f1(x - w * 0.06), f1(y - w * 0.54), f1(x + w * 0.06), f1(y - w * 0.72),
                                       f1(x + w * 0.14), f1(y - w * 0.6)), 'fill="%s" %s' % (base, stroke(sw)))
    return s


def sauce_topping(pic, kind, colours, cx, cy, sw):
    base, shade, hi = colours[:3]
    s = ""
    if kind == "swirl":
        s += swirl(pic, cx + 4, cy - 4, 70, colours, sw)
    elif kind == "seeds":
        s += swirl(pic, cx + 4, cy - 4, 62, colours, sw)
        rnd = random.Random(2)
        for _ in range(14):
            x, y = cx + rnd.uniform(-60, 60), cy + rnd.uniform(-14, 14)
            s += circle(x, y, 2.2, 'fill="%s"' % "#b8731a")
    elif kind == "square":
        s += ('<g transform="translate(%s %s) rotate(-18)">' % (f1(cx + 10), f1(cy - 18)) +
              '<rect x="-26" y="-22" width="52" height="40" rx="6" %s/>' % fs("#7d4a2a", sw) +
              '<rect x="-20" y="-16" width="19" height="13" rx="3" fill="#9a5e3a"/>'
              '<rect x="3" y="-16" width="17" height="13" rx="3" fill="#9a5e3a"/>'
              '<rect x="-20" y="0" width="19" height="12" rx="3" fill="#9a5e3a"/>'
              '<rect x="3" y="0" width="17" height="12" rx="3" fill="#9a5e3a"/>'
              '<path d="M-20,-18 L16,-18" %s/></g>' % line(sw * 0.9, WHITE, 0.5))
    elif kind == "dipper":
        g = '<g transform="translate(%s %s) rotate(50)">' % (f1(cx + 20), f1(cy - 10))
        g += '<rect x="-5" y="-62" width="10" height="56" rx="5" %s/>' % fs("#d99a5b", sw)
        for i, yy in enumerate((-10, 2, 14)):
            g += ellipse(0, yy, 15, 6.5, fs("#f0c08a", sw))
        g += ellipse(0, 26, 11, 6, fs("#d99a5b", sw))
        g += path("M-2,30 Q-3,40 -1,46", line(sw * 2.2, base))
        g += "</g>"
        s += g
    elif kind == "strawberry":
        s += put(p_strawberry, cx + 22, cy - 14, 46, 70, sw=sw, pic=pic)
        rnd = random.Random(4)
        for _ in range(12):
            x, y = cx + rnd.uniform(-62, 40), cy + rnd.uniform(-12, 14)
            s += ellipse(x, y, 1.8, 2.6, 'fill="#ffe27a"')
        s += ellipse(cx - 30, cy + 2, 12, 6, 'fill="%s" opacity="0.7"' % shade)
    elif kind == "chunks":
        rnd = random.Random(6)
        for _ in range(9):
            x, y = cx + rnd.uniform(-60, 60), cy + rnd.uniform(-14, 12)
            s += ellipse(x, y, rnd.uniform(5, 9), rnd.uniform(3, 5), 'fill="%s" opacity="0.8"' % shade)
        for (x, y) in ((cx - 28, cy - 4), (cx + 18, cy + 4), (cx + 44, cy - 10)):
            s += '<rect x="%s" y="%s" width="14" height="11" rx="3" %s/>' % (f1(x - 7), f1(y - 5.5), fs("#e8483b", sw * 0.8))
        s += ('<g transform="translate(%s %s) rotate(-20)">' % (f1(cx - 4), f1(cy - 22)) +
              path("M0,-16 Q22,-4 0,16 Q-22,-4 0,-16 Z", fs("#4f9a2a", sw * 0.9)) +
              path("M0,-14 L0,14", line(sw * 0.5, "#b8e67a")) + "</g>")
    elif kind == "blueberries":
        for (x, y, r) in ((cx - 30, cy - 6, 15), (cx - 4, cy - 16, 16), (cx + 22, cy - 6, 15), (cx + 2, cy + 2, 14),
                          (cx + 44, cy + 2, 12)):
            s += put(p_blueberry, x, y, r * 2, 0, sw=sw, pic=pic)
    return s


def sauce_surface(pic, k, sw=3):
    base, shade, hi, name, kind = SAUCES[k]
    cx, cy = BW_C[0], BW_C[1] + 5
    rx, ry = BW_IN
    pic.add(ellipse(cx, cy, rx, ry, 'fill="%s" stroke="%s" stroke-width="%s"'
                    % (pic.lin(hi if k != 5 else base, shade, 0, 0, 0.3, 1), shade, f1(sw * 0.7))))
    pic.add(ellipse(cx + 8, cy + 8, rx * 0.7, ry * 0.45, 'fill="%s" opacity="0.35"' % shade))
    pic.add(gloss(cx - 42, cy - 9, 16, 4, -8, 0.7))
    pic.add(sauce_topping(pic, kind, SAUCES[k], cx, cy, sw))


def make_sauces():
    for k in SAUCES:
        pic = Pic("Deco_Souce_Use_%d" % k, BW_W, BW_H, "so%d" % k)
        sauce_surface(pic, k)
        write(OUT, pic)

        th = Pic("Deco_Souce_Pnl_%d" % k, TH_W, TH_H, "sq%d" % k)
        tile(th, "sauce")
        kx = 0.5
        parts = []
        for fn in (bowl_back, lambda q: sauce_surface(q, k, 3 / kx), bowl_front):
            q = Pic("x", BW_W, BW_H, "sq%d%d" % (k, len(parts)))
            fn(q)
            parts.append(q)
        for q in parts:
            th.defs.extend(q.defs)
        # the bowl fills the tile's width a little past the badge's reach on both sides
        th.add('<g transform="translate(%s %s) scale(0.66 0.49)">%s</g>' % (f1(64 - BW_W * 0.33), f1(1),
                                                                        "".join("".join(q.body) for q in parts)))
        write(OUT, th)


# ---------------------------------------------------------------------------------------------
# Snacks, served on the small plate beside the dish

def p_cookie(pic, sw):
    s = path(blob(0, 0, 46, 44, 0.05, 10, 3), 'fill="%s" %s' % (pic.rad("#f0b766", "#c98236", 0.4, 0.35, 0.8), stroke(sw)))
    for (x, y, r) in ((-20, -14, 7), (12, -22, 6), (22, 6, 7), (-8, 12, 6), (-26, 14, 5), (6, -4, 5), (28, -14, 4),
                      (0, 28, 5)):
        s += path(blob(x, y, r, r * 0.85, 0.15, 6, int(x + 40)), 'fill="#6b3a22"')
    s += path("M-30,-22 A36,36 0 0 1 -8,-38", line(sw * 1.2, WHITE, 0.55))
    return s


def p_croissant(pic, sw):
    s = ""
    segs = [(-36, 14, 11, 17, -55), (-22, 2, 15, 23, -28), (0, -3, 19, 27, 0), (22, 2, 15, 23, 28), (36, 14, 11, 17, 55)]
    for i in (0, 4, 1, 3, 2):
        x, y, rx, ry, a = segs[i]
        s += ellipse(x, y, rx, ry, 'fill="%s" %s transform="rotate(%d %s %s)"'
                     % (pic.rad("#ffc56a", "#d98a2e", 0.4, 0.3, 0.8), stroke(sw), a, f1(x), f1(y)))
        s += path("M%s,%s Q%s,%s %s,%s" % (f1(x - rx * 0.4), f1(y - ry * 0.5), f1(x - rx * 0.6), f1(y), f1(x - rx * 0.3),
                                           f1(y + ry * 0.6)), line(sw * 0.6, "#b8691c", 0.7))
    s += gloss(-6, -20, 10, 3.5, -10, 0.6, dot=False)
    return s


def p_cheese(pic, sw):
    s = path("M-46,30 L-40,-16 L44,-34 L46,18 Z", fs("#ffd447", sw))
    s += path("M-46,30 L46,18 L46,30 L-46,42 Z", fs("#f0a92a", sw))
    s += path("M-40,-16 L44,-34 L46,-24 L-40,-6 Z" if False else "M0,0", 'fill="none"')
    for (x, y, rx, ry) in ((-20, 8, 8, 6), (12, -10, 6, 5), (26, 6, 7, 5), (-4, -8, 4, 3.5), (-28, -4, 4, 3)):
        s += ellipse(x, y, rx, ry, 'fill="#f0a92a" stroke="%s" stroke-width="%s"' % ("#d98a1a", f1(sw * 0.4)))
    s += circle(-4, 36, 4, 'fill="#d98a1a"')
    s += path("M-36,-10 L10,-20", line(sw * 1.1, "#fff2a8", 0.9))
    return s


def p_donut(pic, sw):
    s = ellipse(0, 6, 46, 36, fs("#e8a04a", sw))
    icing = "M-42,0 C-44,-26 44,-26 42,0 C40,10 34,8 30,16 C26,22 18,14 10,20 C2,26 -6,16 -14,22 C-22,26 -28,14 -36,14 " \
            "C-42,12 -41,6 -42,0 Z"
    s += path(icing, 'fill="%s" %s' % (pic.lin("#ffb3c7", "#f07fa0"), stroke(sw)))
    s += ellipse(0, -2, 13, 8, fs("#e8a04a", sw))
    s += ellipse(0, -4, 11, 5, 'fill="#c97a2b"')
    cols = ["#6cc6ee", "#ffd447", WHITE, "#7cc543", "#9b6ad1"]
    rnd = random.Random(8)
    for i in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(18, 34)
        x, y = math.cos(a) * r, math.sin(a) * r * 0.55 - 4
        s += '<rect x="%s" y="%s" width="7" height="2.6" rx="1.3" fill="%s" transform="rotate(%d %s %s)"/>' % (
            f1(x - 3.5), f1(y - 1.3), cols[i % 5], rnd.randint(0, 180), f1(x), f1(y))
    s += path("M-30,-10 Q-22,-20 -8,-22", line(sw * 1.2, WHITE, 0.6))
    return s


def p_muffin(pic, sw):
    s = path("M-30,4 L-22,44 L22,44 L30,4 Z", fs("#6cc6ee", sw))
    for x in (-14, -2, 10):
        s += path("M%s,8 L%s,42" % (f1(x * 1.3), f1(x)), line(sw * 0.6, "#3d98c9"))
    s += path(blob(0, -10, 40, 28, 0.06, 9, 5), 'fill="%s" %s' % (pic.rad("#f2c27a", "#c98236", 0.4, 0.3, 0.8), stroke(sw)))
    for (x, y) in ((-18, -14), (4, -24), (16, -6), (-4, -2), (26, -18), (-26, 0)):
        s += circle(x, y, 5, 'fill="#6d44a6" stroke="%s" stroke-width="%s"' % (INK, f1(sw * 0.35)))
    s += path("M-26,-20 Q-16,-32 -2,-34", line(sw * 1.2, WHITE, 0.6))
    return s


def p_macaron(pic, sw, colour=("#ffb3c7", "#f07fa0")):
    base, shade = colour
    s = ellipse(0, 14, 44, 20, fs(shade, sw))
    s += ellipse(0, 2, 40, 10, fs(CREAM, sw))
    s += ellipse(0, -10, 44, 22, 'fill="%s" %s' % (pic.lin(base, shade), stroke(sw)))
    s += path("M-28,-16 Q-16,-26 2,-26", line(sw * 1.2, WHITE, 0.6))
    return s


def p_macaron_green(pic, sw):
    return p_macaron(pic, sw, ("#b8e67a", "#7cc543"))


def p_macaron_yellow(pic, sw):
    return p_macaron(pic, sw, ("#fff2a8", "#ffd447"))


def p_waffle(pic, sw):
    s = '<rect x="-44" y="-40" width="88" height="80" rx="14" %s/>' % fs("#f2b25a", sw)
    for i in range(4):
        for j in range(4):
            s += '<rect x="%s" y="%s" width="15" height="13" rx="3" fill="#d98a2e" stroke="#c97a2b" stroke-width="%s"/>' % (
                f1(-36 + i * 19), f1(-32 + j * 17.5), f1(sw * 0.3))
    s += '<rect x="-8" y="-14" width="22" height="16" rx="3" %s/>' % fs("#ffd447", sw * 0.8)
    s += path("M-34,-36 L-4,-36", line(sw * 1.2, WHITE, 0.6))
    return s


def p_cupcake(pic, sw):
    s = path("M-28,6 L-20,44 L20,44 L28,6 Z", fs("#ff6f8e", sw))
    for x in (-12, 0, 12):
        s += path("M%s,10 L%s,42" % (f1(x * 1.35), f1(x)), line(sw * 0.6, "#d9456a"))
    s += ellipse(0, 4, 34, 12, fs(CREAM, sw))
    s += ellipse(0, -8, 27, 12, fs(CREAM, sw))
    s += ellipse(0, -19, 18, 10, fs(CREAM, sw))
    s += circle(2, -34, 9, 'fill="%s" %s' % (pic.rad("#ff5a5a", "#b01e30"), stroke(sw)))
    s += path("M4,-42 Q8,-50 14,-52", line(sw, "#4f9a2a"))
    s += circle(-1, -37, 2.5, hl(0.8))
    for (x, y, c) in ((-14, 0, "#6cc6ee"), (10, -6, "#ffd447"), (-6, -14, "#7cc543"), (16, 4, "#9b6ad1")):
        s += '<rect x="%s" y="%s" width="7" height="2.6" rx="1.3" fill="%s" transform="rotate(30 %s %s)"/>' % (
            f1(x - 3.5), f1(y - 1.3), c, f1(x), f1(y))
    return s


SNACK_SPOT = (105, 77)        # the small plate's middle as seen from the snack's picture
SN_W, SN_H = 210, 130

SNACKS = {  # name, pieces laid on the small plate (piece, dx, dy, size, rot), thumbnail pieces
    1: ("cookies", [(p_cookie, -38, -4, 66, 0), (p_cookie, 36, -6, 64, 20), (p_cookie, 0, 6, 70, -10)],
        [(p_cookie, 30, 42, 56, 0), (p_cookie, 120, 42, 56, 30), (p_cookie, 75, 42, 50, 0)]),
    2: ("croissant", [(p_croissant, -36, -6, 86, -12), (p_croissant, 34, 2, 92, 10)],
        [(p_croissant, 40, 42, 74, -10), (p_croissant, 112, 42, 74, 10)]),
    3: ("cheese", [(p_cheese, -30, -6, 80, -6), (p_cheese, 30, 4, 86, 4)],
        [(p_cheese, 38, 42, 66, -6), (p_cheese, 112, 42, 66, 6)]),
    4: ("donuts", [(p_donut, -34, -4, 82, 0), (p_donut, 36, 4, 86, 0)],
        [(p_donut, 36, 42, 66, 0), (p_donut, 114, 42, 66, 0)]),
    5: ("blueberry muffins", [(p_muffin, -34, -12, 80, -4), (p_muffin, 34, -8, 84, 4)],
        [(p_muffin, 36, 40, 66, -4), (p_muffin, 114, 40, 66, 4)]),
    6: ("macarons", [(p_macaron, -46, -6, 56, -6), (p_macaron_green, 0, -12, 56, 0), (p_macaron_yellow, 46, -6, 56, 6),
                     (p_macaron, 22, 12, 56, 4), (p_macaron_green, -24, 12, 56, -4)],
        [(p_macaron, 26, 42, 46, -6), (p_macaron_green, 75, 42, 44, 0), (p_macaron_yellow, 124, 42, 46, 6)]),
    7: ("waffles", [(p_waffle, -32, -4, 78, -10), (p_waffle, 32, 2, 80, 8)],
        [(p_waffle, 38, 42, 62, -8), (p_waffle, 112, 42, 62, 8)]),
    8: ("cupcakes", [(p_cupcake, -36, -20, 84, -4), (p_cupcake, 36, -18, 84, 4)],
        [(p_cupcake, 36, 40, 70, -4), (p_cupcake, 114, 40, 70, 4)]),
}


def make_snacks():
    for k, (name, pieces, thumbs) in SNACKS.items():
        pic = Pic("Deco_Snake_Use_%d" % k, SN_W, SN_H, "sn%d" % k)
        cx, cy = SNACK_SPOT
        for piece, dx, dy, size, rot in pieces:
            pic.add(ellipse(cx + dx + 3, cy + dy + size * 0.36, size * 0.4, size * 0.1, 'fill="%s" opacity="0.2"' % INK))
        for piece, dx, dy, size, rot in pieces:
            pic.add(put(piece, cx + dx, cy + dy - 4, size, rot, pic=pic))
        write(OUT, pic)

        th = Pic("Deco_Snacks_Pnl_%d" % k, TH_W, TH_H, "sk%d" % k)
        tile(th, "snacks")
        for piece, x, y, size, rot in thumbs:
            x, y, size = clear_of_badge(x, y, size)
            th.add(put(piece, x, y, size, rot, pic=th))
        write(OUT, th)


# ---------------------------------------------------------------------------------------------
# Meat and vegetables, laid on the omelette

def p_sausage(pic, sw):
    s = '<rect x="-48" y="-15" width="96" height="30" rx="15" %s/>' % (
        'fill="%s" %s' % (pic.lin("#e0704a", "#a8432a"), stroke(sw)))
    for x in (-22, 0, 22):
        s += path("M%s,-10 Q%s,0 %s,10" % (f1(x - 3), f1(x + 3), f1(x - 3)), line(sw * 0.6, "#8a3420", 0.8))
    s += path("M-38,-7 L30,-7", line(sw * 1.3, WHITE, 0.55))
    return s


def p_bacon(pic, sw):
    pts_ = [(-46, 6), (-24, -4), (0, 6), (24, -4), (46, 6)]
    return bacon_strip(pic, pts_, 22, sw)


def p_ham(pic, sw):
    return ham_slice(pic, 0, 0, 46, 42, sw, 3)


def p_salami(pic, sw):
    s = circle(0, 0, 44, fs("#b8323a", sw))
    s += circle(0, 0, 38, 'fill="%s"' % pic.rad("#e0505a", "#b8323a", 0.4, 0.35, 0.8))
    rnd = random.Random(3)
    for _ in range(14):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(4, 32)
        s += ellipse(math.cos(a) * r, math.sin(a) * r, rnd.uniform(3, 5), rnd.uniform(2, 3.5), 'fill="#ffd9c4"')
    s += path("M-30,-14 A34,34 0 0 1 -10,-32", line(sw * 1.2, WHITE, 0.6))
    return s


def p_meatball(pic, sw):
    s = circle(0, 0, 44, 'fill="%s" %s' % (pic.rad("#b5703e", "#7d4420", 0.38, 0.32, 0.8), stroke(sw)))
    rnd = random.Random(5)
    for _ in range(9):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(6, 30)
        s += circle(math.cos(a) * r, math.sin(a) * r, rnd.uniform(2, 3.5), 'fill="#6a3a1a" opacity="0.6"')
    s += path("M-34,-4 C-30,-30 0,-40 30,-20 C20,-10 0,-6 -34,-4 Z", 'fill="#c8342a" opacity="0.85"')
    s += gloss(-18, -22, 10, 4, -25, 0.7, dot=False)
    s += circle(6, -22, 4, 'fill="#4f9a2a"')
    return s


def p_nugget(pic, sw):
    s = path(blob(0, 0, 46, 34, 0.12, 8, 9), 'fill="%s" %s' % (pic.rad("#ffc45a", "#d98a2e", 0.4, 0.35, 0.8), stroke(sw)))
    rnd = random.Random(2)
    for _ in range(12):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(4, 28)
        s += circle(math.cos(a) * r, math.sin(a) * r * 0.7, 2, 'fill="#c97a2b" opacity="0.7"')
    s += path("M-30,-14 Q-18,-26 0,-26", line(sw * 1.2, WHITE, 0.6))
    return s


def p_shrimp(pic, sw):
    """A curled shrimp: pink-orange segments tapering from the head to the tail fan, in a C."""
    n = 7
    segs = []
    for i in range(n):
        t = i / (n - 1)
        a = math.radians(-150 + 230 * t)
        r = 15 - 8 * t
        segs.append((math.cos(a) * 26 + 4, math.sin(a) * 24, r))
    tx, ty, tr = segs[-1]
    s = path("M%s,%s L%s,%s L%s,%s Z" % (f1(tx), f1(ty - 2), f1(tx - 22), f1(ty + 16), f1(tx - 2), f1(ty + 24)),
             fs("#e0603a", sw))
    for x, y, r in reversed(segs):
        s += circle(x, y, r + 2, 'fill="%s" %s' % (pic.lin("#ffb08a", "#f07a4a"), stroke(sw)))
    for x, y, r in segs[1:]:
        s += circle(x - r * 0.3, y - r * 0.3, r * 0.35, hl(0.55))
    hx, hy, hr = segs[0]
    s += circle(hx - 4, hy - 2, 3.2, 'fill="%s"' % INK)
    s += path("M%s,%s Q%s,%s %s,%s" % (f1(hx - 8), f1(hy - 12), f1(hx - 18), f1(hy - 30), f1(hx + 4), f1(hy - 40)),
              line(sw * 0.7, INK))
    s += path("M%s,%s Q%s,%s %s,%s" % (f1(hx - 12), f1(hy - 8), f1(hx - 36), f1(hy - 18), f1(hx - 40), f1(hy - 40)),
              line(sw * 0.7, INK))
    return s


def p_drumstick(pic, sw):
    s = path("M24,16 L40,30", line(sw * 2 + 12, INK))
    s += path("M24,16 L40,30", line(12, "#fff4dc"))
    s += circle(42, 26, 9, fs("#fff4dc", sw))
    s += circle(36, 36, 9, fs("#fff4dc", sw))
    s += path(blob(-6, -6, 40, 30, 0.06, 9, 4, rot=40), 'fill="%s" %s' % (pic.rad("#e8a04a", "#b5652a", 0.38, 0.3, 0.8),
                                                                        stroke(sw)))
    s += path("M-30,-16 Q-20,-32 0,-32", line(sw * 1.2, WHITE, 0.6))
    return s


ME_W, ME_H = 120, 96          # meat at design (147, 532), vegetables at (282, 538), on the omelette
# The omelette on the table spans design x 121..317: the toppings are drawn at 0.8 about their canvas's middle,
# the meat 16 to the right and the vegetables 14 to the left, so both lie on it, clear of each other.
TOPPING_ON_OMELETTE = 0.8
TOPPING_SHIFT = {"meat": 16, "vegetable": -14}
MEATS = {  # name, pieces (piece, x, y, size, rot, squash), thumbnail pieces
    1: ("sausages", [(p_sausage, 56, 38, 100, -18, 1), (p_sausage, 64, 62, 100, -8, 1)],
        [(p_sausage, 75, 30, 136, -6, 1), (p_sausage, 75, 54, 136, 4, 1)]),
    2: ("bacon", [(p_bacon, 60, 34, 92, -12, 1), (p_bacon, 60, 62, 92, -6, 1)],
        [(p_bacon, 75, 27, 108, -4, 1), (p_bacon, 75, 52, 108, 4, 1)]),
    3: ("ham", [(p_ham, 40, 44, 74, -8, 0.8), (p_ham, 80, 54, 74, 8, 0.8)],
        [(p_ham, 40, 42, 72, -8, 0.9), (p_ham, 112, 48, 68, 8, 0.9)]),
    4: ("salami", [(p_salami, 28, 38, 54, 0, 0.7), (p_salami, 62, 32, 54, 0, 0.7), (p_salami, 90, 44, 54, 0, 0.7),
                   (p_salami, 46, 62, 54, 0, 0.7), (p_salami, 82, 66, 54, 0, 0.7)],
        [(p_salami, 28, 42, 50, 0, 0.9), (p_salami, 75, 42, 50, 0, 0.9), (p_salami, 122, 42, 50, 0, 0.9)]),
    5: ("meatballs", [(p_meatball, 34, 44, 46, 0, 1), (p_meatball, 76, 38, 46, 10, 1), (p_meatball, 56, 62, 46, -8, 1),
                      (p_meatball, 96, 62, 42, 4, 1)],
        [(p_meatball, 28, 42, 46, 0, 1), (p_meatball, 75, 42, 44, 10, 1), (p_meatball, 122, 42, 46, -8, 1)]),
    6: ("chicken nuggets", [(p_nugget, 34, 42, 52, -10, 1), (p_nugget, 82, 38, 52, 14, 1), (p_nugget, 58, 64, 54, 0, 1)],
        [(p_nugget, 30, 42, 52, -10, 1), (p_nugget, 75, 42, 48, 14, 1), (p_nugget, 120, 42, 52, 0, 1)]),
    7: ("shrimps", [(p_shrimp, 47, 48, 62, -20, 1), (p_shrimp, 84, 50, 62, 20, 1)],
        [(p_shrimp, 34, 42, 62, -20, 1), (p_shrimp, 116, 42, 62, 20, 1)]),
    8: ("chicken drumsticks", [(p_drumstick, 44, 46, 72, -10, 1), (p_drumstick, 78, 44, 70, 50, 1)],
        [(p_drumstick, 42, 40, 68, -10, 1), (p_drumstick, 108, 56, 50, -40, 1)]),
}


def p_tomato(pic, sw):
    s = circle(0, 0, 45, fs("#e8483b", sw))
    s += circle(0, 0, 38, 'fill="%s"' % pic.rad("#ff7a62", "#e8483b", 0.45, 0.4, 0.7))
    for k in range(5):
        a = k * 2 * math.pi / 5 + 0.3
        x, y = math.cos(a) * 20, math.sin(a) * 20
        s += ellipse(x, y, 11, 7, 'fill="#ffb0a0" transform="rotate(%d %s %s)"' % (math.degrees(a), f1(x), f1(y)))
        s += ellipse(x, y, 2.4, 4, 'fill="#fff2a8" transform="rotate(%d %s %s)"' % (math.degrees(a) + 90, f1(x), f1(y)))
    s += circle(0, 0, 6, 'fill="#ffb0a0"')
    s += path("M-30,-16 A34,34 0 0 1 -10,-32", line(sw * 1.2, WHITE, 0.6))
    return s


def p_cucumber(pic, sw):
    s = circle(0, 0, 45, fs("#3f8a2a", sw))
    s += circle(0, 0, 39, 'fill="%s"' % pic.rad("#e6f7b8", "#b8e67a", 0.45, 0.4, 0.7))
    for k in range(8):
        a = k * math.pi / 4
        x, y = math.cos(a) * 16, math.sin(a) * 16
        s += ellipse(x, y, 2.5, 4.5, 'fill="#f8fff0" stroke="#9ccf5a" stroke-width="1" transform="rotate(%d %s %s)"'
                     % (math.degrees(a) + 90, f1(x), f1(y)))
    s += path("M-30,-16 A34,34 0 0 1 -10,-32", line(sw * 1.2, WHITE, 0.6))
    return s


def p_lettuce(pic, sw):
    pts_ = []
    for i in range(22):
        a = 2 * math.pi * i / 22
        r = 46 if i % 2 == 0 else 38
        pts_.append((math.cos(a) * r, math.sin(a) * r * 0.78))
    s = path(smooth_closed(pts_, f1), 'fill="%s" %s' % (pic.rad("#c8f08a", "#6fbf3a", 0.45, 0.4, 0.8), stroke(sw)))
    s += path("M-36,10 Q0,0 36,-12", line(sw * 1.1, "#f0ffd8", 0.9))
    for x in (-18, 0, 18):
        s += path("M%s,%s Q%s,%s %s,%s" % (f1(x), f1(4 - x * 0.33), f1(x - 4), f1(-10 - x * 0.3), f1(x - 10),
                                           f1(-22 - x * 0.2)), line(sw * 0.7, "#f0ffd8", 0.8))
    return s


def p_carrot(pic, sw):
    s = circle(0, 0, 44, fs("#ff8a1e", sw))
    s += circle(0, 0, 34, 'fill="%s"' % pic.rad("#ffc070", "#ff9a2e", 0.45, 0.4, 0.7))
    s += path(star_path(0, 0, 16, 0.55, 6, -90), 'fill="#ffd89a"')
    s += path("M-30,-14 A34,34 0 0 1 -10,-32", line(sw * 1.2, WHITE, 0.6))
    return s


def p_broccoli(pic, sw):
    s = path("M-10,10 L-12,44 L12,44 L10,10 Z", fs("#b8e67a", sw))
    for (x, y, r) in ((-26, -2, 20), (24, -2, 20), (-12, -22, 22), (14, -24, 22), (0, -4, 22)):
        s += circle(x, y, r, 'fill="%s" %s' % (pic.rad("#7cc543", "#3f8a2a", 0.38, 0.3, 0.8), stroke(sw)))
        s += circle(x - r * 0.35, y - r * 0.35, r * 0.18, hl(0.5))
    return s


def p_corn(pic, sw):
    """A little corn cob lying across, kernels in rows, green husk leaves at one end."""
    s = path("M-30,-8 Q-52,-22 -48,-30 Q-36,-20 -20,-14 Z", fs("#7cc543", sw))
    s += path("M-30,8 Q-52,24 -46,32 Q-34,20 -20,14 Z", fs("#4f9a2a", sw))
    s += '<rect x="-34" y="-18" width="80" height="36" rx="18" %s/>' % fs("#ffd02a", sw)
    cid = pic.clip('<rect x="-34" y="-18" width="80" height="36" rx="18"/>')
    g = '<g clip-path="%s">' % cid
    for i in range(8):
        for j in range(3):
            x, y = -28 + i * 10 + (j % 2) * 5, -11 + j * 11
            g += '<rect x="%s" y="%s" width="8.5" height="9.5" rx="3.5" fill="%s" stroke="#e0a400" stroke-width="%s"/>' % (
                f1(x), f1(y - 4.75), "#fff27a" if j == 0 else "#ffd447", f1(sw * 0.3))
    g += "</g>"
    s += g
    s += path("M-28,-14 Q-32,-24 -20,-22 L-20,14 Q-32,22 -28,12 Z", fs("#b8e67a", sw))
    s += path("M-14,-10 L36,-10", line(sw * 1.1, WHITE, 0.55))
    return s


def p_mushroom(pic, sw):
    s = path("M-14,6 Q-18,40 -8,44 L8,44 Q18,40 14,6 Z", fs("#fff4dc", sw))
    s += path("M-46,10 C-46,-30 46,-30 46,10 Q0,22 -46,10 Z", 'fill="%s" %s' % (pic.lin("#c98a5a", "#9a5e3a"), stroke(sw)))
    s += path("M-40,10 Q0,18 40,10", line(sw * 0.8, "#f2d9a6"))
    s += path("M-28,-10 Q-16,-22 0,-24", line(sw * 1.2, WHITE, 0.55))
    return s


def p_pepper(pic, sw, colour=("#e8483b", "#b82d2a")):
    base, shade = colour
    ring = path(blob(0, 0, 44, 40, 0.06, 8, 7), 'fill="%s" %s' % (base, stroke(sw)))
    hole = path(blob(0, 0, 32, 28, 0.06, 8, 7), 'fill="#fff4dc" stroke="%s" stroke-width="%s"' % (shade, f1(sw * 0.8)))
    return ring + hole + path("M-30,-16 A34,34 0 0 1 -10,-32", line(sw * 1.2, WHITE, 0.6))


def p_pepper_yellow(pic, sw):
    return p_pepper(pic, sw, ("#ffd447", "#f0a92a"))


VEGETABLES = {
    1: ("tomato slices", [(p_tomato, 34, 36, 56, 0, 0.7), (p_tomato, 80, 40, 56, 0, 0.7), (p_tomato, 56, 62, 56, 0, 0.7)],
        [(p_tomato, 28, 42, 52, 0, 0.9), (p_tomato, 75, 42, 50, 0, 0.9), (p_tomato, 122, 42, 52, 0, 0.9)]),
    2: ("cucumber slices", [(p_cucumber, 28, 40, 50, 0, 0.7), (p_cucumber, 64, 34, 50, 0, 0.7),
                            (p_cucumber, 92, 46, 50, 0, 0.7), (p_cucumber, 50, 64, 50, 0, 0.7),
                            (p_cucumber, 84, 68, 48, 0, 0.7)],
        [(p_cucumber, 28, 42, 50, 0, 0.9), (p_cucumber, 75, 42, 48, 0, 0.9), (p_cucumber, 122, 42, 50, 0, 0.9)]),
    3: ("lettuce", [(p_lettuce, 60, 48, 112, -6, 0.8)],
        [(p_lettuce, 38, 42, 70, -10, 1), (p_lettuce, 112, 42, 70, 10, 1)]),
    4: ("carrot slices", [(p_carrot, 30, 40, 44, 0, 0.7), (p_carrot, 62, 32, 44, 0, 0.7), (p_carrot, 92, 42, 44, 0, 0.7),
                          (p_carrot, 44, 62, 44, 0, 0.7), (p_carrot, 78, 64, 44, 0, 0.7)],
        [(p_carrot, 28, 42, 48, 0, 0.9), (p_carrot, 75, 42, 46, 0, 0.9), (p_carrot, 122, 42, 48, 0, 0.9)]),
    5: ("broccoli", [(p_broccoli, 38, 46, 62, -10, 1), (p_broccoli, 84, 50, 62, 12, 1)],
        [(p_broccoli, 34, 42, 60, -10, 1), (p_broccoli, 116, 42, 60, 12, 1)]),
    6: ("sweet corn", [(p_corn, 60, 36, 92, -10, 1), (p_corn, 62, 64, 92, 6, 1)],
        [(p_corn, 78, 30, 86, -4, 1), (p_corn, 78, 55, 86, 4, 1)]),
    7: ("mushrooms", [(p_mushroom, 40, 48, 58, -10, 1), (p_mushroom, 82, 52, 58, 10, 1)],
        [(p_mushroom, 34, 42, 58, -10, 1), (p_mushroom, 116, 42, 58, 10, 1)]),
    8: ("pepper rings", [(p_pepper, 36, 40, 56, 0, 0.7), (p_pepper_yellow, 80, 42, 56, 0, 0.7),
                         (p_pepper, 60, 64, 52, 0, 0.7)],
        [(p_pepper, 28, 42, 52, 0, 0.9), (p_pepper_yellow, 75, 42, 50, 0, 0.9), (p_pepper, 122, 42, 52, 0, 0.9)]),
}


def make_toppings(table, use_name, pnl_name, kind, prefix):
    for k, (name, pieces, thumbs) in table.items():
        pic = Pic(use_name % k, ME_W, ME_H, prefix + "u%d" % k)
        for piece, x, y, size, rot, sy in pieces:
            pic.add(ellipse(x + 3, y + size * 0.3 * sy + 2, size * 0.42, size * 0.1, 'fill="%s" opacity="0.2"' % INK))
        for piece, x, y, size, rot, sy in pieces:
            pic.add(put(piece, x, y, size, rot, sy=sy, pic=pic))
        cx, cy = ME_W / 2, ME_H / 2
        pic.body = (['<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">'
                     % (f1(cx + TOPPING_SHIFT[kind]), f1(cy), TOPPING_ON_OMELETTE, f1(-cx), f1(-cy))]
                    + pic.body + ["</g>"])
        write(OUT, pic)

        th = Pic(pnl_name % k, TH_W, TH_H, prefix + "p%d" % k)
        tile(th, kind)
        for piece, x, y, size, rot, sy in thumbs:
            if size < 90:
                x, y, size = clear_of_badge(x, y, size)
            th.add(put(piece, x, y, size, rot, sy=sy, pic=th))
        write(OUT, th)


# ---------------------------------------------------------------------------------------------
# Category buttons: the juice buttons' build, an icon with a white sticker border on each

BT_CENTRE = (65, 55)


def icon_plate(pic):
    cx, cy = BT_CENTRE
    s = ellipse(cx, cy + 4, 34, 30, fs(WHITE, 3.5))
    s += ellipse(cx, cy + 4, 28, 24, 'fill="none" stroke="%s" stroke-width="4"' % PALETTE["sky"][0])
    s += ellipse(cx, cy + 5, 19, 16, 'fill="%s" stroke="%s" stroke-width="2" stroke-opacity="0.3"' % (WELL, INK))
    # a fork on the left, a spoon on the right
    s += path("M%s,%s L%s,%s" % (f1(cx - 46), f1(cy - 14), f1(cx - 46), f1(cy + 32)), line(9, INK))
    s += path("M%s,%s L%s,%s" % (f1(cx - 46), f1(cy - 14), f1(cx - 46), f1(cy + 32)), line(4.5, PALETTE["metal"][0]))
    for dx in (-5, 0, 5):
        s += path("M%s,%s L%s,%s" % (f1(cx - 46 + dx), f1(cy - 24), f1(cx - 46 + dx), f1(cy - 12)), line(5.5, INK))
        s += path("M%s,%s L%s,%s" % (f1(cx - 46 + dx), f1(cy - 24), f1(cx - 46 + dx), f1(cy - 12)),
                  line(2, PALETTE["metal"][0]))
    s += path("M%s,%s L%s,%s" % (f1(cx + 46), f1(cy - 6), f1(cx + 46), f1(cy + 32)), line(9, INK))
    s += path("M%s,%s L%s,%s" % (f1(cx + 46), f1(cy - 6), f1(cx + 46), f1(cy + 32)), line(4.5, PALETTE["metal"][0]))
    s += ellipse(cx + 46, cy - 14, 7, 10, fs(PALETTE["metal"][0], 3))
    s += path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f1(cx - 24), f1(cy - 6), 26, 22, f1(cx - 6), f1(cy - 20)), line(3, SKY_HI, 0.9))
    return s



def icon_syrup(pic):
    return ('<g transform="translate(60 58) rotate(-20) scale(0.6)">%s</g>' % syrup_bottle(pic, SYRUPS[1], 3.5 / 0.6) +
            path("M86,74 C86,80 90,84 90,86 A5,5 0 0 1 80,86 C80,84 84,80 86,74 Z", fs(SYRUPS[1][0], 2.5)))


def icon_fruit(pic):
    return put(p_strawberry, 65, 56, 72, -10, sw=3.5, pic=pic)


def icon_sauce(pic):
    """A squeezy ketchup bottle."""
    s = '<g transform="translate(65 60) rotate(12) scale(0.74)">'
    s += path("M-20,-20 Q-22,-30 -12,-32 L12,-32 Q22,-30 20,-20 L24,30 Q24,40 14,40 L-14,40 Q-24,40 -24,30 Z",
              'fill="%s" %s' % (pic.lin("#e8483b", "#b82d2a", 0, 0, 1, 0.3), stroke(3.5)))
    s += '<rect x="-14" y="-46" width="28" height="16" rx="5" %s/>' % fs(WHITE, 3.5)
    s += path("M-4,-46 L0,-58 L4,-46 Z", fs(WHITE, 3))
    s += '<rect x="-14" y="-4" width="28" height="24" rx="6" %s/>' % fs(CREAM, 2.5)
    s += circle(0, 8, 7, fs("#e8483b", 2))
    s += path("M-1,1 Q2,-2 4,0", line(2, "#4f9a2a"))
    s += path("M-16,-16 L-18,28", line(4.5, WHITE, 0.5))
    return s + "</g>"


def icon_snacks(pic):
    return put(p_cookie, 65, 56, 72, 0, sw=3.5, pic=pic)


def icon_meat(pic):
    return put(p_drumstick, 62, 54, 74, -10, sw=3.5, pic=pic)


def icon_vegetable(pic):
    """A whole carrot with its leaves."""
    s = '<g transform="translate(64 58) rotate(35) scale(0.82)">'
    for a in (-25, 0, 25):
        s += path("M0,-30 Q%s,-46 %s,-52 Q%s,-40 0,-30 Z" % (f1(a * 0.4 - 6), f1(a * 0.8), f1(a * 0.4 + 6)),
                  fs("#7cc543", 3))
    s += path("M-16,-30 Q0,-36 16,-30 Q14,10 2,42 Q0,46 -2,42 Q-14,10 -16,-30 Z",
              'fill="%s" %s' % (pic.lin("#ffa23a", "#e0701a", 0, 0, 1, 0.2), stroke(3.5)))
    for y in (-16, -2, 12, 24):
        s += path("M%s,%s L%s,%s" % (f1(-12 + abs(y) * 0.05), f1(y), f1(-4), f1(y + 2)), line(2.5, "#c85a14"))
    s += path("M-9,-24 L-6,10", line(4, WHITE, 0.5))
    return s + "</g>"


def make_buttons():
    category_button("BT_plate", PALETTE["sky"], icon_plate)
    category_button("BT_syrup", PALETTE["berry"], icon_syrup)
    category_button("BT_fruit", PALETTE["leaf"], icon_fruit)
    category_button("BT_sauce", PALETTE["butter"], icon_sauce)
    category_button("BT_snacks", PALETTE["pink"], icon_snacks)
    category_button("BT_meat", PALETTE["orange"], icon_meat)
    category_button("BT_vegetable", PALETTE["go"], icon_vegetable)


# ---------------------------------------------------------------------------------------------
# Main

def main():
    make_buttons()
    make_plates()
    make_pancake()
    make_toast()
    make_bacon_ham()
    make_omelette()
    make_bowl()
    make_snack_plate()
    make_eat_mask()
    make_fruits()
    make_syrups()
    make_sauces()
    make_snacks()
    make_toppings(MEATS, "Deco_Meat_Use_%d", "Deco_Meat_Pnl_%d", "meat", "me")
    make_toppings(VEGETABLES, "Deco_vegetable_Use_%d", "Deco_Vegetable_Pnl_%d", "vegetable", "ve")


if __name__ == "__main__":
    main()
