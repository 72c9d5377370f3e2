"""Benchmark of tarvelo's polygons and hulls, as ratios taken in this one
process (medians of interleaved rounds):

- convex_hull of 10**6 random points against shapely 2's convex_hull of the
  same points as one multipoint (the multipoint made beforehand);
- Polygon2.bounded_side of 10**6 points against a 300-gon, against shapely's
  contains_xy on the prepared polygon;
- Polygon2.area of a polygon of 10**6 vertices (exact, rounded once) against
  the numpy shoelace expression in doubles.

Results go to build/bench/polygons.json.
"""

import argparse
import json
import os
from pathlib import Path

# One BLAS thread: the shoelace's dot products are as single-threaded as the
# calls they are compared with, and an idle BLAS thread spinning after them
# would take the second core from the next measurement.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import numpy as np  # noqa: E402
import shapely  # noqa: E402
import tarvelo  # noqa: E402
from paired import finish, median_seconds, print_ratio_rows, ratio_rows_ms  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
RESULTS = ROOT / "build" / "bench" / "polygons.json"
N = 10**6

rng = np.random.default_rng(2026)
POINTS = rng.normal(size=(N, 2))
MULTIPOINT = shapely.multipoints(POINTS)


def star(n):
    """A star-shaped polygon of n vertices around the origin, radii 0.5 to 1."""
    angles = np.sort(rng.uniform(0, 2 * np.pi, n))
    radii = rng.uniform(0.5, 1.0, n)
    return np.column_stack((radii * np.cos(angles), radii * np.sin(angles)))


GON = star(300)
POLYGON = tarvelo.Polygon2(GON)
SHAPELY_POLYGON = shapely.Polygon(GON)
shapely.prepare(SHAPELY_POLYGON)
QUERIES = rng.uniform(-1.1, 1.1, size=(N, 2))
BIG = star(N)
BIG_POLYGON = tarvelo.Polygon2(BIG)


def shoelace(v):
    x, y = v[:, 0], v[:, 1]
    return 0.5 * (np.dot(x, np.roll(y, -1)) - np.dot(np.roll(x, -1), y))


# (operation, our call, rival, rival's name, target): our call may take at
# most `target` times the rival's time.
CASES = [
    ("convex_hull(10**6 points)", lambda: tarvelo.convex_hull(POINTS), lambda: shapely.convex_hull(MULTIPOINT),
     "shapely.convex_hull", 0.5),
    ("convex_hull(10**6 points, return_indices=True)", lambda: tarvelo.convex_hull(POINTS, return_indices=True),
     lambda: shapely.convex_hull(MULTIPOINT), "shapely.convex_hull", None),
    ("Polygon2.bounded_side(10**6 points), 300-gon", lambda: POLYGON.bounded_side(QUERIES),
     lambda: shapely.contains_xy(SHAPELY_POLYGON, QUERIES[:, 0], QUERIES[:, 1]), "shapely.contains_xy, prepared",
     1.0),
    ("Polygon2.area(), 10**6 vertices", BIG_POLYGON.area, lambda: shoelace(BIG), "numpy shoelace", 3.0),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--output", type=Path, default=RESULTS)
    args = parser.parse_args()

    assert np.array_equal(POLYGON.bounded_side(QUERIES) == 1,
                          shapely.contains_xy(SHAPELY_POLYGON, QUERIES[:, 0], QUERIES[:, 1]))
    medians = median_seconds(CASES, args.rounds)
    rows, missed = ratio_rows_ms(CASES, medians)

    print_ratio_rows(rows, rival_width=30, ms_width=7, ms_digits=2, ratio_digits=3)
    finish(missed, args.output, {"n": N, "rounds": args.rounds, "rows": rows, "targets_missed": missed})


if __name__ == "__main__":
    main()
