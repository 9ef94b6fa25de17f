#!/usr/bin/env python3
"""The desktop icon as one self-contained SVG: the home-screen icon (tools/web/icon.svg) with each picture it
places by <image href="FILE.svg"> written into it as a nested <svg>, so that it scales as a drawing.

    make_icon.py ICON.svg PICTURE_DIR OUT.svg
"""
import os
import re
import sys


def inline(icon_text, picture_dir):
    def nested(m):
        attrs = m.group(1)
        href = re.search(r'(?:xlink:)?href="([^"]+\.svg)"', attrs)
        if not href:
            return m.group(0)
        with open(os.path.join(picture_dir, os.path.basename(href.group(1))), encoding="utf-8") as f:
            picture = f.read()
        root = re.search(r"<svg\b([^>]*)>(.*)</svg>", picture, re.S)
        if not root:
            sys.exit(f"make_icon: {href.group(1)} has no <svg> root")
        box = re.search(r'viewBox="([^"]+)"', root.group(1))
        place = " ".join(f'{k}="{v}"' for k, v in re.findall(r'\b(x|y|width|height)="([^"]*)"', attrs))
        view = f' viewBox="{box.group(1)}"' if box else ""
        return f"<svg {place}{view}>{root.group(2)}</svg>"

    return re.sub(r"<image\b([^>]*?)/>", nested, icon_text)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    icon, pictures, out = sys.argv[1:]
    with open(icon, encoding="utf-8") as f:
        text = inline(f.read(), pictures)
    if "<image" in text:
        sys.exit("make_icon: a picture of the icon could not be written into it")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
