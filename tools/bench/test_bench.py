#!/usr/bin/env python3
"""The benchmark's judgement of its own rows: a busy machine gives a warning instead of a ratio, a wide spread
is marked, memory is not judged by the load, and the table's opening sentence says which; and what it reads:
the game's marked (bite) frames and the eating stages' parts of the dish scripts."""

import importlib.machinery
import importlib.util
import os
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("bench_run", os.path.join(HERE, "run"))
spec = importlib.util.spec_from_loader("bench_run", loader)
bench = importlib.util.module_from_spec(spec)
loader.exec_module(bench)
Row = bench.Row


class Trust(unittest.TestCase):
    def test_rows(self):
        # (loads before and after the runs, cores other work took in each run, the runs, a timing row?)
        #   -> (ratio shown, trust says)
        calm = [(0.2, 15), (1.4, 15)]
        cases = [
            (calm, [0.1, 0.3], [2.0, 2.1, 2.2], True, "2.10", "ok"),
            ([(21.0, 15), (29.0, 15)], [9.0, 14.0], [2.7, 3.5, 4.2], True, "-",
             "busy (other work took up to 14.0 of 15 cores)"),
            (calm, [0.2, 3.75], [2.0, 2.1], True, "2.10", "ok"),  # a quarter of 15 cores is 3.75
            (calm, [0.2, 3.9], [2.0, 2.1], True, "-", "busy"),  # one run is enough
            ([(0.9, 2), (0.9, 2)], [0.9], [2.0, 2.1], True, "2.10", "ok"),  # a small machine: at least one core
            ([(5.0, 15)], [0.4], [2.0, 2.1], True, "2.10", "ok"),  # the benchmark's own load is not others'
            ([(29.0, 15)], [14.0], [1.30, 1.31], False, "2.10", "ok"),  # memory: the load does not change it
            (calm, [0.1], [1.0, 2.0, 1.5], True, "2.10", "unsteady (runs spread 67%)"),
            (calm, [0.1], [1.0, 1.2, 1.1], True, "2.10", "ok"),
            # With ten runs or more, the lowest and highest tenth do not decide: one stalled run of twenty is
            # not unsteady, a wide spread still is.
            (calm, [0.1], [1.0] * 19 + [3.0], True, "2.10", "ok"),
            (calm, [0.1], [1.0 + 0.05 * i for i in range(20)], True, "2.10", "unsteady (runs spread 51%)"),
            (calm, [0.1], [1.0] * 8 + [3.0], True, "2.10", "unsteady (runs spread 200%)"),  # nine: all count
            # Without the CPU time, the load average judges, allowing two for the benchmark itself.
            ([(5.7, 15)], [], [2.0, 2.1], True, "2.10", "ok"),
            ([(5.8, 15)], [], [2.0, 2.1], True, "-", "busy (load up to 5.8 on 15 cores)"),
        ]
        for loads, others, runs, timing, ratio, trust in cases:
            with self.subTest(loads=loads, others=others, runs=runs, timing=timing):
                cells = Row("window", "x", "5.0", "2.4", "2.10", loads=loads, runs=runs, timing=timing,
                            others=others).cells()
                self.assertEqual(cells[4], ratio)
                self.assertIn(trust, cells[6])
                if ratio == "-":
                    self.assertIn("2.10 is not to be trusted", cells[6])

    def test_load_column(self):
        self.assertEqual(Row("w", "x", "1", loads=[(0.25, 15), (7.3, 15)], others=[0.5, 2.25]).load_text(),
                         "0.2-7.3 on 15; others 2.2")
        self.assertEqual(Row("w", "x", "1", loads=[(0.2, 8), (0.2, 8)]).load_text(), "0.2 on 8")
        self.assertEqual(Row("pack", "x", "1", timing=False).cells()[5:], ["", ""])

    def test_summary(self):
        quiet = Row("window", "x", "5.0", "2.4", "2.10", loads=[(0.3, 15)], runs=[2.0, 2.1], others=[0.2])
        busy = Row("window", "y", "9.0", "2.4", "3.75", loads=[(21.0, 15)], runs=[3.7, 3.8], others=[12.0])
        wide = Row("window", "z", "5.0", "2.4", "2.10", loads=[(0.3, 15)], runs=[1.0, 3.0], others=[0.2])
        self.assertEqual(bench.summary([quiet], [(0.3, 15), (0.9, 15)], [0.2, 0.4]),
                         "The machine was quiet (load average 0.3-0.9 on 15 cores, other work taking up to 0.4 "
                         "of them while it ran).")
        text = bench.summary([quiet, busy, wide], [(0.3, 15), (21.0, 15)], [0.2, 12.0])
        self.assertTrue(text.startswith("**Warning: the machine was busy**"), text)
        self.assertIn("in 1 of 3 rows", text)
        self.assertIn("1 rows are unsteady", text)

    def test_marked_frames_are_read(self):
        # The game's stats lines (src/platform/Host.cpp): the marked frames are read as such, and never taken for
        # a scene's own line.
        err = ("scene Pancake_S4: frames 408, mean 4.642 ms, worst 11.250 ms, total 1894.000 ms\n"
               "scene Pancake_S4, bite frames: 10, mean 5.959 ms, worst 7.284 ms\n"
               "scene Juice_S4, sip frames: 84, mean 4.100 ms, worst 6.000 ms\n")
        self.assertEqual([m.group(1) for m in bench.SCENE_STATS.finditer(err)], ["Pancake_S4"])
        self.assertEqual([m.groups() for m in bench.MARKED_STATS.finditer(err)],
                         [("Pancake_S4", "bite", "10", "5.959", "7.284"), ("Juice_S4", "sip", "84", "4.100", "6.000")])

    def test_eating_parts(self):
        # Each eating stage is played alone by its dish script's eating part: its bites (the juice: holding the
        # glass), not the Next that leaves it, then quit.
        for stage, dish in bench.EATING:
            with self.subTest(stage=stage):
                lines = bench.eating_part(dish).splitlines()
                self.assertRegex(lines[0], bench.EATING_PART)
                self.assertEqual(lines[-1], "quit")
                self.assertNotIn("tapnode nextButton", lines)
                touches = [l for l in lines if l.split()[:1] in (["tap"], ["down"])]
                self.assertEqual(len(touches), 1 if stage == "Juice_S4" else 10)

    def test_other_work_is_measured(self):
        # A run of a program that only sleeps leaves the machine's other work to be measured: never negative.
        mark = bench.MACHINE.mark()
        bench.run(["sleep", "0.2"])
        others = bench.MACHINE.others_since(mark)
        if bench.cpu_busy_seconds() is not None:
            self.assertEqual(len(others), 1)
            self.assertGreaterEqual(others[0], 0.0)


if __name__ == "__main__":
    unittest.main()
