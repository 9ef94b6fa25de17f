"""The drawing kit every art script in tools/art/ builds its SVG sources with.

A script makes a `Pic` for each picture, adds SVG snippets to it, and writes it
with `write(folder, pic)` (or `pic.write(folder)`), usually into
assets/images/<area>/; the build renders the SVGs to PNG. Keep one picture per
`Pic`, at the size recorded in docs/picture-sizes.md.

The style it encodes (docs/art-style.md is the full page):

- One outline colour, `INK` (#5a3a22), with round joins and caps (`stroke()`).
  Weight by the object's longer side (`outline_width()`): 6 px from 400 px up,
  4-5 px from 120 px, 3 px below; inner detail lines about half of that.
- Each filled shape: base colour, one darker shade bottom right, one highlight
  top left. `PALETTE` holds (base, shade, highlight) for every named colour;
  gradients run base -> shade of one hue (`Pic.lin`, `Pic.rad`, `vgrad`).
- Gloss on wet or fatty food: a white streak at 60-80 % plus a dot (`gloss()`).
- Shadows: a soft `INK` ellipse at 20-25 % under things (`shadow()`), buttons
  and cards get their own shape 4-6 px lower at 25-30 % (`drop_shadow()`).
- Light from the top left; warm darks only, never black or neutral grey.
- Ids are prefixed per picture (the `prefix` of `Pic`) so pictures never clash;
  coordinates are rounded to 0.5 px (`f`), or to 0.1 px (`f1`) for fine detail.
- Geometry may be written with y up from the picture's bottom, as the scenes
  place children; `Pic.y()` turns it into SVG's y down.

Run any script from anywhere; a new dish's art goes in tools/art/<dish>_art.py:

    from artkit import Pic, write, INK, PALETTE, plate, gloss, shadow
"""
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
IMAGES = os.path.join(ROOT, "assets", "images")

INK = "#5a3a22"          # the one outline colour, also eyes, shadows and drop shadows
WHITE = "#ffffff"
CREAM = "#fff4dc"
CREAM_SHADE = "#f2d9a6"
SKY, SKY_SHADE, SKY_HI = "#6cc6ee", "#3d98c9", "#bfe9fa"
GLASS_TINT = "#eaf6fc"
SEED = "#4d4650"         # warm near-black for seeds
CHEEK = "#ff9fb5"        # food faces' cheeks, at 60-70 %
WELL = "#f0f4f8"         # a plate's pale middle

# (base, shade, highlight) of every colour of the art style.
PALETTE = {
    "cream": ("#fff4dc", "#f2d9a6", "#ffffff"),
    "butter": ("#ffd447", "#f0a92a", "#fff2a8"),
    "orange": ("#ff9a2e", "#e0701a", "#ffc983"),
    "tomato": ("#e8483b", "#b82d2a", "#ff8a74"),
    "strawberry": ("#ff6f8e", "#d9456a", "#ffb3c4"),
    "pink": ("#ffb3c7", "#f07fa0", "#ffe1ea"),
    "leaf": ("#7cc543", "#4f9a2a", "#b8e67a"),
    "go": ("#5fcf4a", "#339a2e", "#b4f08a"),
    "sky": ("#6cc6ee", "#3d98c9", "#bfe9fa"),
    "berry": ("#9b6ad1", "#6d44a6", "#c9a8ef"),
    "wood": ("#d99a5b", "#b8733a", "#f0c08a"),
    "dark_wood": ("#a5652f", "#7d4a22", "#d99a5b"),
    "wall": ("#fde6b8", "#f5cf8a", "#fff6de"),
    "metal": ("#c9d3dc", "#8e9ba8", "#f4f8fb"),
    "pan": ("#4d4650", "#332d36", "#7a7180"),
}


# ---------------------------------------------------------------------------------------------
# Numbers and paths

def f(v):
    """A coordinate rounded to 0.5 px, written short ("12", "12.5")."""
    r = round(v * 2) / 2
    return ("%.1f" % r).rstrip("0").rstrip(".")


def f1(v):
    """A coordinate to 0.1 px, for fine detail (seeds, hairs) that 0.5 px would coarsen."""
    return ("%.1f" % v).rstrip("0").rstrip(".")


def pts(points, fmt=f):
    """Points as an SVG `points` list: "x,y x,y ..."."""
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


def smooth_closed(points, fmt=f):
    """Closed Catmull-Rom curve through the points, as an SVG path."""
    n = len(points)
    d = "M%s,%s" % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = (points[(i - 1) % n], points[i],
                          points[(i + 1) % n], points[(i + 2) % n])
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s,%s %s,%s %s,%s" % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]),
                                      fmt(p2[0]), fmt(p2[1]))
    return d + " Z"


def clip_halfplane(poly, nx, ny, c):
    """Keeps the part of a convex polygon where nx*x + ny*y <= c."""
    out = []
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        da = nx * a[0] + ny * a[1] - c
        db = nx * b[0] + ny * b[1] - c
        if da <= 0:
            out.append(a)
        if (da < 0 < db) or (db < 0 < da):
            t = da / (da - db)
            out.append((a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])))
    return out


def rotate_ccw(p, deg):
    """A point turned counter-clockwise about the origin (y up)."""
    a = math.radians(deg)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))


def halfplane(cx, cy, theta, side, big=2000, fmt=f1):
    """Polygon of the side (-1 left, +1 right) of the cut through (cx, cy)
    that runs across a body whose centre line has the angle theta; clip a
    whole fruit with it to get one piece."""
    tx, ty = math.cos(theta), math.sin(theta)     # along the body
    ux, uy = -ty, tx                              # along the cut
    a = (cx - ux * big, cy - uy * big)
    b = (cx + ux * big, cy + uy * big)
    c = (b[0] + side * tx * big, b[1] + side * ty * big)
    d = (a[0] + side * tx * big, a[1] + side * ty * big)
    return '<polygon points="%s"/>' % pts([a, b, c, d], fmt)


def left_of_cut(pic, x, skin, face):
    """What stays of a fruit lying across the picture when a knife cuts at x:
    the skin (a function of the picture, drawn whole) clipped to the left of x,
    and the cut face (SVG) drawn on the cut."""
    c = pic.clip('<rect x="0" y="0" width="%s" height="%d"/>' % (f1(x), pic.h))
    return '<g clip-path="%s">%s</g>%s' % (c, skin(pic), face)


def piece_between_cuts(pic, x0, x1, skin, edge, face, dx, dy, rot, pivot_y):
    """The piece of such a fruit between cuts x0 and x1 (x1 None: the right
    end), fallen over: `edge` (SVG) is the cut at x0 seen past the skin, `face`
    the cut at x1; the piece turns by `rot` about (x0, pivot_y) and moves by dx, dy."""
    right = x1 if x1 is not None else pic.w
    c = pic.clip('<rect x="%s" y="0" width="%s" height="%d"/>' % (f1(x0), f1(right - x0), pic.h))
    inner = edge + '<g clip-path="%s">%s</g>' % (c, skin(pic))
    if x1 is not None:
        inner += face
    return ('<g transform="translate(%s %s) rotate(%s %s %s)">%s</g>'
            % (f1(dx), f1(dy), f1(rot), f1(x0), f1(pivot_y), inner))


# ---------------------------------------------------------------------------------------------
# The SVG document

class Pic:
    """One SVG picture: `name` (the file name without .svg), `w` x `h` px,
    `prefix` for its ids, `shift` to move the whole drawing down (+) or up (-),
    `fmt` for the numbers its own helpers write."""

    def __init__(self, name, w, h, prefix, shift=0, fmt=f):
        self.name, self.w, self.h, self.p = name, w, h, prefix
        self.shift, self.fmt = shift, fmt
        self.defs, self.body, self.n = [], [], 0

    def y(self, yup):
        """SVG y of a height measured up from the picture's bottom."""
        return self.h - yup

    def add(self, s):
        """Appends an SVG snippet to the drawing."""
        self.body.append(s)

    def uid(self, kind):
        """A fresh id local to this picture."""
        self.n += 1
        return "%s%s%d" % (self.p, kind, self.n)

    def lin(self, a, b, x1=0, y1=0, x2=0, y2=1):
        """A two-stop linear gradient (top to bottom unless told); returns its url()."""
        i = self.uid("g")
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (i, x1, y1, x2, y2, a, b))
        return "url(#%s)" % i

    def rad(self, a, b, cx=0.38, cy=0.35, r=0.75):
        """A two-stop radial gradient lit from the top left; returns its url()."""
        i = self.uid("r")
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient>' % (i, cx, cy, r, a, b))
        return "url(#%s)" % i

    def clip(self, inner):
        """A clip path from SVG shapes; returns its url() for clip-path="..."."""
        i = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, inner))
        return "url(#%s)" % i

    def blur(self, sd=3):
        """A Gaussian blur filter for soft shadows (keep sd at 6 or less); returns its url()."""
        i = self.uid("b")
        self.defs.append('<filter id="%s" x="-20%%" y="-50%%" width="140%%" '
                         'height="200%%"><feGaussianBlur stdDeviation="%s"/>'
                         '</filter>' % (i, sd))
        return "url(#%s)" % i

    def svg(self):
        """The whole file's text."""
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        if self.shift:
            out.append('<g transform="translate(0 %s)">' % f(self.shift))
        out.extend(self.body)
        if self.shift:
            out.append("</g>")
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def write(self, folder):
        """Writes folder/<name>.svg, making the folder if needed."""
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, self.name + ".svg"), "w") as fh:
            fh.write(self.svg())


def write(folder, pic):
    """Writes the picture to folder/<name>.svg."""
    pic.write(folder)


def images(area):
    """The folder assets/images/<area> that an art script writes into."""
    return os.path.join(IMAGES, area)


def grad(pic, gid, a, b, op_a=1, op_b=1, across=False):
    """A two-stop gradient with a named id (prefixed), top to bottom or, with
    `across`, left to right; returns its url()."""
    pic.defs.append('<linearGradient id="%s%s" x1="0" y1="0" x2="%d" y2="%d">'
                    '<stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                    '<stop offset="1" stop-color="%s" stop-opacity="%s"/></linearGradient>'
                    % (pic.p, gid, 1 if across else 0, 0 if across else 1, a, op_a, b, op_b))
    return "url(#%s%s)" % (pic.p, gid)


def vgrad(pic, gid, top, bottom, op_top=1, op_bottom=1):
    """A top-to-bottom gradient with a named id; returns its url()."""
    return grad(pic, gid, top, bottom, op_top, op_bottom)


def hgrad(pic, gid, left, right, op_left=1, op_right=1):
    """A left-to-right gradient with a named id; returns its url()."""
    return grad(pic, gid, left, right, op_left, op_right, across=True)


def clip_attr(pic, cid, inner):
    """A clip path with a named id; returns the whole clip-path="url(...)" attribute."""
    pic.defs.append('<clipPath id="%s%s">%s</clipPath>' % (pic.p, cid, inner))
    return 'clip-path="url(#%s%s)"' % (pic.p, cid)


# ---------------------------------------------------------------------------------------------
# Outline, shadows, highlights

def outline_width(size):
    """The outline weight for an object whose longer side is `size` px."""
    if size >= 400:
        return 6
    if size >= 120:
        return 4.5
    return 3


def stroke(sw):
    """The outline attributes: INK, `sw` px, round joins and caps."""
    return ('stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'stroke-linecap="round"' % (INK, f1(sw)))


def shadow(pic, cx, cy, rx, ry, op=0.22, sd=3):
    """Adds the soft ground shadow under an object: a blurred INK ellipse."""
    fm = pic.fmt
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s" '
            'filter="%s"/>' % (fm(cx), fm(cy), fm(rx), fm(ry), INK, op, pic.blur(sd)))


def drop_shadow(shape, dy=6, op=0.27):
    """A button's or card's drop shadow: the shape (SVG without fill or stroke
    attributes of its own) in INK, `dy` px lower. Add it before the shape."""
    return ('<g transform="translate(0 %s)" fill="%s" stroke="none" opacity="%s">%s</g>'
            % (f(dy), INK, op, shape))


def gloss(cx, cy, rx, ry, rot=-25, op=0.7, dot=True):
    """The highlight of shiny food: a white streak tilted along the top-left
    curve, and a small dot beside it."""
    s = ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s" transform="rotate(%s %s %s)"/>'
         % (f(cx), f(cy), f(rx), f(ry), WHITE, op, f(rot), f(cx), f(cy)))
    if dot:
        r = max(1.5, min(rx, ry) * 0.45)
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%s"/>' % (
            f(cx + rx * 0.9 + r * 1.6), f(cy - ry * 0.2), f(r), WHITE, min(1, op + 0.1))
    return s


def crescent(cx, cy, rx, ry, op=0.5, colour=WHITE):
    """A highlight crescent in the top half of a round shape centred (cx, cy) with radii rx, ry."""
    a, b = rx * 0.72, ry * 0.72
    return ('<path d="M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z" fill="%s" opacity="%s"/>'
            % (f(cx - a), f(cy - b * 0.15), f(a), f(b), f(cx + a * 0.2), f(cy - b),
               f(a * 1.1), f(b * 1.2), f(cx - a), f(cy - b * 0.15), colour, op))


# ---------------------------------------------------------------------------------------------
# Shapes a food artist needs

def rounded_rect(x, y, w, h, r=None, attrs=""):
    """A rounded rectangle; the corner radius defaults to the style's 12 % of
    the shorter side (at least)."""
    if r is None:
        r = 0.12 * min(w, h)
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(r), attrs)


def blob_points(cx, cy, rx, ry, wobble=0.08, n=9, seed=1, rot=0.0):
    """Points round an ellipse with a little random wobble: the outline of
    hand-made food (a pancake, a dollop, a bun, a scoop)."""
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n + math.radians(rot)
        k = 1 + rnd.uniform(-wobble, wobble)
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out


def blob(cx, cy, rx, ry, wobble=0.08, n=9, seed=1, rot=0.0):
    """The path data of a rounded blob (see `blob_points`)."""
    return smooth_closed(blob_points(cx, cy, rx, ry, wobble, n, seed, rot))


def food_blob(pic, cx, cy, rx, ry, colours, sw=None, wobble=0.08, seed=1, shiny=True):
    """Adds a whole food blob in the style: gradient fill base -> shade, one
    shade crescent bottom right, a highlight top left (gloss if shiny), outline.
    `colours` is (base, shade, highlight), e.g. PALETTE["butter"]."""
    base, shade, hi = colours
    sw = sw if sw is not None else outline_width(2 * max(rx, ry))
    d = blob(cx, cy, rx, ry, wobble, seed=seed)
    pic.add('<path d="%s" fill="%s" %s/>' % (d, pic.rad(base, shade, 0.4, 0.35, 0.8), stroke(sw)))
    inner = blob(cx + rx * 0.12, cy + ry * 0.14, rx * 0.82, ry * 0.78, wobble, seed=seed)
    cid = pic.clip('<path d="%s"/>' % d)
    pic.add('<g clip-path="%s"><path d="%s M%s,%s h%s v%s h%s Z" fill="%s" fill-rule="evenodd" opacity="0.45"/></g>'
            % (cid, inner, f(cx - rx * 2), f(cy - ry * 2), f(rx * 4), f(ry * 4), f(-rx * 4), shade))
    if shiny:
        pic.add(gloss(cx - rx * 0.4, cy - ry * 0.45, rx * 0.28, ry * 0.12))
    else:
        pic.add(crescent(cx, cy, rx, ry, 0.45, hi))


def plate(pic, cx, cy, rx, ry, ring=SKY, sw=4):
    """Adds a plate seen from the front and above: shadow, white rim, a
    coloured ring at 86 %, a pale well. Returns the well as (cx, cy, rx, ry),
    where the food goes."""
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.22"/>'
            % (f(cx + 2), f(cy + ry * 0.14), f(rx), f(ry), INK))
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>'
            % (f(cx), f(cy), f(rx), f(ry), WHITE, stroke(sw)))
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="%s"/>'
            % (f(cx), f(cy), f(rx * 0.86), f(ry * 0.86), ring, f(max(3, ry * 0.06))))
    well = (cx, cy + ry * 0.04, rx * 0.66, ry * 0.62)
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-opacity="0.25"/>'
            % (f(well[0]), f(well[1]), f(well[2]), f(well[3]), WELL, INK, f(sw / 2)))
    pic.add('<path d="M%s,%s A%s,%s 0 0 1 %s,%s" fill="none" stroke="%s" stroke-width="%s" '
            'stroke-linecap="round" opacity="0.9"/>'
            % (f(cx - rx * 0.78), f(cy - ry * 0.2), f(rx * 0.8), f(ry * 0.8), f(cx - rx * 0.2),
               f(cy - ry * 0.78), WHITE, f(sw)))
    return well


def bowl(pic, cx, top, rx, ry, depth, colours=PALETTE["sky"], sw=4.5, inside=CREAM):
    """Adds a bowl: rim ellipse centred (cx, top), body `depth` px deep below
    it, foot, shade and highlight. Returns the rim's inner ellipse
    (cx, cy, rx, ry) where the food's surface goes; draw the food after the
    bowl's inside and before `bowl_front` if it must sit inside."""
    base, shade, hi = colours
    bottom = top + depth
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.22"/>'
            % (f(cx + 3), f(bottom + 2), f(rx * 0.7), f(ry * 0.6), INK))
    body = ('M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z'
            % (f(cx - rx), f(top), f(cx - rx * 0.92), f(bottom), f(cx - rx * 0.35), f(bottom),
               f(cx + rx * 0.35), f(bottom), f(cx + rx * 0.92), f(bottom), f(cx + rx), f(top)))
    pic.add('<path d="%s" fill="%s" %s/>' % (body, pic.lin(base, shade, 0, 0, 1, 0.4), stroke(sw)))
    pic.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'opacity="0.55"/>' % (f(cx - rx * 0.78), f(top + depth * 0.25), f(cx - rx * 0.7), f(top + depth * 0.7),
                                  f(cx - rx * 0.45), f(top + depth * 0.85), hi, f(sw * 1.6)))
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>'
            % (f(cx), f(top), f(rx), f(ry), base, stroke(sw)))
    inner = (cx, top + ry * 0.06, rx * 0.88, ry * 0.8)
    pic.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="%s"/>'
            % (f(inner[0]), f(inner[1]), f(inner[2]), f(inner[3]), inside, shade, f(sw / 2)))
    return inner


def steam(x, y, h=60, n=3, spread=18, sw=5):
    """Two or three soft white S-curves rising from (x, y) (their foot), for hot food."""
    s = '<g fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.5">' % (WHITE, f(sw))
    for i in range(n):
        x0 = x + (i - (n - 1) / 2) * spread
        hh = h * (1 - 0.15 * (i % 2))
        s += '<path d="M%s,%s C%s,%s %s,%s %s,%s S%s,%s %s,%s"/>' % (
            f(x0), f(y), f(x0 - 10), f(y - hh * 0.25), f(x0 + 10), f(y - hh * 0.4), f(x0), f(y - hh * 0.55),
            f(x0 + 8), f(y - hh * 0.9), f(x0 + 2), f(y - hh))
    return s + "</g>"


def sparkle(x, y, r, sw=2.5, fill=WHITE):
    """The style's sparkle: a four-pointed star with curved sides, outlined."""
    k = r * 0.22
    d = ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z"
         % (f(x), f(y - r), f(x + k), f(y - k), f(x + r), f(y), f(x + k), f(y + k), f(x), f(y + r),
            f(x - k), f(y + k), f(x - r), f(y), f(x - k), f(y - k), f(x), f(y - r)))
    return '<path d="%s" fill="%s" %s/>' % (d, fill, stroke(sw))


def packet(pic, x, y, w, h, colours, sw=None, top="fold"):
    """Adds a packet or box (milk carton, flour bag, cereal box) standing in
    the box x, y, w, h: a gabled fold top ("fold"), a crimped bag top ("bag")
    or a flat box top ("box"), shade down the right side, a highlight strip on
    the left. Returns the front's label area (lx, ly, lw, lh) for a picture
    of what is inside (no words)."""
    base, shade, hi = colours
    sw = sw if sw is not None else outline_width(max(w, h))
    lid = h * 0.2 if top != "box" else 0
    bx, by, bw, bh = x + sw / 2, y + lid + sw / 2, w - sw, h - lid - sw
    r = 0.12 * min(bw, bh)
    if top == "fold":
        pic.add('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="%s" %s/>'
                % (f(bx + bw * 0.08), f(by + 2), f(bx + bw * 0.2), f(y + sw / 2), f(bx + bw * 0.8), f(y + sw / 2),
                   f(bx + bw * 0.92), f(by + 2), shade, stroke(sw)))
        pic.add('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" %s/>'
                % (f(bx + bw * 0.2), f(y + sw / 2), f(bw * 0.6), f(lid * 0.3), base, stroke(sw * 0.7)))
    elif top == "bag":
        zig = []
        for i in range(9):
            zig.append((bx + bw * i / 8, by - (lid * 0.5 if i % 2 else lid * 0.3)))
        pic.add('<polygon points="%s %s,%s %s,%s" fill="%s" %s/>'
                % (pts(zig), f(bx + bw), f(by + 4), f(bx), f(by + 4), shade, stroke(sw)))
    pic.add(rounded_rect(bx, by, bw, bh, r, 'fill="%s" %s' % (pic.lin(base, shade, 0, 0, 1, 0.3), stroke(sw))))
    pic.add('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.45"/>'
            % (f(bx + bw * 0.12), f(by + r), f(bx + bw * 0.12), f(by + bh - r), WHITE, f(max(4, bw * 0.06))))
    lx, ly, lw, lh = bx + bw * 0.18, by + bh * 0.2, bw * 0.64, bh * 0.56
    pic.add(rounded_rect(lx, ly, lw, lh, 0.2 * min(lw, lh),
                         'fill="%s" stroke="%s" stroke-width="%s"' % (hi, INK, f(sw / 2))))
    return lx, ly, lw, lh


def face(cx, cy, size, smile=True):
    """A food face centred on the eyes' line: round INK eyes with a white dot,
    pink cheeks, a small smile; `size` is the face's width (eyes 1/5 of it apart)."""
    e = size * 0.1
    r = max(2.5, size * 0.07)
    s = ""
    for sx in (-1, 1):
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx + sx * e), f(cy), f(r), INK)
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            f(cx + sx * e - r * 0.35), f(cy - r * 0.4), f(r * 0.35), WHITE)
        s += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.65"/>' % (
            f(cx + sx * size * 0.3), f(cy + r * 1.8), f(r * 1.3), f(r * 0.8), CHEEK)
    if smile:
        s += '<path d="M%s,%s Q%s,%s %s,%s" fill="none" %s/>' % (
            f(cx - e), f(cy + r * 1.6), f(cx), f(cy + r * 3.2), f(cx + e), f(cy + r * 1.6),
            stroke(max(2, r * 0.5)))
    return s


def write_frames(folder, name, n, w, h, draw, prefix=None):
    """Writes an animation's frames name_1 .. name_n (all w x h): calls
    draw(pic, i, t) for each, with i from 1 and t from 0 to 1."""
    prefix = prefix or "".join(ch for ch in name.lower() if ch.isalnum())[:6]
    for i in range(1, n + 1):
        pic = Pic("%s_%d" % (name, i), w, h, "%s%d" % (prefix, i))
        draw(pic, i, (i - 1) / (n - 1) if n > 1 else 0.0)
        pic.write(folder)
