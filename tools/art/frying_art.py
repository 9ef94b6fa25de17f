#!/usr/bin/env python3
"""Writes the SVG sources of the frying pictures: the stove (three layers), its switch and wire, the pan
(back and front), the oil bottle and its stream, the oil in the pan, the spatula, the pancake ladle and
its batter, the pancake's frying frames and stack, the omelette's frying frames and the egg stream.

Run from anywhere: python3 tools/art/frying_art.py
Output: assets/images/frying/*.svg (committed).

Four frying stages place these pictures with the same numbers, so the geometry lives here once
(docs/picture-sizes.md, "Frying"): the stove is centred at design (399, 349) with its switch at local
(165, 67) and the burner under design (399, 366); the pan lands centred at design (290, 447) and the
food and the oil sit in it at design (397, 437). Geometry is written with y up from the bottom of each
picture, as the scenes place children; `Pic.y()` turns it into SVG's y down.
"""
import math
import os

from artkit import (CREAM, CREAM_SHADE, INK, PALETTE, ROOT, SKY, SKY_HI, SKY_SHADE, WHITE, Pic, crescent, f,
                    gloss, shadow, smooth_closed, stroke, vgrad, write)

OUT = os.path.join(ROOT, "assets", "images", "frying")

METAL, METAL_SHADE, METAL_HI = PALETTE["metal"]
PAN, PAN_SHADE, PAN_HI = PALETTE["pan"]
WOOD, WOOD_SHADE, WOOD_HI = PALETTE["wood"]
TOMATO, TOMATO_SHADE, TOMATO_HI = PALETTE["tomato"]
BUTTER, BUTTER_SHADE, BUTTER_HI = PALETTE["butter"]
ORANGE, ORANGE_SHADE, ORANGE_HI = PALETTE["orange"]

# Pancake and egg colours of the art style.
PC_TOP, PC_EDGE, PC_BATTER = "#f2b25a", "#c97a2b", "#fbe3a8"
PC_RAW_SHADE = "#f0cf86"
YOLK, YOLK_SHADE, YOLK_HI = "#ffb81c", "#f08c00", "#fff0a0"
OIL, OIL_SHADE = "#ffe07a", "#f5b83a"

# ---------------------------------------------------------------------------------------------
# The stove: 420 x 240 centred at design (399, 349), so its own (0, 0) is design (189, 229).

STOVE_W, STOVE_H = 420, 240
STOVE_ORIGIN = (399 - STOVE_W / 2, 349 - STOVE_H / 2)
KNOB_AT = (165, 67)                                   # the switch, local
BURNER = (399 - STOVE_ORIGIN[0], 366 - STOVE_ORIGIN[1])  # (210, 137), under the flame
PANEL_TOP = 104                                       # the front panel's top edge; the cooktop above it
KNOB_SIZE = 76
LIGHT_AT = (262, 67)                                  # the little window that glows while it is on


def ellipse(cx, cy, rx, ry, attrs):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs)


def cooktop_path(pic):
    """The cooktop seen from the front and above: a rounded trapezoid over the front panel."""
    y = pic.y
    return ('M22,%s L52,%s Q58,%s 72,%s L348,%s Q362,%s 368,%s L398,%s Q402,%s 390,%s L30,%s Q18,%s 22,%s Z'
            % (f(y(PANEL_TOP + 4)), f(y(222)), f(y(234)), f(y(234)), f(y(234)), f(y(234)), f(y(222)),
               f(y(PANEL_TOP + 4)), f(y(PANEL_TOP - 6)), f(y(PANEL_TOP - 6)), f(y(PANEL_TOP - 6)),
               f(y(PANEL_TOP - 6)), f(y(PANEL_TOP + 4))))


def make_stove():
    pic = Pic("Omlet2_stove1", STOVE_W, STOVE_H, "st")
    y = pic.y
    # shadow on the worktop
    pic.add(ellipse(214, y(8), 200, 8, 'fill="%s" opacity="0.22"' % INK))
    # feet
    for fx in (40, 344):
        pic.add('<rect x="%s" y="%s" width="36" height="14" rx="6" fill="%s" %s/>' % (fx, f(y(16)), PAN, stroke(4)))
    # the front panel: sky blue like the mixer, a darker lip at the bottom
    panel = ('<rect x="12" y="%s" width="396" height="%s" rx="22"/>' % (f(y(PANEL_TOP)), f(PANEL_TOP - 12)))
    pic.add('<g fill="%s" %s>%s</g>' % (SKY_SHADE, stroke(5), panel.replace('y="%s"' % f(y(PANEL_TOP)),
                                                                            'y="%s"' % f(y(PANEL_TOP - 6)))))
    pic.add(panel.replace("/>", ' fill="%s" %s/>' % (vgrad(pic, "p", SKY, SKY_SHADE), stroke(5))))
    pic.add('<path d="M34,%s L150,%s" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.45"/>'
            % (f(y(PANEL_TOP - 14)), f(y(PANEL_TOP - 14)), WHITE))
    # the switch's bezel (the switch itself is its own picture, a child at KNOB_AT)
    kx, ky = KNOB_AT
    pic.add('<circle cx="%s" cy="%s" r="44" fill="%s" %s/>' % (kx, f(y(ky)), CREAM, stroke(4.5)))
    pic.add('<circle cx="%s" cy="%s" r="38" fill="%s"/>' % (kx, f(y(ky)), CREAM_SHADE))
    for a in (-60, 0, 60):      # off at the top, on marks to the right
        ra = math.radians(a - 90)
        pic.add('<circle cx="%s" cy="%s" r="3.5" fill="%s"/>' % (
            f(kx + math.cos(ra) * 52), f(y(ky) + math.sin(ra) * 52), CREAM if a else TOMATO_HI))
    # the little window that lights up (unlit here)
    lx, ly = LIGHT_AT
    pic.add('<rect x="%s" y="%s" width="56" height="22" rx="11" fill="%s" %s/>' % (
        f(lx - 28), f(y(ly + 11)), "#b9c4cf", stroke(4)))
    pic.add('<rect x="%s" y="%s" width="30" height="5" rx="2.5" fill="%s" opacity="0.7"/>' % (
        f(lx - 20), f(y(ly + 6)), WHITE))
    # three small dots: a friendly face-less trim on the right
    for k in range(3):
        pic.add('<circle cx="%s" cy="%s" r="5" fill="%s" opacity="0.8"/>' % (330 + k * 20, f(y(ly)), SKY_HI))
    # the cooktop
    top = cooktop_path(pic)
    pic.add('<path d="%s" fill="%s" %s/>' % (top, vgrad(pic, "t", WHITE, CREAM), stroke(5)))
    pic.add('<path d="M68,%s L350,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
            % (f(y(226)), f(y(226)), WHITE))
    pic.add('<path d="M34,%s L380,%s" stroke="%s" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
            % (f(y(PANEL_TOP + 2)), f(y(PANEL_TOP + 2)), CREAM_SHADE))
    # the burner: a dark ring with a metal cap
    bx, by = BURNER
    pic.add(ellipse(bx, y(by), 128, 34, 'fill="%s" opacity="0.35"' % CREAM_SHADE))
    pic.add(ellipse(bx, y(by), 112, 28, 'fill="%s" %s' % (vgrad(pic, "b", PAN_HI, PAN), stroke(4.5))))
    pic.add(ellipse(bx, y(by), 86, 20, 'fill="%s" stroke="%s" stroke-width="2.5"' % (PAN_SHADE, INK)))
    for k in range(16):           # the flame holes round the ring
        a = 2 * math.pi * k / 16
        pic.add('<circle cx="%s" cy="%s" r="2.5" fill="%s"/>' % (
            f(bx + 99 * math.cos(a)), f(y(by) + 24 * math.sin(a)), PAN_HI))
    pic.add(ellipse(bx, y(by) - 3, 42, 11, 'fill="%s" %s' % (vgrad(pic, "c", METAL_HI, METAL_SHADE), stroke(3))))
    pic.add(ellipse(bx - 12, y(by) - 6, 14, 3.5, 'fill="%s" opacity="0.8"' % WHITE))
    write(OUT, pic)

    # the lit stove: a warm glow on the cooktop round the burner and the window lit
    pic = Pic("Omlet2_stove2", STOVE_W, STOVE_H, "sg")
    y = pic.y
    pic.defs.append('<radialGradient id="sgglow"><stop offset="0.4" stop-color="%s" stop-opacity="0.95"/>'
                    '<stop offset="0.75" stop-color="%s" stop-opacity="0.6"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (ORANGE_HI, ORANGE, ORANGE))
    cid = pic.clip('<path d="%s"/>' % cooktop_path(pic))
    pic.add('<g clip-path="%s">%s</g>' % (cid, ellipse(BURNER[0], y(BURNER[1]), 205, 80, 'fill="url(#sgglow)"')))
    # the burner ring glows
    pic.add(ellipse(BURNER[0], y(BURNER[1]), 99, 24, 'fill="none" stroke="%s" stroke-width="6" opacity="0.9"' % ORANGE))
    pic.add(ellipse(BURNER[0], y(BURNER[1]), 99, 24, 'fill="none" stroke="%s" stroke-width="2.5"' % BUTTER_HI))
    lx, ly = LIGHT_AT
    pic.defs.append('<radialGradient id="sglamp"><stop offset="0.5" stop-color="%s" stop-opacity="0.8"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (ORANGE_HI, ORANGE))
    pic.add(ellipse(lx, y(ly), 46, 22, 'fill="url(#sglamp)"'))
    pic.add('<rect x="%s" y="%s" width="56" height="22" rx="11" fill="%s" %s/>' % (
        f(lx - 28), f(y(ly + 11)), vgrad(pic, "l", BUTTER, ORANGE), stroke(4)))
    pic.add('<rect x="%s" y="%s" width="30" height="5" rx="2.5" fill="%s" opacity="0.85"/>' % (
        f(lx - 20), f(y(ly + 6)), WHITE))
    write(OUT, pic)

    # the pan support over the flame: four short dark-metal arms standing out of the burner ring
    pic = Pic("Omlet2_stove3", STOVE_W, STOVE_H, "sp")
    y = pic.y
    bx, by = BURNER
    for a in (200, 340, 20, 160):
        ra = math.radians(a)
        x0, y0 = bx + 92 * math.cos(ra), by + 22 * math.sin(ra)
        x1, y1 = bx + 132 * math.cos(ra), by + 32 * math.sin(ra)
        d = "M%s,%s L%s,%s" % (f(x0), f(y(y0)), f(x1), f(y(y1)))
        pic.add('<path d="%s" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (d, INK))
        pic.add('<path d="%s" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (d, PAN_HI))
    write(OUT, pic)


def make_knob():
    s = KNOB_SIZE
    c = s / 2
    for state in ("off", "on"):
        pic = Pic("Omlet2_stove_btn_%s" % state, s, s, "kn" + state)
        if state == "on":
            pic.defs.append('<radialGradient id="knonglow"><stop offset="0.62" stop-color="%s" stop-opacity="0.9"/>'
                            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (ORANGE_HI, ORANGE))
            pic.add('<circle cx="%s" cy="%s" r="%s" fill="url(#knonglow)"/>' % (f(c), f(c), f(c)))
            base, shade = ORANGE, ORANGE_SHADE
            turn = 60
        else:
            base, shade = "#f4f8fb", "#c9d3dc"
            turn = 0
        r = 28
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(c), f(c + 4), r, shade, stroke(3.5)))
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(c), f(c), r, vgrad(pic, "f", base, shade),
                                                                  stroke(3.5)))
        pic.add(crescent(c, c, r, r, 0.6))
        # the grip bar across the knob, turned to "on"
        grip = ('<g transform="rotate(%d %s %s)"><rect x="%s" y="%s" width="16" height="%s" rx="8" fill="%s" %s/>'
                '<circle cx="%s" cy="%s" r="3.5" fill="%s"/></g>'
                % (turn, f(c), f(c), f(c - 8), f(c - r + 5), f(2 * r - 10), WHITE if state == "on" else CREAM,
                   stroke(3), f(c), f(c - r + 12), TOMATO))
        pic.add(grip)
        write(OUT, pic)


def make_wire():
    # 280 x 250 centred at design (64, 137): design x -76..204, y 12..262. The cord comes out from under
    # the stove's left foot (design ~(198, 250)) and coils down to a plug lying off screen to the left.
    pic = Pic("Omlet2_stove_wire", 280, 250, "sw")
    y = pic.y
    d = ["M274,%s" % f(y(236))]
    d.append("Q240,%s 222,%s" % (f(y(236)), f(y(214))))
    t = 0.0
    while t < 5 * 2 * math.pi:                 # a coiled stretch going down and left
        k = t / (5 * 2 * math.pi)
        px = 218 - 110 * k + 11 * math.sin(t)
        py = 210 - 120 * k + 11 * math.cos(t)
        d.append("L%s,%s" % (f(px), f(y(py))))
        t += 0.3
    d.append("Q80,%s 60,%s" % (f(y(60)), f(y(48))))
    path = " ".join(d)
    for sw, colour in ((13, INK), (6.5, SKY)):
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                'stroke-linejoin="round"/>' % (path, colour, sw))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.7" '
            'transform="translate(-1 -1.5)"/>' % (path, WHITE))
    # the plug
    pic.add('<rect x="20" y="%s" width="40" height="28" rx="9" fill="%s" %s/>' % (f(y(62)), CREAM, stroke(4)))
    for py in (52, 40):
        pic.add('<rect x="6" y="%s" width="16" height="5" rx="2" fill="%s" stroke="%s" stroke-width="2"/>'
                % (f(y(py)), METAL, INK))
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The pan: 560 x 250 centred at design (290, 447), so its (0, 0) is design (10, 322). Its bowl is centred
# at design (397, 445); the food and the oil sit at design (397, 437), local (387, 115).

PAN_W, PAN_H = 560, 250
PAN_ORIGIN = (290 - PAN_W / 2, 447 - PAN_H / 2)
BOWL = (397 - PAN_ORIGIN[0], 445 - PAN_ORIGIN[1])   # (387, 123)
RIM_RX, RIM_RY = 164, 86
IN_RX, IN_RY = 144, 72
WALL = 18


def pan_body(pic):
    """The outer wall and the rim of the pan (y up geometry, SVG path)."""
    y = pic.y
    bx, by = BOWL
    # the outer wall: the rim ellipse's lower half pushed down by WALL, joined to the rim's sides
    return ('M%s,%s A%s,%s 0 0 0 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z'
            % (f(bx - RIM_RX), f(y(by)), f(RIM_RX), f(RIM_RY), f(bx + RIM_RX), f(y(by)), f(bx + RIM_RX - 4),
               f(y(by - WALL)), f(RIM_RX - 4), f(RIM_RY), f(bx - RIM_RX + 4), f(y(by - WALL))))


def make_pan():
    bx, by = BOWL
    pic = Pic("Omlet2_pan_back", PAN_W, PAN_H, "pb")
    y = pic.y
    # the handle, to the left: a wooden grip on a metal shank
    hy = by + 14
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="30" stroke-linecap="round"/>'
            % (f(bx - RIM_RX + 20), f(y(by + 4)), 150, f(y(hy + 8)), INK))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="21" stroke-linecap="round"/>'
            % (f(bx - RIM_RX + 20), f(y(by + 4)), 150, f(y(hy + 8)), METAL_SHADE))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
            % (f(bx - RIM_RX + 20), f(y(by + 9)), 150, f(y(hy + 13)), METAL_HI))
    grip = ('M16,%s Q8,%s 18,%s L160,%s Q172,%s 170,%s L166,%s Q164,%s 152,%s L26,%s Q14,%s 16,%s Z'
            % (f(y(hy + 22)), f(y(hy + 10)), f(y(hy - 4)), f(y(hy - 6)), f(y(hy - 6)), f(y(hy + 6)),
               f(y(hy + 20)), f(y(hy + 30)), f(y(hy + 30)), f(y(hy + 32)), f(y(hy + 32)), f(y(hy + 22))))
    pic.add('<path d="%s" fill="%s" %s/>' % (grip, vgrad(pic, "h", WOOD, WOOD_SHADE), stroke(5)))
    pic.add('<path d="M34,%s L140,%s" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
            % (f(y(hy + 23)), f(y(hy + 21)), WOOD_HI))
    pic.add('<circle cx="36" cy="%s" r="6" fill="%s" %s/>' % (f(y(hy + 12)), CREAM, stroke(3)))
    # the body: the wall, the rim, the inside
    pic.add('<path d="%s" fill="%s" %s/>' % (pan_body(pic), vgrad(pic, "w", PAN_HI, PAN_SHADE), stroke(6)))
    pic.add(ellipse(bx, y(by), RIM_RX, RIM_RY, 'fill="%s" %s' % (vgrad(pic, "r", METAL_HI, METAL_SHADE), stroke(6))))
    pic.add(ellipse(bx, y(by), IN_RX, IN_RY, 'fill="%s" %s' % (pic.rad(PAN_HI, PAN_SHADE, 0.4, 0.3, 0.8),
                                                              stroke(4))))
    # the inside's back wall in shadow and a soft shine on the floor
    pic.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z" fill="%s" opacity="0.55"/>'
            % (f(bx - IN_RX + 2), f(y(by)), f(IN_RX - 2), f(IN_RY - 2), f(bx + IN_RX - 2), f(y(by)),
               f(IN_RX - 2), f(IN_RY - 22), f(bx - IN_RX + 2), f(y(by)), PAN_SHADE))
    pic.add(ellipse(bx - 52, y(by - 26), 44, 12, 'fill="%s" opacity="0.35" transform="rotate(-10 %s %s)"'
                    % (WHITE, f(bx - 52), f(y(by - 26)))))
    write(OUT, pic)

    # the front: the near half of the rim and the wall below it, drawn over the food
    pic = Pic("Omlet2_pan_frant", PAN_W, PAN_H, "pf")
    y = pic.y
    band = ('M%s,%s A%s,%s 0 0 0 %s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z'
            % (f(bx - RIM_RX), f(y(by)), f(RIM_RX), f(RIM_RY), f(bx + RIM_RX), f(y(by)), f(bx + IN_RX), f(y(by)),
               f(IN_RX), f(IN_RY), f(bx - IN_RX), f(y(by))))
    pic.add('<path d="%s" fill="%s" %s/>' % (pan_body(pic), vgrad(pic, "w", PAN_HI, PAN_SHADE), stroke(6)))
    pic.add('<path d="%s" fill="%s" %s/>' % (band, vgrad(pic, "r", METAL, METAL_SHADE), stroke(5)))
    # a bright line along the lip and a shine on the wall
    pic.add('<path d="M%s,%s A%s,%s 0 0 0 %s,%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" '
            'opacity="0.9"/>' % (f(bx - IN_RX * 0.86), f(y(by - IN_RY * 0.5) + 4), f(IN_RX + 8), f(IN_RY + 8),
                                  f(bx - IN_RX * 0.2), f(y(by - IN_RY - 6) + 2), WHITE))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" '
            'opacity="0.35"/>' % (f(bx - RIM_RX + 26), f(y(by - RIM_RY * 0.62)), f(bx - RIM_RX * 0.55),
                                   f(y(by - RIM_RY - WALL * 0.4)), f(bx - 40), f(y(by - RIM_RY - WALL * 0.55)), WHITE))
    write(OUT, pic)

    # the oil spread in the pan: 215 x 150 at the food's place; the bacon strips lie on it at local x 107.5,
    # y 47 to 117, so its oval is centred 80 up and the outer strips' ends stay on it
    pic = Pic("Omlet2_pan_oil", 215, 150, "po")
    y = pic.y
    cx, cy = 107.5, y(80)
    # A thin film, not a layer of food: the dark pan shows through a warm golden tint, its rim catches a
    # brighter edge and the light lies on it in streaks and little shining drops, so an oiled pan reads as
    # shiny and empty next to a pancake or an omelette.
    outline = smooth_closed([(cx + 104 * math.cos(a) * (1 + 0.025 * math.sin(3 * a)),
                              cy + 67 * math.sin(a) * (1 + 0.03 * math.cos(2 * a)))
                             for a in [2 * math.pi * k / 14 for k in range(14)]])
    pic.add('<path d="%s" fill="%s" opacity="0.4" stroke="%s" stroke-width="3" stroke-opacity="0.65"/>'
            % (outline, pic.rad(OIL, OIL_SHADE, 0.4, 0.35, 0.8), OIL_SHADE))
    pic.add(ellipse(cx, cy, 88, 54, 'fill="none" stroke="%s" stroke-width="2.5" opacity="0.35"' % OIL))
    pic.add(gloss(cx - 42, cy - 34, 28, 6, rot=-8, op=0.55))
    pic.add(ellipse(cx + 40, cy + 30, 15, 4, 'fill="%s" opacity="0.4"' % WHITE))
    for dx, dy, r in ((-58, 14, 3.5), (-20, 30, 2.5), (28, -24, 3), (62, -4, 2.5), (12, 8, 2)):
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.55"/>' % (f(cx + dx), f(cy + dy), r, WHITE))
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The oil bottle, 64 x 184: its mouth at local (31, 176), where the stream hangs from.

def make_oil_bottle():
    W, H = 64, 184
    pic = Pic("Omlet2_oil_bottle_shadow", W, H, "ob")
    y = pic.y
    shadow(pic, 34, y(4), 26, 3.5, op=0.25, sd=1.5)
    body = ('M21,%s L21,%s Q21,%s 10,%s Q4,%s 4,%s L4,%s Q4,%s 14,%s L50,%s Q60,%s 60,%s L60,%s Q60,%s 54,%s '
            'Q43,%s 43,%s L43,%s Z'
            % (f(y(168)), f(y(140)), f(y(128)), f(y(118)), f(y(110)), f(y(98)), f(y(16)), f(y(7)), f(y(7)),
               f(y(7)), f(y(7)), f(y(16)), f(y(98)), f(y(110)), f(y(118)), f(y(128)), f(y(140)), f(y(168))))
    pic.add('<path d="%s" fill="%s" %s/>' % (body, "#fff6cf", stroke(4)))
    cid = pic.clip('<path d="%s"/>' % body)
    pic.add('<g clip-path="%s"><rect x="0" y="%s" width="%s" height="%s" fill="%s"/>'
            '<rect x="36" y="%s" width="30" height="%s" fill="%s" opacity="0.5"/></g>'
            % (cid, f(y(112)), W, 112, vgrad(pic, "o", OIL, OIL_SHADE), f(y(112)), 112, OIL_SHADE))
    pic.add('<path d="%s" fill="none" %s/>' % (body, stroke(4)))
    # the label: a sunflower
    pic.add('<rect x="9" y="%s" width="46" height="44" rx="10" fill="%s" %s/>' % (f(y(82)), CREAM, stroke(2.5)))
    lx, ly = 32, y(60)
    for k in range(8):
        a = 2 * math.pi * k / 8
        pic.add(ellipse(lx + 9 * math.cos(a), ly + 9 * math.sin(a), 6, 3.5,
                        'fill="%s" stroke="%s" stroke-width="1.5" transform="rotate(%s %s %s)"'
                        % (BUTTER, INK, f(math.degrees(a)), f(lx + 9 * math.cos(a)), f(ly + 9 * math.sin(a)))))
    pic.add('<circle cx="%s" cy="%s" r="6" fill="%s" stroke="%s" stroke-width="1.5"/>' % (lx, f(ly), WOOD_SHADE, INK))
    # glass shine
    pic.add('<path d="M12,%s L12,%s" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
            % (f(y(100)), f(y(88)), WHITE))
    pic.add('<path d="M12,%s L12,%s" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
            % (f(y(36)), f(y(18)), WHITE))
    # the neck ring and the open mouth
    pic.add('<rect x="17" y="%s" width="30" height="9" rx="4" fill="%s" %s/>' % (f(y(158)), TOMATO, stroke(3)))
    pic.add('<rect x="20" y="%s" width="24" height="12" rx="4" fill="%s" %s/>' % (f(y(181)), "#fff6cf", stroke(3)))
    pic.add(ellipse(32, y(178), 8, 2.5, 'fill="%s"' % OIL_SHADE))
    write(OUT, pic)


def stream_frames(name, prefix, W, H, colour, shade, hi, width):
    """A falling stream that hangs from its picture's top-right corner (anchor (1, 1)): it runs down near
    the right edge, two frames with the ripples moved on."""
    for frame in (1, 2):
        pic = Pic("%s%d" % (name, frame), W, H, "%s%d" % (prefix, frame))
        cx = W - width / 2 - 3
        wob = 1.5 if frame == 1 else -1.5
        d = "M%s,3 C%s,%s %s,%s %s,%s S%s,%s %s,%s" % (
            f(cx), f(cx + wob), f(H * 0.3), f(cx - wob), f(H * 0.5), f(cx), f(H * 0.62), f(cx + wob), f(H * 0.85),
            f(cx), f(H - width / 2 - 4))
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                % (d, INK, width + 5))
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (d, colour, width))
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.5" '
                'transform="translate(%s 0)"/>' % (d, shade, f(width / 3), f(width / 4)))
        pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                'stroke-dasharray="16 20" stroke-dashoffset="%d" opacity="0.85" transform="translate(%s 0)"/>'
                % (d, hi, f(max(2, width / 4)), 0 if frame == 1 else 18, f(-width / 5)))
        write(OUT, pic)


def make_streams():
    # oil: from the tipped bottle's mouth (design ~(400, 617)) down to the pan at y ~437
    stream_frames("Omlet2_oil_plist_", "os", 22, 184, OIL, OIL_SHADE, WHITE, 11)
    # eggs: from the egg bowl's lip, 0.6 x on screen, down to the pan
    stream_frames("Omlet2_bowl_plist", "es", 40, 230, YOLK, YOLK_SHADE, YOLK_HI, 26)


# ---------------------------------------------------------------------------------------------
# The spatula, 200 x 180: a slotted turner whose blade lies in the lower left, where the food it carries
# is placed (the pancake at local (10, 32), the omelette at (-5, 32)); the handle rises to the right.

def make_spatula():
    W, H = 200, 180
    pic = Pic("Omlet2_spoon", W, H, "sp")
    y = pic.y
    # handle
    hd = "M112,%s L184,%s" % (f(y(92)), f(y(166)))
    pic.add('<path d="%s" stroke="%s" stroke-width="30" stroke-linecap="round"/>' % (hd, INK))
    pic.add('<path d="%s" stroke="%s" stroke-width="21" stroke-linecap="round"/>' % (hd, TOMATO))
    pic.add('<path d="M122,%s L176,%s" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.55"/>'
            % (f(y(108)), f(y(162)), TOMATO_HI))
    pic.add('<circle cx="178" cy="%s" r="4.5" fill="%s" stroke="%s" stroke-width="2"/>' % (f(y(158)), CREAM, INK))
    # neck
    nd = "M78,%s L118,%s" % (f(y(62)), f(y(98)))
    pic.add('<path d="%s" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (nd, INK))
    pic.add('<path d="%s" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (nd, METAL_SHADE))
    # blade: a rounded wedge seen from above
    blade = ('M10,%s Q4,%s 12,%s L86,%s Q98,%s 96,%s L84,%s Q80,%s 68,%s L24,%s Q12,%s 10,%s Z'
             % (f(y(70)), f(y(18)), f(y(8)), f(y(14)), f(y(16)), f(y(30)), f(y(72)), f(y(84)), f(y(84)), f(y(84)),
                f(y(84)), f(y(70))))
    pic.add('<path d="%s" fill="%s" %s/>' % (blade, vgrad(pic, "b", METAL_HI, METAL_SHADE), stroke(4.5)))
    for k in range(3):
        x = 30 + k * 18
        pic.add('<rect x="%s" y="%s" width="8" height="40" rx="4" fill="%s" stroke="%s" stroke-width="2" '
                'transform="rotate(6 %s %s)"/>' % (x, f(y(70)), METAL_SHADE, INK, x + 4, f(y(50))))
    pic.add('<path d="M18,%s Q16,%s 20,%s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" '
            'opacity="0.8"/>' % (f(y(64)), f(y(40)), f(y(24)), WHITE))
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The pancake ladle, 320 x 280: its bowl is centred at local (100, 93), where the batter in it sits; the
# handle rises to the upper right. Waiting, the bowl dips into the batter bowl; pouring, it hangs over the
# pan.

LADLE_W, LADLE_H = 320, 280
LADLE_BOWL = (100, 93)


def make_ladle():
    pic = Pic("Pancake2_spoon", LADLE_W, LADLE_H, "ld")
    y = pic.y
    bx, by = LADLE_BOWL
    # the handle: butter yellow, so it never looks like part of the blue batter bowl
    hd = "M%s,%s Q%s,%s %s,%s" % (f(bx + 46), f(y(by + 16)), 236, f(y(160)), 292, f(y(252)))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="28" stroke-linecap="round"/>' % (hd, INK))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="19" stroke-linecap="round"/>' % (hd, BUTTER))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" '
            'opacity="0.7"/>' % (f(bx + 70), f(y(by + 28)), 228, f(y(166)), 282, f(y(246)), BUTTER_HI))
    pic.add('<circle cx="292" cy="%s" r="5.5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (f(y(252)), CREAM, INK))
    # the cup: a deep metal ladle seen from above
    rx, ry, depth = 58, 26, 52
    cup = ('M%s,%s A%s,%s 0 0 0 %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z'
           % (f(bx - rx), f(y(by)), rx, ry, f(bx + rx), f(y(by)), f(bx + rx * 0.92), f(y(by - depth * 0.92)), bx,
              f(y(by - depth)), f(bx - rx * 0.92), f(y(by - depth * 0.92)), f(bx - rx), f(y(by))))
    pic.add('<path d="%s" fill="%s" %s/>' % (cup, vgrad(pic, "c", METAL, METAL_SHADE), stroke(4.5)))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" '
            'opacity="0.7"/>' % (f(bx - rx * 0.78), f(y(by - 10)), f(bx - rx * 0.72), f(y(by - 34)), f(bx - rx * 0.4),
                                  f(y(by - 44)), WHITE))
    pic.add(ellipse(bx, y(by), rx, ry, 'fill="%s" %s' % (METAL_HI, stroke(4.5))))
    pic.add(ellipse(bx, y(by) + 1.5, rx - 9, ry - 6, 'fill="%s" stroke="%s" stroke-width="2"' % (METAL_SHADE, INK)))
    write(OUT, pic)

    # the batter in the ladle's cup
    pic = Pic("Pancake2_spoonliquid", 104, 44, "ll")
    pic.add(ellipse(52, 22, 48, 19, 'fill="%s" %s' % (pic.rad(PC_BATTER, PC_RAW_SHADE, 0.4, 0.35, 0.8), stroke(3))))
    pic.add(gloss(36, 15, 12, 3.5, rot=-8, op=0.7))
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The pancake in the pan: 240 x 124 frames at design (397, 437), seen from above like the pan.

PC_W, PC_H = 240, 124


def pancake_top(pic, top, edge, spots, bubbles, seed):
    cx, cy, rx, ry = PC_W / 2, PC_H / 2 - 3, 114, 54
    pts_ = [(cx + rx * math.cos(a) * (1 + 0.025 * math.sin(5 * a + seed)),
             cy + ry * math.sin(a) * (1 + 0.03 * math.cos(4 * a + seed)))
            for a in [2 * math.pi * k / 16 for k in range(16)]]
    d = smooth_closed(pts_)
    # the thickness: the same shape 6 px lower in the edge colour
    pic.add('<g transform="translate(0 6)"><path d="%s" fill="%s" %s/></g>' % (d, edge, stroke(4)))
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.rad(top[0], top[1], 0.45, 0.4, 0.75), stroke(4)))
    cid = pic.clip('<path d="%s"/>' % d)
    pic.add('<g clip-path="%s"><ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="14" '
            'opacity="0.55"/></g>' % (cid, f(cx), f(cy), f(rx), f(ry), edge))
    for (sx, sy, r) in spots:
        pic.add(ellipse(sx, sy, r, r * 0.55, 'fill="%s" opacity="0.55"' % edge))
    for (bx, by, r) in bubbles:
        pic.add(ellipse(bx, by, r, r * 0.6, 'fill="%s" stroke="%s" stroke-width="1.5" opacity="0.9"'
                        % (PC_BATTER, PC_RAW_SHADE)))
        pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.8"/>' % (f(bx - r * 0.3), f(by - r * 0.2),
                                                                          f(r * 0.3), WHITE))
    pic.add(gloss(cx - 50, cy - 24, 26, 6, rot=-8, op=0.45, dot=False))


PAN_PANCAKE_SCALE = 0.66


def make_pancakes():
    bubbles = [(80, 50, 6), (130, 40, 5), (160, 66, 7), (104, 74, 5), (180, 48, 4), (60, 70, 4), (140, 84, 4)]
    spots = [(96, 56, 10), (150, 48, 8), (128, 74, 12), (176, 70, 7)]
    frames = {
        1: ((PC_BATTER, PC_RAW_SHADE), PC_RAW_SHADE, [], bubbles[:3]),
        2: (("#f9d48a", "#f0b865"), "#e0a04c", [], bubbles),
        3: ((PC_TOP, "#e39a45"), PC_EDGE, spots[:2], bubbles[3:5]),
        4: (("#eaa04a", "#d9853a"), PC_EDGE, spots, []),
    }
    for i, (top, edge, sp, bu) in frames.items():
        pic = Pic("Pancake2_pan_ani%d" % i, PC_W, PC_H, "pc%d" % i)
        pancake_top(pic, top, edge, sp, bu, i)
        # One pancake, one size: in the pan as wide as on the spatula and on the plate (the side view below,
        # 166 wide at 1 on the spatula, 149 at 0.9 on the plate), so the frame is drawn at 0.66 about its centre.
        pic.body = (['<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">'
                     % (f(PC_W / 2), f(PC_H / 2), PAN_PANCAKE_SCALE, f(-PC_W / 2), f(-PC_H / 2))] + pic.body + ["</g>"])
        write(OUT, pic)

    # one pancake seen from the side for the stack (0.9 x on the plate, 1 x on the spatula): 170 x 56
    pic = Pic("Pancake2_PlatePanCake", 170, 56, "ps")
    y = pic.y
    side = 'M4,%s Q4,%s 20,%s L150,%s Q166,%s 166,%s L166,%s Q166,%s 85,%s Q4,%s 4,%s Z' % (
        f(y(30)), f(y(12)), f(y(8)), f(y(8)), f(y(12)), f(y(30)), f(y(30)), f(y(4)), f(y(4)), f(y(4)), f(y(30)))
    pic.add('<path d="%s" fill="%s" %s/>' % (side, vgrad(pic, "s", "#e39a45", PC_EDGE), stroke(3.5)))
    pic.add('<path d="M14,%s Q85,%s 156,%s" fill="none" stroke="%s" stroke-width="3" opacity="0.7"/>'
            % (f(y(18)), f(y(10)), f(y(18)), PC_BATTER))
    pic.add(ellipse(85, y(34), 81, 18, 'fill="%s" %s' % (pic.rad(PC_TOP, "#e39a45", 0.4, 0.35, 0.8), stroke(3.5))))
    pic.add(ellipse(70, y(36), 22, 5, 'fill="%s" opacity="0.5"' % PC_EDGE))
    pic.add(ellipse(110, y(31), 14, 4, 'fill="%s" opacity="0.45"' % PC_EDGE))
    pic.add(gloss(46, y(40), 16, 3.5, rot=-6, op=0.5, dot=False))
    write(OUT, pic)


# ---------------------------------------------------------------------------------------------
# The omelette in the pan: 260 x 130 frames at design (397, 437). 1-3 spread flat and setting, 4 the
# browned side after the flip, 5 and 6 folded into the half-moon that goes onto the plate (the plate's
# own omelette picture shows the same half-moon).

OM_W, OM_H = 260, 130


def omelette_flat(pic, top, shade, edge, runny, brown):
    cx, cy = OM_W / 2, OM_H / 2
    pts_ = [(cx + 124 * math.cos(a) * (1 + 0.05 * math.sin(5 * a) + (0.04 * math.cos(7 * a) if runny else 0)),
             cy + 60 * math.sin(a) * (1 + 0.05 * math.cos(4 * a)))
            for a in [2 * math.pi * k / 18 for k in range(18)]]
    d = smooth_closed(pts_)
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.rad(top, shade, 0.42, 0.38, 0.8), stroke(4)))
    cid = pic.clip('<path d="%s"/>' % d)
    pic.add('<g clip-path="%s"><ellipse cx="%s" cy="%s" rx="120" ry="57" fill="none" stroke="%s" '
            'stroke-width="12" opacity="0.6"/></g>' % (cid, f(cx), f(cy), edge))
    for (x, yy, r) in brown:
        pic.add(ellipse(x, yy, r, r * 0.6, 'fill="%s" opacity="0.5"' % "#d9853a"))
    if runny:
        pic.add(gloss(cx - 56, cy - 26, 30, 7, rot=-8, op=0.7))
        pic.add(ellipse(cx + 40, cy + 14, 16, 5, 'fill="%s" opacity="0.5"' % WHITE))
    else:
        pic.add(gloss(cx - 56, cy - 26, 26, 6, rot=-8, op=0.5, dot=False))


# The folded omelette is the plate's own omelette picture (320 x 196, shown at 0.45 on the frying stage's
# serving plate) at that size, centred in the pan frame: folded in the pan, carried on the spatula and laid
# on the plate it stays one size. Folding it in half is the one step where it shrinks.
SERVED_OMELETTE_SCALE = 0.45


def omelette_as_served(pic, chives):
    import deco_art
    sub = Pic("piece", deco_art.OM_W, deco_art.OM_H, pic.p + "s")
    deco_art.draw_omelette(sub, chives)
    pic.defs.extend(sub.defs)
    pic.add('<g transform="translate(%s %s) scale(%.4g) translate(%s %s)">%s</g>'
            % (f(OM_W / 2), f(OM_H / 2), SERVED_OMELETTE_SCALE, f(-deco_art.OM_W / 2), f(-deco_art.OM_H / 2),
               "".join(sub.body)))


def make_omelettes():
    raw = [(90, 50, 8), (170, 80, 6)]
    light = [(80, 52, 10), (150, 44, 8), (176, 84, 9), (110, 82, 7)]
    frames = {
        1: lambda p: omelette_flat(p, "#ffc93a", YOLK_SHADE, "#fff0a0", True, []),
        2: lambda p: omelette_flat(p, "#ffd447", "#f5b52e", "#fff2a8", True, raw),
        3: lambda p: omelette_flat(p, "#ffd447", "#f0b23a", "#e39a45", False, raw),
        4: lambda p: omelette_flat(p, "#f7c24a", "#e39a45", "#d9853a", False, light),
        5: lambda p: omelette_as_served(p, False),
        6: lambda p: omelette_as_served(p, True),
    }
    for i, draw in frames.items():
        pic = Pic("Omlet2_pan_omlette_ani%d" % i, OM_W, OM_H, "om%d" % i)
        draw(pic)
        write(OUT, pic)


def main():
    make_stove()
    make_knob()
    make_wire()
    make_pan()
    make_oil_bottle()
    make_streams()
    make_spatula()
    make_ladle()
    make_pancakes()
    make_omelettes()


if __name__ == "__main__":
    main()
