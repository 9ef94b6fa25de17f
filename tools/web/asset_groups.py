#!/usr/bin/env python3
"""Splits the asset pack for the web: what the first screens need, and what each dish needs.

    asset_groups.py --src <src dir> --pack <pack dir> --patterns <asset_patterns.tsv> --out <dir>

The names come from the code itself, as tools/check_asset_names.py reads them (string literals naming a
.png, .mp3 or .plist, with %d filled from the patterns table): every source file is followed through its
project includes (a header brings in its own .cpp), and a particle file brings in the picture it draws.

- The start: what the game's start-up, the loading screen, the title and the dish list reach (src/app and
  src/menus), with the pack's indexes and every file the code does not name (so that nothing the code asks
  for in a way this script cannot see is fetched late). It is preloaded before the first frame.
- A dish (the scenes <Dish>_S<n>): what its stages reach, less the start.

The dishes' files are put in packs by which dishes use them, so that a file is fetched once whichever dish
comes first: a file only the juice uses is in the juice's pack, one all plate dishes use in their shared pack.
A pack is its files one after another; the index (packs.json, in the start) lists each pack's files with their
sizes, in order, and each dish's packs.

Writes <out>/start/ (the start's files, linked or copied, with packs.json) and <out>/packs/*.pack, and prints
a summary. With --list, writes <out>/groups.json as well: each group's files (for the tests).
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_asset_names as names  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
DISH_SCENE = re.compile(r"^([A-Za-z]+)_S\d+\.cpp$")
TEXTURE = re.compile(r"<key>\s*texture\s*</key>\s*<string>([^<]+)</string>")
INDEXES = ("picture_sizes.tsv", "voices.list")


class Source:
    def __init__(self, src, patterns):
        self.src = src
        self.table, problems = names.read_patterns(patterns)
        if problems:
            raise SystemExit("\n".join(problems))
        self.files = {}  # path relative to src -> text
        for root, dirs, files in os.walk(src):
            dirs.sort()
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    p = os.path.join(root, f)
                    with open(p, encoding="utf-8", errors="replace") as fh:
                        self.files[os.path.relpath(p, src)] = fh.read()

    def resolve(self, including, name):
        for base in (os.path.dirname(including), "", "platform"):
            p = os.path.normpath(os.path.join(base, name))
            if p in self.files:
                return p
        return None

    def reach(self, roots):
        """Every project source file the roots reach through includes (a header with its own .cpp)."""
        seen, todo = set(), list(roots)
        while todo:
            f = todo.pop()
            if f in seen or f not in self.files:
                continue
            seen.add(f)
            todo += [r for r in (self.resolve(f, n) for n in INCLUDE.findall(self.files[f])) if r]
            if f.endswith(".h"):
                todo.append(f[:-2] + ".cpp")
        return seen

    def asset_names(self, files):
        out = set()
        for f in files:
            for _, value in names.literals(self.files[f]):
                if not names.ASSET.match(value) or value.startswith("."):
                    continue
                if "%d" in value:
                    out.update(names.expand(value, n) for n in self.table.get(value, ()))
                elif "%" not in value:
                    out.add(value)
        return out


def with_textures(wanted, pack_dir, pack):
    out = set(wanted)
    for f in sorted(wanted):
        if f.endswith(".plist") and f in pack:
            with open(os.path.join(pack_dir, f), encoding="utf-8", errors="replace") as fh:
                out.update(t.strip() for t in TEXTURE.findall(fh.read()))
    return out


def groups(src_dir, pack_dir, patterns):
    """{"start": set, "<Dish>": set, ...} of files of the pack; every file of the pack is in the start or a dish."""
    source = Source(src_dir, patterns)
    pack = set(os.listdir(pack_dir))
    start_roots = [f for f in source.files if f.startswith(("app" + os.sep, "menus" + os.sep))]
    start = with_textures(source.asset_names(source.reach(start_roots)), pack_dir, pack)
    dish_roots = {}
    for f in source.files:
        m = DISH_SCENE.match(os.path.basename(f))
        if m and f.startswith("stages" + os.sep):
            dish_roots.setdefault(m.group(1), []).append(f)
    dishes = {d: with_textures(source.asset_names(source.reach(r)), pack_dir, pack) for d, r in dish_roots.items()}
    named = set().union(*dishes.values()) if dishes else set()
    # The indexes, and whatever the code names in ways not seen here, come first.
    start |= set(INDEXES) | (pack - named)
    out = {"start": start & pack}
    for d, files in sorted(dishes.items()):
        out[d] = (files & pack) - start
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--patterns", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args(argv)
    g = groups(a.src, a.pack, a.patterns)
    dishes = [d for d in g if d != "start"]

    # Packs by the set of dishes that use a file.
    users = {}
    for d in dishes:
        for f in g[d]:
            users.setdefault(f, set()).add(d)
    by_users = {}
    for f, us in users.items():
        by_users.setdefault(tuple(sorted(us)), []).append(f)

    start_dir, packs_dir = os.path.join(a.out, "start"), os.path.join(a.out, "packs")
    for d in (start_dir, packs_dir):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    for f in sorted(g["start"]):
        src, dst = os.path.join(a.pack, f), os.path.join(start_dir, f)
        try:
            os.link(src, dst)
        except OSError:
            shutil.copy2(src, dst)

    index = {"packs": {}, "groups": {d: [] for d in dishes}}
    for us, files in sorted(by_users.items(), key=lambda kv: (-len(kv[0]), kv[0])):
        files.sort()
        blob = bytearray()
        listing = []
        for f in files:
            with open(os.path.join(a.pack, f), "rb") as fh:
                data = fh.read()
            blob += data
            listing.append([f, len(data)])
        label = "-".join(u.lower() for u in us) if len(us) < len(dishes) else "dishes"
        name = f"{label}-{hashlib.sha256(bytes(blob)).hexdigest()[:12]}.pack"
        with open(os.path.join(packs_dir, name), "wb") as fh:
            fh.write(blob)
        index["packs"][name] = listing
        for u in us:
            index["groups"][u].append(name)
    with open(os.path.join(start_dir, "packs.json"), "w", encoding="utf-8") as fh:
        json.dump(index, fh, separators=(",", ":"), sort_keys=True)
    if a.list:
        with open(os.path.join(a.out, "groups.json"), "w", encoding="utf-8") as fh:
            json.dump({k: sorted(v) for k, v in g.items()}, fh, indent=1, sort_keys=True)

    size = lambda fs: sum(os.path.getsize(os.path.join(a.pack, f)) for f in fs)  # noqa: E731
    print(f"asset groups: the start {len(g['start'])} files, {size(g['start']) / 1e6:.2f} MB; " +
          ", ".join(f"{d} {len(g[d])} files {size(g[d]) / 1e6:.2f} MB" for d in dishes) +
          f"; {len(index['packs'])} packs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
