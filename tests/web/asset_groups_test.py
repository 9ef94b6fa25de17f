#!/usr/bin/env python3
"""The web game's split pack holds what each dish asks for.

    asset_groups_test.py GAME SOURCE_DIR PACK_DIR

Splits the pack as the web build does (tools/web/asset_groups.py), then plays every dish's playthrough script
headless with only the files the browser has by then: the start's and that dish's. A file the dish asks for
outside them would be fetched too late in the browser (an empty sprite, or silence): here it is an
"asset.missing" in the trace, and the test fails naming it. A pack that is cut wrong fails too (a pack whose
files do not add up to its size, a file of the pack in no group)."""
import json
import os
import subprocess
import sys
import tempfile

GAME, SOURCE, PACK = sys.argv[1:4]
DISHES = [("juice", "Juice"), ("eggtoast", "EggToast"), ("pancake", "Pancake"), ("omelette", "Omlet"),
          ("baconham", "BaconHam")]

failures = []
with tempfile.TemporaryDirectory(dir=os.environ.get("TEST_TMPDIR")) as tmp:
    split = os.path.join(tmp, "split")
    subprocess.run([sys.executable, os.path.join(SOURCE, "tools/web/asset_groups.py"), "--src",
                    os.path.join(SOURCE, "src"), "--pack", PACK, "--patterns",
                    os.path.join(SOURCE, "tools/asset_patterns.tsv"), "--out", split, "--list"], check=True)
    with open(os.path.join(split, "groups.json"), encoding="utf-8") as f:
        groups = json.load(f)
    with open(os.path.join(split, "start", "packs.json"), encoding="utf-8") as f:
        index = json.load(f)

    # Every file of the pack is in the start or in a pack, and each pack is its files end to end.
    in_packs = set()
    for name, files in index["packs"].items():
        in_packs.update(f for f, _ in files)
        size = os.path.getsize(os.path.join(split, "packs", name))
        if size != sum(n for _, n in files):
            failures.append(f"{name} is {size} bytes, its files {sum(n for _, n in files)}")
    lost = set(os.listdir(PACK)) - set(os.listdir(os.path.join(split, "start"))) - in_packs
    if lost:
        failures.append("files of the pack in no group: " + ", ".join(sorted(lost)))

    for script, dish in DISHES:
        if set(groups[dish]) != {f for p in index["groups"][dish] for f, _ in index["packs"][p]}:
            failures.append(f"the {dish}'s packs do not hold its files")
        folder = os.path.join(tmp, dish)
        os.mkdir(folder)
        for f in groups["start"] + groups[dish]:
            os.symlink(os.path.join(PACK, f), os.path.join(folder, f))
        trace = os.path.join(tmp, dish + ".trace")
        run = subprocess.run([GAME, "--headless", "--seed", "7", "--assets", folder, "--trace", trace, "--script",
                              os.path.join(SOURCE, "tests/scripts", script + ".script")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
        if run.returncode != 0:
            failures.append(f"the {dish} did not play to its end ({run.returncode}):\n{run.stdout[-2000:]}")
            continue
        with open(trace, encoding="utf-8") as f:
            events = [json.loads(line) for line in f if line.strip()]
        missing = [e["file"] for e in events if e.get("ev") == "asset.missing"]
        scenes = [e["scene"] for e in events if e.get("ev") == "scene.run"]
        if missing:
            failures.append(f"the {dish} asks for files outside its group: " + ", ".join(missing))
        if not any(s.startswith(dish + "_S") for s in scenes):
            failures.append(f"the {dish}'s script never reached the dish: {scenes}")
        print(f"{dish}: {len(groups[dish])} files beside the start's {len(groups['start'])}, "
              f"{len(missing)} missing")

for f in failures:
    print("FAIL " + f)
sys.exit(1 if failures else 0)
