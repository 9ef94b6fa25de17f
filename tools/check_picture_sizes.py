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
12 % (at least 4 units) in each compared direction. Exits 1 naming every mismatch or missing picture.
"""
import argparse
import os
import re
import subprocess
import sys

SECTION = "## One thing, one size"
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


def rows(doc_text):
    """The table rows of the section: (line number, object, size text, pictures text, scale text)."""
    inside = False
    for no, line in enumerate(doc_text.splitlines(), 1):
        if line.startswith("## "):
            inside = line.strip() == SECTION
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
            w, h = box[0] * scale, box[1] * scale
            for what, got, want in (("wide", w, want_w), ("high", h, want_h)):
                if want is not None and abs(got - want) > max(MIN_SLACK, TOLERANCE * want):
                    problems.append("line %d (%s): %s at %.3g draws it %.0f %s, not %.0f"
                                    % (no, obj, name, scale, got, what, want))
    return problems, checked


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--doc", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--convert", default="convert")
    args = ap.parse_args()
    with open(args.doc, encoding="utf-8") as f:
        text = f.read()
    problems, checked = check(text, args.pack, args.convert)
    if checked == 0 and not problems:
        problems.append("%s: no rows in its section '%s'" % (args.doc, SECTION))
    for p in problems:
        print("picture size: " + p, file=sys.stderr)
    if not problems:
        print("picture sizes: %d pictures match their objects' sizes" % checked)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
