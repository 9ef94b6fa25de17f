#!/usr/bin/env python3
"""Writes the SVG sources of the grown-ups' gate: its panel, the ten digit buttons, the close button and
the words the gate's labels are made of.

Run from anywhere: python3 tools/art/gate_art.py
Output: assets/images/gate/*.svg (committed; the build renders them).

The engine's label lays word pictures side by side on their bottom edges, so every word of one line has the
same height and the same baseline, and is as wide as its letters (measured from DejaVu Sans Bold's own
advance widths, read from the font file) plus the outline: the gaps between words are the label's, not the
pictures'. The title's words are bigger than the question's.
"""
import os
import struct

from artkit import CREAM, INK, PALETTE, WHITE, Pic, drop_shadow, f, images, rounded_rect, stroke, write

OUT = images("gate")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

TITLE_WORDS = ["Ask", "a", "grown-up"]
QUESTION_WORDS = ["Tap", "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", ","]
DIGIT_SIZE = 110
CLOSE_SIZE = 90
PANEL_W, PANEL_H = 740, 640


# ---------------------------------------------------------------------------------------------
# Advance widths of DejaVu Sans Bold, from its cmap (format 4) and hmtx tables.

class Font:
    def __init__(self, path):
        with open(path, "rb") as fh:
            self.data = fh.read()
        n = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(n):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode()] = off
        self.upem = struct.unpack(">H", self.data[self.tables["head"] + 18:self.tables["head"] + 20])[0]
        self.nmetrics = struct.unpack(">H", self.data[self.tables["hhea"] + 34:self.tables["hhea"] + 36])[0]
        self.cmap = self._cmap()

    def _cmap(self):
        base = self.tables["cmap"]
        n = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if (pid, eid) == (3, 1) and struct.unpack(">H", self.data[sub:sub + 2])[0] == 4:
                return sub
        raise SystemExit("no Unicode cmap in " + FONT)

    def glyph(self, ch):
        d, sub, code = self.data, self.cmap, ord(ch)
        segs = struct.unpack(">H", d[sub + 6:sub + 8])[0] // 2
        ends = sub + 14
        starts = ends + 2 * segs + 2
        deltas = starts + 2 * segs
        ranges = deltas + 2 * segs
        for i in range(segs):
            end = struct.unpack(">H", d[ends + 2 * i:ends + 2 * i + 2])[0]
            if code > end:
                continue
            start = struct.unpack(">H", d[starts + 2 * i:starts + 2 * i + 2])[0]
            if code < start:
                return 0
            delta = struct.unpack(">h", d[deltas + 2 * i:deltas + 2 * i + 2])[0]
            roff = struct.unpack(">H", d[ranges + 2 * i:ranges + 2 * i + 2])[0]
            if roff == 0:
                return (code + delta) & 0xFFFF
            at = ranges + 2 * i + roff + 2 * (code - start)
            g = struct.unpack(">H", d[at:at + 2])[0]
            return (g + delta) & 0xFFFF if g else 0
        return 0

    def advance(self, text, size):
        hmtx = self.tables["hmtx"]
        total = 0
        for ch in text:
            g = min(self.glyph(ch), self.nmetrics - 1)
            total += struct.unpack(">H", self.data[hmtx + 4 * g:hmtx + 4 * g + 2])[0]
        return total * size / self.upem


# ---------------------------------------------------------------------------------------------
# Words: white letters on a thick brown outline drawn under the fill, a coloured shadow below.

def word(font, text, size, outline, shadow_colour, name):
    pad = outline / 2 + 1
    w = int(round(font.advance(text, size) + 2 * pad))
    h = int(round(size * 1.02 + 2 * pad + 5))
    baseline = pad + size * 0.77
    pic = Pic(name, w, h, "gw")
    common = ('x="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" text-anchor="middle" '
              'letter-spacing="0"' % (f(w / 2), size))
    pic.add('<text %s y="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'paint-order="stroke">%s</text>' % (common, f(baseline + 5), shadow_colour, shadow_colour, outline, text))
    pic.add('<text %s y="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'paint-order="stroke">%s</text>' % (common, f(baseline), WHITE, INK, outline, text))
    write(OUT, pic)


def word_name(text):
    return "gate_comma" if text == "," else "gate_" + text.lower()


# ---------------------------------------------------------------------------------------------
# Buttons and the panel.

def digit_button(d):
    s = DIGIT_SIZE
    base, shade, hi = PALETTE["butter"]
    pic = Pic("gate_digit_%d" % d, s, s, "gd%d" % d)
    r = 26
    face = rounded_rect(4, 3, s - 8, s - 14, r)
    lip = rounded_rect(4, 9, s - 8, s - 14, r)
    pic.add(drop_shadow(rounded_rect(4, 9, s - 8, s - 14, r), dy=2, op=0.25))
    pic.add(lip.replace("/>", ' fill="%s" %s/>' % (PALETTE["orange"][0], stroke(4))))
    pic.add(face.replace("/>", ' fill="%s" %s/>' % (pic.lin(base, shade), stroke(4))))
    pic.add('<path d="M18,24 Q22,10 40,10 L70,10 Q88,10 92,24" fill="none" stroke="%s" stroke-width="7" '
            'stroke-linecap="round" opacity="0.55"/>' % WHITE)
    pic.add('<text x="%s" y="80" font-family="DejaVu Sans" font-weight="bold" font-size="68" text-anchor="middle" '
            'fill="%s" stroke="%s" stroke-width="8" stroke-linejoin="round" paint-order="stroke">%d</text>'
            % (f(s / 2), WHITE, INK, d))
    write(OUT, pic)


def close_button():
    s = CLOSE_SIZE
    base, shade, hi = PALETTE["tomato"]
    pic = Pic("gate_close", s, s, "gc")
    c, r = s / 2, s / 2 - 5
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.25"/>' % (f(c), f(c + 3), f(r), INK))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(c), f(c + 2.5), f(r), shade, stroke(4)))
    pic.add('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(c), f(c - 2), f(r), pic.lin(base, shade), stroke(4)))
    pic.add('<path d="M20,32 A28,28 0 0 1 52,14" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" '
            'opacity="0.55"/>' % WHITE)
    k = 15
    cross = "M%s,%s L%s,%s M%s,%s L%s,%s" % (f(c - k), f(c - 2 - k), f(c + k), f(c - 2 + k),
                                             f(c + k), f(c - 2 - k), f(c - k), f(c - 2 + k))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="17" stroke-linecap="round"/>' % (cross, INK))
    pic.add('<path d="%s" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % (cross, WHITE))
    write(OUT, pic)


def panel():
    w, h = PANEL_W, PANEL_H
    wood, wood_shade, wood_hi = PALETTE["wood"]
    pic = Pic("gate_panel", w, h, "gp")
    outer = rounded_rect(5, 5, w - 10, h - 16, 56)
    pic.add(drop_shadow(outer, dy=6, op=0.3))
    pic.add(outer.replace("/>", ' fill="%s" %s/>' % (pic.lin("#e6ab6c", "#c98446"), stroke(6))))
    pic.add('<path d="M60,16 L%s,16" stroke="%s" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
            % (w - 60, wood_hi))
    for x, y, l in [(40, 120, 30), (34, 300, 40), (44, 470, 26), (w - 40, 160, 34), (w - 36, 360, 28),
                    (w - 44, 520, 36), (180, 34, 40), (470, 36, 34), (260, h - 28, 44), (520, h - 30, 30)]:
        if x < 60 or x > w - 60:
            pic.add('<path d="M%s,%s l0,%s" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                    % (f(x), f(y), f(l), wood_shade))
        else:
            pic.add('<path d="M%s,%s l%s,0" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                    % (f(x), f(y), f(l), wood_shade))
    inner = rounded_rect(52, 48, w - 104, h - 106, 34)
    pic.add(inner.replace("/>", ' fill="%s" stroke="%s" stroke-width="4"/>' % (CREAM, INK)))
    pic.add('<path d="M90,64 L%s,64" stroke="%s" stroke-width="7" stroke-linecap="round" opacity="0.7"/>'
            % (w - 90, WHITE))
    write(OUT, pic)


def main():
    font = Font(FONT)
    for t in TITLE_WORDS:
        word(font, t, 50, 10, PALETTE["orange"][1], word_name(t))
    for t in QUESTION_WORDS:
        word(font, t, 42, 8, PALETTE["sky"][1], word_name(t))
    for d in range(10):
        digit_button(d)
    close_button()
    panel()


if __name__ == "__main__":
    main()
