"""Benchmark of tarvelo's array operations on n = 10**6 rows, as ratios taken
in this one process: against the scalar method called in a Python loop (per
element, on a smaller sample), against the best plain-numpy expression of the
same formula, against shapely 2 where it has the operation, and against a
memory floor (memory_floor.run, a C loop that only reads the same input rows
and writes an output of the same size). Each time is the median of
interleaved rounds. Also the peak memory a call allocates beyond its result
(tracemalloc sees numpy's allocations) on the contiguous float64 path.
Results go to build/bench/arrays.json.

Run by `make bench` after bench/prepare.sh has built memory_floor into
build/bench-baseline.
"""

import argparse
import json
import statistics
import sys
import time
import tracemalloc
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "build" / "bench-baseline")]

import memory_floor  # noqa: E402
import tarvelo  # noqa: E402
import tarvelo_core  # noqa: E402
from tarvelo import AffTransformation2, Point2, Triangle2  # noqa: E402

try:
    import shapely
except ImportError:
    shapely = None

N = 10**6
SCALAR_N = 20000
RESULTS = ROOT / "build" / "bench" / "arrays.json"

rng = np.random.default_rng(2026)
P, Q, R = (rng.normal(size=(N, 2)) for _ in range(3))
MATRIX = (0.8, -0.6, 1.5, 0.6, 0.8, -2.0)
T = AffTransformation2(*MATRIX)
A = np.array(MATRIX).reshape(2, 3)
TRIANGLE = Triangle2(Point2(-1.0, -1.0), Point2(1.5, -0.5), Point2(0.0, 1.25))
TRI = tarvelo.to_array(TRIANGLE)
# A polyline of 100 edges winding through the points' cloud.
_T = np.linspace(-3.0, 3.0, 101)
POLYLINE = np.column_stack([_T, np.sin(2.0 * _T)])


def numpy_orientation(p, q, r):
    d = (q[:, 0] - p[:, 0]) * (r[:, 1] - p[:, 1]) - (q[:, 1] - p[:, 1]) * (r[:, 0] - p[:, 0])
    return np.sign(d).astype(np.int8)


def numpy_bounded_side(tri, p):
    """The triangle rule with numpy: the three edge orientations, inside when
    all agree, else on the boundary when collinear with an edge and between
    its ends (by the bounding box of the edge), else outside."""
    x, y = p[:, 0], p[:, 1]
    signs, between = [], []
    for i in range(3):
        (ax, ay), (bx, by) = tri[i], tri[(i + 1) % 3]
        signs.append(np.sign((bx - ax) * (y - ay) - (by - ay) * (x - ax)))
        between.append((np.minimum(ax, bx) <= x) & (x <= np.maximum(ax, bx)) &
                       (np.minimum(ay, by) <= y) & (y <= np.maximum(ay, by)))
    inside = (signs[0] == signs[1]) & (signs[1] == signs[2])
    boundary = np.zeros(len(p), dtype=bool)
    for s, b in zip(signs, between):
        boundary |= (s == 0) & b
    return np.where(inside, 1, np.where(boundary, 0, -1)).astype(np.int8)


def numpy_transform(p):
    return p @ A[:, :2].T + A[:, 2]


def floor(out_row_bytes, *inputs):
    """The memory floor for an operation reading `inputs` (contiguous float64
    arrays of N rows) and writing out_row_bytes per row into a new array, as
    the array call does."""
    def run():
        out = np.empty(N * out_row_bytes, dtype=np.uint8)
        args = []
        for a in inputs:
            args += [a, a.size // N]
        memory_floor.run(out, out_row_bytes, N, *args)
    return run


def scalar_loop(call, objects):
    def run():
        for args in objects:
            call(*args)
    return run


def point_objects(*arrays):
    return list(zip(*(tarvelo.points(a[:SCALAR_N]) for a in arrays)))


def cases():
    """Per operation: the array call and its rivals, each a function of no
    arguments, with the number of rows it handles."""
    triangle_rows = np.broadcast_to(TRI, (N, 3, 2))
    points_for_area = np.ascontiguousarray(np.stack([P, Q, R], axis=1))
    table = {
        "orientation(p, q, r)": {
            "array": (lambda: tarvelo.orientation(P, Q, R), N),
            "numpy": (lambda: numpy_orientation(P, Q, R), N),
            "scalar loop": (scalar_loop(tarvelo_core.orientation, point_objects(P, Q, R)), SCALAR_N),
            "floor": (floor(1, P, Q, R), N),
        },
        "squared_distance(p, q)": {
            "array": (lambda: tarvelo.squared_distance(P, Q), N),
            "numpy": (lambda: ((P - Q) ** 2).sum(axis=1), N),
            "scalar loop": (scalar_loop(lambda p, q: tarvelo_core.squared_distance(p.x, p.y, q.x, q.y),
                                        point_objects(P, Q)), SCALAR_N),
            "floor": (floor(8, P, Q), N),
        },
        "transform(t, points)": {
            "array": (lambda: tarvelo.transform(T, P), N),
            "numpy": (lambda: numpy_transform(P), N),
            "scalar loop": (scalar_loop(lambda p: p.transform(T), point_objects(P)), SCALAR_N),
            "floor": (floor(16, P), N),
        },
        "bounded_side(triangle, points)": {
            "array": (lambda: tarvelo.bounded_side(TRIANGLE, P), N),
            "numpy": (lambda: numpy_bounded_side(TRI, P), N),
            "scalar loop": (scalar_loop(TRIANGLE.bounded_side, point_objects(P)), SCALAR_N),
            "floor": (floor(1, P), N),
        },
        "area(triangles)": {
            "array": (lambda: tarvelo.area(points_for_area), N),
            "scalar loop": (scalar_loop(lambda t: t.area(), [(t,) for t in tarvelo.triangles(
                points_for_area[:SCALAR_N])]), SCALAR_N),
            "floor": (floor(8, points_for_area), N),
        },
        "circumcircle(triangles)": {
            "array": (lambda: tarvelo.circumcircle(points_for_area), N),
            "scalar loop": (scalar_loop(tarvelo.Circle2, [tuple(t) for t in tarvelo.triangles(
                points_for_area[:SCALAR_N])]), SCALAR_N),
            "floor": (floor(32, points_for_area), N),
        },
        "oriented_side(triangle rows, points)": {
            "array": (lambda: tarvelo.oriented_side(triangle_rows, P, kind=Triangle2), N),
            "scalar loop": (scalar_loop(TRIANGLE.oriented_side, point_objects(P)), SCALAR_N),
            "floor": (floor(1, P, np.ascontiguousarray(triangle_rows)), N),
        },
        # Conversions make one Python object per row either way: both sides on all N rows.
        "points(array)": {
            "array": (lambda: tarvelo.points(P), N),
            "scalar loop": (lambda rows=P.tolist(): [Point2(x, y) for x, y in rows], N),
        },
        "to_array(points)": {
            "array": (lambda objects=tarvelo.points(P): tarvelo.to_array(objects), N),
            "scalar loop": (lambda objects=tarvelo.points(P): np.array([(p.x, p.y) for p in objects]), N),
        },
    }
    boxes_a, boxes_b = np.concatenate([P, P + 1], axis=1), np.concatenate([Q, Q + 1], axis=1)
    table["do_overlap(boxes, boxes)"] = {
        "array": (lambda: tarvelo.do_overlap(boxes_a, boxes_b), N),
        "scalar loop": (scalar_loop(lambda a, b: a.do_overlap(b), list(zip(
            tarvelo.to_objects(boxes_a[:SCALAR_N], tarvelo.Bbox2),
            tarvelo.to_objects(boxes_b[:SCALAR_N], tarvelo.Bbox2)))), SCALAR_N),
        "floor": (floor(1, boxes_a, boxes_b), N),
    }
    if shapely is not None:
        polygon = shapely.Polygon(TRI)
        shapely.prepare(polygon)
        geometries = shapely.points(P)
        table["bounded_side(triangle, points)"]["shapely"] = (
            lambda: shapely.contains_xy(polygon, P[:, 0], P[:, 1]), N)
        table["transform(t, points)"]["shapely"] = (lambda: shapely.transform(geometries, numpy_transform), N)
        # shapely's distance is not squared: the call a user makes for the
        # distance of each point to one LineString.
        line = shapely.LineString(POLYLINE)
        table["squared_distance(points, polyline)"] = {
            "array": (lambda: tarvelo.polyline_squared_distance(P, POLYLINE), N),
            "shapely": (lambda: shapely.distance(geometries, line), N),
        }
    return {name: rivals for name, rivals in table.items() if name.split("(")[0] in dir(tarvelo)}


def measure(table, rounds):
    """Median seconds per row of every entry, all entries sampled in turn in
    each round."""
    samples = {(op, who): [] for op, rivals in table.items() for who in rivals}
    for _ in range(rounds):
        for op, rivals in table.items():
            for who, (run, rows) in rivals.items():
                start = time.perf_counter()
                run()
                samples[(op, who)].append((time.perf_counter() - start) / rows)
    return {key: statistics.median(values) for key, values in samples.items()}


def extra_memory(run):
    """Peak bytes a call allocates beyond the result it returns."""
    tracemalloc.start()
    result = run()
    peak = tracemalloc.get_traced_memory()[1]
    tracemalloc.stop()
    return peak - getattr(result, "nbytes", 0)


# Beyond its result a call allocates only a few small objects (argument
# views, the pybind11 array wrapper): no copy of an input, no object per row.
EXTRA_BYTES = 4096
TARGETS = {"scalar loop": 100.0, "numpy": 5.0, "shapely": 10.0}
# Operations whose target against shapely is another.
SHAPELY_TARGETS = {"squared_distance(points, polyline)": 5.0}
NUMPY_TARGETS = ("orientation(p, q, r)", "bounded_side(triangle, points)", "transform(t, points)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--output", type=Path, default=RESULTS)
    args = parser.parse_args()

    table = cases()
    for rivals in table.values():  # first calls settle caches and page faults
        for run, _ in rivals.values():
            run()
    seconds = measure(table, args.rounds)
    rows, missed = [], []
    for op, rivals in table.items():
        array = seconds[(op, "array")]
        row = {"operation": op, "ns_per_row": {who: seconds[(op, who)] * 1e9 for who in rivals},
               "speed-up": {who: seconds[(op, who)] / array for who in rivals if who not in ("array", "floor")},
               "array/floor": array / seconds[(op, "floor")] if "floor" in rivals else None}
        if op not in ("points(array)", "to_array(points)"):
            row["extra_bytes"] = extra_memory(rivals["array"][0])
        rows.append(row)
        for who, ratio in row["speed-up"].items():
            target = SHAPELY_TARGETS.get(op, TARGETS[who]) if who == "shapely" else TARGETS[who]
            if (who != "numpy" or op in NUMPY_TARGETS) and ratio < target and op not in (
                    "points(array)", "to_array(points)"):
                missed.append(f"{op}: {ratio:.1f}x faster than {who} (target {target:g}x)")
        if row["array/floor"] is not None and row["array/floor"] > 2.0:
            missed.append(f"{op}: {row['array/floor']:.2f}x the memory floor (target <= 2)")
        if row.get("extra_bytes", 0) > EXTRA_BYTES:
            missed.append(f"{op}: {row['extra_bytes']} bytes allocated beyond the result (target <= {EXTRA_BYTES})")

    width = max(len(op) for op in table)
    print(f"{'operation (n = 10**6)':<{width}}  {'ns/row':>7}  {'vs loop':>8}  {'vs numpy':>8}  "
          f"{'vs shapely':>10}  {'/ floor':>7}  {'extra bytes':>11}")
    for row in rows:
        s = row["speed-up"]
        cell = lambda who, w: f"{s[who]:>{w}.1f}x" if who in s else f"{'-':>{w + 1}}"  # noqa: E731
        floor_ratio = f"{row['array/floor']:>7.2f}" if row["array/floor"] is not None else f"{'-':>7}"
        extra = row.get("extra_bytes")
        print(f"{row['operation']:<{width}}  {row['ns_per_row']['array']:>7.2f}  {cell('scalar loop', 7)}  "
              f"{cell('numpy', 7)}  {cell('shapely', 9)}  {floor_ratio}  {extra if extra is not None else '-':>11}")
    print("\nspeed-ups: time per row of the rival / time per row of the array call; / floor: the array call's")
    print("time over a C loop reading the same inputs and writing as many bytes; extra bytes: peak")
    print("allocation of one call beyond its result.")
    print("\n" + ("Targets missed:\n  " + "\n  ".join(missed) if missed else "All targets met."))
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_text(json.dumps({"n": N, "scalar_n": SCALAR_N, "rounds": args.rounds, "rows": rows,
                                       "targets_missed": missed}, indent=2) + "\n")
    print(f"\nwritten to {args.output}")


if __name__ == "__main__":
    main()
