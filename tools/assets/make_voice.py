#!/usr/bin/env python3
"""Speaks one voice line into an MP3.

    make_voice.py <words.txt> <out.mp3> [--text2wave P] [--sox P] [--lame P]

The whole game uses one voice: Festival's US "slt" HTS voice. Spoken a little slower than it likes
(small children listen), with the silence around the words trimmed, levels brought to a common loudness
with the peaks kept at -3 dBFS, and a short fade at each end so nothing clicks."""
import argparse
import math
import os
import re
import subprocess
import sys
import tempfile

SPEED = 0.7           # the voice's own pace is brisk: slowed in the vocoder, where the pitch stays,
TEMPO = 0.88          # and a little more afterwards, which also stretches the vowels
TARGET_RMS_DB = -17.0  # common loudness of every line
PEAK_DB = -3.0         # never louder than this


def run(cmd, label):
    p = subprocess.run(cmd, capture_output=True, text=True)
    if p.returncode != 0:
        print(f"asset error: voice '{label}': {' '.join(cmd[:1])} failed\n{p.stderr}", file=sys.stderr)
        sys.exit(1)
    return p


def levels(sox, wav, label):
    err = run([sox, wav, "-n", "stat"], label).stderr
    peak = float(re.search(r"Maximum amplitude:\s+([-\d.e]+)", err).group(1))
    low = float(re.search(r"Minimum amplitude:\s+([-\d.e]+)", err).group(1))
    rms = float(re.search(r"RMS\s+amplitude:\s+([-\d.e]+)", err).group(1))
    peak = max(peak, -low)
    if peak <= 0 or rms <= 0:
        print(f"asset error: voice '{label}': the synthesiser produced silence", file=sys.stderr)
        sys.exit(1)
    return 20 * math.log10(peak), 20 * math.log10(rms)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("words")
    ap.add_argument("out")
    ap.add_argument("--text2wave", default="text2wave")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--lame", default="lame")
    a = ap.parse_args()
    label = os.path.basename(a.out)
    with open(a.words, encoding="utf-8") as f:
        words = f.read().strip()
    if not words:
        print(f"asset error: voice '{label}': no words", file=sys.stderr)
        sys.exit(1)

    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(a.out))) as tmp:
        raw, shaped, final = (os.path.join(tmp, n) for n in ("raw.wav", "shaped.wav", "final.wav"))
        text = os.path.join(tmp, "words.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write(words + "\n")
        run([a.text2wave, "-eval", "(voice_cmu_us_slt_arctic_hts)",
             "-eval", f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {SPEED}))))',
             "-o", raw, text], label)
        # Trim the silence around the words, slow down a little more, take away rumble and a touch of hiss for a warmer sound, and
        # resample for the mixer.
        run([a.sox, raw, "-b", "16", shaped,
             "silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse",
             "tempo", "-s", str(TEMPO), "highpass", "70", "bass", "+2", "treble", "-2",
             "rate", "-v", "44100"], label)
        peak_db, rms_db = levels(a.sox, shaped, label)
        gain = min(TARGET_RMS_DB - rms_db, PEAK_DB - peak_db)
        run([a.sox, shaped, "-b", "16", final, "gain", f"{gain:.2f}",
             "fade", "q", "0.01", "-0", "0.06", "pad", "0.04", "0.12"], label)
        tmp_mp3 = os.path.join(tmp, "out.mp3")
        run([a.lame, "--quiet", "--noreplaygain", "-m", "m", "-V", "4", final, tmp_mp3], label)
        os.replace(tmp_mp3, a.out)


if __name__ == "__main__":
    main()
