#!/usr/bin/env python3
"""Writes the pack's index of picture sizes: the size of every picture, read from its PNG header.

    picture_sizes.py OUTPUT [--smaller NAME.png=K ...] PICTURE.png ...

The game reads it (src/platform/Texture.h, kPictureSizesFile) so that a picture it cannot use (missing, cut
short, damaged) still takes its place on screen as an empty box of the size the layout was made for, and so
that a picture the pack stores K times smaller a side (each one named with --smaller, K from 2 to 4: soft
rays, a flat shade) is drawn at its full size: the index records K times its header's size. One line a
picture, "file<TAB>width<TAB>height", sorted by name; the last line is "crc32<TAB>" and the CRC-32 of
every byte before it, as eight lowercase hex digits.
"""
import os
import struct
import sys
import zlib


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) != 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit(f"asset error: {path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    args = sys.argv[2:]
    smaller = {}
    while len(args) >= 2 and args[0] == "--smaller":
        name, _, k = args[1].rpartition("=")
        if not name or k not in ("2", "3", "4"):
            sys.exit(f"asset error: --smaller {args[1]!r} is not NAME.png=2, 3 or 4")
        smaller[name] = int(k)
        args = args[2:]
    rows = {}
    for path in args:
        name = os.path.basename(path)
        if "\t" in name or "\n" in name:
            sys.exit(f"asset error: picture name {name!r} holds a tab or a newline")
        w, h = png_size(path)
        k = smaller.get(name, 1)
        rows[name] = (k * w, k * h)
    missing = sorted(set(smaller) - set(rows))
    if missing:
        sys.exit(f"asset error: no picture {', '.join(missing)} to store smaller")
    text = "# Picture sizes of the pack: file, width, height (written by tools/assets/picture_sizes.py)\n"
    text += "".join(f"{name}\t{w}\t{h}\n" for name, (w, h) in sorted(rows.items()))
    data = text.encode("utf-8")
    data += b"crc32\t%08x\n" % (zlib.crc32(data) & 0xFFFFFFFF)
    tmp = out + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
