#!/usr/bin/env python3
"""Plays every dish's playthrough headless and takes a screenshot at the end of each stage and at the start of
the next, so the same food can be compared from the pan to the plate.

    tools/shots/pan_to_plate.py --game build/tavolette --out /tmp/shots [--dish baconham]

Writes OUT/<dish>_<n>_end.png (the stage just before its Next button is pressed) and OUT/<dish>_<n>_start.png
(the next stage once its first things have come in), n counting the stages from 1, and OUT/<dish>_sheet.png,
all of them side by side (ImageMagick's montage).
"""
import argparse
import os
import subprocess
import sys

DISHES = ["juice", "eggtoast", "pancake", "omelette", "baconham"]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def with_screenshots(lines, out, dish):
    """The script with a screenshot before every Next press and before the next stage's first action."""
    result, stage, pending = [], 1, False
    for line in lines:
        cmd = line.split("#", 1)[0].split()
        if pending and cmd and cmd[0] != "wait":
            result.append("screenshot %s/%s_%d_start.png" % (out, dish, stage))
            pending = False
        if cmd[:2] == ["tapnode", "nextButton"]:
            result.append("screenshot %s/%s_%d_end.png" % (out, dish, stage))
            stage += 1
            pending = True
        result.append(line)
    return result, stage


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "tavolette"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--dish", action="append", choices=DISHES)
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for dish in args.dish or DISHES:
        with open(os.path.join(ROOT, "tests", "scripts", dish + ".script")) as f:
            lines, stages = with_screenshots(f.read().splitlines(), out, dish)
        script = os.path.join(out, dish + ".script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        r = subprocess.run([args.game, "--headless", "--seed", "1", "--script", script])
        if r.returncode != 0:
            sys.exit("%s: the playthrough ended with %d" % (dish, r.returncode))
        shots = []
        for n in range(1, stages):
            start = os.path.join(out, "%s_%d_start.png" % (dish, n))
            if os.path.exists(start):
                shots.append(start)
            shots.append(os.path.join(out, "%s_%d_end.png" % (dish, n)))
        subprocess.run(["montage", *shots, "-tile", "x1", "-geometry", "384x512+4+4",
                        os.path.join(out, dish + "_sheet.png")], check=True)


if __name__ == "__main__":
    main()
