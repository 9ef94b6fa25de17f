#!/usr/bin/env python3
"""Writes the pack's list of spoken lines: which effects are voices, and how long each one speaks.

    voice_list.py <out voices.list> <pack dir> <lame> <voice.mp3>...

One line per voice, "file name<TAB>seconds", the length as the game's mixer decodes it (lame's decoder drops
the encoder's delay and padding, as the mixer does). The game hands the list to its audio at start, which
then lets one voice speak at a time and knows, with or without a sound device, whether one is speaking."""
import os
import subprocess
import sys
import tempfile
import wave


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    out, pack, lame, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "voice.wav")
        for name in sorted(set(names)):
            p = subprocess.run([lame, "--decode", "--quiet", os.path.join(pack, name), wav],
                               capture_output=True, text=True)
            if p.returncode != 0:
                print(f"asset error: voices.list: cannot decode '{name}'\n{p.stderr}", file=sys.stderr)
                sys.exit(1)
            with wave.open(wav, "rb") as w:
                rows.append(f"{name}\t{w.getnframes() / w.getframerate():.3f}\n")
    text = "# Spoken lines of the pack and their lengths in seconds (made by the build from voices.tsv).\n"
    text += "".join(rows)
    tmp_out = out + ".tmp"
    with open(tmp_out, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp_out, out)


if __name__ == "__main__":
    main()
