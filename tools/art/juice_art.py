#!/usr/bin/env python3
"""Writes the SVG sources of the juice blending, decoration and drinking pictures.

Run from anywhere: python3 tools/art/juice_art.py
Output: assets/images/juice_blend/*.svg and assets/images/juice_deco/*.svg (committed).

The pictures share geometry (the jug's inside, the glass's walls, where the spouts end up when the
jug or the water jug is tipped), so it lives here once. Geometry is written with y up from the
bottom of each picture, as the scenes place children; `Pic.y()` turns it into SVG's y down.
"""
import math
import os
import random

from artkit import (CREAM, CREAM_SHADE, GLASS_TINT, INK, ROOT, SEED, SKY, SKY_HI, SKY_SHADE, WHITE, Pic,
                    clip_attr, clip_halfplane, crescent, f, hgrad, pts, rotate_ccw, sparkle, vgrad, write)

OUT_BLEND = os.path.join(ROOT, "assets", "images", "juice_blend")
OUT_DECO = os.path.join(ROOT, "assets", "images", "juice_deco")

# Juice colours per fruit number: base, shade, highlight, and a flesh colour for pulp bits.
FRUITS = {  # the juice colours recorded with the cutting stage's fruits in docs/picture-sizes.md
    1: dict(name="banana", base="#fde49a", shade="#f0c95a", hi="#fff4c4", pulp="#fff3c4"),
    2: dict(name="orange", base="#ffa41b", shade="#e0701a", hi="#ffc983", pulp="#ffc983"),
    3: dict(name="red apple", base="#d9e35a", shade="#b5c23a", hi="#f0f5a8", pulp="#fff1cc"),
    4: dict(name="kiwi", base="#9ccf3c", shade="#6fa82a", hi="#cdeb8f", pulp="#f4ffd8"),
    5: dict(name="mango", base="#ffc02a", shade="#f08c00", hi="#ffe08a", pulp="#ffd978"),
    6: dict(name="watermelon", base="#ff5f6d", shade="#d9384f", hi="#ff9fb0", pulp="#ff8fa0"),
}


# ---------------------------------------------------------------------------------------------
# Fruit pieces (small, 3 px outline), drawn round (0, 0) in SVG orientation, about 2*r across.

def piece(fruit, x, y, r, rot):
    g = '<g transform="translate(%s %s) rotate(%s)" stroke="%s" stroke-width="3" stroke-linejoin="round">' % (
        f(x), f(y), f(rot), INK)
    if fruit == 1:  # banana slice
        s = ('<circle r="%s" fill="#fff3c4"/><circle r="%s" fill="none" stroke="#f2d58a" stroke-width="2"/>'
             % (f(r), f(r * 0.72)))
        for k in range(6):
            a = k * math.pi / 3
            s += '<circle cx="%s" cy="%s" r="1.6" fill="#c9a35a" stroke="none"/>' % (
                f(math.cos(a) * r * 0.35), f(math.sin(a) * r * 0.35))
        s += '<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.8"/>' % (
            f(-r * 0.6), f(-r * 0.25), f(r * 0.65), f(r * 0.65), f(-r * 0.1), f(-r * 0.62), WHITE)
    elif fruit == 2:  # orange half-slice
        s = '<path d="M%s,0 A%s,%s 0 0 1 %s,0 Z" fill="#ff9a2e"/>' % (f(-r), f(r), f(r), f(r))
        s += '<path d="M%s,-1.5 A%s,%s 0 0 1 %s,-1.5 Z" fill="#ffc983" stroke="none"/>' % (
            f(-r * 0.78), f(r * 0.78), f(r * 0.78), f(r * 0.78))
        for k in range(1, 4):
            a = math.pi + k * math.pi / 4
            s += '<path d="M0,-1.5 L%s,%s" stroke="#ff9a2e" stroke-width="2"/>' % (
                f(math.cos(a) * r * 0.72), f(math.sin(a) * r * 0.72))
        s += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.75"/>' % (
            f(-r * 0.55), f(-r * 0.35), f(-r * 0.4), f(-r * 0.62), f(-r * 0.1), f(-r * 0.7), WHITE)
    elif fruit == 3:  # apple wedge: red skin on the round side, cream flesh
        s = '<path d="M%s,%s Q0,%s %s,%s Q0,%s %s,%s Z" fill="#e8483b"/>' % (
            f(-r), f(r * 0.2), f(-r * 1.3), f(r), f(r * 0.2), f(r * 0.55), f(-r), f(r * 0.2))
        s += '<path d="M%s,%s Q0,%s %s,%s Q0,%s %s,%s Z" fill="#fff1cc" stroke="none"/>' % (
            f(-r * 0.7), f(r * 0.2), f(-r * 0.72), f(r * 0.7), f(r * 0.2), f(r * 0.45), f(-r * 0.7), f(r * 0.2))
        s += '<path d="M0,%s q2,-4 0,-7 q-2,3 0,7 Z" fill="%s" stroke="none"/>' % (f(r * 0.05), INK)
        s += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2" opacity="0.7"/>' % (
            f(-r * 0.6), f(-r * 0.2), f(-r * 0.3), f(-r * 0.55), f(r * 0.1), f(-r * 0.6), WHITE)
    elif fruit == 4:  # kiwi slice
        s = '<circle r="%s" fill="#6fa82a"/><circle r="%s" fill="#9ccf3c" stroke="none"/>' % (f(r), f(r * 0.84))
        s += '<circle r="%s" fill="#f4ffd8" stroke="none"/>' % f(r * 0.3)
        for k in range(8):
            a = k * math.pi / 4
            s += '<ellipse cx="%s" cy="%s" rx="1.3" ry="2.4" transform="rotate(%s %s %s)" fill="%s" stroke="none"/>' % (
                f(math.cos(a) * r * 0.5), f(math.sin(a) * r * 0.5), f(math.degrees(a) + 90),
                f(math.cos(a) * r * 0.5), f(math.sin(a) * r * 0.5), SEED)
        s += '<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.7"/>' % (
            f(-r * 0.62), f(-r * 0.2), f(r * 0.68), f(r * 0.68), f(-r * 0.1), f(-r * 0.64), WHITE)
    elif fruit == 5:  # mango cube
        a = r * 0.85
        s = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#ffbb1a"/>' % (
            f(-a), f(-a), f(2 * a), f(2 * a), f(a * 0.4))
        s += '<path d="M%s,%s L%s,%s Q%s,%s %s,%s Z" fill="#f08c00" stroke="none" opacity="0.55"/>' % (
            f(a - 2), f(-a + 6), f(a - 2), f(a - 6), f(a - 6), f(a - 2), f(-a + 6), f(a - 2))
        s += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="3" opacity="0.75"/>' % (
            f(-a + 5), f(a * 0.2), f(-a + 5), f(-a + 5), f(a * 0.2), f(-a + 5), WHITE)
    else:  # watermelon wedge
        s = '<path d="M%s,%s Q0,%s %s,%s L0,%s Z" fill="#4f9a2a"/>' % (
            f(-r * 1.1), f(r * 0.45), f(r * 0.95), f(r * 1.1), f(r * 0.45), f(-r * 1.0))
        s += '<path d="M%s,%s Q0,%s %s,%s L0,%s Z" fill="#b8e67a" stroke="none"/>' % (
            f(-r * 0.98), f(r * 0.38), f(r * 0.78), f(r * 0.98), f(r * 0.38), f(-r * 0.9))
        s += '<path d="M%s,%s Q0,%s %s,%s L0,%s Z" fill="#ff5f6d" stroke="none"/>' % (
            f(-r * 0.86), f(r * 0.3), f(r * 0.6), f(r * 0.86), f(r * 0.3), f(-r * 0.82))
        for sx, sy in ((-0.3, 0.1), (0.3, 0.1), (0, -0.25)):
            s += '<ellipse cx="%s" cy="%s" rx="1.6" ry="2.6" fill="%s" stroke="none"/>' % (
                f(sx * r), f(sy * r), SEED)
        s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2.5" opacity="0.7"/>' % (
            f(-r * 0.15), f(-r * 0.6), f(-r * 0.45), f(-r * 0.05), WHITE)
    return g + s + "</g>"


# ---------------------------------------------------------------------------------------------
# The mixer's jug, 220 x 272, jug-local coordinates with y up.

JUG_W, JUG_H = 220, 272
JUG_C = (110, 136)
# Outer glass outline: bottom corners and rim ends.
JUG_OUT = [(52, 30), (168, 30), (194, 250), (26, 250)]
# The inside, extended below the collar so that the mixture's bottom always hides behind it.
JUG_IN = [(58, 16), (162, 16), (190, 246), (30, 246)]
JUG_IN_BOTTOM = 34
SPOUT_TIP = (6, 254)
RIM_RY = 9
MIX_W = 180          # mixture pictures: x 20..200 of the jug
MIX_X0 = JUG_W / 2 - MIX_W / 2
WATER_TOP = 150
JUICE_TOP = 160
POUR_TILT = 70       # the jug pours at -70 degrees (counter-clockwise)


def jug_in_x(yup):
    """Left and right inner wall at a height."""
    (x0, y0), (x1, y1) = JUG_IN[0], JUG_IN[3]
    t = (yup - y0) / (y1 - y0)
    left = x0 + t * (x1 - x0)
    return left, JUG_W - left


def jug_glass(pic, ox=0.0, part="back"):
    """The jug's glass body; `ox` shifts it (mixture canvases start at x 20)."""
    P = lambda x, y: (x - ox, pic.y(y))
    out_poly = [P(*p) for p in JUG_OUT]
    rim_c = P(110, 250)
    if part == "back":
        pic.add('<polygon points="%s" fill="%s" fill-opacity="0.45"/>' % (pts(out_poly), GLASS_TINT))
        # inside of the back wall, a little darker to the right
        pic.add('<polygon points="%s" fill="%s" fill-opacity="0.25"/>' % (
            pts([P(120, 34), P(164, 34), P(190, 246), P(128, 246)]), SKY_HI))
        # the blades on their hub at the bottom
        hub = P(110, 44)
        pic.add('<g stroke="%s" stroke-width="3" stroke-linejoin="round">' % INK)
        pic.add('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="#c9d3dc"/>' % (
            f(hub[0]), f(hub[1]), f(hub[0] - 20), f(hub[1] - 14), f(hub[0] - 34), f(hub[1] - 6),
            f(hub[0] - 18), f(hub[1] + 2), f(hub[0]), f(hub[1])))
        pic.add('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="#c9d3dc"/>' % (
            f(hub[0]), f(hub[1]), f(hub[0] + 20), f(hub[1] + 10), f(hub[0] + 34), f(hub[1] + 4),
            f(hub[0] + 18), f(hub[1] - 4), f(hub[0]), f(hub[1])))
        pic.add('<rect x="%s" y="%s" width="14" height="%s" rx="4" fill="#8e9ba8"/>' % (
            f(hub[0] - 7), f(hub[1] - 2), f(pic.y(34) - hub[1] + 2)))
        pic.add('<circle cx="%s" cy="%s" r="5" fill="#f4f8fb"/>' % (f(hub[0]), f(hub[1])))
        pic.add('</g>')
        # the rim's back arc
        pic.add('<path d="M%s,%s A84,%d 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
                % (f(rim_c[0] - 84), f(rim_c[1]), RIM_RY, f(rim_c[0] + 84), f(rim_c[1]), INK))
        pic.add('<path d="M%s,%s A80,%d 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.8"/>'
                % (f(rim_c[0] - 78), f(rim_c[1] + 1), RIM_RY - 2, f(rim_c[0] + 78), f(rim_c[1] + 1), WHITE))


def jug_spout_path(pic, ox=0.0):
    P = lambda x, y: (x - ox, pic.y(y))
    a, b, c, d = P(30, 242), P(SPOUT_TIP[0], SPOUT_TIP[1]), P(14, 262), P(44, 256)
    return "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(a[0]), f(a[1]), f(b[0] + 6), f(b[1] + 2), f(b[0]), f(b[1]), f(c[0] - 4), f(c[1]), f(d[0]), f(d[1]))


def jug_front_parts(pic):
    P = lambda x, y: (x, pic.y(y))
    # handle (chunky plastic, sky blue) on the right
    hd = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s" % (f(184), f(pic.y(214)), f(212), f(pic.y(214)), f(204), f(pic.y(150)),
                                              f(198), f(pic.y(96)), f(176), f(pic.y(84)))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="24" stroke-linecap="round"/>' % (hd, INK))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"/>' % (hd, SKY))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
            % (f(194), f(pic.y(211)), f(206), f(pic.y(196)), f(202), f(pic.y(140)), WHITE))
    # the glass: a faint front tint, highlights, measuring marks
    out_poly = [P(*p) for p in JUG_OUT]
    pic.add('<polygon points="%s" fill="%s" fill-opacity="0.05"/>' % (pts(out_poly), WHITE))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="9" stroke-linecap="round" opacity="0.55"/>' % (
        f(48), f(pic.y(222)), f(64), f(pic.y(60)), WHITE))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.5"/>' % (
        f(66), f(pic.y(226)), f(70), f(pic.y(190)), WHITE))
    pic.add('<circle cx="%s" cy="%s" r="3" fill="%s" opacity="0.6"/>' % (f(70), f(pic.y(176)), WHITE))
    for k, yy in enumerate((80, 120, 160, 200)):
        xr = jug_in_x(yy)[1] - 4
        pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.55"/>' % (
            f(xr - (16 if k % 2 else 24)), f(pic.y(yy)), f(xr), f(pic.y(yy)), SKY_SHADE))
    # outline of the glass walls and the rim's front arc
    pic.add('<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s" fill="none" stroke="%s" stroke-width="4.5" '
            'stroke-linejoin="round" stroke-linecap="round"/>' % (
                f(26), f(pic.y(250)), f(50), f(pic.y(38)), f(51), f(pic.y(30)), f(60), f(pic.y(30)),
                f(160), f(pic.y(30)), f(169), f(pic.y(30)), f(170), f(pic.y(38)), f(194), f(pic.y(250)), INK))
    pic.add('<path d="M26,%s A84,%d 0 0 0 194,%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
            % (f(pic.y(250)), RIM_RY, f(pic.y(250)), INK))
    # the pouring lip on the left
    pic.add('<path d="%s" fill="%s" fill-opacity="0.8" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
            % (jug_spout_path(pic), GLASS_TINT, INK))
    # the collar that sits on the mixer
    pic.add('<path d="M44,%s L176,%s Q182,%s 180,%s L176,%s Q175,%s 168,%s L52,%s Q45,%s 44,%s L40,%s Q38,%s 44,%s Z" '
            'fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (
                f(pic.y(38)), f(pic.y(38)), f(pic.y(38)), f(pic.y(31)), f(pic.y(8)), f(pic.y(2.5)), f(pic.y(2.5)),
                f(pic.y(2.5)), f(pic.y(2.5)), f(pic.y(8)), f(pic.y(31)), f(pic.y(38)), f(pic.y(38)),
                vgrad(pic, "col", SKY, SKY_SHADE), INK))
    pic.add('<path d="M50,%s L170,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.55"/>' % (
        f(pic.y(32)), f(pic.y(32)), WHITE))
    pic.add('<path d="M60,%s L160,%s" stroke="%s" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>' % (
        f(pic.y(14)), f(pic.y(14)), SKY_SHADE))


def make_jug():
    back = Pic("Juice2_jug_back", JUG_W, JUG_H, "jb")
    jug_glass(back, part="back")
    write(OUT_BLEND, back)

    front = Pic("Juice2_jug_frant", JUG_W, JUG_H, "jf")
    jug_front_parts(front)
    write(OUT_BLEND, front)

    cap = Pic("Juice2_jug_cap", JUG_W, JUG_H, "jc")
    y = cap.y
    cap.add('<path d="M20,%s Q20,%s 34,%s L186,%s Q200,%s 200,%s L200,%s Q200,%s 190,%s L30,%s Q20,%s 20,%s Z" '
            'fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (
                f(y(246)), f(y(258)), f(y(258)), f(y(258)), f(y(258)), f(y(246)), f(y(243)), f(y(238)), f(y(238)),
                f(y(238)), f(y(238)), f(y(243)), vgrad(cap, "lid", SKY, SKY_SHADE), INK))
    cap.add('<path d="M88,%s Q88,%s 100,%s L120,%s Q132,%s 132,%s Z" fill="%s" stroke="%s" stroke-width="4" '
            'stroke-linejoin="round"/>' % (f(y(257)), f(y(268)), f(y(268)), f(y(268)), f(y(268)), f(y(257)),
                                           CREAM, INK))
    cap.add('<path d="M96,%s L112,%s" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.9"/>' % (
        f(y(265)), f(y(265)), WHITE))
    cap.add('<path d="M32,%s L150,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.55"/>' % (
        f(y(252)), f(y(252)), WHITE))
    write(OUT_BLEND, cap)


def mix_clip(pic, cid):
    poly = [(x - MIX_X0, pic.y(yy)) for x, yy in JUG_IN]
    return clip_attr(pic, cid, '<polygon points="%s"/>' % pts(poly))


def make_jug_water():
    pic = Pic("Juice2_jug_water", MIX_W, WATER_TOP, "jw")
    cp = mix_clip(pic, "in")
    pic.add('<g %s>' % cp)
    pic.add('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (
        MIX_W, WATER_TOP, vgrad(pic, "w", SKY_HI, SKY, 0.55, 0.6)))
    pic.add('<rect x="0" y="0" width="%d" height="7" fill="%s" opacity="0.7"/>' % (MIX_W, WHITE))
    for cx, cy, r in ((60, 60, 4), (120, 95, 3), (92, 40, 2.5), (70, 115, 2.5)):
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="1.5" opacity="0.8"/>' % (
            cx, cy, r, WHITE))
    pic.add('</g>')
    write(OUT_BLEND, pic)


JAR_HEAP = [  # (x, y, r, rot) as seen with the picture at (110, 10), where the fruit lands; back to front
    (100, 116, 17, 20), (126, 114, 17, -30),
    (88, 96, 18, 60), (114, 98, 18, -15), (140, 94, 17, 35),
    (76, 74, 18, -40), (100, 76, 18, 15), (124, 74, 18, 50), (148, 72, 17, 5),
    (82, 52, 18, 40), (110, 52, 18, -50), (138, 52, 18, 15),
]


def make_mixtures(n, fr):
    # _1: the cut pieces at the bottom of the jug
    # (not clipped: the pieces are seen falling in from above the jug, and they already fit inside)
    pic = Pic("Juice2_FruiteMixture_%d_1" % n, MIX_W, 180, "m%da" % n)
    for x, yy, r, rot in JAR_HEAP:
        pic.add(piece(n, x - MIX_X0, pic.y(yy - 10), r, rot))
    write(OUT_BLEND, pic)

    # _2, _3: whirling while the mixer runs
    for frame in (2, 3):
        pic = Pic("Juice2_FruiteMixture_%d_%d" % (n, frame), MIX_W, 180, "m%d%s" % (n, "bc"[frame - 2]))
        cp = mix_clip(pic, "in")
        y = pic.y
        sgn = 1 if frame == 2 else -1
        # surface: raised at the walls, a dip in the middle (the vortex)
        surf = []
        for i in range(0, 19):
            x = i * 10
            u = (x - MIX_W / 2) / (MIX_W / 2)
            surf.append((x, y(150 + 26 * u * u + 5 * sgn * u)))
        d = "M0,180 L" + " L".join("%s,%s" % (f(a), f(b)) for a, b in surf) + " L180,180 Z"
        pic.add('<g %s>' % cp)
        pic.add('<path d="%s" fill="%s" fill-opacity="0.96"/>' % (d, vgrad(pic, "j", fr["base"], fr["shade"])))
        # swirl bands
        for k in range(4):
            yy = 60 + k * 26 + (8 if frame == 3 else 0)
            pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                    'opacity="0.55"/>' % (
                        f(28), f(y(yy + 10 * sgn)), f(90), f(y(yy - 22 * sgn)), f(154), f(y(yy + 6 * sgn)),
                        fr["hi"], 7 - k))
        pic.add('<path d="M%s,%s Q90,%s %s,%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" '
                'opacity="0.6"/>' % (f(52), f(y(148 + 8 * sgn)), f(y(136)), f(128), f(y(148 - 8 * sgn)), WHITE))
        # the funnel of the whirl under the dip, leaning with the slosh
        tip = (90 - 6 * sgn, y(96))
        pic.add('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" opacity="0.55"/>' % (
            f(68), f(y(150 - 3 * sgn)), f(84), f(y(134)), f(tip[0]), f(tip[1]),
            f(96), f(y(134)), f(112), f(y(150 + 3 * sgn)), fr["hi"]))
        pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round" '
                'opacity="0.8"/>' % (f(76), f(y(144)), f(86), f(y(128)), f(tip[0]), f(tip[1] - 4), WHITE))
        rnd = random.Random(n * 10 + frame)
        for _ in range(9):
            bx, by = rnd.uniform(45, 135), rnd.uniform(40, 135)
            pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(%s %s %s)" fill="%s" stroke="%s" '
                    'stroke-width="2"/>' % (f(bx), f(y(by)), f(rnd.uniform(5, 8)), f(rnd.uniform(3, 5)),
                                            f(rnd.uniform(0, 180)), f(bx), f(y(by)), fr["pulp"], fr["shade"]))
        for _ in range(6):
            bx, by = rnd.uniform(45, 135), rnd.uniform(40, 140)
            pic.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="1.5" opacity="0.8"/>' % (
                f(bx), f(y(by)), f(rnd.uniform(2, 4)), WHITE))
        pic.add('</g>')
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="2.5" opacity="0.9" %s/>' % (
            "M" + " L".join("%s,%s" % (f(a), f(b)) for a, b in surf), fr["shade"], cp))
        write(OUT_BLEND, pic)

    # _4: the finished smooth juice
    pic = Pic("Juice2_FruiteMixture_%d_4" % n, MIX_W, 180, "m%dd" % n)
    cp = mix_clip(pic, "in")
    y = pic.y
    l, r = jug_in_x(JUICE_TOP)
    pic.add('<g %s>' % cp)
    pic.add('<rect x="0" y="%s" width="%d" height="%s" fill="%s" fill-opacity="0.96"/>' % (
        f(y(JUICE_TOP)), MIX_W, f(JUICE_TOP), vgrad(pic, "j", fr["base"], fr["shade"])))
    pic.add('<ellipse cx="90" cy="%s" rx="%s" ry="7" fill="%s" stroke="%s" stroke-width="2"/>' % (
        f(y(JUICE_TOP)), f((r - l) / 2), fr["hi"], fr["shade"]))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.55"/>' % (
        f(jug_in_x(140)[0] - MIX_X0 + 14), f(y(140)), f(jug_in_x(50)[0] - MIX_X0 + 12), f(y(50)), WHITE))
    for bx, by, br in ((120, 110, 4), (100, 70, 3), (135, 60, 2.5), (82, 130, 2.5)):
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.7"/>' % (bx, f(y(by)), br, fr["hi"]))
    pic.add('</g>')
    write(OUT_BLEND, pic)

    # _5: the juice while the jug is tipped to pour: the surface stays level on screen
    H5 = 256
    pic = Pic("Juice2_FruiteMixture_%d_5" % n, MIX_W, H5, "m%de" % n)
    y = pic.y
    inside = [(58, JUG_IN_BOTTOM - 18), (162, JUG_IN_BOTTOM - 18), (190, 246), (30, 246)]
    upx, upy = rotate_ccw((0, 1), -POUR_TILT)   # screen "up" in the jug's own frame
    # level: just above the rim's lowest corner so the juice runs over into the lip
    corner = (26 - JUG_C[0], 250 - JUG_C[1])
    level = corner[0] * upx + corner[1] * upy + 6
    c = level + JUG_C[0] * upx + JUG_C[1] * upy
    poly = clip_halfplane(inside, upx, upy, c)
    sp = [(x - MIX_X0, y(yy)) for x, yy in poly]
    cp = mix_clip(pic, "in")
    pic.add('<g %s>' % cp)
    pic.add('<polygon points="%s" fill="%s" fill-opacity="0.96"/>' % (
        pts(sp), hgrad(pic, "j", fr["shade"], fr["base"])))
    pic.add('</g>')
    # the level surface: the edge of the region that is not a wall
    edge = [p for p in poly if abs(p[0] * upx + p[1] * upy - c) < 0.5]
    if len(edge) >= 2:
        a, b = edge[0], edge[-1]
        pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            f(a[0] - MIX_X0), f(y(a[1])), f(b[0] - MIX_X0), f(y(b[1])), fr["hi"]))
    # the lip is full too
    pic.add('<path d="%s" fill="%s" fill-opacity="0.96"/>' % (jug_spout_path(pic, MIX_X0), fr["base"]))
    write(OUT_BLEND, pic)


def jug_spout_on_screen(centre, tilt):
    off = (SPOUT_TIP[0] - JUG_C[0], SPOUT_TIP[1] - JUG_C[1])
    r = rotate_ccw(off, tilt)
    return centre[0] + r[0], centre[1] + r[1]


# ---------------------------------------------------------------------------------------------
# Bowl 202 x 160: back half, heap of pieces, front.

BOWL_W, BOWL_H = 202, 160
BOWL_RIM_Y, BOWL_RX, BOWL_RY = 122, 96, 24
BOWL_HEAP = [
    (52, 132, 17, 20), (86, 140, 18, -35), (120, 138, 18, 50), (152, 130, 17, -10),
    (36, 116, 18, -40), (70, 120, 19, 15), (104, 124, 19, -20), (138, 118, 19, 35), (168, 112, 17, 5),
    (56, 104, 18, 60), (94, 106, 19, -5), (132, 104, 18, 25),
]


def make_bowl():
    back = Pic("Juice2_bowl_back", BOWL_W, BOWL_H, "bb")
    y = back.y
    cx = BOWL_W / 2
    back.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="4.5"/>' % (
        f(cx), f(y(BOWL_RIM_Y)), BOWL_RX, BOWL_RY, vgrad(back, "in", "#f2d9a6", "#fff4dc"), INK))
    back.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="6"/>' % (
        f(cx), f(y(BOWL_RIM_Y)), BOWL_RX - 6, BOWL_RY - 4, "#ff6f8e"))
    write(OUT_BLEND, back)

    front = Pic("Juice2_bowlFront", BOWL_W, BOWL_H, "bf")
    y = front.y
    l, r = cx - BOWL_RX, cx + BOWL_RX
    body = ('M%s,%s A%s,%s 0 0 0 %s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z' % (
        f(l), f(y(BOWL_RIM_Y)), BOWL_RX, BOWL_RY, f(r), f(y(BOWL_RIM_Y)),
        f(r), f(y(60)), f(150), f(y(26)), f(132), f(y(20)),
        f(70), f(y(20)), f(52), f(y(26)), f(l), f(y(60)), f(l), f(y(BOWL_RIM_Y))))
    front.add('<path d="M66,%s L136,%s L134,%s Q133,%s 126,%s L76,%s Q69,%s 68,%s Z" fill="%s" stroke="%s" '
              'stroke-width="4" stroke-linejoin="round"/>' % (
                  f(y(24)), f(y(24)), f(y(8)), f(y(2.5)), f(y(2.5)), f(y(2.5)), f(y(2.5)), f(y(8)), CREAM_SHADE, INK))
    front.add('<path d="%s" fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (
        body, vgrad(front, "b", CREAM, CREAM_SHADE), INK))
    # pink band with white dots
    front.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#ff6f8e" stroke-width="12" %s/>' % (
        f(l + 8), f(y(86)), f(cx), f(y(52)), f(r - 8), f(y(86)),
        clip_attr(front, "c", '<path d="%s"/>' % body)))
    for k in range(5):
        t = (k + 0.5) / 5
        bx = (1 - t) ** 2 * (l + 8) + 2 * t * (1 - t) * cx + t * t * (r - 8)
        by = (1 - t) ** 2 * 86 + 2 * t * (1 - t) * 52 + t * t * 86
        front.add('<circle cx="%s" cy="%s" r="2.5" fill="%s"/>' % (f(bx), f(y(by)), WHITE))
    front.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" '
              'opacity="0.6"/>' % (f(l + 16), f(y(108)), f(l + 20), f(y(70)), f(l + 44), f(y(48)), WHITE))
    # the rim's front edge
    front.add('<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
              % (f(l), f(y(BOWL_RIM_Y)), BOWL_RX, BOWL_RY, f(r), f(y(BOWL_RIM_Y)), INK))
    write(OUT_BLEND, front)

    for n in FRUITS:
        pic = Pic("Juice2_bowlFruite_%d" % n, BOWL_W, BOWL_H, "bh%d" % n)
        y = pic.y
        # keep the heap inside the rim (pieces may rise above it)
        inner = ('<path d="M%s,%s A%s,%s 0 0 0 %s,%s L%s,0 L%s,0 Z"/>' % (
            f(cx - BOWL_RX + 4), f(y(BOWL_RIM_Y)), BOWL_RX - 4, BOWL_RY - 3, f(cx + BOWL_RX - 4), f(y(BOWL_RIM_Y)),
            f(cx + BOWL_RX - 4), f(cx - BOWL_RX + 4)))
        pic.add('<g %s>' % clip_attr(pic, "c", inner))
        for x, yy, r, rot in BOWL_HEAP:
            pic.add(piece(n, x, y(yy), r, rot))
        pic.add('</g>')
        write(OUT_BLEND, pic)


# ---------------------------------------------------------------------------------------------
# Mixer base, button, wire.

BASE_W, BASE_H = 230, 190
BUTTON_AT = (109, 95)


def make_mixer():
    pic = Pic("Juice2_mixture", BASE_W, BASE_H, "mx")
    y = pic.y
    pic.add('<ellipse cx="115" cy="%s" rx="108" ry="6" fill="%s" opacity="0.22"/>' % (f(y(6)), INK))
    # feet
    for fx in (30, 170):
        pic.add('<rect x="%s" y="%s" width="30" height="12" rx="5" fill="#4d4650" stroke="%s" stroke-width="4"/>' % (
            fx, f(y(14)), INK))
    body = ('M14,%s Q12,%s 28,%s L202,%s Q218,%s 216,%s L198,%s Q196,%s 182,%s L48,%s Q34,%s 32,%s Z' % (
        f(y(30)), f(y(10)), f(y(10)), f(y(10)), f(y(10)), f(y(30)), f(y(152)), f(y(166)), f(y(166)),
        f(y(166)), f(y(166)), f(y(152))))
    pic.add('<path d="%s" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (
        body, vgrad(pic, "b", SKY, SKY_SHADE), INK))
    pic.add('<path d="M44,%s Q44,%s 60,%s L110,%s" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round" '
            'opacity="0.5"/>' % (f(y(120)), f(y(150)), f(y(152)), f(y(152)), WHITE))
    pic.add('<path d="M200,%s L188,%s" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.6"/>' % (
        f(y(40)), f(y(140)), SKY_SHADE))
    # top plate where the jug's collar sits
    pic.add('<path d="M40,%s Q40,%s 54,%s L176,%s Q190,%s 190,%s L190,%s Q190,%s 182,%s L48,%s Q40,%s 40,%s Z" '
            'fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (
                f(y(176)), f(y(187.5)), f(y(187.5)), f(y(187.5)), f(y(187.5)), f(y(176)), f(y(170)), f(y(162)),
                f(y(162)), f(y(162)), f(y(162)), f(y(170)), CREAM, INK))
    pic.add('<path d="M56,%s L170,%s" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.8"/>' % (
        f(y(182)), f(y(182)), WHITE))
    # the button's bezel
    bx, by = BUTTON_AT
    pic.add('<circle cx="%s" cy="%s" r="42" fill="%s" stroke="%s" stroke-width="4.5"/>' % (
        bx, f(y(by)), CREAM, INK))
    pic.add('<circle cx="%s" cy="%s" r="35" fill="%s"/>' % (bx, f(y(by)), CREAM_SHADE))
    # speed marks round the bezel
    for a in (200, 240, 300, 340):
        ra = math.radians(a)
        pic.add('<circle cx="%s" cy="%s" r="3" fill="%s"/>' % (
            f(bx + math.cos(ra) * 52), f(y(by) + math.sin(ra) * 52), CREAM))
    write(OUT_BLEND, pic)

    for state in ("off", "on"):
        pic = Pic("Juice2_mixture_btn_%s" % state, 64, 64, "bt" + state)
        if state == "on":
            pic.defs.append('<radialGradient id="btonglow"><stop offset="0.6" stop-color="#b4f08a" stop-opacity="0.9"/>'
                            '<stop offset="1" stop-color="#b4f08a" stop-opacity="0"/></radialGradient>')
            pic.add('<circle cx="32" cy="32" r="32" fill="url(#btonglow)"/>')
            base, shade, hi = "#5fcf4a", "#339a2e", "#b4f08a"
        else:
            base, shade, hi = "#d98b84", "#b8625c", "#f2c2bc"
        pic.add('<circle cx="32" cy="35" r="25" fill="%s" stroke="%s" stroke-width="3.5"/>' % (shade, INK))
        pic.add('<circle cx="32" cy="31" r="25" fill="%s" stroke="%s" stroke-width="3.5"/>' % (
            vgrad(pic, "f", base, shade), INK))
        pic.add('<path d="M14,25 A19,19 0 0 1 40,11 A23,23 0 0 0 14,25 Z" fill="%s" opacity="0.6"/>' % WHITE)
        # power icon
        icon = '<path d="M23,25 A12,12 0 1 0 41,25" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' \
               '<path d="M32,17 L32,31" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
        pic.add(icon % (INK, 8, INK, 8))
        pic.add(icon % (WHITE if state == "on" else "#fff4dc", 4, WHITE if state == "on" else "#fff4dc", 4))
        write(OUT_BLEND, pic)

    # the power cable: 640 x 80 centred at design (-150, 274), so x -470..170; only its right end
    # shows, and that end tucks under the mixer's left side (the mixer spans x 130..360)
    pic = Pic("Juice2_mixer_wire", 640, 80, "wr")
    y = pic.y
    d = ["M10,%s" % f(y(40))]
    x = 10
    # loose waves far left
    while x < 430:
        d.append("Q%s,%s %s,%s" % (f(x + 30), f(y(58 if (x // 60) % 2 == 0 else 22)), f(x + 60), f(y(40))))
        x += 60
    # a coiled cord near the mixer: a looping curve, 22 px per turn
    t = math.pi / 2
    while True:
        px = 436 + 3.5 * t - 11 * math.sin(t)
        py = 40 + 13 * math.cos(t)
        if px > 590:
            break
        d.append("L%s,%s" % (f(px), f(y(py))))
        t += 0.3
    d.append("L636,%s" % f(y(40)))
    path = " ".join(d)
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
            % (path, INK))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="6.5" stroke-linecap="round" stroke-linejoin="round"/>'
            % (path, SKY))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.7" '
            'transform="translate(-1 -1.5)"/>' % (path, WHITE))
    # the plug at the far end (off screen)
    pic.add('<rect x="3" y="%s" width="26" height="26" rx="7" fill="%s" stroke="%s" stroke-width="4"/>' % (
        f(y(53)), CREAM, INK))
    write(OUT_BLEND, pic)


# ---------------------------------------------------------------------------------------------
# The water jug the child drags, 150 x 170, and the same jug tipped for pouring.

WJ_W, WJ_H = 150, 170
WJ_SPOUT = (5, 163)


def water_jug_body(pic, dx, dy, water):
    """Draws the water jug with its own origin moved to (dx, dy) (y up). `water` is 'up' or 'tipped'."""
    Y = lambda yy: pic.y(yy + dy)
    X = lambda xx: xx + dx
    out = [(16, 150), (20, 18), (26, 4), (106, 4), (112, 18), (116, 150)]
    body = 'M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z' % (
        f(X(14)), f(Y(150)), f(X(20)), f(Y(20)), f(X(20)), f(Y(3)), f(X(36)), f(Y(3)), f(X(96)), f(Y(3)),
        f(X(112)), f(Y(3)), f(X(112)), f(Y(20)), f(X(118)), f(Y(150)))
    # handle
    pic.add('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="20" '
            'stroke-linecap="round"/>' % (f(X(114)), f(Y(132)), f(X(146)), f(Y(130)), f(X(138)), f(Y(80)),
                                          f(X(132)), f(Y(44)), f(X(110)), f(Y(38)), INK))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s" fill="none" stroke="#7cc543" stroke-width="12" '
            'stroke-linecap="round"/>' % (f(X(114)), f(Y(132)), f(X(146)), f(Y(130)), f(X(138)), f(Y(80)),
                                          f(X(132)), f(Y(44)), f(X(110)), f(Y(38))))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#b8e67a" stroke-width="4" stroke-linecap="round"/>'
            % (f(X(124)), f(Y(128)), f(X(138)), f(Y(116)), f(X(136)), f(Y(86))))
    pic.add('<path d="%s" fill="%s" fill-opacity="0.6"/>' % (body, GLASS_TINT))
    cp = clip_attr(pic, "b", '<path d="%s"/>' % body)
    if water == "up":
        pic.add('<rect x="%s" y="%s" width="110" height="%s" fill="%s" %s/>' % (
            f(X(10)), f(Y(108)), f(108), vgrad(pic, "w", SKY_HI, SKY, 0.8, 0.85), cp))
        pic.add('<ellipse cx="%s" cy="%s" rx="47" ry="6" fill="%s" opacity="0.85" %s/>' % (
            f(X(66)), f(Y(108)), "#e3f6fd", cp))
    else:
        # tipped a quarter turn counter-clockwise: the left wall is now the floor
        pic.add('<rect x="%s" y="%s" width="46" height="%s" fill="%s" %s/>' % (
            f(X(4)), f(Y(170)), f(170), hgrad(pic, "w", SKY, SKY_HI, 0.85, 0.8), cp))
        pic.add('<path d="M%s,%s L%s,%s" stroke="#e3f6fd" stroke-width="5" %s/>' % (
            f(X(50)), f(Y(160)), f(X(50)), f(Y(4)), cp))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (body, INK))
    # spout and rim
    pic.add('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" stroke-width="4" '
            'stroke-linejoin="round"/>' % (f(X(16)), f(Y(140)), f(X(WJ_SPOUT[0] + 4)), f(Y(WJ_SPOUT[1] - 4)),
                                           f(X(WJ_SPOUT[0])), f(Y(WJ_SPOUT[1])), f(X(22)), f(Y(168)), f(X(40)),
                                           f(Y(156)), GLASS_TINT, INK))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
        f(X(14)), f(Y(150)), f(X(66)), f(Y(162)), f(X(118)), f(Y(150)), INK))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (
        f(X(20)), f(Y(150)), f(X(66)), f(Y(159)), f(X(112)), f(Y(150)), WHITE))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.6"/>' % (
        f(X(32)), f(Y(132)), f(X(36)), f(Y(30)), WHITE))
    pic.add('<circle cx="%s" cy="%s" r="3" fill="%s" opacity="0.7"/>' % (f(X(48)), f(Y(22)), WHITE))


# The pouring jug hangs at jug-local (198, 358), turned 90 degrees counter-clockwise; its spout
# should end where the water stream starts (jug-local (93, 322)).
POUR_AT = (198, 358)
STREAM_AT = (93, 219)
STREAM_TOP = 322


def make_water_jugs():
    pic = Pic("Juice2_water_jug", WJ_W, WJ_H, "wj")
    pic.add('<ellipse cx="66" cy="%s" rx="50" ry="4" fill="%s" opacity="0.2"/>' % (f(pic.y(3)), INK))
    water_jug_body(pic, 0, 0, "up")
    write(OUT_BLEND, pic)

    # the engine turns the picture counter-clockwise by 90 degrees: picture offset p -> screen (-p.y, p.x),
    # so the lip's offset from the picture's centre must be (screen.y, -screen.x)
    sx, sy = STREAM_AT[0] - POUR_AT[0], STREAM_TOP - POUR_AT[1]
    want = (sy, -sx)
    # canvas centre in the jug's own coordinates
    cx, cy = WJ_SPOUT[0] - want[0], WJ_SPOUT[1] - want[1]
    minx, maxx, miny, maxy = 0, WJ_W, 0, WJ_H
    hw = math.ceil(max(cx - minx, maxx - cx))
    hh = math.ceil(max(cy - miny, maxy - cy))
    pic = Pic("Juice2_water_jug_2", 2 * hw, 2 * hh, "wk")
    water_jug_body(pic, hw - cx, hh - cy, "tipped")
    write(OUT_BLEND, pic)
    return (2 * hw, 2 * hh)


def stream(pic, path_pts, colour, hi, width, frame):
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in path_pts)
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, INK, width + 6))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, colour, width))
    # moving highlight dashes: the two frames are offset by half a dash
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-dasharray="18 22" '
            'stroke-dashoffset="%d" opacity="0.8" transform="translate(-2 0)"/>' % (
                d, hi, max(2, width / 3), 0 if frame == 1 else 20))


def make_water_streams():
    W, H = 44, 2 * (STREAM_AT[1] - 30)
    for frame in (1, 2):
        pic = Pic("Juice2_water_plist_%d" % frame, W, H, "ws%d" % frame)
        top = pic.y(STREAM_TOP - (STREAM_AT[1] - H / 2))
        bottom = pic.y(4)
        wob = 2 if frame == 1 else -2
        pp = [(W / 2, top + 4), (W / 2 + wob, top + 60), (W / 2 - wob, top + 150), (W / 2 + wob, bottom - 10)]
        stream(pic, pp, "#a9def5", WHITE, 14, frame)
        for k, (bx, by) in enumerate(((W / 2 - 10, bottom - 16), (W / 2 + 11, bottom - 26), (W / 2 - 4, bottom - 40))):
            if (k + frame) % 2:
                pic.add('<circle cx="%s" cy="%s" r="4" fill="%s" stroke="%s" stroke-width="2"/>' % (
                    f(bx), f(by), "#e3f6fd", SKY_SHADE))
        write(OUT_BLEND, pic)


# ---------------------------------------------------------------------------------------------
# The tall glass 154 x 230 (decoration and drinking), its juice and stream.

GL_W, GL_H = 154, 230
GL_BASE_TOP = 24
GL_RIM_Y, GL_RIM_RY = 219, 8
GL_OUT_BOTTOM = (24, 130)
GL_OUT_TOP = (8, 146)
JUICE_W, JUICE_H = 134, 235
JUICE_SURFACE = 198
STRAW_W, STRAW_H = 90, 300
STRAW_AT = (97, 175)


def glass_wall_x(yup, inset=0.0):
    t = (yup - 4) / (GL_RIM_Y - 4)
    left = GL_OUT_BOTTOM[0] + t * (GL_OUT_TOP[0] - GL_OUT_BOTTOM[0]) + inset
    return left, GL_W - left


def glass_outline_parts(pic):
    """The strokes and the thick base: things in front of everything inside the glass."""
    y = pic.y
    pic.add('<path d="M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" fill="%s" stroke="none"/>' % (
        f(glass_wall_x(GL_BASE_TOP)[0]), f(y(GL_BASE_TOP)), f(glass_wall_x(GL_BASE_TOP)[1]), f(y(GL_BASE_TOP)),
        f(130), f(y(10)), f(129), f(y(2.5)), f(118), f(y(2.5)), f(36), f(y(2.5)), f(25), f(y(2.5)), f(24), f(y(10)),
        "#dff1fa"))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
        f(glass_wall_x(GL_BASE_TOP)[0] + 2), f(y(GL_BASE_TOP)), f(77), f(y(GL_BASE_TOP - 6)),
        f(glass_wall_x(GL_BASE_TOP)[1] - 2), f(y(GL_BASE_TOP)), "#b9dcec"))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.8"/>' % (
        f(40), f(y(12)), f(70), f(y(12)), WHITE))
    lt, rt = GL_OUT_TOP
    pic.add('<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s" fill="none" stroke="%s" '
            'stroke-width="4.5" stroke-linejoin="round" stroke-linecap="round"/>' % (
                f(lt), f(y(GL_RIM_Y)), f(24), f(y(10)), f(25), f(y(2.5)), f(36), f(y(2.5)), f(118), f(y(2.5)),
                f(129), f(y(2.5)), f(130), f(y(10)), f(rt), f(y(GL_RIM_Y)), INK))
    pic.add('<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
            % (f(lt), f(y(GL_RIM_Y)), f((rt - lt) / 2), GL_RIM_RY, f(rt), f(y(GL_RIM_Y)), INK))


def make_glass():
    back = Pic("Juice3_GlassBack", GL_W, GL_H, "gb")
    y = back.y
    lt, rt = GL_OUT_TOP
    walls = [(GL_OUT_BOTTOM[0], y(GL_BASE_TOP)), (GL_OUT_BOTTOM[1], y(GL_BASE_TOP)), (rt, y(GL_RIM_Y)),
             (lt, y(GL_RIM_Y))]
    back.add('<polygon points="%s" fill="%s" fill-opacity="0.75"/>' % (pts(walls), GLASS_TINT))
    back.add('<polygon points="%s" fill="%s" fill-opacity="0.3"/>' % (
        pts([(96, y(GL_BASE_TOP)), (GL_OUT_BOTTOM[1] - 4, y(GL_BASE_TOP)), (rt - 4, y(GL_RIM_Y)), (104, y(GL_RIM_Y))]),
        SKY_HI))
    back.add('<ellipse cx="77" cy="%s" rx="%s" ry="%s" fill="%s" fill-opacity="0.5"/>' % (
        f(y(GL_RIM_Y)), f((rt - lt) / 2), GL_RIM_RY, GLASS_TINT))
    back.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="4.5" stroke-linecap="round"/>'
             % (f(lt), f(y(GL_RIM_Y)), f((rt - lt) / 2), GL_RIM_RY, f(rt), f(y(GL_RIM_Y)), INK))
    back.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="2" opacity="0.9"/>' % (
        f(lt + 6), f(y(GL_RIM_Y) + 1), f((rt - lt) / 2 - 6), GL_RIM_RY - 2, f(rt - 6), f(y(GL_RIM_Y) + 1), WHITE))
    glass_outline_parts(back)
    write(OUT_DECO, back)

    dummy = Pic("Juice3_GlassBackDummy", GL_W, GL_H, "gd")
    glass_outline_parts(dummy)
    write(OUT_DECO, dummy)

    front = Pic("Juice3_GlassFront", GL_W, GL_H, "gf")
    y = front.y
    front.add('<polygon points="%s" fill="%s" fill-opacity="0.05"/>' % (pts(walls), WHITE))
    front.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="9" stroke-linecap="round" opacity="0.6"/>' % (
        f(glass_wall_x(200)[0] + 12), f(y(200)), f(glass_wall_x(40)[0] + 10), f(y(40)), WHITE))
    front.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.5"/>' % (
        f(glass_wall_x(205)[0] + 26), f(y(205)), f(glass_wall_x(172)[0] + 26), f(y(172)), WHITE))
    front.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.45"/>' % (
        f(glass_wall_x(190)[1] - 10), f(y(190)), f(glass_wall_x(120)[1] - 9), f(y(120)), WHITE))
    front.add('<circle cx="%s" cy="%s" r="3" fill="%s" opacity="0.7"/>' % (
        f(glass_wall_x(60)[1] - 12), f(y(60)), WHITE))
    glass_outline_parts(front)
    write(OUT_DECO, front)


def make_glass_juice(n, fr):
    pic = Pic("Juice3_Glass_%d" % n, JUICE_W, JUICE_H, "gj%d" % n)
    y = pic.y
    ox = (GL_W - JUICE_W) / 2
    bl, br = glass_wall_x(GL_BASE_TOP, 5)
    tl, tr = glass_wall_x(JUICE_SURFACE, 5)
    poly = [(bl - ox, y(GL_BASE_TOP)), (br - ox, y(GL_BASE_TOP)), (tr - ox, y(JUICE_SURFACE)),
            (tl - ox, y(JUICE_SURFACE))]
    body = '<polygon points="%s"/>' % pts(poly)
    cp = clip_attr(pic, "c", body)
    pic.add('<g %s>' % cp)
    pic.add('<rect x="0" y="0" width="%d" height="%d" fill="%s" fill-opacity="0.86"/>' % (
        JUICE_W, JUICE_H, vgrad(pic, "j", fr["base"], fr["shade"])))
    pic.add('<rect x="%s" y="0" width="%d" height="%d" fill="%s" opacity="0.15"/>' % (
        f(JUICE_W * 0.62), JUICE_W, JUICE_H, fr["shade"]))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="8" stroke-linecap="round" opacity="0.6"/>' % (
        f(tl - ox + 14), f(y(186)), f(bl - ox + 11), f(y(40)), WHITE))
    rnd = random.Random(40 + n)
    for _ in range(7):
        bx, by = rnd.uniform(45, 110), rnd.uniform(36, 185)
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.75"/>' % (
            f(bx), f(y(by)), f(rnd.uniform(2, 4)), fr["hi"]))
    pic.add('</g>')
    write(OUT_DECO, pic)

    # the stream that falls from the tipped jug's lip into the glass
    # jug at design (319, 617) tipped by 70 degrees; glass at design (199, 367), stream at glass-local (77, 215)
    sx, sy = jug_spout_on_screen((319, 617), POUR_TILT)
    lx, ly = sx - 199 + 77, sy - 367 + 115
    SW = 2 * math.ceil(abs(lx - 77) + 16)
    SH = 2 * (215 - 20)
    for frame in (1, 2):
        pic = Pic("Juice3_Plist_%d_%d" % (n, frame), SW, SH, "gp%d%d" % (n, frame))
        x0 = 77 - SW / 2
        y0 = 215 - SH / 2
        X = lambda xx: xx - x0
        Y = lambda yy: pic.y(yy - y0)
        wob = 1.5 if frame == 1 else -1.5
        pp = [(X(lx + 2), Y(ly - 2)), (X(lx - 3), Y(ly - 22)), (X(lx - 5 + wob), Y(ly - 80)),
              (X(lx - 6 - wob), Y(150)), (X(lx - 6 + wob), Y(26))]
        stream(pic, pp, fr["base"], fr["hi"], 11, frame)
        write(OUT_DECO, pic)
    return (SW, SH), (lx, ly)


# ---------------------------------------------------------------------------------------------
# Stickers: motifs drawn round (0, 0), about 70 px across, with a white die-cut border.

def motif(k):
    """Returns (shape for the white border, coloured drawing)."""
    if k == 1:  # star
        p = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 34 if i % 2 == 0 else 15
            p.append((math.cos(a) * r, math.sin(a) * r + 2))
        shape = '<polygon points="%s"/>' % pts(p)
        return shape, ('<polygon points="%s" fill="#ffd447"/>' % pts(p) +
                       '<path d="M-9,-10 L-3,-22" stroke="#fff2a8" stroke-width="4" stroke-linecap="round"/>' +
                       '<circle cx="-6" cy="4" r="2.5" fill="%s"/><circle cx="6" cy="4" r="2.5" fill="%s"/>' % (INK, INK) +
                       '<path d="M-4,10 Q0,13 4,10" fill="none" stroke="%s" stroke-width="2"/>' % INK)
    if k == 2:  # heart
        d = "M0,30 C-40,4 -32,-30 0,-14 C32,-30 40,4 0,30 Z"
        return '<path d="%s"/>' % d, ('<path d="%s" fill="#ff6f8e"/>' % d +
                                      '<path d="M-20,-12 Q-24,-2 -16,6" fill="none" stroke="#ffb3c4" stroke-width="5" '
                                      'stroke-linecap="round"/>')
    if k == 3:  # flower
        s = ""
        for i in range(5):
            a = i * 72
            s += '<ellipse cx="0" cy="-17" rx="12" ry="16" transform="rotate(%d)" fill="#ffb3c7"/>' % a
        sh = s.replace(' fill="#ffb3c7"', "")
        return sh, s + '<circle r="11" fill="#ffd447"/><circle cx="-3" cy="-3" r="3" fill="#fff2a8" stroke="none"/>'
    if k == 4:  # smiley
        return '<circle r="30"/>', ('<circle r="30" fill="#ffd447"/>'
                                    '<path d="M-20,-10 A22,22 0 0 1 -6,-24" fill="none" stroke="#fff2a8" stroke-width="5" '
                                    'stroke-linecap="round"/>'
                                    '<circle cx="-10" cy="-5" r="4" fill="%s"/><circle cx="10" cy="-5" r="4" fill="%s"/>'
                                    '<circle cx="-8.5" cy="-6.5" r="1.3" fill="#ffffff" stroke="none"/>'
                                    '<circle cx="11.5" cy="-6.5" r="1.3" fill="#ffffff" stroke="none"/>'
                                    '<circle cx="-18" cy="6" r="5" fill="#ff9fb5" opacity="0.7" stroke="none"/>'
                                    '<circle cx="18" cy="6" r="5" fill="#ff9fb5" opacity="0.7" stroke="none"/>'
                                    '<path d="M-11,8 Q0,19 11,8" fill="none" stroke="%s" stroke-width="3"/>' % (INK, INK, INK))
    if k == 5:  # cherries
        s = ('<path d="M-12,8 Q-8,-16 6,-28 M12,10 Q10,-12 6,-28" fill="none" stroke="#4f9a2a" stroke-width="4"/>'
             '<path d="M6,-28 Q20,-34 26,-22 Q14,-20 6,-28 Z" fill="#7cc543"/>'
             '<circle cx="-13" cy="15" r="14" fill="#e8483b"/><circle cx="13" cy="17" r="14" fill="#e8483b"/>'
             '<circle cx="-18" cy="10" r="3.5" fill="#ff8a74" stroke="none"/>'
             '<circle cx="8" cy="12" r="3.5" fill="#ff8a74" stroke="none"/>')
        sh = ('<circle cx="-13" cy="15" r="14"/><circle cx="13" cy="17" r="14"/>'
              '<path d="M6,-28 Q20,-34 26,-22 Q14,-20 6,-28 Z"/>'
              '<path d="M-12,8 Q-8,-16 6,-28 M12,10 Q10,-12 6,-28" fill="none" stroke-width="4"/>')
        return sh, s
    if k == 6:  # butterfly
        wings = ('<ellipse cx="-15" cy="-10" rx="16" ry="14" transform="rotate(-20 -15 -10)"/>'
                 '<ellipse cx="15" cy="-10" rx="16" ry="14" transform="rotate(20 15 -10)"/>'
                 '<ellipse cx="-12" cy="14" rx="11" ry="10"/><ellipse cx="12" cy="14" rx="11" ry="10"/>')
        s = wings.replace("/>", ' fill="#9b6ad1"/>')
        s += ('<circle cx="-16" cy="-10" r="6" fill="#c9a8ef" stroke="none"/><circle cx="16" cy="-10" r="6" fill="#c9a8ef" '
              'stroke="none"/><circle cx="-12" cy="15" r="4" fill="#ffb3c7" stroke="none"/>'
              '<circle cx="12" cy="15" r="4" fill="#ffb3c7" stroke="none"/>'
              '<rect x="-4" y="-18" width="8" height="40" rx="4" fill="%s"/>'
              '<path d="M-2,-18 Q-8,-28 -12,-28 M2,-18 Q8,-28 12,-28" fill="none" stroke="%s" stroke-width="2.5"/>'
              % (INK, INK))
        return wings + '<rect x="-4" y="-30" width="8" height="52" rx="4"/>', s
    if k == 7:  # rainbow
        s = ""
        sh = '<path d="M-34,16 A34,34 0 0 1 34,16 L34,22 L-34,22 Z"/>'
        for i, col in enumerate(("#e8483b", "#ff9a2e", "#ffd447", "#7cc543", "#6cc6ee")):
            r = 32 - i * 5
            s += '<path d="M%d,16 A%d,%d 0 0 1 %d,16" fill="none" stroke="%s" stroke-width="5.5"/>' % (-r + 2, r - 2, r - 2, r - 2, col)
        s += '<path d="M-34,16 A34,34 0 0 1 34,16" fill="none" stroke="%s" stroke-width="3"/>' % INK
        s += '<path d="M-8,16 A8,8 0 0 1 8,16" fill="none" stroke="%s" stroke-width="3"/>' % INK
        s += ('<g fill="#ffffff"><circle cx="-26" cy="18" r="9"/><circle cx="-16" cy="18" r="8"/><circle cx="-34" cy="20" r="6"/>'
              '<circle cx="26" cy="18" r="9"/><circle cx="16" cy="18" r="8"/><circle cx="34" cy="20" r="6"/></g>')
        sh = ('<path d="M-34,16 A34,34 0 0 1 34,16 Z"/><circle cx="-26" cy="18" r="9"/><circle cx="-34" cy="20" r="6"/>'
              '<circle cx="26" cy="18" r="9"/><circle cx="34" cy="20" r="6"/><circle cx="-16" cy="18" r="8"/>'
              '<circle cx="16" cy="18" r="8"/>')
        return sh, s
    # paw
    sh = ('<ellipse cx="0" cy="10" rx="17" ry="15"/><ellipse cx="-21" cy="-8" rx="7.5" ry="9.5" transform="rotate(-20 -21 -8)"/>'
          '<ellipse cx="-8" cy="-20" rx="7.5" ry="9.5"/><ellipse cx="8" cy="-20" rx="7.5" ry="9.5"/>'
          '<ellipse cx="21" cy="-8" rx="7.5" ry="9.5" transform="rotate(20 21 -8)"/>')
    return sh, sh.replace("/>", ' fill="#a5652f"/>') + \
        '<ellipse cx="-5" cy="5" rx="6" ry="4" fill="#d99a5b" stroke="none"/>'


def sticker(k, x, y, scale=1.0):
    sh, s = motif(k)
    g = '<g transform="translate(%s %s) scale(%s)">' % (f(x), f(y), scale)
    g += '<g fill="#ffffff" stroke="#ffffff" stroke-width="14" stroke-linejoin="round">%s</g>' % sh
    g += '<g fill="none" stroke="%s" stroke-width="17" stroke-linejoin="round" opacity="0.25" transform="translate(2 3)">%s</g>' % (INK, sh)
    g += '<g fill="#ffffff" stroke="#ffffff" stroke-width="12" stroke-linejoin="round">%s</g>' % sh
    g += '<g stroke="%s" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">%s</g>' % (INK, s)
    return g + "</g>"


def make_stickers():
    for k in range(1, 9):
        pic = Pic("Juice3_use_1_%d" % k, GL_W, GL_H, "su%d" % k)
        pic.add(sticker(k, 77, pic.y(100), 1.1))
        write(OUT_DECO, pic)


# ---------------------------------------------------------------------------------------------
# Straws 90 x 300, centred at glass-local (97, 175): the foot rests on the glass's inner bottom.

STRAWS = {
    1: dict(kind="striped", base="#ffffff", stripe="#ff6f8e"),
    2: dict(kind="bendy", base="#6cc6ee", stripe="#ffffff"),
    3: dict(kind="umbrella", base="#ffd447", stripe="#ffffff", extra="#ff6f8e"),
    4: dict(kind="spiral", base="#9b6ad1", stripe="#ffffff"),
    5: dict(kind="lemon", base="#7cc543", stripe="#ffffff"),
    6: dict(kind="striped", base="#ffffff", stripe="#ff9a2e"),
    7: dict(kind="bendy", base="#ff6f8e", stripe="#ffe1ea"),
    8: dict(kind="star", base="#6cc6ee", stripe="#ffd447"),
}
STRAW_FOOT = (75, 27)    # glass-local
STRAW_TOP = (115, 312)   # glass-local, top end of a straight straw


def straw_line(pic):
    ox, oy = STRAW_AT[0] - STRAW_W / 2, STRAW_AT[1] - STRAW_H / 2
    a = (STRAW_FOOT[0] - ox, pic.y(STRAW_FOOT[1] - oy))
    b = (STRAW_TOP[0] - ox, pic.y(STRAW_TOP[1] - oy))
    return a, b


def straw_tube(pic, d, st, width=13):
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, INK, width + 6))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, st["base"], width))
    if st["kind"] == "spiral":
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-dasharray="6 8" stroke-linecap="butt"/>'
                % (d, st["stripe"], width))
    else:
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-dasharray="9 9"/>'
                % (d, st["stripe"], width))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.7" '
            'transform="translate(-3 0)"/>' % (d, WHITE))


def make_straw_picture(k, st, pic, thumb=False):
    a, b = straw_line(pic)
    kind = st["kind"]
    if kind in ("bendy",):
        # straight up, a concertina bend, then a short piece to the right
        bend = (a[0] + (b[0] - a[0]) * 0.8, a[1] + (b[1] - a[1]) * 0.8)
        end = (bend[0] + 30, bend[1] - 18)
        d = "M%s,%s L%s,%s Q%s,%s %s,%s" % (f(a[0]), f(a[1]), f(bend[0]), f(bend[1]), f(bend[0] + 2), f(bend[1] - 16),
                                            f(end[0]), f(end[1]))
        straw_tube(pic, d, st)
        for i in range(4):
            t = 0.74 + i * 0.025
            px, py = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (
                f(px - 7), f(py - 1), f(px + 7), f(py + 1), INK))
    elif kind == "spiral":
        # a crazy straw: straight in the glass, loops above it
        ux, uy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(ux, uy)
        ux, uy = ux / ln, uy / ln
        nx, ny = -uy, ux
        start = 0.58
        p0 = (a[0] + ux * ln * start, a[1] + uy * ln * start)
        d = "M%s,%s L%s,%s" % (f(a[0]), f(a[1]), f(p0[0]), f(p0[1]))
        t = 0.0
        rest = ln * (1 - start) - 6
        while True:
            along = 4.2 * t + 12 * math.sin(t)
            side = 12 - 12 * math.cos(t)
            if along > rest or t > 40:
                break
            d += " L%s,%s" % (f(p0[0] + ux * along + nx * side), f(p0[1] + uy * along + ny * side))
            t += 0.25
        straw_tube(pic, d, st, width=10)
    else:
        d = "M%s,%s L%s,%s" % (f(a[0]), f(a[1]), f(b[0]), f(b[1]))
        straw_tube(pic, d, st)
    # the straw's lower part shows through the juice: only its top sticks out, so decorations go high
    if kind == "umbrella":
        cx, cy = b[0] - 30, b[1] + 44
        pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
            f(cx + 2), f(cy - 2), f(cx + 16), f(cy + 40), INK))
        pic.add('<g transform="rotate(-18 %s %s)">' % (f(cx), f(cy)))
        pic.add('<path d="M%s,%s A30,22 0 0 1 %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" '
                'stroke-width="3" stroke-linejoin="round"/>' % (
                    f(cx - 30), f(cy), f(cx + 30), f(cy), f(cx + 20), f(cy - 5), f(cx + 10), f(cy),
                    f(cx), f(cy - 5), f(cx - 10), f(cy), f(cx - 20), f(cy - 5), f(cx - 30), f(cy), st["extra"], INK))
        pic.add('<path d="M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="2"/>' % (
            f(cx - 10), f(cy), f(cx - 8), f(cy - 18), f(cx), f(cy - 22), f(cx + 10), f(cy), f(cx + 8), f(cy - 18),
            f(cx), f(cy - 22), "#ffe1ea"))
        pic.add('<circle cx="%s" cy="%s" r="3" fill="#ffd447" stroke="%s" stroke-width="2"/>' % (f(cx), f(cy - 22), INK))
        pic.add('</g>')
    elif kind == "lemon":
        cx, cy = a[0] + (b[0] - a[0]) * 0.84 - 10, a[1] + (b[1] - a[1]) * 0.84
        pic.add('<circle cx="%s" cy="%s" r="22" fill="#ffd447" stroke="%s" stroke-width="3"/>' % (f(cx), f(cy), INK))
        pic.add('<circle cx="%s" cy="%s" r="16" fill="#fff2a8"/>' % (f(cx), f(cy)))
        for i in range(6):
            an = i * math.pi / 3
            pic.add('<path d="M%s,%s L%s,%s" stroke="#ffd447" stroke-width="2.5"/>' % (
                f(cx), f(cy), f(cx + math.cos(an) * 15), f(cy + math.sin(an) * 15)))
        pic.add('<circle cx="%s" cy="%s" r="3" fill="#ffffff"/>' % (f(cx), f(cy)))
        pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
            f(cx - 1), f(cy - 22), f(cx + 3), f(cy + 22), INK))
    elif kind == "star":
        cx, cy = b[0] - 12, b[1] + 20
        p = []
        for i in range(10):
            an = -math.pi / 2 + i * math.pi / 5
            r = 21 if i % 2 == 0 else 9.5
            p.append((cx + math.cos(an) * r, cy + math.sin(an) * r))
        pic.add('<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
            pts(p), st["stripe"], INK))
        pic.add('<path d="M%s,%s L%s,%s" stroke="#fff2a8" stroke-width="3" stroke-linecap="round"/>' % (
            f(cx - 6), f(cy - 4), f(cx - 2), f(cy - 12)))


def make_straws():
    for k, st in STRAWS.items():
        pic = Pic("Juice3_use_2_%d" % k, STRAW_W, STRAW_H, "sw%d" % k)
        make_straw_picture(k, st, pic)
        write(OUT_DECO, pic)


# ---------------------------------------------------------------------------------------------
# Panel thumbnails 100 x 84 and the two category buttons.

TH_W, TH_H = 110, 84


def tile(pic, top, bottom, lip):
    """A list tile like the fruit list's: a lip below, a light face, a shine bar."""
    pic.add('<rect x="2" y="6" width="106" height="76" rx="20" fill="%s" opacity="0.25"/>' % INK)
    pic.add('<rect x="2" y="6" width="106" height="74" rx="20" fill="%s" stroke="%s" stroke-width="3"/>' % (lip, INK))
    pic.add('<rect x="2" y="2" width="106" height="74" rx="20" fill="%s" stroke="%s" stroke-width="3"/>' % (
        vgrad(pic, "t", top, bottom), INK))
    pic.add('<rect x="14" y="6" width="82" height="10" rx="5" fill="#ffffff" opacity="0.6"/>')


# Each sticker's drawn box (with its die-cut border) at scale 1 and how far its middle sits below the
# motif's origin, measured from the rendered Juice3_use_1_n pictures; the thumbnails fit every sticker to
# the tile so that it fills it, whatever its shape.
STICKER_BOX = {1: (83, 80, 1), 2: (72, 66, 8), 3: (81, 80, 0), 4: (77, 79, 2),
               5: (72, 80, 2), 6: (79, 73, -1), 7: (97, 64, 6), 8: (75, 73, 0)}
THUMB_FIT = (100, 74)     # the box a thumbnail's item fills: most of the 110 x 84 tile


def make_thumbnails():
    for k in range(1, 9):
        pic = Pic("Juice3_Pnl_1_%d" % k, TH_W, TH_H, "ps%d" % k)
        tile(pic, "#fff0f4", "#ffc4d3", "#f07fa0")
        w, h, dy = STICKER_BOX[k]
        scale = min(THUMB_FIT[0] / w, THUMB_FIT[1] / h)
        pic.add(sticker(k, 55, 40 - dy * scale, "%.3f" % scale))
        write(OUT_DECO, pic)
    for k, st in STRAWS.items():
        pic = Pic("Juice3_Pnl_2_%d" % k, TH_W, TH_H, "pw%d" % k)
        tile(pic, "#fffaf0", "#f7e2b8", "#d99a5b")
        inner = Pic("x", STRAW_W, STRAW_H, "pw%di" % k)
        make_straw_picture(k, st, inner)
        pic.defs.extend(inner.defs)
        # the straw's top, big, laid across the tile with its top end at the upper right
        top = straw_line(inner)[1]
        cp = clip_attr(pic, "face", '<rect x="4" y="4" width="102" height="70" rx="18"/>')
        scale = 0.8 if st["kind"] == "spiral" else 0.95   # the crazy straw's loops are wide
        pic.add('<g %s><g transform="translate(%s %s) rotate(48) scale(%s) translate(%s %s)">%s</g></g>' % (
            cp, f(STRAW_THUMB_TOP[0]), f(STRAW_THUMB_TOP[1]), scale, f(-top[0]), f(-top[1]), "".join(inner.body)))
        # the tile's edge again over the straw's ends, so the straw lies inside its tile
        pic.add('<rect x="2" y="2" width="106" height="74" rx="20" fill="none" stroke="%s" stroke-width="3"/>' % INK)
        write(OUT_DECO, pic)


STRAW_THUMB_TOP = (84, 20)


def category_button(name, base, shade, hi, icon):
    # drawn 1.25 times taller: the game shows category buttons at 0.8 of their height
    pic = Pic(name, 140, 160, name[:4].lower())
    g = '<g transform="scale(1 1.25)">'
    g += '<rect x="8" y="13" width="124" height="112" rx="30" fill="%s" opacity="0.28"/>' % INK
    g += '<rect x="6" y="9" width="128" height="110" rx="30" fill="%s" stroke="%s" stroke-width="4"/>' % (shade, INK)
    g += '<rect x="6" y="3" width="128" height="110" rx="30" fill="%s" stroke="%s" stroke-width="4"/>' % (
        vgrad(pic, "f", base, shade), INK)
    g += '<path d="M24,26 Q28,12 46,12 L94,12 Q112,12 116,26 Q70,20 24,26 Z" fill="#ffffff" opacity="0.45"/>'
    g += icon
    g += "</g>"
    pic.add(g)
    write(OUT_DECO, pic)


def make_category_buttons():
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 36 if i % 2 == 0 else 16
        p.append((70 + math.cos(a) * r, 60 + math.sin(a) * r))
    # a sticker: a white die-cut star with a peeled corner
    star = ('<polygon points="%s" fill="#ffffff" stroke="%s" stroke-width="19" stroke-linejoin="round"/>'
            '<polygon points="%s" fill="#ffffff" stroke="#ffffff" stroke-width="13" stroke-linejoin="round"/>'
            '<polygon points="%s" fill="#ffd447" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M62,48 L66,38" stroke="#fff2a8" stroke-width="4" stroke-linecap="round"/>' % (
                pts(p), INK, pts(p), pts(p), INK))
    category_button("BT_sticker", "#ff9a2e", "#e0701a", "#ffc983", star)
    straw = ('<path d="M58,100 L82,26 Q84,20 92,20 L104,20" fill="none" stroke="%s" stroke-width="19" '
             'stroke-linecap="round" stroke-linejoin="round"/>'
             '<path d="M58,100 L82,26 Q84,20 92,20 L104,20" fill="none" stroke="#ffffff" stroke-width="12" '
             'stroke-linecap="round" stroke-linejoin="round"/>'
             '<path d="M58,100 L82,26" fill="none" stroke="#ff6f8e" stroke-width="12" stroke-dasharray="8 8"/>'
             '<path d="M36,62 L104,62 L96,104 Q95,110 88,110 L52,110 Q45,110 44,104 Z" fill="#fff4dc" '
             'fill-opacity="0.9" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>'
             '<path d="M40,76 L100,76 L96,104 Q95,108 88,108 L52,108 Q45,108 44,104 Z" fill="#ffd447"/>'
             '<path d="M36,62 L104,62" stroke="%s" stroke-width="3.5" stroke-linecap="round"/>'
             '<path d="M50,70 L52,100" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
             % (INK, INK, INK))
    category_button("BT_straw", "#ffd447", "#f0a92a", "#fff2a8", straw)


# ---------------------------------------------------------------------------------------------
# Signs over the juice stages (assets/images/ui/): the drinking sign and the video badge.

OUT_UI = os.path.join(ROOT, "assets", "images", "ui")


def pressing_hand(tip, scale=1.0, rot=-20):
    """A hand coming from the right, its forefinger pressed to the point `tip`
    (SVG coordinates), the other fingers curled, a butter-yellow cuff; `rot`
    turns it about the fingertip (negative: the hand comes down from the upper right)."""
    skin, skin_shade, hi = "#ffd9b8", "#f2ad86", "#fff1e4"
    g = '<g transform="translate(%s %s) rotate(%s) scale(%s)" stroke="%s" stroke-width="4" stroke-linejoin="round">' % (
        f(tip[0]), f(tip[1]), rot, scale, INK)
    # local coordinates: the fingertip at (0, 0), the hand to the right
    g += '<rect x="80" y="-28" width="24" height="62" rx="10" fill="#ffd447"/>'
    g += '<rect x="84" y="-24" width="6" height="52" rx="3" fill="#fff2a8" stroke="none"/>'
    g += '<rect x="28" y="-28" width="58" height="62" rx="24" fill="%s"/>' % skin
    g += '<path d="M32,22 Q58,38 84,24 L84,28 Q58,42 32,28 Z" fill="%s" stroke="none"/>' % skin_shade
    g += '<rect x="24" y="-27" width="44" height="19" rx="9.5" fill="%s"/>' % skin         # thumb along the top
    g += '<path d="M32,-21 Q40,-24 50,-23" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % hi
    g += '<rect x="-1" y="-9" width="56" height="20" rx="10" fill="%s"/>' % skin          # forefinger
    g += '<path d="M6,-4 Q10,-6 16,-6" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % WHITE
    g += '<path d="M20,5 L20,-1" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % skin_shade
    for i, y0 in enumerate((10, 22)):                                                         # curled fingers
        g += '<rect x="%d" y="%d" width="%d" height="14" rx="7" fill="%s"/>' % (22 + i * 3, y0, 32 - i * 3, skin)
    return g + "</g>"


def juice_glass_icon(cx, bottom, top, fr, level=0.62):
    """A small tumbler of juice with a striped straw."""
    wb, wt = 24, 31                     # half widths at the bottom and the rim
    juice_y = bottom - (bottom - top) * level
    wj = wb + (wt - wb) * level
    s = '<g stroke-linejoin="round" stroke-linecap="round">'
    s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="13"/>' % (
        f(cx + 6), f(juice_y + 16), f(cx - 14), f(top - 16), INK)
    s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="7"/>' % (f(cx + 6), f(juice_y + 16), f(cx - 14), f(top - 16), WHITE)
    s += '<path d="M%s,%s L%s,%s" stroke="#ff6f8e" stroke-width="7" stroke-dasharray="6 6" stroke-linecap="butt"/>' % (
        f(cx + 6), f(juice_y + 16), f(cx - 14), f(top - 16))
    s += '<polygon points="%s" fill="%s" fill-opacity="0.9"/>' % (
        pts([(cx - wb, bottom), (cx + wb, bottom), (cx + wt, top), (cx - wt, top)]), GLASS_TINT)
    s += '<polygon points="%s" fill="%s"/>' % (
        pts([(cx - wb + 3, bottom - 4), (cx + wb - 3, bottom - 4), (cx + wj - 3, juice_y), (cx - wj + 3, juice_y)]),
        fr["base"])
    s += '<polygon points="%s" fill="%s" opacity="0.7"/>' % (
        pts([(cx + 4, bottom - 4), (cx + wb - 3, bottom - 4), (cx + wj - 3, juice_y), (cx + 8, juice_y)]), fr["shade"])
    s += '<ellipse cx="%s" cy="%s" rx="%s" ry="3.5" fill="%s"/>' % (f(cx), f(juice_y), f(wj - 3), fr["hi"])
    for bx, by, r in ((cx - 10, bottom - 16, 2.5), (cx - 4, bottom - 28, 2), (cx + 6, bottom - 20, 1.5)):
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.8"/>' % (f(bx), f(by), r, WHITE)
    s += '<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="6" opacity="0.7"/>' % (
        f(cx - wt + 9), f(top + 8), f(cx - wb + 6), f(bottom - 10), WHITE)
    s += '<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="none" stroke="%s" stroke-width="4"/>' % (
        f(cx - wt), f(top), f(cx - wb), f(bottom), f(cx + wb), f(bottom), f(cx + wt), f(top), INK)
    s += '<ellipse cx="%s" cy="%s" rx="%s" ry="4" fill="none" stroke="%s" stroke-width="3.5"/>' % (
        f(cx), f(top), f(wt), INK)
    return s + "</g>"


def press_ripples(cx, cy):
    """Soft rings round a fingertip that stays pressed down."""
    s = ""
    for r, op, w in ((13, 0.9, 4), (22, 0.6, 3.5), (31, 0.35, 3)):
        s += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s" opacity="%s"/>' % (
            f(cx), f(cy), r, WHITE, w, op)
    return s


def make_drink_sign():
    """The drinking sign, without words: a finger held on a glass of juice,
    soft rings round the fingertip (the glass drinks only while it is held)."""
    pic = Pic("BT_tap-to-drink", 360, 130, "td")
    grad = vgrad(pic, "g", SKY, SKY_SHADE, 1, 0.9)
    pic.add('<rect x="3.5" y="13.5" width="353" height="113" rx="48" fill="%s" opacity="0.25"/>' % INK)
    pic.add('<rect x="3.5" y="11.5" width="353" height="113" rx="48" fill="%s" stroke="%s" stroke-width="5"/>'
            % (SKY_SHADE, INK))
    pic.add('<rect x="3.5" y="3.5" width="353" height="113" rx="48" fill="%s" stroke="%s" stroke-width="5"/>'
            % (grad, INK))
    pic.add('<rect x="32.3" y="13.7" width="295.4" height="24.9" rx="12.4" fill="%s" opacity="0.45"/>' % WHITE)
    glass_x, tip = 150, (150, 74)
    pic.add('<g transform="translate(180 62) scale(1.12) translate(-188 -62)">')
    pic.add(juice_glass_icon(glass_x, 106, 28, FRUITS[2]))
    pic.add(press_ripples(*tip))
    pic.add(pressing_hand(tip, 1.0, -24))
    pic.add('</g>')
    for x, y, r in ((62, 50, 12), (84, 86, 7), (312, 92, 8)):
        pic.add(sparkle(x, y, r))
    write(OUT_UI, pic)


# The video badge lies over a locked thumbnail's centre at scale 0.7; its canvas is the thumbnail's size
# (110 x 84) over 0.7, so that the badge itself can sit in the top right corner and leave the item in
# sight. The clear rest of the canvas taps like the thumbnail under it: both ask for the video.
BADGE_W, BADGE_H = 157, 120


def make_video_badge():
    pic = Pic("video_btn", BADGE_W, BADGE_H, "vb")
    cx, cy, r = BADGE_W - 27, 27, 23
    grad = vgrad(pic, "g", "#e8483b", "#b82d2a", 1, 0.9)
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.25"/>' % (cx, cy + 5, r + 1, r, INK))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="#b82d2a" stroke="%s" stroke-width="3"/>' % (cx, cy + 3, r, INK))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (cx, cy, r, grad, INK))
    pic.add(crescent(cx, cy, r, r, 0.55))
    pic.add('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        f(cx - 7), f(cy - 10), f(cx + 10), f(cy), f(cx - 7), f(cy + 10), WHITE, INK))
    write(OUT_UI, pic)


def main():
    make_jug()
    make_jug_water()
    for n, fr in FRUITS.items():
        make_mixtures(n, fr)
    make_bowl()
    make_mixer()
    wj2 = make_water_jugs()
    make_water_streams()
    make_glass()
    for n, fr in FRUITS.items():
        stream_size = make_glass_juice(n, fr)
    make_stickers()
    make_straws()
    make_thumbnails()
    make_category_buttons()
    make_drink_sign()
    make_video_badge()
    print("water jug for pouring: %d x %d" % wj2)
    print("juice stream: %d x %d, starts at glass-local (%.0f, %.0f)" % (stream_size[0] + stream_size[1]))
    print("jug lip when pouring, design:", tuple(round(v) for v in jug_spout_on_screen((319, 617), POUR_TILT)))


if __name__ == "__main__":
    main()
