#!/usr/bin/env python3
"""Tests of the asset tools: the asset-name check, the picture tools and the synthesiser's loops.

    test_asset_tools.py [path to tavolette_synth]

Without a synthesiser path the loop tests are skipped."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import check_asset_names  # noqa: E402

SYNTH = None


class AssetNameCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.src = os.path.join(root, "src")
        self.pack = os.path.join(root, "pack")
        self.table = os.path.join(root, "patterns.tsv")
        os.makedirs(os.path.join(self.src, "stages"))
        os.makedirs(self.pack)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.src, rel)
        with open(path, "w") as f:
            f.write(text)

    def pack_files(self, *names):
        for n in names:
            open(os.path.join(self.pack, n), "w").close()

    def patterns(self, *rows):
        with open(self.table, "w") as f:
            f.write("# comment\n" + "".join(r + "\n" for r in rows))

    def run_check(self):
        from io import StringIO
        from contextlib import redirect_stdout
        out = StringIO()
        with redirect_stdout(out):
            rc = check_asset_names.main(["--src", self.src, "--pack", self.pack, "--patterns", self.table])
        return rc, out.getvalue()

    def test_complete_pack_passes_and_comments_and_other_strings_are_ignored(self):
        self.write("stages/Juice.cpp", '\n'.join([
            '// "Old.png" is gone',
            '/* "Older.mp3" too */',
            'auto a = "bg.png"; auto b = "Drink 2.mp3";',
            'auto c = "Juice3_use_%d_%d.png";  // stickers 1..3, straws 1..2',
            'auto d = "notes.txt"; auto e = ".png"; char q = \'"\'; int n = 1\'000;',
            'auto f = R"(raw "Raw.png" text)";',
            'auto g = "Sparkle.plist";',
            'auto h = "Pour\\u00a0batter.mp3"; auto i = "Pour\\xc2\\xa0"\n  "batter.mp3"; auto j = "Say \\"hi\\".mp3";',
        ]))
        self.write("stages/Juice.h", '#pragma once\ninline const char* kVoice = "Appri_%d.mp3";\n')
        self.patterns("Juice3_use_%d_%d.png\t1,1\t1,3", "Juice3_use_%d_%d.png\t2,1\t2,2", "Appri_%d.mp3\t1\t2")
        self.pack_files("bg.png", "Drink 2.mp3", "Sparkle.plist", "Appri_1.mp3", "Appri_2.mp3", "Pour\u00a0batter.mp3",
                        'Say "hi".mp3',
                        *[f"Juice3_use_1_{n}.png" for n in (1, 2, 3)], *[f"Juice3_use_2_{n}.png" for n in (1, 2)])
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)

    def test_missing_files_are_named_with_where_the_code_asks_for_them(self):
        self.write("stages/Juice.cpp", 'f("bg.png");\nf("Juice_grid_%d.png");\n')
        self.patterns("Juice_grid_%d.png\t1\t3")
        self.pack_files("Juice_grid_1.png", "Juice_grid_3.png")
        rc, out = self.run_check()
        self.assertEqual(rc, 1)
        self.assertIn('stages/Juice.cpp:1: "bg.png" is not in the asset pack', out)
        self.assertIn('"Juice_grid_2.png" is not in the asset pack', out)
        self.assertNotIn("Juice_grid_1.png", out)

    def test_table_problems_fail_with_a_clear_message(self):
        cases = [
            # (code, table rows, expected words)
            ('f("Deco_Meat_Use_%d.png");', [], 'has %d but patterns.tsv has no row for it'),
            ('f("a_%d_%d.png");', ["a_%d_%d.png\t1\t3"], "has 2 %d but the row gives 1 and 1 numbers"),
            ('f("a_%d.png");', ["a_%d.png\t3\t1"], "first is after last"),
            ('f("a_%d.png");', ["a_%d.png\tone\t3"], "whole numbers"),
            ('f("a_%s.png");', [], "only %d can be filled"),
        ]
        for code, rows, expected in cases:
            with self.subTest(code=code, rows=rows):
                self.write("stages/Deco.cpp", code + "\n")
                self.patterns(*rows)
                rc, out = self.run_check()
                self.assertEqual(rc, 1)
                self.assertIn(expected, out)

    def test_missing_pack_fails(self):
        os.rmdir(self.pack)
        self.patterns()
        rc, out = self.run_check()
        self.assertEqual(rc, 1)
        self.assertIn("no asset pack", out)


class PictureTools(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.d = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def test_template_rows_must_match_the_placeholders(self):
        template = os.path.join(self.d, "plate.svg")
        with open(template, "w") as f:
            f.write('<svg width="4" height="4"><rect fill="{{colour}}" stroke="{{ rim }}"/></svg>')
        out = os.path.join(self.d, "Deco_Plate_Use_1.svg")
        cases = [
            (["colour=#f00", "rim=#00f"], None),
            (["colour=#f00"], "no value for rim"),
            (["colour=#f00", "rim=#00f", "dots=3"], "no placeholder dots"),
            (["colour"], "is not key=value"),
        ]
        for pairs, error in cases:
            with self.subTest(pairs=pairs):
                p = subprocess.run([sys.executable, os.path.join(HERE, "expand_template.py"), template, out, *pairs],
                                   capture_output=True, text=True)
                if error is None:
                    self.assertEqual(p.returncode, 0, p.stderr)
                    with open(out) as f:
                        self.assertEqual(f.read(), '<svg width="4" height="4"><rect fill="#f00" stroke="#00f"/></svg>')
                else:
                    self.assertNotEqual(p.returncode, 0)
                    self.assertIn(error, p.stderr)
                    self.assertIn("Deco_Plate_Use_1.png", p.stderr)

    @unittest.skipUnless(shutil.which("rsvg-convert"), "no rsvg-convert")
    def test_a_broken_picture_fails_naming_its_file_and_leaves_no_png(self):
        svg = os.path.join(self.d, "Juice bowl.svg")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10"')
        png = os.path.join(self.d, "Juice bowl.png")
        p = subprocess.run(["sh", os.path.join(HERE, "render_svg.sh"), shutil.which("rsvg-convert"), svg, png],
                           capture_output=True, text=True)
        self.assertNotEqual(p.returncode, 0)
        self.assertIn("Juice bowl.svg", p.stderr)
        self.assertEqual(sorted(os.listdir(self.d)), ["Juice bowl.svg"])


@unittest.skipUnless(SYNTH or len(sys.argv) > 1, "no synthesiser given")
class SynthLoops(unittest.TestCase):
    def render(self, name, text):
        d = tempfile.mkdtemp()
        src, out = os.path.join(d, name), os.path.join(d, "out.wav")
        with open(src, "w") as f:
            f.write(text)
        p = subprocess.run([SYNTH, src, out], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)
        with wave.open(out) as w:
            n = w.getnframes()
            return list(struct.unpack(f"<{n}h", w.readframes(n))), w.getframerate()

    def assert_seamless(self, s):
        # Across the seam (last sample -> first) the signal moves no more than it does between neighbours.
        steps = sorted(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
        self.assertLessEqual(abs(s[0] - s[-1]), steps[int(len(steps) * 0.999)])
        self.assertLessEqual(abs(s[0]), steps[int(len(steps) * 0.999)])

    def test_loops_have_the_exact_length_and_no_seam(self):
        recipes = {
            "wrap.snd": "length 1.0\nloop\ntone at=0.8 f=300 dur=0.6 decay=0.2\nreverb 0.3 0.6\n",
            "fade.snd": "length 1.5\nloop\ncrossfade 0.3\nseed 2\nnoise at=0 dur=1.8 attack=0 release=0 lp=900\n"
                        "grains rate=20 kind=tone f=400..800 dur=0.05 decay=0.02\n",
            "tune.score": "tempo 120\nbeats 4\nreverb 0.2 0.7\ninstrument lead marimba gain=0.5\n"
                          "instrument bass bass gain=0.4 style=bass octave=3\nsection A\n"
                          "lead: C5:1 E5:1 G5:2 | A5:4\nbass: C:4 | F:4\norder A A\n",
        }
        lengths = {"wrap.snd": 1.0, "fade.snd": 1.5, "tune.score": 8.0}
        for name, text in recipes.items():
            with self.subTest(name=name):
                s, rate = self.render(name, text)
                self.assertEqual(len(s), round(lengths[name] * rate))
                self.assert_seamless(s)

    def test_broken_sources_fail_naming_the_file_and_line(self):
        cases = {
            "nolen.snd": ("tone f=300\n", "no 'length'"),
            "badkey.snd": ("length 1\ntone f=abc\n", "line 2"),
            "short.score": ("tempo 100\ninstrument a marimba\nsection A\na: C5:3\norder A\n", "bar line"),
            "uneven.score": ("instrument a marimba\ninstrument b bass style=bass\nsection A\na: C5:4\nb: C:2\n"
                             "order A\n", "track b"),
        }
        for name, (text, expected) in cases.items():
            with self.subTest(name=name):
                d = tempfile.mkdtemp()
                src = os.path.join(d, name)
                with open(src, "w") as f:
                    f.write(text)
                p = subprocess.run([SYNTH, src, os.path.join(d, "o.wav")], capture_output=True, text=True)
                self.assertNotEqual(p.returncode, 0)
                self.assertIn(name, p.stderr)
                self.assertIn(expected, p.stderr)
                self.assertFalse(os.path.exists(os.path.join(d, "o.wav")))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        SYNTH = sys.argv.pop(1)
    unittest.main()
