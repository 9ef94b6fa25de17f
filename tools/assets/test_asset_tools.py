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
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import check_asset_names  # noqa: E402
import check_picture_sizes  # noqa: E402
sys.path.insert(0, HERE)
import picture_sizes  # noqa: E402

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

    @unittest.skipUnless(shutil.which("rsvg-convert"), "no rsvg-convert")
    def test_a_picture_stored_smaller_is_indexed_at_its_own_size(self):
        svg = os.path.join(self.d, "rays.svg")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30"'
                    ' fill="#fc0"/></svg>')
        pngs = [os.path.join(self.d, n) for n in ("rays.png", "plain.png")]
        for png, zoom in zip(pngs, ("0.5", "1")):
            subprocess.run(["sh", os.path.join(HERE, "render_svg.sh"), shutil.which("rsvg-convert"), svg, png, "",
                            zoom], check=True)
        self.assertEqual(picture_sizes.png_size(pngs[0]), (20, 15))
        self.assertEqual(picture_sizes.png_size(pngs[1]), (40, 30))
        index = os.path.join(self.d, "picture_sizes.tsv")
        tool = os.path.join(HERE, "picture_sizes.py")
        subprocess.run([sys.executable, tool, index, "--smaller", "rays.png=2"] + pngs, check=True)
        with open(index) as f:
            rows = [line.split("\t") for line in f.read().splitlines()[1:-1]]
        self.assertEqual(rows, [["plain.png", "40", "30"], ["rays.png", "40", "30"]])
        # A name to shrink that is not in the pack, or a factor out of range, is a mistake in the build, not a
        # silent no-op.
        for bad, named in (("glow.png=2", "glow.png"), ("rays.png=5", "rays.png=5")):
            p = subprocess.run([sys.executable, tool, index, "--smaller", bad] + pngs, capture_output=True, text=True)
            self.assertNotEqual(p.returncode, 0, bad)
            self.assertIn(named, p.stderr)


ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
IMAGES = os.path.join(ROOT, "assets", "images")


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG (what rsvg-convert writes) as rows of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype in (2, 6) and not interlace, path
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        i = y * (stride + 1)
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append([tuple(line[x:x + bpp]) + ((255,) if bpp == 3 else ()) for x in range(0, stride, bpp)])
    return rows


@unittest.skipUnless(shutil.which("rsvg-convert"), "no rsvg-convert")
class JuiceArt(unittest.TestCase):
    """What the juice dish's pictures must show, measured on the committed sources."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def render(self, rel):
        out = os.path.join(self.dir.name, os.path.basename(rel) + ".png")
        subprocess.run(["rsvg-convert", "-o", out, os.path.join(IMAGES, rel)], check=True)
        return read_png(out)

    def test_confetti_comes_out_in_bright_colours(self):
        # A particle's colour is its texture's colour times the particle colour, each channel varied on its own
        # and clamped; every piece must be bright and saturated at every end of those ranges.
        import colorsys
        import itertools
        import xml.etree.ElementTree as ET
        plist = ET.parse(os.path.join(ROOT, "assets", "particles", "LevelCompletionParticle.plist")).getroot()
        items = list(plist.find("dict"))
        values = {items[i].text: items[i + 1] for i in range(0, len(items) - 1, 2)}
        texture = values["texture"].text
        self.assertTrue(texture.endswith(".png"))

        def colour(key):
            return [float(v.text) for v in values[key]][:3]

        ranges = []
        for base, var in (("startColor", "startColorVar"), ("endColor", "endColorVar")):
            b, v = colour(base), colour(var)
            ranges.append([(max(0.0, c - d), min(1.0, c + d)) for c, d in zip(b, v)])
        tints = [t for r in ranges for t in itertools.product(*r)]

        fills = []

        def walk(node, opacity):
            opacity *= float(node.get("opacity", 1)) * float(node.get("fill-opacity", 1))
            fill = node.get("fill")
            if fill and fill.startswith("#") and opacity >= 1 and not list(node):
                fills.append(fill)
            for child in node:
                walk(child, opacity)

        svg = os.path.join(IMAGES, "particles", texture[:-4] + ".svg")
        walk(ET.parse(svg).getroot(), 1.0)
        self.assertTrue(fills, "the confetti texture draws nothing opaque")
        for fill in fills:
            rgb = [int(fill[i:i + 2], 16) / 255 for i in (1, 3, 5)] if len(fill) == 7 else \
                [int(ch * 2, 16) / 255 for ch in fill[1:4]]
            for tint in tints:
                with self.subTest(fill=fill, tint=tint):
                    _, sat, val = colorsys.rgb_to_hsv(*(c * t for c, t in zip(rgb, tint)))
                    self.assertGreaterEqual(sat, 0.45)
                    self.assertGreaterEqual(val, 0.6)

    def test_sticker_thumbnails_fill_their_tiles(self):
        # The sticker's white die-cut border spans at least three quarters of the tile one way.
        for k in range(1, 9):
            rows = self.render("juice_deco/Juice3_Pnl_1_%d.svg" % k)
            xs = [x for row in rows for x, p in enumerate(row) if p[3] == 255 and min(p[:3]) >= 250]
            ys = [y for y, row in enumerate(rows) for p in row if p[3] == 255 and min(p[:3]) >= 250]
            with self.subTest(sticker=k):
                self.assertTrue(xs)
                spread = max((max(xs) + 1 - min(xs)) / len(rows[0]), (max(ys) + 1 - min(ys)) / len(rows))
                self.assertGreaterEqual(spread, 0.75)

    def test_video_badge_leaves_the_locked_item_in_sight(self):
        # The badge lies at the thumbnail's centre at scale 0.7; it may cover at most a tenth of the
        # thumbnail's middle (the middle half each way), where the item is.
        thumb = self.render("juice_deco/Juice3_Pnl_1_1.svg")
        badge = self.render("ui/video_btn.svg")
        tw, th, bw, bh = len(thumb[0]), len(thumb), len(badge[0]), len(badge)
        covered = total = 0
        for y in range(th // 4, th * 3 // 4):
            for x in range(tw // 4, tw * 3 // 4):
                total += 1
                bx, by = (x + 0.5 - tw / 2) / 0.7 + bw / 2, (y + 0.5 - th / 2) / 0.7 + bh / 2
                if 0 <= bx < bw and 0 <= by < bh and badge[int(by)][int(bx)][3] > 64:
                    covered += 1
        self.assertLessEqual(covered / total, 0.1)


@unittest.skipUnless(shutil.which("rsvg-convert") and shutil.which("convert"), "no rsvg-convert or convert")
class PictureSizeCheck(unittest.TestCase):
    """The one-size check measures what a picture draws, not its canvas, and names every mismatch."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.d = self.dir.name
        # A 200 x 100 canvas drawing a 100 x 40 box, and a 50 x 20 one drawing all of it.
        for name, (w, h, bw, bh) in {"big.png": (200, 100, 100, 40), "small.png": (50, 20, 50, 20)}.items():
            svg = os.path.join(self.d, name + ".svg")
            with open(svg, "w") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect x="%d" y="%d" '
                        'width="%d" height="%d" fill="#c00"/></svg>' % (w, h, (w - bw) // 2, (h - bh) // 2, bw, bh))
            subprocess.run(["rsvg-convert", "-o", os.path.join(self.d, name), svg], check=True)

    def tearDown(self):
        self.dir.cleanup()

    def run_table(self, rows):
        doc = "# Sizes\n\n## One thing, one size\n\n| object | on screen | pictures | scale | where |\n" \
              "| --- | --- | --- | --- | --- |\n" + "".join("| %s |\n" % r for r in rows) + "\n## Next\n| x | 1 x 1 | no.png | 1 | |\n"
        return check_picture_sizes.check(doc, self.d, "convert")

    def test_pictures_drawn_at_one_size_pass_and_a_size_jump_is_named(self):
        problems, checked = self.run_table(["box | 100 x 40 | big.png | 1 | the pan",
                                            "box | 100 wide | small.png | 0.5 x 4 | the plate"])
        self.assertEqual((problems, checked), ([], 2))
        problems, _ = self.run_table(["box | 100 x 40 | big.png, small.png | 1 | both"])
        self.assertEqual(len(problems), 2)  # small.png is half as wide and high
        self.assertIn("small.png at 1 draws it 50 wide, not 100", problems[0])

    def test_missing_pictures_and_bad_sizes_fail(self):
        problems, _ = self.run_table(["box | 100 x 40 | gone_{1..2}.png | 1 | |", "box | large | big.png | 1 | |"])
        self.assertEqual(len(problems), 3)
        self.assertIn("gone_1.png is not in the pack", problems[0])
        self.assertIn("gone_2.png", problems[1])
        self.assertIn("neither", problems[2])


    def test_the_table_close_up_measures_each_piece_alone_and_unturned(self):
        # A table picture laying out two pieces: a turned 140 x 56 box (the 100 x 40 counter box at 1.4) over a
        # wide shadow that is no piece, and a 70 x 28 box (at 0.7).
        os.makedirs(os.path.join(self.d, "deco"))
        with open(os.path.join(self.d, "deco", "table.svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">\n'
                    '<ellipse cx="150" cy="150" rx="140" ry="30" fill="#888"/>\n'
                    '<g data-piece="big" transform="translate(100 100) rotate(30) scale(1.4) translate(-50 -20)">'
                    '<rect width="100" height="40" fill="#c00"/></g>\n'
                    '<g data-piece="small" transform="translate(230 60) rotate(0) scale(0.7) translate(-50 -20)">'
                    '<rect width="100" height="40" fill="#c00"/></g>\n</svg>\n')
        doc = ("## One thing, one size\n\n| object | on screen | pictures | scale | where |\n| --- | --- | --- | --- | --- |\n"
               "| box | 100 x 40 | big.png | 1 | |\n\n## The table's close-up\n\nClose-up factor: 1.4\n\n"
               "| object | table picture | piece | scale | where |\n| --- | --- | --- | --- | --- |\n"
               "| box | deco/table.svg | big | 1 | |\n| box | deco/table.svg | small | 1 | |\n"
               "| box | deco/table.svg | gone | 1 | |\n| box | big.png | | 1.4 | |\n| cup | big.png | | 1 | |\n")
        problems, checked = check_picture_sizes.check_close_up(doc, self.d, "convert", self.d, "rsvg-convert")
        self.assertEqual(checked, 3)
        self.assertEqual(len(problems), 4, problems)
        self.assertIn("(small) on the table is 70 wide, not 140", problems[0])
        self.assertIn("28 high, not 56", problems[1])
        self.assertIn("has no piece gone", problems[2])
        self.assertIn("cup", problems[3])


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
