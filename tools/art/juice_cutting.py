#!/usr/bin/env python3
"""Writes the juice cutting stage's pictures to assets/images/juice_cutting/.

Fruits, their cut frames, the knife and the chopping board. Every picture of
one fruit shares that fruit's canvas and is placed at the fruit's spot on the
board, so a frame's pieces sit exactly where the whole fruit was. Canvas x
positions of the knife strokes are worked out from the design points below.

Run:  python3 tools/art/juice_cutting.py   (the SVGs are committed)
"""
import math

import artkit
from artkit import INK as O, SEED, Pic, f1 as f, halfplane, left_of_cut, piece_between_cuts, shadow, stroke

OUT = artkit.images("juice_cutting")

# The cutting pictures keep their fine detail (seeds, hairs) to 0.1 px.


def pts(points):
    return artkit.pts(points, f)


def smooth_closed(points):
    return artkit.smooth_closed(points, f)


# --------------------------------------------------------------------------
# Banana: canvas 260 x 130 at design (350, 397), so canvas x = design x - 220
# --------------------------------------------------------------------------
BAN_W, BAN_H = 260, 112
BAN_SHIFT = -9          # drawing coordinates below sit 9 px lower than the canvas
BAN_CUTS = [433 - 220, 376 - 220, 307 - 220, 241 - 220]   # 213, 156, 87, 21
BAN_X0, BAN_X1 = 8, 240        # body ends; the stem runs on to ~254
BAN_T = 62


def ban_u(x):
    return (x - (BAN_X0 + BAN_X1) / 2) / ((BAN_X1 - BAN_X0) / 2)


def ban_yc(x):
    return 80 - 44 * ban_u(x) ** 2


def ban_slope(x):
    return -88 * ban_u(x) / ((BAN_X1 - BAN_X0) / 2)


def ban_t(x):
    u = min(1.0, abs(ban_u(x)))
    return BAN_T * (1 - u ** 2) ** 0.55 + 6


def ban_edges():
    xs = [BAN_X0 + (BAN_X1 - BAN_X0) * i / 24 for i in range(25)]
    top = [(x, ban_yc(x) - ban_t(x) / 2 - 2 * (1 - ban_u(x) ** 2)) for x in xs]
    bot = [(x, ban_yc(x) + ban_t(x) / 2) for x in xs]
    return top, bot


def banana_body(svg, sw=4.5, stem=True, tip=True):
    top, bot = ban_edges()
    outline = smooth_closed(top[1:-1] + [(BAN_X1 + 2, ban_yc(BAN_X1) - 2)]
                            + bot[::-1][1:-1] + [(BAN_X0 - 2, ban_yc(BAN_X0) - 1)])
    out = []
    if stem:
        sx, sy = BAN_X1 - 4, ban_yc(BAN_X1) - 1
        out.append('<path d="M%s,%s Q%s,%s %s,%s" fill="none" %s stroke-width="%s"/>'
                   % (f(sx), f(sy), f(sx + 9), f(sy - 2), f(sx + 14), f(sy - 14),
                      'stroke="%s" stroke-linecap="round"' % O, f(12 + sw)))
        out.append('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#c9a23a" '
                   'stroke-width="12" stroke-linecap="round"/>'
                   % (f(sx), f(sy), f(sx + 9), f(sy - 2), f(sx + 14), f(sy - 14)))
        out.append('<circle cx="%s" cy="%s" r="5" fill="#7d4a22"/>'
                   % (f(sx + 14), f(sy - 14)))
    g = svg.lin("#ffe066", "#f0a92a", 0, 0, 0.2, 1)
    out.append('<path d="%s" fill="%s" %s/>' % (outline, g, stroke(sw)))
    # shade along the lower edge
    sh = [(x, y - 10) for x, y in bot[3:-3]] + [(x, y) for x, y in bot[3:-3][::-1]]
    out.append('<path d="%s" fill="#e8962a" opacity="0.55"/>' % smooth_closed(sh))
    # ridge line and highlight streak
    ridge = [(x, ban_yc(x) - 4) for x in [BAN_X0 + 30 + i * 22 for i in range(9)]]
    out.append('<polyline points="%s" fill="none" stroke="#e0992a" stroke-width="2.5" '
               'stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>'
               % pts(ridge))
    hl = [(x, ban_yc(x) - ban_t(x) / 2 + 9) for x in [60 + i * 14 for i in range(9)]]
    out.append('<polyline points="%s" fill="none" stroke="#ffffff" stroke-width="7" '
               'stroke-linecap="round" stroke-linejoin="round" opacity="0.7"/>'
               % pts(hl))
    out.append('<circle cx="%s" cy="%s" r="3" fill="#ffffff" opacity="0.75"/>'
               % (f(190), f(ban_yc(190) - ban_t(190) / 2 + 10)))
    if tip:
        out.append('<ellipse cx="%s" cy="%s" rx="4" ry="5" fill="#7d4a22"/>'
                   % (f(BAN_X0 + 1), f(ban_yc(BAN_X0) - 1)))
    return "\n".join(out)


def banana_face(x, sw=4.5):
    """The cut end of the banana at x, facing right."""
    yc = ban_yc(x) - 1
    h = ban_t(x) / 2
    ang = math.degrees(math.atan(ban_slope(x)))
    return ('<g transform="translate(%s %s) rotate(%s)">'
            '<ellipse rx="%s" ry="%s" fill="#ffd447" %s/>'
            '<ellipse rx="%s" ry="%s" fill="#fff4dc"/>'
            '<ellipse cx="1" rx="%s" ry="%s" fill="#f7e3b0"/>'
            '<ellipse rx="1.8" ry="%s" fill="#d9b77a" opacity="0.8"/></g>'
            % (f(x), f(yc), f(ang), f(h * 0.42), f(h), stroke(sw),
               f(h * 0.42 - 3), f(h - 4), f(h * 0.2), f(h * 0.5), f(h * 0.35)))


def banana_left_of(svg, x):
    ang = math.atan(ban_slope(x))
    c = svg.clip(halfplane(x, ban_yc(x), ang, -1))
    return ('<g clip-path="%s">%s</g>\n%s'
            % (c, banana_body(svg, stem=False), banana_face(x)))


def banana_slice(cx, cy, r=21, ang=0, sw=4):
    """A round slice lying on the board, seen from above."""
    return ('<g transform="translate(%s %s) rotate(%s)">'
            '<ellipse cx="1" cy="5" rx="%s" ry="%s" fill="%s" opacity="0.2"/>'
            '<ellipse cx="0" cy="3" rx="%s" ry="%s" fill="#f2c14a" %s/>'
            '<ellipse rx="%s" ry="%s" fill="#ffd447" %s/>'
            '<ellipse rx="%s" ry="%s" fill="#fff4dc"/>'
            '<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" stroke="#f2d9a6" stroke-width="4" stroke-linecap="round"/>'
            '<circle cx="-1" cy="0" r="3.5" fill="#f2d9a6"/>'
            '<circle cx="-3" cy="-3" r="1.3" fill="#c9a46a"/><circle cx="2.5" cy="-2" r="1.3" fill="#c9a46a"/>'
            '<circle cx="0" cy="3" r="1.3" fill="#c9a46a"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="3" fill="#ffffff" opacity="0.75" transform="rotate(-25 %s %s)"/>'
            '</g>'
            % (f(cx), f(cy), f(ang), f(r + 1), f(r * 0.8), O,
               f(r), f(r * 0.78), stroke(sw), f(r), f(r * 0.78), stroke(sw),
               f(r - 4), f(r * 0.78 - 4),
               f(r * 0.55), f(r * 0.45), f(r * 0.65), f(r * 0.5), f(-r * 0.1), f(r * 0.62),
               f(-r * 0.4), f(-r * 0.35), f(r * 0.28), f(-r * 0.4), f(-r * 0.35)))


def banana_end_piece(svg, x, dx=0, dy=0, rot=0, right=True):
    """The piece of banana right (stem end) or left of a cut, moved."""
    ang = math.atan(ban_slope(x))
    if right:
        c = svg.clip(halfplane(x, ban_yc(x), ang, 1))
        body = '<g clip-path="%s">%s</g>%s' % (c, banana_body(svg, tip=False),
                                               banana_face(x))
    else:
        c = svg.clip(halfplane(x, ban_yc(x), ang, -1))
        body = '<g clip-path="%s">%s</g>%s' % (c, banana_body(svg, stem=False),
                                               banana_face(x))
    return ('<g transform="translate(%s %s) rotate(%s %s %s)">%s</g>'
            % (f(dx), f(dy), f(rot), f(x), f(ban_yc(x)), body))


BAN_SLICE_SPOTS = [(236, 92, 10), (186, 96, -8), (122, 97, 6), (58, 94, -6)]


def make_banana():
    s = Pic("Juice_cutting_1_1", BAN_W, BAN_H, "b1", shift=BAN_SHIFT)
    shadow(s, 130, 112, 110, 9)
    s.add(banana_body(s))
    s.write(OUT)
    cuts = BAN_CUTS
    for k in range(4):
        # slice cut off by cut k+1 (frames 2, 4, 6, 8)
        s = Pic("Juice_banana_cutting%d" % (2 + 2 * k), BAN_W, BAN_H, "bs%d" % k, BAN_SHIFT)
        x, y, a = BAN_SLICE_SPOTS[k]
        s.add(banana_slice(x, y, 21, a))
        s.write(OUT)
        # what is left of the banana (frames 3, 5, 7, 9)
        s = Pic("Juice_banana_cutting%d" % (3 + 2 * k), BAN_W, BAN_H, "br%d" % k, BAN_SHIFT)
        if cuts[k] > 40:
            shadow(s, (cuts[k] + 8) / 2, 112, (cuts[k] - 8) / 2 + 4, 8)
        if k < 3:
            s.add(banana_left_of(s, cuts[k]))
        else:
            # the last little end tips over onto the board
            s.add(banana_end_piece(s, cuts[k], dx=6, dy=44, rot=-30, right=False))
        s.write(OUT)
    # the finished cut banana: the slices in a neat row, both ends beside them
    s = Pic("Juice_banana_cutting10", BAN_W, BAN_H, "bf", shift=BAN_SHIFT)
    shadow(s, 130, 106, 118, 8)
    s.add(banana_end_piece(s, cuts[3], dx=4, dy=36, rot=-30, right=False))
    row = [(44, 86), (76, 92), (108, 87), (140, 93), (172, 87), (204, 92)]
    for i, (x, y) in enumerate(row):
        s.add(banana_slice(x, y, 20, (-1) ** i * 8))
    s.add(banana_end_piece(s, cuts[0], dx=-6, dy=14, rot=10, right=True))
    s.write(OUT)


# --------------------------------------------------------------------------
# Kiwi: canvas 216 x 150 at design (398, 390): canvas x = design x - 290
# --------------------------------------------------------------------------
KIW_W, KIW_H = 216, 150
KIW_CUTS = [395 - 290, 353 - 290, 306 - 290]       # 105, 63, 16
KCX, KCY, KRX, KRY = 103, 73, 98, 68


def kiwi_h(x):
    u = (x - KCX) / KRX
    return KRY * math.sqrt(max(0.0, 1 - u * u))


KIW_END = 186           # the whole kiwi's right tip is cut off here, showing its green inside


def kiwi_skin(svg, sw=4.5):
    """The kiwi's fuzzy olive-brown skin, its right tip cut off to show the
    green inside (a plain brown oval reads as a potato)."""
    import random
    g = svg.rad("#b39252", "#7d5f2c", 0.35, 0.3, 0.8)
    rnd = random.Random(4)
    out = []
    # fuzz standing out round the silhouette, under the outline
    hairs = []
    for i in range(70):
        a = 2 * math.pi * i / 70 + rnd.uniform(-0.02, 0.02)
        x, y = KCX + KRX * math.cos(a), KCY + KRY * math.sin(a)
        if x > KIW_END - 2:
            continue
        nx, ny = math.cos(a) / KRX, math.sin(a) / KRY
        ln = math.hypot(nx, ny)
        k = rnd.uniform(3.5, 6)
        hairs.append("M%s,%s l%s,%s" % (f(x), f(y), f(nx / ln * k), f(ny / ln * k)))
    out.append('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>'
               % (" ".join(hairs), O))
    c = svg.clip('<rect x="0" y="0" width="%s" height="%d"/>' % (f(KIW_END), KIW_H))
    out.append('<g clip-path="%s">' % c)
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>'
               % (KCX, KCY, KRX, KRY, g, stroke(sw)))
    out.append('<path d="M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 1 %s,%s Z" fill="#6b4e22" opacity="0.35"/>'
               % (f(KCX - KRX * 0.85), f(KCY + KRY * 0.5), KRX, KRY,
                  f(KCX + KRX * 0.85), f(KCY + KRY * 0.5), KRX * 1.1, KRY * 0.75,
                  f(KCX - KRX * 0.85), f(KCY + KRY * 0.5)))
    # fuzz over the skin: many short soft hairs
    for _ in range(90):
        a = rnd.uniform(0, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0.02, 0.9))
        x, y = KCX + KRX * r * math.cos(a), KCY + KRY * r * math.sin(a)
        out.append('<path d="M%s,%s l%s,%s" stroke="%s" stroke-width="1.8" '
                   'stroke-linecap="round" opacity="%s"/>'
                   % (f(x), f(y), f(rnd.uniform(-2.5, 2.5)), f(rnd.uniform(2, 3.5)),
                      "#5e4320" if rnd.random() < 0.7 else "#d9b877", "0.6"))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.4" '
               'transform="rotate(-18 %s %s)"/>'
               % (f(KCX - 42), f(KCY - 36), 30, 10, f(KCX - 42), f(KCY - 36)))
    out.append('<circle cx="%s" cy="%s" r="4" fill="#ffffff" opacity="0.55"/>'
               % (f(KCX - 2), f(KCY - 50)))
    out.append('</g>')
    # the woody tip at the left end, the cut face at the right
    out.append('<ellipse cx="%s" cy="%s" rx="3.5" ry="4.5" fill="#5e4320" %s/>' % (f(KCX - KRX + 2), KCY, stroke(2)))
    out.append(kiwi_face(KIW_END, sw))
    return "\n".join(out)


def kiwi_flesh(cx, cy, rx, ry, sw=4, rot=0, skin=True):
    """A kiwi cut face: green flesh, a cream core, a ring of dark seeds."""
    out = ['<g transform="translate(%s %s) rotate(%s)">' % (f(cx), f(cy), f(rot))]
    if skin:
        out.append('<ellipse rx="%s" ry="%s" fill="#a5652f" %s/>' % (f(rx), f(ry), stroke(sw)))
        out.append('<ellipse rx="%s" ry="%s" fill="#8cc63f"/>' % (f(rx - 3.5), f(ry - 3.5)))
    else:
        out.append('<ellipse rx="%s" ry="%s" fill="#8cc63f" %s/>' % (f(rx), f(ry), stroke(sw)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#6fae2e" opacity="0.6"/>'
               % (f(rx * 0.12), f(ry * 0.2), f(rx * 0.7), f(ry * 0.65)))
    out.append('<ellipse rx="%s" ry="%s" fill="#b8e67a" opacity="0.7"/>' % (f(rx * 0.55), f(ry * 0.55)))
    out.append('<ellipse rx="%s" ry="%s" fill="#fdf7d6"/>' % (f(rx * 0.24), f(ry * 0.24)))
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n
        sx, sy = rx * 0.38 * math.cos(a), ry * 0.38 * math.sin(a)
        deg = math.degrees(math.atan2(sy / max(ry, 1) * max(rx, 1), sx)) if False else math.degrees(a)
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" '
                   'transform="rotate(%s %s %s)"/>'
                   % (f(sx), f(sy), f(max(1.2, min(rx, ry) * 0.09 + 0.6)),
                      f(max(0.9, min(rx, ry) * 0.045 + 0.6)), SEED, f(deg), f(sx), f(sy)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.6"/>'
               % (f(-rx * 0.45), f(-ry * 0.55), f(max(2, rx * 0.18)), f(max(1.5, ry * 0.1))))
    out.append('</g>')
    return "".join(out)


def kiwi_face(x, sw=4.5):
    h = kiwi_h(x)
    return kiwi_flesh(x, KCY, max(6, h * 0.36), h - 1, sw)


def kiwi_left_of(svg, x):
    return left_of_cut(svg, x, kiwi_skin, kiwi_face(x))


def kiwi_piece(svg, x0, x1, dx, dy, rot):
    """The piece between two cuts (x1 None: the right end), fallen over."""
    h = kiwi_h(x0)
    return piece_between_cuts(svg, x0, x1, kiwi_skin, kiwi_flesh(x0, KCY, max(4, h * 0.12), h - 1, 4.5),
                              kiwi_face(x1) if x1 is not None else "", dx, dy, rot, KCY + 60)


def kiwi_lying(svg, cx, cy, rx, ry, rot=0, thick=6):
    """A kiwi slice lying flat: the brown edge below, the green face on top."""
    return ('<g transform="rotate(%s %s %s)">'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.2"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#8f5a2c" %s/>%s</g>'
            % (f(rot), f(cx), f(cy), f(cx + 2), f(cy + thick + 3), f(rx + 1), f(ry), O,
               f(cx), f(cy + thick), f(rx), f(ry), stroke(4),
               kiwi_flesh(cx, cy, rx, ry, 4)))


K_LIE1 = (170, 80, 40, 58, 12)      # slice 1 (the right end) lying, frame 4
K_LIE2 = (120, 92, 30, 48, 8)       # slice 2 lying, frame 7


def make_kiwi():
    s = Pic("Juice_cutting_4_1", KIW_W, KIW_H, "k1")
    shadow(s, KCX + 4, KCY + KRY - 4, KRX - 10, 7)
    s.add(kiwi_skin(s))
    s.write(OUT)
    c1, c2, c3 = KIW_CUTS
    frames = {
        2: lambda s: kiwi_piece(s, c1, None, 2, 2, 5),
        3: lambda s: kiwi_left_of(s, c1),
        4: lambda s: kiwi_lying(s, *K_LIE1),
        5: lambda s: kiwi_piece(s, c2, c1, 10, 2, 12),
        6: lambda s: kiwi_left_of(s, c2),
        7: lambda s: kiwi_lying(s, *K_LIE2),
        8: lambda s: kiwi_piece(s, c3, c2, 10, 2, 12),
        9: lambda s: kiwi_left_of(s, c3),
    }
    for k, fn in frames.items():
        s = Pic("Juice_kiwi_cutting%d" % k, KIW_W, KIW_H, "k%d_" % k)
        if k in (3, 6):
            x = KIW_CUTS[(k // 3) - 1]
            shadow(s, (x + 5) / 2 + 2, KCY + KRY - 6, max(6, (x - 5) / 2), 6)
        s.add(fn(s))
        s.write(OUT)
    # the end cap lying beside the finished slices (shown above them)
    s = Pic("Juice_kiwi_cutting10", KIW_W, KIW_H, "k10_")
    s.add(kiwi_lying(s, 196, 100, 15, 30, 14, thick=4))
    s.write(OUT)
    # the finished slices, neatly overlapping in a row
    s = Pic("Juice_kiwi_cutting11", KIW_W, KIW_H, "k11_")
    shadow(s, 108, 130, 100, 9)
    for (cx, cy, rx, ry, rot) in [(44, 80, 32, 52, -6), (90, 76, 32, 54, 4),
                                  (140, 80, 36, 56, 10)]:
        s.add(kiwi_lying(s, cx, cy, rx, ry, rot))
    s.write(OUT)


# --------------------------------------------------------------------------
# Mango: canvas 250 x 150 at design (358, 384): canvas x = design x - 233
# --------------------------------------------------------------------------
MAN_W, MAN_H = 250, 150
MAN_CUTS = [387 - 233, 345 - 233, 310 - 233, 280 - 233, 250 - 233]  # 154..17


def mango_outline():
    p = []
    for i in range(36):
        a = 2 * math.pi * i / 36
        c, sn = math.cos(a), math.sin(a)
        rx, ry = 120, 66
        # a little fuller at the right and the top, a soft dip at the lower left
        x = 125 + 119 * c
        y = 75 + ry * sn * (1 - 0.08 * c) - 6 * c * (1 - sn * sn) * 0
        p.append((x, y))
    return smooth_closed(p)


def mango_h(x):
    u = (x - 125) / 120
    return 66 * math.sqrt(max(0.0, 1 - u * u))


def mango_skin(svg, sw=4.5):
    d = mango_outline()
    g = svg.lin("#ffc23a", "#f08c00", 0, 0, 0.3, 1)
    c = svg.clip('<path d="%s"/>' % d)
    out = ['<path d="%s" fill="%s"/>' % (d, g)]
    out.append('<g clip-path="%s">' % c)
    out.append('<ellipse cx="190" cy="40" rx="70" ry="48" fill="#ff6f3e" opacity="0.55" filter="%s"/>'
               % svg.blur(6))
    out.append('<ellipse cx="30" cy="50" rx="40" ry="34" fill="#9ccf3c" opacity="0.6" filter="%s"/>'
               % svg.blur(6))
    out.append('<path d="M0,120 Q125,150 250,112 L250,160 L0,160 Z" fill="#e0701a" opacity="0.35"/>')
    out.append('</g>')
    out.append('<path d="%s" fill="none" %s/>' % (d, stroke(sw)))
    out.append('<path d="M46,42 Q92,22 146,26" fill="none" stroke="#ffffff" stroke-width="9" '
               'stroke-linecap="round" opacity="0.65"/>')
    out.append('<circle cx="166" cy="30" r="4" fill="#ffffff" opacity="0.7"/>')
    out.append('<circle cx="178" cy="36" r="2.5" fill="#ffffff" opacity="0.7"/>')
    # stem and leaf at the left end
    out.append('<path d="M12,58 q-4,-8 2,-14" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % O)
    out.append('<path d="M12,58 q-4,-8 2,-14" fill="none" stroke="#7d4a22" stroke-width="4" stroke-linecap="round"/>')
    out.append('<path d="M14,44 Q30,22 56,26 Q40,48 14,44 Z" fill="#7cc543" %s/>' % stroke(3))
    out.append('<path d="M18,42 Q34,32 48,29" fill="none" stroke="#4f9a2a" stroke-width="2" stroke-linecap="round"/>')
    return "\n".join(out)


def mango_flesh(cx, cy, rx, ry, sw=4, rot=0):
    return ('<g transform="translate(%s %s) rotate(%s)">'
            '<ellipse rx="%s" ry="%s" fill="#f0a92a" %s/>'
            '<ellipse rx="%s" ry="%s" fill="#ffb81c"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#f08c00" opacity="0.45"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffe07a" opacity="0.8"/>'
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.65"/>'
            '</g>'
            % (f(cx), f(cy), f(rot), f(rx), f(ry), stroke(sw), f(max(1, rx - 3.5)), f(ry - 3.5),
               f(rx * 0.2), f(ry * 0.3), f(rx * 0.6), f(ry * 0.55),
               f(-rx * 0.15), f(-ry * 0.2), f(rx * 0.5), f(ry * 0.45),
               f(-rx * 0.35), f(-ry * 0.55), f(max(2, rx * 0.2)), f(max(2, ry * 0.12))))


def mango_face(x):
    h = mango_h(x)
    return mango_flesh(x, 75, max(5, h * 0.32), max(4, h - 1), 4.5)


def mango_left_of(svg, x):
    return left_of_cut(svg, x, mango_skin, mango_face(x))


def mango_piece(svg, x0, x1, dx, dy, rot):
    h = mango_h(x0)
    return piece_between_cuts(svg, x0, x1, mango_skin, mango_flesh(x0, 75, max(4, h * 0.12), h - 1, 4.5),
                              mango_face(x1) if x1 is not None else "", dx, dy, rot, 140)


def mango_lying(cx, cy, rx, ry, rot):
    """A mango slice fallen over to the right: skin edge below, flesh on top."""
    return ('<g transform="translate(%s %s) rotate(%s)">'
            '<ellipse cx="3" cy="8" rx="%s" ry="%s" fill="%s" opacity="0.2"/>'
            '<ellipse cx="2" cy="5" rx="%s" ry="%s" fill="#7cb83a" %s/>'
            '%s</g>'
            % (f(cx), f(cy), f(rot), f(rx + 1), f(ry), O, f(rx), f(ry), stroke(4),
               mango_flesh(0, 0, rx, ry, 4)))


# lying slices 1..5 (frames 3, 6, 9, 12, 15): each leans on the one before
MAN_LIE = [(212, 80, 30, 58, 16), (182, 82, 24, 56, 14), (158, 84, 21, 54, 12),
           (137, 86, 19, 52, 10), (117, 88, 18, 50, 8)]


def mango_cube(x, y, s, shade=0):
    top = "#ffc23a" if not shade else "#ffb81c"
    return ('<g transform="translate(%s %s)">'
            '<rect x="2" y="5" width="%s" height="%s" rx="%s" fill="%s" opacity="0.2"/>'
            '<rect width="%s" height="%s" rx="%s" fill="%s" %s/>'
            '<path d="M%s,%s L%s,%s L%s,%s" fill="none" stroke="#e0701a" stroke-width="4" '
            'stroke-linecap="round" stroke-linejoin="round" opacity="0.55"/>'
            '<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="#ffffff" opacity="0.6"/>'
            '</g>'
            % (f(x), f(y), f(s), f(s), f(s * 0.22), O, f(s), f(s), f(s * 0.22), top, stroke(3.5),
               f(s * 0.2), f(s - 4), f(s - 4), f(s - 4), f(s - 4), f(s * 0.2),
               f(s * 0.18), f(s * 0.16), f(s * 0.3), f(s * 0.14)))


def mango_slices_across(svg, gap):
    """All the slices and the end, cut once across at the middle (y 75)."""
    out = []
    top = svg.clip('<rect x="0" y="0" width="%d" height="75"/>' % MAN_W)
    bot = svg.clip('<rect x="0" y="75" width="%d" height="75"/>' % MAN_W)
    pieces = [mango_lying(*p) for p in MAN_LIE]
    end = ('<g clip-path="%s">%s</g>%s'
           % (svg.clip('<rect x="0" y="0" width="%s" height="%d"/>' % (MAN_CUTS[4], MAN_H)),
              mango_skin(svg), mango_face(MAN_CUTS[4])))
    allp = "".join(pieces) + end
    out.append('<g transform="translate(0 %s)"><g clip-path="%s">%s</g></g>' % (f(-gap), top, allp))
    out.append('<g transform="translate(0 %s)"><g clip-path="%s">%s</g></g>' % (f(gap), bot, allp))
    return "\n".join(out)


def mango_dice(svg, loose):
    """Diced cubes; loose 0 is the neat finished heap, 1 cubes just tumbling."""
    out = []
    rows = [(0, 96, 7, 30), (1, 66, 6, 30), (2, 36, 5, 30), (3, 8, 3, 28)]
    import random
    rnd = random.Random(7)
    shadow(svg, 125, 132, 112, 10)
    for ry, y, n, sz in rows:
        span = n * (sz + 2)
        x0 = 125 - span / 2
        for i in range(n):
            jx = rnd.uniform(-4, 4) * loose
            jy = rnd.uniform(-6, 6) * loose
            rot = rnd.uniform(-14, 14) * (0.4 + loose)
            x = x0 + i * (sz + 2) + jx
            out.append('<g transform="rotate(%s %s %s)">%s</g>'
                       % (f(rot), f(x + sz / 2), f(y + jy + sz / 2),
                          mango_cube(x, y + jy, sz, (i + ry) % 2)))
    return "\n".join(out)


def make_mango():
    s = Pic("Juice_cutting_5_1", MAN_W, MAN_H, "m1")
    shadow(s, 128, 136, 108, 8)
    s.add(mango_skin(s))
    s.write(OUT)
    s = Pic("Juice_mango_cutting_1", MAN_W, MAN_H, "mc1_")
    shadow(s, 128, 136, 108, 8)
    s.add(mango_skin(s))
    s.write(OUT)
    cuts = MAN_CUTS
    for k in range(5):
        prev = cuts[k - 1] if k else None
        base = 2 + 3 * k
        # just cut, still standing (2, 5, 8, 11, 14)
        s = Pic("Juice_mango_cutting_%d" % base, MAN_W, MAN_H, "mc%d_" % base)
        s.add(mango_piece(s, cuts[k], prev, 2 if k == 0 else 8, 0, 4 if k == 0 else 8))
        s.write(OUT)
        # lying (3, 6, 9, 12, 15)
        s = Pic("Juice_mango_cutting_%d" % (base + 1), MAN_W, MAN_H, "mc%d_" % (base + 1))
        s.add(mango_lying(*MAN_LIE[k]))
        s.write(OUT)
        # the rest of the mango (4, 7, 10, 13, 16)
        s = Pic("Juice_mango_cutting_%d" % (base + 2), MAN_W, MAN_H, "mc%d_" % (base + 2))
        if cuts[k] > 40:
            shadow(s, (cuts[k] + 6) / 2 + 2, 136, max(5, (cuts[k] - 6) / 2), 7)
        s.add(mango_left_of(s, cuts[k]))
        s.write(OUT)
    # the cut across: 17 just marked, 18 and 20 opened, 19 and 21 cubes
    for k, kind in [(17, 1.0), (18, 3.5), (20, 6.0)]:
        s = Pic("Juice_mango_cutting_%d" % k, MAN_W, MAN_H, "mc%d_" % k)
        s.add(mango_slices_across(s, kind))
        s.write(OUT)
    s = Pic("Juice_mango_cutting_19", MAN_W, MAN_H, "mc19_")
    s.add(mango_dice(s, 1.0))
    s.write(OUT)
    s = Pic("Juice_mango_cutting_21", MAN_W, MAN_H, "mc21_")
    s.add(mango_dice(s, 0.3))
    s.write(OUT)


# --------------------------------------------------------------------------
# Halved fruits 2 (orange), 3 (red apple), 6 (watermelon): 170 x 170, cut
# through canvas x 93 (design 345 at fruit centre 337)
# --------------------------------------------------------------------------
HW = 170


def orange_whole(svg, sw=4.5):
    g = svg.rad("#ffb347", "#e0701a", 0.35, 0.3, 0.8)
    out = ['<circle cx="85" cy="89" r="76" fill="%s" %s/>' % (g, stroke(sw))]
    out.append('<path d="M18,110 A76,76 0 0 0 152,110 A70,60 0 0 1 18,110 Z" fill="#e0701a" opacity="0.45"/>')
    import random
    rnd = random.Random(2)
    for _ in range(22):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(10, 62)
        out.append('<circle cx="%s" cy="%s" r="1.6" fill="#e0701a" opacity="0.5"/>'
                   % (f(85 + r * math.cos(a)), f(89 + r * math.sin(a))))
    out.append('<ellipse cx="56" cy="52" rx="24" ry="13" fill="#ffffff" opacity="0.55" transform="rotate(-35 56 52)"/>')
    out.append('<circle cx="40" cy="80" r="4.5" fill="#ffffff" opacity="0.6"/>')
    out.append('<path d="M85,18 q-2,-7 1,-12" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % O)
    out.append('<path d="M85,18 q-2,-7 1,-12" fill="none" stroke="#7d4a22" stroke-width="3.5" stroke-linecap="round"/>')
    out.append('<path d="M88,12 Q108,-2 132,8 Q112,28 88,12 Z" fill="#7cc543" %s/>' % stroke(3.5))
    out.append('<path d="M93,12 Q110,8 124,9" fill="none" stroke="#4f9a2a" stroke-width="2" stroke-linecap="round"/>')
    return "\n".join(out)


def orange_face(cx, cy, rx, ry, rot, sw=4.5):
    out = ['<g transform="translate(%s %s) rotate(%s)">' % (f(cx), f(cy), f(rot))]
    out.append('<ellipse rx="%s" ry="%s" fill="#ff9a2e" %s/>' % (f(rx), f(ry), stroke(sw)))
    out.append('<ellipse rx="%s" ry="%s" fill="#fff4dc"/>' % (f(rx - 5), f(ry - 5)))
    for i in range(9):
        a0 = 2 * math.pi * i / 9 + 0.06
        a1 = 2 * math.pi * (i + 1) / 9 - 0.06
        p = [(0, 0)]
        for t in range(5):
            a = a0 + (a1 - a0) * t / 4
            p.append(((rx - 9) * math.cos(a), (ry - 9) * math.sin(a)))
        out.append('<path d="M%s Z" fill="#ffa41b" stroke="#ffc983" stroke-width="1.5" '
                   'stroke-linejoin="round"/>' % " L".join("%s,%s" % (f(x), f(y)) for x, y in p))
    out.append('<ellipse rx="%s" ry="%s" fill="#fff4dc"/>' % (f(rx * 0.1), f(ry * 0.1)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.65" '
               'transform="rotate(-20 %s %s)"/>' % (f(-rx * 0.4), f(-ry * 0.5), f(rx * 0.18),
                                                    f(ry * 0.12), f(-rx * 0.4), f(-ry * 0.5)))
    out.append('<circle cx="%s" cy="%s" r="3" fill="#ffffff" opacity="0.7"/>' % (f(rx * 0.3), f(-ry * 0.2)))
    out.append('</g>')
    return "".join(out)


def apple_path():
    return ("M85,34 C100,18 146,14 159,58 C170,98 146,160 108,162 C98,162 92,156 85,156 "
            "C78,156 72,162 62,162 C24,160 0,98 11,58 C24,14 70,18 85,34 Z")


def apple_whole(svg, sw=4.5):
    g = svg.rad("#ff6a52", "#b82d2a", 0.35, 0.3, 0.8)
    out = ['<path d="%s" fill="%s" %s/>' % (apple_path(), g, stroke(sw))]
    c = svg.clip('<path d="%s"/>' % apple_path())
    out.append('<g clip-path="%s"><ellipse cx="118" cy="150" rx="80" ry="40" fill="#9e2323" opacity="0.4"/></g>' % c)
    out.append('<path d="M74,40 Q85,46 96,40" fill="none" stroke="#8e2424" stroke-width="3" stroke-linecap="round"/>')
    out.append('<ellipse cx="44" cy="66" rx="22" ry="12" fill="#ffffff" opacity="0.55" transform="rotate(-45 44 66)"/>')
    out.append('<circle cx="32" cy="96" r="4.5" fill="#ffffff" opacity="0.6"/>')
    out.append('<path d="M85,38 Q83,20 92,6" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % O)
    out.append('<path d="M85,38 Q83,20 92,6" fill="none" stroke="#a5652f" stroke-width="4" stroke-linecap="round"/>')
    out.append('<path d="M90,22 Q110,2 136,12 Q114,34 90,22 Z" fill="#7cc543" %s/>' % stroke(3.5))
    out.append('<path d="M95,21 Q112,14 128,13" fill="none" stroke="#4f9a2a" stroke-width="2" stroke-linecap="round"/>')
    return "\n".join(out)


def apple_path_at(cx, cy, sx, sy):
    """The apple's outline, moved to (cx, cy) and scaled by (sx, sy)."""
    import re
    return re.sub(r"(-?[\d.]+),(-?[\d.]+)",
                  lambda m: "%s,%s" % (f((float(m.group(1)) - 85) * sx + cx),
                                       f((float(m.group(2)) - 88) * sy + cy)),
                  apple_path())


def apple_face(cx, cy, rx, ry, rot, sw=4.5):
    """An apple cut from stem to bottom: cream flesh in the apple's own shape,
    the core and two seeds in the middle."""
    out = ['<g transform="translate(%s %s) rotate(%s)">' % (f(cx), f(cy), f(rot))]
    out.append('<path d="%s" fill="#e8483b" %s/>' % (apple_path_at(0, 0, rx / 80, ry / 74), stroke(sw)))
    out.append('<path d="%s" fill="#fff4dc"/>' % apple_path_at(0, 1, (rx - 5) / 80, (ry - 6) / 74))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#f7e7b8"/>'
               % (f(rx * 0.15), f(ry * 0.2), f(rx * 0.55), f(ry * 0.55)))
    # the core: an almond from the stem dip to near the bottom
    out.append('<path d="M0,%s C%s,%s %s,%s 0,%s C%s,%s %s,%s 0,%s Z" fill="#f2d9a6" '
               'stroke="#e0bf80" stroke-width="1.5"/>'
               % (f(-ry * 0.45), f(rx * 0.42), f(-ry * 0.3), f(rx * 0.42), f(ry * 0.3), f(ry * 0.5),
                  f(-rx * 0.42), f(ry * 0.3), f(-rx * 0.42), f(-ry * 0.3), f(-ry * 0.45)))
    out.append('<path d="M0,%s L0,%s" stroke="#e0bf80" stroke-width="1.5" stroke-linecap="round"/>'
               % (f(-ry * 0.7), f(-ry * 0.45)))
    for side in (-1, 1):
        sx, sy = side * rx * 0.16, -ry * 0.02
        out.append('<path d="M%s,%s q%s,%s 0,%s q%s,%s 0,%s Z" fill="#7d4a22"/>'
                   % (f(sx), f(sy - ry * 0.14), f(rx * 0.2), f(ry * 0.12), f(ry * 0.26),
                      f(-rx * 0.2), f(-ry * 0.12), f(-ry * 0.26)))
        out.append('<circle cx="%s" cy="%s" r="1.2" fill="#ffffff" opacity="0.7"/>'
                   % (f(sx - 1), f(sy)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.7" '
               'transform="rotate(-20 %s %s)"/>' % (f(-rx * 0.45), f(-ry * 0.45), f(rx * 0.16),
                                                    f(ry * 0.1), f(-rx * 0.45), f(-ry * 0.45)))
    out.append('</g>')
    return "".join(out)


def apple_back(cx, cy, rx, ry, fill):
    return '<path d="%s" fill="%s" %s/>' % (apple_path_at(cx, cy, rx / 80, ry / 74), fill, stroke(4.5))


def ellipse_back(cx, cy, rx, ry, fill):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, stroke(4.5))


# A watermelon is the big one: its own canvas, wider and taller than the orange's, at the same spot
# (337, 384): design x 212..462, so the knife's cut at 345 is canvas x 133, near the middle.
MEL_W, MEL_H = 250, 190
MCX, MCY, MRX, MRY = 125, 99, 119, 85


def melon_whole(svg, sw=4.5):
    """A big round-oval watermelon lying on its side, dark stripes running
    from end to end, the stalk at the right."""
    import random
    rnd = random.Random(6)
    g = svg.rad("#7cc543", "#3f8a24", 0.35, 0.3, 0.8)
    body = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>' % (MCX, MCY, MRX, MRY)
    c = svg.clip(body)
    out = ['<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (MCX, MCY, MRX, MRY, g)]
    out.append('<g clip-path="%s">' % c)
    for j in range(-4, 5):
        pts_ = []
        for i in range(25):
            u = -1.05 + 2.1 * i / 24
            prof = math.sqrt(max(0.0, 1 - min(1.0, abs(u)) ** 2))
            wob = rnd.uniform(-2.5, 2.5) * prof
            pts_.append((MCX + MRX * u, MCY + j * MRY / 4.3 * (0.15 + 0.85 * prof) + wob))
        out.append('<polyline points="%s" fill="none" stroke="#2f7a22" stroke-width="%s" '
                   'stroke-linejoin="round" stroke-linecap="round" opacity="0.85"/>'
                   % (pts(pts_), f(11 - abs(j) * 1.2)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#2a6a1e" opacity="0.35"/>'
               % (MCX + 40, MCY + 72, MRX + 20, MRY * 0.55))
    out.append('</g>')
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" %s/>' % (MCX, MCY, MRX, MRY, stroke(sw)))
    out.append('<ellipse cx="74" cy="50" rx="36" ry="13" fill="#ffffff" opacity="0.5" transform="rotate(-22 74 50)"/>')
    out.append('<circle cx="38" cy="84" r="5.5" fill="#ffffff" opacity="0.6"/>')
    out.append('<circle cx="46" cy="100" r="3" fill="#ffffff" opacity="0.5"/>')
    # the stalk at the right end
    x0, y0 = MCX + MRX - 3, MCY - 4
    out.append('<path d="M%s,%s q5,-4 6,-13" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
               % (f(x0), f(y0), O))
    out.append('<path d="M%s,%s q5,-4 6,-13" fill="none" stroke="#7d4a22" stroke-width="3.5" stroke-linecap="round"/>'
               % (f(x0), f(y0)))
    return "\n".join(out)


def melon_face(cx, cy, rx, ry, rot, sw=4.5):
    out = ['<g transform="translate(%s %s) rotate(%s)">' % (f(cx), f(cy), f(rot))]
    out.append('<ellipse rx="%s" ry="%s" fill="#4f9a2a" %s/>' % (f(rx), f(ry), stroke(sw)))
    out.append('<ellipse rx="%s" ry="%s" fill="#f4f8d8"/>' % (f(rx - 5), f(ry - 5)))
    out.append('<ellipse rx="%s" ry="%s" fill="#ff5f6d"/>' % (f(rx - 10), f(ry - 10)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#e8384f" opacity="0.5"/>'
               % (f(rx * 0.2), f(ry * 0.25), f(rx * 0.55), f(ry * 0.55)))
    for i in range(12):
        a = 2 * math.pi * i / 12 + 0.3
        r = 0.5 if i % 2 else 0.3
        sx, sy = (rx - 10) * r * math.cos(a), (ry - 10) * r * math.sin(a)
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" '
                   'transform="rotate(%s %s %s)"/>'
                   % (f(sx), f(sy), f(max(1.8, rx * 0.045)), f(max(3, ry * 0.045)), SEED,
                      f(math.degrees(a) + 90), f(sx), f(sy)))
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="0.6" '
               'transform="rotate(-20 %s %s)"/>' % (f(-rx * 0.4), f(-ry * 0.5), f(rx * 0.16),
                                                    f(ry * 0.1), f(-rx * 0.4), f(-ry * 0.5)))
    out.append('</g>')
    return "".join(out)


HALVED = {2: (orange_whole, orange_face, ellipse_back, "#e0701a"),
          3: (apple_whole, apple_face, apple_back, "#b82d2a"),
          6: (melon_whole, melon_face, ellipse_back, "#2f7a22")}


def halves(svg, face, back, skin_shade, cx=85, dx=40, cy=84, rx=33, ry=74):
    """Both halves opened like a book, their cut faces turned to the viewer."""
    shadow(svg, cx, cy + 72, cx - 9, 8)
    out = []
    for side in (-1, 1):
        x = cx + side * dx
        rot = side * 7
        # the skin's back, showing beyond the face on the outer side
        out.append('<g transform="rotate(%s %s %s)">%s</g>'
                   % (f(rot), f(x), f(cy + 1), back(x + side * 4, cy + 4, rx + 2, ry, skin_shade)))
        out.append(face(x, cy, rx, ry, rot))
    return "\n".join(out)


def make_halved():
    for n, (whole, face, back, shade) in HALVED.items():
        if n == 6:
            w, h, ground, split = MEL_W, MEL_H, (MCX + 3, 186, MRX - 14, 7), dict(cx=125, dx=58, cy=96, rx=52, ry=84)
        else:
            w, h, ground, split = HW, HW, (88, 160, 66, 7), {}
        s = Pic("Juice_cutting_%d_1" % n, w, h, "h%d" % n)
        shadow(s, *ground)
        s.add(whole(s))
        s.write(OUT)
        s = Pic("Juice_cutting_%d_2" % n, w, h, "hh%d" % n)
        s.add(halves(s, face, back, shade, **split))
        s.write(OUT)


# --------------------------------------------------------------------------
# List buttons: 110 x 84 tiles with the fruit on them
# --------------------------------------------------------------------------
def make_grid():
    fruits = {
        1: (BAN_W, BAN_H, lambda s: '<g transform="translate(0 %d)">%s</g>'
            % (BAN_SHIFT, banana_body(s, sw=4.5))),
        2: (HW, HW, lambda s: orange_whole(s)),
        3: (HW, HW, lambda s: apple_whole(s)),
        4: (KIW_W, KIW_H, lambda s: kiwi_skin(s)),
        5: (MAN_W, MAN_H, lambda s: mango_skin(s)),
        6: (MEL_W, MEL_H, lambda s: melon_whole(s)),
    }
    W, H = 110, 84
    for n, (fw, fh, draw) in fruits.items():
        s = Pic("Juice_grid_%d" % n, W, H, "gr%d" % n)
        face = s.lin("#e8f7fd", "#a9def5")
        s.add('<rect x="2" y="6" width="106" height="76" rx="20" fill="%s" opacity="0.25"/>' % O)
        s.add('<rect x="2" y="6" width="106" height="74" rx="20" fill="#3d98c9" %s/>' % stroke(3))
        s.add('<rect x="2" y="2" width="106" height="74" rx="20" fill="%s" %s/>' % (face, stroke(3)))
        s.add('<rect x="14" y="6" width="82" height="10" rx="5" fill="#ffffff" opacity="0.6"/>')
        # fruit fitted into the tile, a little above the middle
        box_w, box_h = 96, 64
        k = min(box_w / fw, box_h / fh)
        ox = 55 - fw * k / 2
        oy = 40 - fh * k / 2
        s.add('<ellipse cx="55" cy="%s" rx="%s" ry="4" fill="%s" opacity="0.18"/>'
              % (f(oy + fh * k - 2), f(fw * k * 0.38), O))
        s.add('<g transform="translate(%s %s) scale(%s)">%s</g>'
              % (f(ox), f(oy), "%.4f" % k, draw(s)))
        s.write(OUT)


# --------------------------------------------------------------------------
# Knife and board
# --------------------------------------------------------------------------
def knife_parts():
    """The knife lying with the blade to the left, tip at (4, 44), edge down,
    drawn in a 200 x 84 box."""
    out = []
    blade = "M6,50 C20,36 40,26 70,24 L128,22 L128,60 L60,60 C34,60 16,58 6,50 Z"
    out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
               % (blade, "url(#KNB)", O))
    out.append('<path d="M14,50 C30,54 50,55 70,55 L126,55 L126,60 L60,60 C34,60 16,58 6,50 Z" fill="#8e9ba8" opacity="0.7"/>')
    out.append('<path d="M30,36 C46,30 70,29 118,28" fill="none" stroke="#ffffff" stroke-width="5" '
               'stroke-linecap="round" opacity="0.8"/>')
    out.append('<circle cx="26" cy="44" r="2.5" fill="#ffffff" opacity="0.9"/>')
    # bolster
    out.append('<rect x="124" y="18" width="16" height="46" rx="6" fill="#8e9ba8" stroke="%s" stroke-width="4"/>' % O)
    # handle
    out.append('<path d="M138,22 L178,20 Q196,20 196,41 Q196,62 178,62 L138,60 Z" fill="url(#KNH)" '
               'stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % O)
    out.append('<path d="M140,54 L178,56 Q192,55 194,46 Q192,62 178,62 L138,60 Z" fill="#d9456a" opacity="0.7"/>')
    out.append('<path d="M146,28 L178,27" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.55"/>')
    for x in (154, 176):
        out.append('<circle cx="%d" cy="41" r="4.5" fill="#f4f8fb" stroke="%s" stroke-width="2.5"/>' % (x, O))
    return "\n".join(out)


def knife_defs(svg):
    svg.defs.append('<linearGradient id="KNB" x1="0" y1="0" x2="0" y2="1">'
                    '<stop offset="0" stop-color="#f4f8fb"/><stop offset="1" stop-color="#c9d3dc"/>'
                    '</linearGradient>'
                    '<linearGradient id="KNH" x1="0" y1="0" x2="0" y2="1">'
                    '<stop offset="0" stop-color="#ff8aa5"/><stop offset="1" stop-color="#ff6f8e"/>'
                    '</linearGradient>')


def make_knives():
    s = Pic("Juice_knife1", 200, 62, "kn1", shift=-12)
    knife_defs(s)
    s.add('<ellipse cx="104" cy="66" rx="90" ry="4" fill="%s" opacity="0.2" filter="%s"/>' % (O, s.blur(3)))
    s.add(knife_parts())
    s.write(OUT)
    # Standing knife, blade down and edge to the left. The tip sits 20 px
    # below the picture's centre so that the stroke (centre 424 -> 354)
    # takes the blade from the top half of the fruit down to the board; the
    # lower part of the canvas stays empty.
    s = Pic("Juice_knife2", 84, 352, "kn2")
    knife_defs(s)
    # rotate the lying knife: its tip (4, 44) goes to the bottom, the handle
    # up; mirrored so the edge faces left (after the -90 turn for the
    # mango's across cut the edge faces down)
    s.add('<g transform="matrix(0 -1 -1 0 84 200)">%s</g>'
          % knife_parts())
    s.write(OUT)


def make_board():
    W, H = 420, 230
    s = Pic("Juice_chopping_board", W, H, "cb")
    top = s.lin("#f7d7a0", "#e6b271")
    s.add('<rect x="8" y="22" width="408" height="206" rx="44" fill="%s" opacity="0.25" filter="%s"/>'
          % (O, s.blur(4)))
    body = ("M60,8 L334,8 Q348,8 350,20 Q352,30 364,30 L376,30 Q414,30 414,70 L414,174 "
            "Q414,212 376,212 L48,212 Q8,212 8,174 L8,60 Q8,8 60,8 Z")
    side = ("M8,150 L8,182 Q8,222 48,222 L376,222 Q414,222 414,182 L414,150 Z")
    s.add('<path d="%s" fill="#c98446" %s/>' % (side, stroke(6)))
    s.add('<path d="%s" fill="%s" %s/>' % (body, top, stroke(6)))
    # handle hole in the tab at the top right
    s.add('<rect x="362" y="44" width="36" height="16" rx="8" fill="#b8733a" %s/>' % stroke(4))
    # light strip and grain
    s.add('<path d="M40,20 L330,20" stroke="#fff2d6" stroke-width="6" stroke-linecap="round" opacity="0.7"/>')
    for (x, y, l) in [(46, 60, 90), (170, 52, 60), (260, 70, 80), (60, 120, 70), (150, 104, 110),
                      (300, 128, 70), (80, 176, 100), (220, 168, 90), (340, 186, 40)]:
        s.add('<path d="M%d,%d q%s,-4 %d,0" fill="none" stroke="#d59a5a" stroke-width="2.5" '
              'stroke-linecap="round" opacity="0.8"/>' % (x, y, f(l / 2), l))
    # shade along the lower right
    s.add('<path d="M20,196 Q200,210 404,180 L404,180 Q410,206 376,206 L48,206 Q24,206 20,196 Z" '
          'fill="#d9a062" opacity="0.5"/>')
    s.write(OUT)


if __name__ == "__main__":
    make_board()
    make_knives()
    make_banana()
    make_kiwi()
    make_mango()
    make_halved()
    make_grid()
