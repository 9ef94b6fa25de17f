#!/usr/bin/env python3
"""Makes the README's pictures with the game's own automation: the title screen, and a strip of the five
finished dishes as their photo cards show them.

    tools/shots/readme_pictures.py [--game build/tavolette] [--out docs]

Plays the title screen and each dish's playthrough (tests/scripts) headless up to its decoration stage's
end, opens the photo card there and takes a screenshot; the cards are cut out and laid side by side
(ImageMagick). Writes OUT/screenshot.png (the title, half size) and OUT/dishes.png, both in full colour (a
palette of 256 colours puts blocks of wrong colour over the tablecloth and the wall).
"""
import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The dish, and which press of the Next button leaves its decoration stage.
DISHES = [("juice", 3), ("eggtoast", 3), ("pancake", 3), ("omelette", 3), ("baconham", 2)]
# The photo card open on the 768 x 1024 screen: its frame, 728 x 962 at 0.7 round the screen's centre, down
# to where the card's buttons begin.
CARD = "510x656+129+175"


def play(game, script_text, work, name):
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write(script_text)
    r = subprocess.run([game, "--headless", "--seed", "1", "--script", script])
    if r.returncode != 0:
        sys.exit("%s: the game ended with %d" % (name, r.returncode))


def small_png(src, dst, *resize):
    subprocess.run(["convert", src, *resize, "-strip", "-depth", "8",
                    "-define", "png:compression-level=9", "PNG24:" + dst], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "tavolette"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"))
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as work:
        # The title once its board has dropped in, at the frame where the swinging more-games sign hangs
        # straight.
        title = os.path.join(work, "title.png")
        play(args.game, "wait 9.05\nscreenshot %s\nquit\n" % title, work, "title")
        small_png(title, os.path.join(args.out, "screenshot.png"), "-resize", "50%")

        cards = []
        for dish, press in DISHES:
            with open(os.path.join(ROOT, "tests", "scripts", dish + ".script")) as f:
                lines = f.read().splitlines()
            out, seen = [], 0
            shot = os.path.join(work, dish + ".png")
            for line in lines:
                if line.split("#", 1)[0].split()[:2] == ["tapnode", "nextButton"]:
                    seen += 1
                    if seen == press:
                        out += ["tapnode cameraButton", "wait 1.6", "screenshot " + shot, "quit"]
                        break
                out.append(line)
            play(args.game, "\n".join(out) + "\n", work, dish)
            card = os.path.join(work, dish + "_card.png")
            subprocess.run(["convert", shot, "-crop", CARD, "+repage", "-resize", "200x", card], check=True)
            cards.append(card)
        strip = os.path.join(work, "dishes.png")
        subprocess.run(["montage", *cards, "-tile", "x1", "-geometry", "+6+0", "-background", "white", strip],
                       check=True)
        small_png(strip, os.path.join(args.out, "dishes.png"))


if __name__ == "__main__":
    main()
