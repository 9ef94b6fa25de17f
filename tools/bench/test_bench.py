#!/usr/bin/env python3
"""The benchmark's judgement of its own rows: a busy machine gives a warning instead of a ratio, a wide spread
is marked, memory is not judged by the load, and the table's opening sentence says which."""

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
        # (loads before and after the runs, the runs, a timing row?) -> (ratio shown, trust says)
        cases = [
            ([(0.2, 15), (1.4, 15)], [2.0, 2.1, 2.2], True, "2.10", "ok"),
            ([(0.2, 15), (29.0, 15)], [2.7, 3.5, 4.2], True, "-", "busy (load up to 29.0 on 15 cores)"),
            ([(3.7, 15), (3.75, 15)], [2.0, 2.1], True, "2.10", "ok"),  # a quarter of 15 cores is 3.75
            ([(3.7, 15), (3.9, 15)], [2.0, 2.1], True, "-", "busy"),
            ([(1.9, 4), (1.9, 4)], [2.0, 2.1], True, "2.10", "ok"),  # a small machine: busy above 2
            ([(29.0, 15)], [1.30, 1.31], False, "2.10", "ok"),  # memory: the load does not change it
            ([(0.2, 15)], [1.0, 2.0, 1.5], True, "2.10", "unsteady (runs spread 67%)"),
            ([(0.2, 15)], [1.0, 1.2, 1.1], True, "2.10", "ok"),
        ]
        for loads, runs, timing, ratio, trust in cases:
            with self.subTest(loads=loads, runs=runs, timing=timing):
                cells = Row("window", "x", "5.0", "2.4", "2.10", loads=loads, runs=runs, timing=timing).cells()
                self.assertEqual(cells[4], ratio)
                self.assertIn(trust, cells[6])
                if ratio == "-":
                    self.assertIn("2.10 is not to be trusted", cells[6])

    def test_load_column(self):
        self.assertEqual(Row("w", "x", "1", loads=[(0.25, 15), (7.3, 15)]).load_text(), "0.2-7.3 on 15")
        self.assertEqual(Row("w", "x", "1", loads=[(0.2, 8), (0.2, 8)]).load_text(), "0.2 on 8")
        self.assertEqual(Row("pack", "x", "1", timing=False).cells()[5:], ["", ""])

    def test_summary(self):
        quiet = Row("window", "x", "5.0", "2.4", "2.10", loads=[(0.3, 15)], runs=[2.0, 2.1])
        busy = Row("window", "y", "9.0", "2.4", "3.75", loads=[(21.0, 15)], runs=[3.7, 3.8])
        wide = Row("window", "z", "5.0", "2.4", "2.10", loads=[(0.3, 15)], runs=[1.0, 3.0])
        self.assertEqual(bench.summary([quiet], [(0.3, 15), (0.9, 15)]),
                         "The machine was quiet (load average 0.3-0.9 on 15 cores while it ran).")
        text = bench.summary([quiet, busy, wide], [(0.3, 15), (21.0, 15)])
        self.assertTrue(text.startswith("**Warning: the machine was busy**"), text)
        self.assertIn("in 1 of 3 rows", text)
        self.assertIn("1 rows are unsteady", text)


if __name__ == "__main__":
    unittest.main()
