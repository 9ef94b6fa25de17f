#!/usr/bin/env python3
"""Checks that every picture of one thing shows it at one size on screen.

    tools/check_picture_sizes.py --doc docs/picture-sizes.md --pack build/assets [--convert convert]

Reads the table of the section "## One thing, one size" of the doc, one row per picture and scale:

    | object | on screen | pictures | scale | where |
    | ham slice | 101 x 80 | BH_ham_ani{1..4}.png | 1 | in the pan |

"on screen" is the object's size in design units, "W x H" or "W wide" (only the width compared); "pictures"
is a comma-separated list of pack file names, where {a..b} stands for each number from a to b; "scale" is the
net scale the scene draws them at, a number or a product ("0.45 x 2"). The size of a picture is the box of
what it draws (its pixels that are not clear), found by ImageMagick; it must match the stated size within
12 % (at least 4 units) in each compared direction.

With --svg (the art's sources, assets/images) and --rsvg, it also reads the section "## The table's close-up":
a line "Close-up factor: F" and a table

    | object | table picture | piece | scale | where |
    | ham slice | deco/Deco_bacon_ham.svg | BH_ham_ani4 | 1 | fanned at the back |
    | folded omelette | Omlet3_plate_omlette.png | | 1 | on its own |

in which every object is one of the first table's: on the decoration and eating table it must be F times its
size there. A pack picture that shows the object alone is measured as it is; a source that lays several pieces
out is measured piece by piece: the first group marked data-piece="PIECE" is rendered alone, not turned. Exits
1 naming every mismatch or missing picture.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

SECTION = "## One thing, one size"
CLOSE_UP = "## The table's close-up"
TOLERANCE = 0.12
MIN_SLACK = 4


def expand(names):
    out = []
    for name in (n.strip() for n in names.split(",")):
        if not name:
            continue
        m = re.search(r"\{(\d+)\.\.(\d+)\}", name)
        if m:
            for k in range(int(m.group(1)), int(m.group(2)) + 1):
                out.append(name[:m.start()] + str(k) + name[m.end():])
        else:
            out.append(name)
    return out


def parse_size(text):
    m = re.fullmatch(r"\s*([\d.]+)\s*x\s*([\d.]+)\s*", text)
    if m:
        return float(m.group(1)), float(m.group(2))
    m = re.fullmatch(r"\s*([\d.]+)\s+wide\s*", text)
    if m:
        return float(m.group(1)), None
    raise ValueError("size '%s' is neither 'W x H' nor 'W wide'" % text.strip())


def parse_scale(text):
    value = 1.0
    for part in re.split(r"\s*[x*]\s*", text.strip()):
        if "/" in part:
            a, b = part.split("/", 1)
            value *= float(a) / float(b)
        else:
            value *= float(part)
    return value


def rows(doc_text, section=SECTION):
    """The table rows of the section: (line number, first cell, second, third with no backquotes, fourth)."""
    inside = False
    for no, line in enumerate(doc_text.splitlines(), 1):
        if line.startswith("## "):
            inside = line.strip() == section
            continue
        if not inside or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 4 or cells[0] in ("object", "") or set(cells[0]) <= set("-: "):
            continue
        yield no, cells[0], cells[1], cells[2].replace("`", ""), cells[3]


def drawn_box(convert, path):
    # A clear border first, so that a picture drawn to its edges still has a margin to trim.
    out = subprocess.run([convert, path, "-bordercolor", "none", "-border", "1", "-alpha", "extract",
                          "-threshold", "4%", "-format", "%@", "info:"],
                         capture_output=True, text=True)
    m = re.match(r"(\d+)x(\d+)", out.stdout.strip())
    if out.returncode != 0 or not m:
        return None
    return int(m.group(1)), int(m.group(2))


def check(doc_text, pack, convert):
    problems, checked = [], 0
    for no, obj, size_text, pictures, scale_text in rows(doc_text):
        try:
            want_w, want_h = parse_size(size_text)
            scale = parse_scale(scale_text)
        except ValueError as e:
            problems.append("line %d (%s): %s" % (no, obj, e))
            continue
        for name in expand(pictures):
            path = os.path.join(pack, name)
            box = drawn_box(convert, path) if os.path.exists(path) else None
            if box is None:
                problems.append("line %d (%s): %s is not in the pack or cannot be read" % (no, obj, name))
                continue
            checked += 1
            for what, got, want in misfits(box, scale, want_w, want_h):
                problems.append("line %d (%s): %s at %.3g draws it %.0f %s, not %.0f"
                                % (no, obj, name, scale, got, what, want))
    return problems, checked


def misfits(box, scale, want_w, want_h, factor=1):
    """(what, drawn, wanted) for each side of a drawn box at `scale` that misses its wanted size (times
    `factor`) by more than the slack; a side wanted as None is not checked."""
    out = []
    for what, got, want in (("wide", box[0] * scale, want_w), ("high", box[1] * scale, want_h)):
        if want is not None and abs(got - want * factor) > max(MIN_SLACK, TOLERANCE * want * factor):
            out.append((what, got, want * factor))
    return out


def piece_alone(svg_text, piece):
    """The SVG with only the first group marked as `piece` (not turned) and the definitions, on a canvas grown
    by 200 each way so that the piece is whole; None when no group is marked so."""
    lines = svg_text.splitlines()
    mark = 'data-piece="%s"' % piece
    body = next((l for l in lines if mark in l.split(">", 1)[0]), None)
    if body is None or not lines or not lines[0].startswith("<svg"):
        return None
    head, rest = body.split(">", 1)
    body = re.sub(r"rotate\([^)]*\)", "rotate(0)", head, count=1) + ">" + rest
    m = re.search(r'width="(\d+)" height="(\d+)"', lines[0])
    if not m:
        return None
    w, h = int(m.group(1)) + 400, int(m.group(2)) + 400
    top = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="-200 -200 %d %d">' % (w, h, w, h)
    defs = [l for l in lines if l.startswith("<defs>")]
    return "\n".join([top] + defs + [body, "</svg>"]) + "\n"


def check_close_up(doc_text, pack, convert, svg_dir, rsvg):
    problems, checked = [], 0
    m = re.search(r"^Close-up factor:\s*([\d.]+)", doc_text, re.M)
    if not m:
        return ["%s: no line 'Close-up factor: F'" % CLOSE_UP], 0
    factor = float(m.group(1))
    counter = {}
    for _, obj, size_text, _, _ in rows(doc_text):
        counter.setdefault(obj, size_text)
    with tempfile.TemporaryDirectory() as work:
        for no, obj, picture, piece, scale_text in rows(doc_text, CLOSE_UP):
            if obj not in counter:
                problems.append("line %d (%s): not an object of the section '%s'" % (no, obj, SECTION))
                continue
            try:
                want_w, want_h = parse_size(counter[obj])
                scale = parse_scale(scale_text)
            except ValueError as e:
                problems.append("line %d (%s): %s" % (no, obj, e))
                continue
            if piece:
                path = os.path.join(svg_dir, picture)
                alone = None
                if os.path.exists(path):
                    with open(path, encoding="utf-8") as f:
                        alone = piece_alone(f.read(), piece)
                if alone is None:
                    problems.append("line %d (%s): %s has no piece %s" % (no, obj, picture, piece))
                    continue
                src, png = os.path.join(work, "piece.svg"), os.path.join(work, "piece.png")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(alone)
                r = subprocess.run([rsvg, "--format=png", "-o", png, src], capture_output=True, text=True)
                box = drawn_box(convert, png) if r.returncode == 0 else None
            else:
                path = os.path.join(pack, picture)
                box = drawn_box(convert, path) if os.path.exists(path) else None
            if box is None:
                problems.append("line %d (%s): %s cannot be measured" % (no, obj, picture))
                continue
            checked += 1
            for what, got, want in misfits(box, scale, want_w, want_h, factor):
                problems.append("line %d (%s): %s%s on the table is %.0f %s, not %.0f (%.3g times %.0f)"
                                % (no, obj, picture, " (%s)" % piece if piece else "", got, what, want, factor,
                                   want / factor))
    return problems, checked


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--doc", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--convert", default="convert")
    ap.add_argument("--svg", help="the art's SVG sources (assets/images), for the table's close-up")
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()
    with open(args.doc, encoding="utf-8") as f:
        text = f.read()
    problems, checked = check(text, args.pack, args.convert)
    if checked == 0 and not problems:
        problems.append("%s: no rows in its section '%s'" % (args.doc, SECTION))
    close = 0
    if args.svg:
        more, close = check_close_up(text, args.pack, args.convert, args.svg, args.rsvg)
        problems += more
        if close == 0 and not more:
            problems.append("%s: no rows in its section '%s'" % (args.doc, CLOSE_UP))
    for p in problems:
        print("picture size: " + p, file=sys.stderr)
    if not problems:
        print("picture sizes: %d pictures match their objects' sizes%s"
              % (checked, ", %d on the table at the close-up's factor" % close if args.svg else ""))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
