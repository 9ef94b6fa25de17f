#!/usr/bin/env python3
"""Checks that every asset the game can ask for is in the asset pack.

    check_asset_names.py --src <src dir> --pack <pack dir> --patterns <asset_patterns.tsv>

Every string literal in src/**/*.cpp and src/**/*.h that names a ".png", ".mp3" or ".plist" file must be a
file of the pack. A literal with %d (a name the code fills with a number, such as "Appri_%d.mp3") needs a
row in the patterns table, tab-separated:

    pattern<TAB>first<TAB>last

For a pattern with several %d, first and last are comma-separated, one number per %d
("Juice3_use_%d_%d.png<TAB>1,1<TAB>1,8"). A pattern may have several rows; it then stands for all of
them together. Names built in other ways (joined strings) are not seen by this check."""
import argparse
import itertools
import os
import re
import sys

ASSET = re.compile(r"^[^/\\]+\.(png|mp3|plist)$")


SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?",
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def unescape(body):
    """The bytes a C++ narrow string literal stands for, as UTF-8 text (\\u00a0 and \\xc2\\xa0 alike)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 >= len(body):
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            width = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + width], 16)).encode("utf-8")
            i += 2 + width
        elif e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out += SIMPLE_ESCAPES.get(e, e).encode("utf-8")
            i += 2
    return out.decode("utf-8", errors="replace")


def literals(text):
    """Yields (line, value) for every string literal outside comments."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end
            line += text.count("\n", i, end)
            i = end + len(m.group(1)) + 2
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            # A digit separator (1'000) is not a character literal.
            i = j + 1 if (i == 0 or not text[i - 1].isalnum()) else i + 1
        elif c == '"':
            # Adjacent literals ("Pour\\xc2\\xa0" "batter.mp3") are one string, as the compiler joins them.
            start, value = line, ""
            j = i
            while j < n and text[j] == '"':
                j += 1
                buf = []
                while j < n and text[j] != '"' and text[j] != "\n":
                    if text[j] == "\\" and j + 1 < n:
                        buf.append(text[j:j + 2])
                        j += 2
                    else:
                        buf.append(text[j])
                        j += 1
                value += unescape("".join(buf))
                k = j + 1
                while k < n and text[k] in " \t\r\n":
                    k += 1
                if k < n and text[k] == '"':
                    line += text.count("\n", j, k)
                    j = k
                else:
                    break
            yield start, value
            i = j + 1
        else:
            i += 1


def read_patterns(path):
    """pattern -> set of tuples of numbers, and a list of problems with the table itself."""
    table, problems = {}, []
    if not os.path.exists(path):
        return table, [f"{path}: no patterns table"]
    with open(path, encoding="utf-8") as f:
        for no, row in enumerate(f, 1):
            row = row.rstrip("\n")
            if not row.strip() or row.lstrip().startswith("#"):
                continue
            cells = row.split("\t")
            if len(cells) != 3:
                problems.append(f"{path}:{no}: needs pattern<TAB>first<TAB>last")
                continue
            pattern, first, last = cells
            k = pattern.count("%d")
            try:
                lo = [int(x) for x in first.split(",")]
                hi = [int(x) for x in last.split(",")]
            except ValueError:
                problems.append(f"{path}:{no}: first and last must be whole numbers")
                continue
            if k == 0 or len(lo) != k or len(hi) != k:
                problems.append(f"{path}:{no}: '{pattern}' has {k} %d but the row gives {len(lo)} and {len(hi)} numbers")
                continue
            if any(a > b for a, b in zip(lo, hi)):
                problems.append(f"{path}:{no}: first is after last")
                continue
            table.setdefault(pattern, set()).update(itertools.product(*(range(a, b + 1) for a, b in zip(lo, hi))))
    return table, problems


def expand(pattern, numbers):
    parts = pattern.split("%d")
    out = parts[0]
    for value, rest in zip(numbers, parts[1:]):
        out += str(value) + rest
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--patterns", required=True)
    a = ap.parse_args(argv)

    if not os.path.isdir(a.pack):
        print(f"asset check: no asset pack at {a.pack} (build the asset_pack target first)")
        return 1
    pack = set(os.listdir(a.pack))
    table, problems = read_patterns(a.patterns)

    wanted = {}  # name -> first place it is asked for
    patterns_used = set()
    for root, dirs, files in os.walk(a.src):
        dirs.sort()
        for fname in sorted(files):
            if not fname.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, fname)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            rel = os.path.relpath(path, os.path.dirname(os.path.abspath(a.src)))
            for line, value in literals(text):
                if not ASSET.match(value) or value.startswith("."):
                    continue
                where = f"{rel}:{line}"
                if "%d" in value:
                    if value not in table:
                        problems.append(f"{where}: \"{value}\" has %d but {os.path.basename(a.patterns)} has no "
                                        f"row for it: add \"{value}<TAB>first<TAB>last\"")
                        continue
                    patterns_used.add(value)
                    for numbers in sorted(table[value]):
                        wanted.setdefault(expand(value, numbers), where + f" (\"{value}\")")
                elif "%" in value:
                    problems.append(f"{where}: \"{value}\": only %d can be filled in an asset name")
                else:
                    wanted.setdefault(value, where)

    missing = sorted(n for n in wanted if n not in pack)
    for name in missing:
        problems.append(f"{wanted[name]}: \"{name}\" is not in the asset pack")
    if problems:
        print(f"asset check: {len(problems)} problem(s)")
        for p in problems:
            print("  " + p)
        return 1
    print(f"asset check: all {len(wanted)} asset names the code asks for are in the pack")
    unused = sorted(set(table) - patterns_used)
    if unused:
        print("  (patterns with no literal in the code: " + ", ".join(unused) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
