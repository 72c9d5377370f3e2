"""Benchmark of tarvelo.exact on n = 10**6 rows, as ratios taken in this one
process (medians of interleaved rounds):

- exact orientation against tarvelo.orientation (the double formula), on the
  same random points;
- exact side_of_oriented_circle against the plain double in-circle
  determinant in the same row loop (plain_incircle, built by
  bench/prepare.sh into build/bench-baseline);
- exact do_intersect of segment pairs against shapely 2's vectorised
  intersects on the same pairs as line strings;
- exact squared distances of points to points and to segments, and the
  exact intersection points of segment pairs, against the double kernel's
  functions in the same row loop (plain_constructions, built beside
  plain_incircle), with the number of rows each exact call evaluated in
  rational arithmetic (the rest are decided by its double-double filter).

Results go to build/bench/exact.json.
"""

import argparse
import json
import sys
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "build" / "bench-baseline")]

import plain_constructions  # noqa: E402
import plain_incircle  # noqa: E402
import shapely  # noqa: E402
import tarvelo  # noqa: E402
from paired import finish, median_seconds  # noqa: E402
from tarvelo import _exact, exact  # noqa: E402
from tarvelo_core import Point2, Segment2  # noqa: E402

N = 10**6
RESULTS = ROOT / "build" / "bench" / "exact.json"

rng = np.random.default_rng(2026)
P, Q, R, S = (rng.normal(size=(N, 2)) for _ in range(4))
A, B = rng.normal(size=(N, 2, 2)), rng.normal(size=(N, 2, 2))
LINES_A, LINES_B = shapely.linestrings(A), shapely.linestrings(B)

# (operation, exact call, rival, rival's name, target): the exact call may
# take at most `target` times the rival's time, or, with a target below 1,
# must be at least 1/target times faster.
CASES = [
    ("orientation(p, q, r)", lambda: exact.orientation(P, Q, R), lambda: tarvelo.orientation(P, Q, R),
     "tarvelo.orientation", 1.5),
    ("side_of_oriented_circle(p, q, r, s)", lambda: exact.side_of_oriented_circle(P, Q, R, S),
     lambda: plain_incircle.side_of_oriented_circle_rows(1, P, Q, R, S), "plain double determinant", 2.0),
    ("do_intersect(segments, segments)", lambda: tarvelo.do_intersect(A, B),
     lambda: shapely.intersects(LINES_A, LINES_B), "shapely.intersects", 0.1),
    ("squared_distance(points, points)", lambda: exact.squared_distance(P, Q, kind=Point2),
     lambda: plain_constructions.point_squared_distance_rows(1, P, Q), "double squared distance", 3.0),
    ("squared_distance(points, segments)", lambda: exact.squared_distance(P, A, kind=Segment2),
     lambda: plain_constructions.segment_squared_distance_rows(1, P, A), "double squared distance", 3.0),
    ("intersection(segments, segments)", lambda: tarvelo.intersection(A, B),
     lambda: plain_constructions.segments_intersection_rows(1, A, B), "double intersection", 3.0),
]

# The cases whose exact call counts its rows evaluated in rational arithmetic.
FILTERED = ("squared_distance(points, points)", "squared_distance(points, segments)",
            "intersection(segments, segments)")


def rational_rows():
    """{operation: rows of one exact call that went to rational arithmetic}."""
    counts = {}
    for name, ours, *_ in CASES:
        if name in FILTERED:
            ours()
            counts[name] = _exact._rational_rows()
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--output", type=Path, default=RESULTS)
    args = parser.parse_args()

    medians = median_seconds(CASES, args.rounds)
    rows, missed = [], []
    for name, _, _, rival_name, target in CASES:
        ours, rival = (seconds / N * 1e9 for seconds in medians[name])
        ratio = ours / rival
        rows.append({"operation": name, "ns_per_row": ours, "rival": rival_name, "rival_ns_per_row": rival,
                     "time_ratio": ratio, "target": target})
        if ratio > target:
            goal = f"<= {target:g}x its time" if target >= 1 else f">= {1 / target:g}x faster"
            missed.append(f"{name}: {ratio:.2f}x the time of {rival_name} (target {goal})")

    width = max(len(r["operation"]) for r in rows)
    print(f"{'exact operation (n = 10**6)':<{width}}  {'ns/row':>7}  {'rival':<26} {'ns/row':>7}  {'ratio':>6}")
    for r in rows:
        print(f"{r['operation']:<{width}}  {r['ns_per_row']:>7.2f}  {r['rival']:<26} {r['rival_ns_per_row']:>7.2f}  "
              f"{r['time_ratio']:>6.3f}")
    print("\nratio: time of the exact call / time of the rival on the same rows.")
    counts = rational_rows()
    print(f"\nrows evaluated in rational arithmetic (of {N}):")
    for name, count in counts.items():
        print(f"  {name:<{width}}  {count}")
    finish(missed, args.output, {"n": N, "rounds": args.rounds, "rows": rows, "rational_rows": counts,
                                 "targets_missed": missed})


if __name__ == "__main__":
    main()
