#!/usr/bin/env python3
"""Speaks one voice line into an MP3.

    make_voice.py <words.txt> <out.mp3> [--text2wave P] [--sox P] [--lame P]

The whole game uses one voice: Festival's US "slt" HTS voice. Spoken slower than it likes (small children
listen): every line is paced to at most MAX_WORDS_PER_S over its spoken part, slowing the voice's own model
further for the lines it says briskly. The silence around the words is trimmed (gently: the voice's final
consonants are soft), levels are brought to a common loudness with the peaks kept at -3 dBFS (a lookahead
limiter takes the few sharp peaks off lines that would otherwise stay quiet), and a short fade at each end
keeps anything from clicking."""
import argparse
import array
import collections
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

SPEED = 0.7           # the voice's own pace is brisk: slowed in the vocoder, where the pitch stays,
MIN_SPEED = 0.3       # (never slower than this there: the vowels start to drawl)
TEMPO = 0.88          # and a little more afterwards, which also stretches the vowels
MAX_WORDS_PER_S = 2.5  # pace of every line over its spoken part
TARGET_RMS_DB = -17.0  # common loudness of every line
PEAK_DB = -3.0         # never louder than this
MAX_LIMIT_DB = 5.0     # the limiter takes at most this much off the peaks
LOOKAHEAD_S = 0.005    # the limiter sees a peak coming this early and eases the gain down over that time,
RELEASE_S = 0.08       # and lets it back up with this time constant
TRIM = ["silence", "1", "0.02", "0.1%", "reverse", "silence", "1", "0.02", "0.1%", "reverse"]


def run(cmd, label):
    p = subprocess.run(cmd, capture_output=True, text=True)
    if p.returncode != 0:
        print(f"asset error: voice '{label}': {' '.join(cmd[:1])} failed\n{p.stderr}", file=sys.stderr)
        sys.exit(1)
    return p


def levels(sox, wav, label):
    err = run([sox, "-R", wav, "-n", "stat"], label).stderr
    peak = float(re.search(r"Maximum amplitude:\s+([-\d.e]+)", err).group(1))
    low = float(re.search(r"Minimum amplitude:\s+([-\d.e]+)", err).group(1))
    rms = float(re.search(r"RMS\s+amplitude:\s+([-\d.e]+)", err).group(1))
    peak = max(peak, -low)
    if peak <= 0 or rms <= 0:
        print(f"asset error: voice '{label}': the synthesiser produced silence", file=sys.stderr)
        sys.exit(1)
    return 20 * math.log10(peak), 20 * math.log10(rms)


def limit(src, dst, ceiling):
    """Lookahead peak limiter: no sample of dst exceeds ceiling (full scale 1.0). The gain drops smoothly
    over LOOKAHEAD_S before a peak and recovers with RELEASE_S, so the quiet parts keep their level."""
    with wave.open(src, "rb") as w:
        params = w.getparams()
        x = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        x.byteswap()
    n, ahead = len(x), max(1, int(params.framerate * LOOKAHEAD_S))
    c = ceiling * 32767
    need = [min(1.0, c / abs(v)) if v else 1.0 for v in x]
    # Smallest gain needed over the next `ahead` samples (a sliding minimum), then the release.
    lows, window = [1.0] * n, collections.deque()
    for i in range(n - 1, -1, -1):
        while window and need[window[-1]] >= need[i]:
            window.pop()
        window.append(i)
        if window[0] > i + ahead:
            window.popleft()
        lows[i] = need[window[0]]
    back = 1 - math.exp(-1 / (params.framerate * RELEASE_S))
    g = 1.0
    for i in range(n):
        g = lows[i] if lows[i] < g else g + (lows[i] - g) * back
        lows[i] = g
    # Averaging over the lookahead turns each drop into a ramp; every value averaged already covers the
    # sample's own need, so the ramp never lets a peak through.
    out, total = array.array("h", bytes(2 * n)), float(ahead)
    for i in range(n):
        total += lows[i] - (lows[i - ahead] if i >= ahead else 1.0)
        out[i] = int(x[i] * total / ahead)
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(dst, "wb") as w:
        w.setparams(params)
        w.writeframes(out.tobytes())


def spoken_length(sox, wav, label):
    """Seconds from the first to the last moment louder than 47 dB under the line's peak (once levelled,
    -50 dBFS: below that nothing is heard over the game)."""
    peak_db, _ = levels(sox, wav, label)
    quiet = f"{peak_db - 47:.1f}d"
    err = run([sox, "-R", wav, "-n", "silence", "1", "0.01", quiet, "reverse", "silence", "1", "0.01", quiet, "reverse",
               "stat"], label).stderr
    return float(re.search(r"Length \(seconds\):\s+([\d.e]+)", err).group(1))


def synthesise(a, text, speed, raw, shaped, label):
    """Speaks the words at the vocoder speed given, then trims, slows and shapes them; returns the spoken length."""
    run([a.text2wave, "-eval", "(voice_cmu_us_slt_arctic_hts)",
         "-eval", f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {speed:.3f}))))',
         "-o", raw, text], label)
    # Trim the silence around the words, slow down a little more, take away rumble and a touch of hiss for a
    # warmer sound, and resample for the mixer. The voice comes out at full scale: room is made first, so the
    # bass lift cannot clip it (the level is set afterwards anyway).
    run([a.sox, "-R", raw, "-b", "16", shaped, *TRIM, "gain", "-6",
         "tempo", "-s", str(TEMPO), "highpass", "70", "bass", "+2", "treble", "-2",
         "rate", "-v", "44100"], label)
    return spoken_length(a.sox, shaped, label)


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
        words = f.read().replace("\u00a0", " ").strip()
    if not words:
        print(f"asset error: voice '{label}': no words", file=sys.stderr)
        sys.exit(1)

    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(a.out))) as tmp:
        raw, shaped, limited, final = (os.path.join(tmp, n)
                                       for n in ("raw.wav", "shaped.wav", "limited.wav", "final.wav"))
        text = os.path.join(tmp, "words.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write(words + "\n")
        # The voice's model gives some words (short exclamations, "egg", "meat") far less time than others:
        # slow it further for those lines until the pace is right, a little extra stretch after that if need be.
        n_words = len(words.split())
        speed = SPEED
        spoken = synthesise(a, text, speed, raw, shaped, label)
        for _ in range(4):
            if n_words / spoken <= MAX_WORDS_PER_S or speed <= MIN_SPEED:
                break
            # The model stretches the words less than asked (the pauses take more), hence a few rounds.
            speed = max(MIN_SPEED, speed * spoken * MAX_WORDS_PER_S / n_words)
            spoken = synthesise(a, text, speed, raw, shaped, label)
        if n_words / spoken > MAX_WORDS_PER_S:
            stretch = max(0.8, spoken * MAX_WORDS_PER_S / n_words)
            run([a.sox, "-R", shaped, limited, "tempo", "-s", f"{stretch:.3f}"], label)
            os.replace(limited, shaped)

        peak_db, rms_db = levels(a.sox, shaped, label)
        excess = peak_db + (TARGET_RMS_DB - rms_db) - PEAK_DB
        if excess > 0.5:
            # A few loud moments (often a stressed last vowel) would keep this line quiet: their peaks come down
            # by up to MAX_LIMIT_DB and the rest of the line is untouched.
            cut = min(excess, MAX_LIMIT_DB)
            limit(shaped, limited, 10 ** ((peak_db - cut) / 20))
            os.replace(limited, shaped)
            peak_db, rms_db = levels(a.sox, shaped, label)
        gain = min(TARGET_RMS_DB - rms_db, PEAK_DB - peak_db)
        run([a.sox, "-R", shaped, "-b", "16", final, "gain", f"{gain:.2f}",
             "fade", "q", "0.01", "-0", "0.03", "pad", "0.04", "0.12"], label)
        tmp_mp3 = os.path.join(tmp, "out.mp3")
        run([a.lame, "--quiet", "--noreplaygain", "-m", "m", "-V", "4", final, tmp_mp3], label)
        os.replace(tmp_mp3, a.out)


if __name__ == "__main__":
    main()
