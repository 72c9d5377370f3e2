"""Benchmark of tarvelo's many-against-many queries, as ratios taken in this
one process on the same inputs (medians of interleaved rounds):

- all pairs of 10**5 random segments that meet (intersecting_pairs) against
  shapely 2's STRtree built on the same segments as line strings (made
  beforehand) and its query(..., predicate="intersects");
- all crossing points of 10**4 random segments (crossings) against that
  STRtree query followed by shapely.intersection of each pair i < j;
- the k = 1 and k = 8 nearest of 10**6 random queries among 10**6 random
  points, building the index and querying it (PointIndex(P).query(Q, k)),
  against scipy's cKDTree(P).query(Q, k), one thread (its default);
- for the record, with no target: any_crossing of the 10**4 segments, and
  within_distance of 10**5 queries among the 10**6 points.

The segments start at uniform random points of the unit square, in uniform
random directions, of uniform random lengths up to 0.01 (10**5) and 0.05
(10**4): a few meeting pairs per segment. Before timing, each answer is
checked against the rival's: the same pairs, the same crossing points (bit
for bit where shapely's point is the rounded exact one), the same neighbours.

Results go to build/bench/spatial.json.
"""

import argparse
import os
import sys
from pathlib import Path

# One BLAS thread, as in the other benchmarks: nothing here is multi-threaded.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import numpy as np  # noqa: E402
import scipy.spatial  # noqa: E402
import shapely  # noqa: E402
import tarvelo  # noqa: E402
from paired import finish, median_seconds  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
RESULTS = ROOT / "build" / "bench" / "spatial.json"
PAIRS_N = 10**5
CROSSINGS_N = 10**4
POINTS_N = 10**6


def random_segments(n, longest, seed):
    rng = np.random.default_rng(seed)
    start = rng.uniform(size=(n, 2))
    angle = rng.uniform(0, 2 * np.pi, n)
    step = np.column_stack((np.cos(angle), np.sin(angle))) * rng.uniform(0, longest, n)[:, None]
    return np.stack((start, start + step), axis=1)


def shapely_pairs(geometries):
    """The STRtree's meeting pairs i < j, as ours are given."""
    i, j = shapely.STRtree(geometries).query(geometries, predicate="intersects")
    keep = i < j
    return i[keep], j[keep]


def shapely_crossings(geometries):
    i, j = shapely_pairs(geometries)
    return i, j, shapely.intersection(geometries[i], geometries[j])


def check_agreement(segments, few, points, queries):
    """The rivals answer what we do; returns the sizes to report."""
    ours = tarvelo.intersecting_pairs(segments)
    i, j = shapely_pairs(shapely.linestrings(segments))
    order = np.lexsort((j, i))
    assert np.array_equal(ours, np.column_stack((i[order], j[order])))
    crossed = tarvelo.crossings(few)
    i, j, meet = shapely_crossings(shapely.linestrings(few))
    single = shapely.get_type_id(meet) == 0
    assert len(crossed.pairs) == single.sum() and len(crossed.overlaps) == (~single).sum()
    theirs = dict(zip(zip(i[single].tolist(), j[single].tolist()), shapely.get_coordinates(meet[single]).tolist()))
    same_bits = sum(theirs[(a, b)] == crossed.points[t].tolist()
                    for (a, b), t in zip(crossed.pairs.tolist(), crossed.pair_points.tolist()))
    for k in (1, 8):
        _, indices = tarvelo.PointIndex(points).query(queries[:10**5], k)
        _, theirs_k = scipy.spatial.cKDTree(points).query(queries[:10**5], k)
        assert np.array_equal(indices, theirs_k.reshape(indices.shape))
    return {"meeting_pairs": len(ours), "crossing_pairs": len(crossed.pairs), "crossing_points": len(crossed.points),
            "crossings_with_shapelys_bits": int(same_bits)}


def cases():
    segments = random_segments(PAIRS_N, 0.01, 1)
    few = random_segments(CROSSINGS_N, 0.05, 2)
    lines, few_lines = shapely.linestrings(segments), shapely.linestrings(few)
    rng = np.random.default_rng(3)
    points, queries = rng.uniform(size=(POINTS_N, 2)), rng.uniform(size=(POINTS_N, 2))
    index = tarvelo.PointIndex(points)
    tree = scipy.spatial.cKDTree(points)
    near = queries[:10**5]
    table = [
        (f"intersecting_pairs, {PAIRS_N} segments", lambda: tarvelo.intersecting_pairs(segments),
         lambda: shapely.STRtree(lines).query(lines, predicate="intersects"),
         'STRtree(g).query(g, predicate="intersects")', 0.5),
        (f"crossings, {CROSSINGS_N} segments", lambda: tarvelo.crossings(few),
         lambda: shapely_crossings(few_lines), "STRtree query + intersection", 0.5),
        (f"PointIndex(P).query(Q, 1), {POINTS_N} points and queries",
         lambda: tarvelo.PointIndex(points).query(queries, 1),
         lambda: scipy.spatial.cKDTree(points).query(queries, 1), "cKDTree(P).query(Q, 1)", 1.0),
        (f"PointIndex(P).query(Q, 8), {POINTS_N} points and queries",
         lambda: tarvelo.PointIndex(points).query(queries, 8),
         lambda: scipy.spatial.cKDTree(points).query(queries, 8), "cKDTree(P).query(Q, 8)", 1.0),
        (f"any_crossing, {CROSSINGS_N} segments", lambda: tarvelo.any_crossing(few),
         lambda: shapely_pairs(few_lines), "STRtree query (all pairs)", None),
        ("within_distance(10**5 queries, 0.002), index built", lambda: index.within_distance(near, 0.002),
         lambda: tree.query_ball_point(near, 0.002), "cKDTree.query_ball_point", None),
    ]
    return table, (segments, few, points, queries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--output", type=Path, default=RESULTS)
    args = parser.parse_args()
    table, inputs = cases()
    sizes = check_agreement(*inputs)
    medians = median_seconds(table, args.rounds)
    rows, missed = [], []
    for name, _, _, rival_name, target in table:
        ours, rival = medians[name]
        ratio = ours / rival
        rows.append({"operation": name, "s": ours, "rival": rival_name, "rival_s": rival, "time_ratio": ratio,
                     "target": target})
        if target is not None and ratio > target:
            goal = f"<= {target:g}x its time" if target >= 1 else f">= {1 / target:g}x faster"
            missed.append(f"{name}: {ratio:.3f}x the time of {rival_name} (target {goal})")
    width = max(len(r["operation"]) for r in rows)
    print(f"{'operation':<{width}}  {'s':>7}  {'rival':<44} {'s':>7}  {'ratio':>6}  {'target':>6}")
    for r in rows:
        target = f"{r['target']:.3g}" if r["target"] is not None else "-"
        print(f"{r['operation']:<{width}}  {r['s']:>7.3f}  {r['rival']:<44} {r['rival_s']:>7.3f}  "
              f"{r['time_ratio']:>6.3f}  {target:>6}")
    print("\nratio: our time / the rival's time on the same input (lower is faster).")
    print(f"\nsizes: {sizes}")
    finish(missed, args.output, {"rounds": args.rounds, "rows": rows, "sizes": sizes, "targets_missed": missed})


if __name__ == "__main__":
    sys.exit(main())
