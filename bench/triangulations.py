"""Benchmark of tarvelo's triangulations, as ratios taken in this one process
(medians of interleaved rounds; a rival that takes more than ten seconds a
call is timed once, between two of our rounds):

- Delaunay of 10**6 uniform random points and of the 1000 x 1000 integer grid
  (the four corners of every cell cocircular), from the numpy array of points
  to the array of triangles' indices, against Shewchuk's Triangle
  (triangle.triangulate(dict(vertices=P), "Q")) and scipy.spatial.Delaunay;
- Delaunay of 7 * 10**6 uniform random points against shapely 2's
  delaunay_triangles of the same points as one multipoint (made beforehand):
  about the largest size shapely triangulates within a minute here;
- the nearest input point of 10**6 random queries, with and without building
  the triangulation, against building scipy's cKDTree and querying it;
- locating 10**6 random queries against scipy's Delaunay.find_simplex;
- triangulating a polygon with 100 holes, 10**5 vertices in all, and meshing
  it at a minimum angle of 20 degrees and a bound on triangle areas, against
  Triangle's "pQ" and "pq20a<area>Q" on the same rings;
- the peak memory per input point of the Delaunay triangulation of 10**6
  random points: ours, scipy's and Triangle's, each in a fresh process (the
  peak resident size after the call less the one before it, taken once the
  modules are imported and the points made; the process's own peak, VmHWM,
  since getrusage's would carry the parent's over the exec).

Results go to build/bench/triangulations.json.
"""

import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

# One BLAS thread, as in the other benchmarks: nothing here is multi-threaded.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import numpy as np  # noqa: E402
import scipy.spatial  # noqa: E402
import shapely  # noqa: E402
import tarvelo  # noqa: E402
import triangle  # noqa: E402
from paired import finish, median_seconds  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
RESULTS = ROOT / "build" / "bench" / "triangulations.json"
N = 10**6
SHAPELY_N = 7 * 10**6
# Ten seconds: a rival slower than this a call is timed once.
SLOW = 10.0


def uniform(n, seed):
    return np.random.default_rng(seed).uniform(size=(n, 2))


def grid(side):
    """The integer points of a side x side grid, row after row."""
    ys, xs = np.divmod(np.arange(side * side, dtype=np.float64), side)
    return np.column_stack((xs, ys))


def ring(n, centre, radius, waves, start):
    """n vertices counterclockwise on a wavy circle: radius * (1 + 0.1 sin(waves t))."""
    t = start + np.linspace(0, 2 * np.pi, n, endpoint=False)
    r = radius * (1 + 0.1 * np.sin(waves * t))
    return np.column_stack((centre[0] + r * np.cos(t), centre[1] + r * np.sin(t)))


def domain():
    """A wavy disc of radius 10 (50,000 vertices) with 100 wavy holes of
    radius 0.3 (500 vertices each) on a 10 x 10 grid: the outer ring
    counterclockwise, the holes clockwise, and a point inside each hole."""
    outer = ring(50_000, (0.0, 0.0), 10.0, 7, 0.0)
    centres = [(1.2 * i - 5.4, 1.2 * j - 5.4) for i in range(10) for j in range(10)]
    holes = [ring(500, c, 0.3, 3, k / 100)[::-1] for k, c in enumerate(centres)]
    return outer, holes, np.array(centres)


# The mesh's bound on triangle areas: about 10**5 triangles away from the rings.
MAX_AREA = 3e-3


def triangle_input(outer, holes, hole_points):
    """The rings as Triangle's planar straight-line graph."""
    rings = [outer, *holes]
    starts = np.cumsum([0] + [len(r) for r in rings])
    segments = np.concatenate([np.column_stack((np.arange(s, e), np.roll(np.arange(s, e), -1)))
                               for s, e in zip(starts[:-1], starts[1:])])
    return {"vertices": np.concatenate(rings), "segments": segments, "holes": hole_points}


def peak_resident_bytes():
    """This process's peak resident size (Linux's VmHWM)."""
    status = Path("/proc/self/status").read_text()
    return int(next(line for line in status.splitlines() if line.startswith("VmHWM:")).split()[1]) * 1024


# Each library's Delaunay triangulation, from the points to the triangles' indices.
DELAUNAY = {
    "tarvelo.Delaunay": lambda points: tarvelo.Delaunay(points).triangles,
    "scipy.spatial.Delaunay": lambda points: scipy.spatial.Delaunay(points).simplices,
    "triangle.triangulate": lambda points: triangle.triangulate({"vertices": points}, "Q")["triangles"],
}


def peak_memory_per_point(name):
    """Run in a fresh process: the peak memory the triangulation of N random
    points took beyond the modules and the points, in bytes per point."""
    points = uniform(N, 1)
    before = peak_resident_bytes()
    triangles = DELAUNAY[name](points)
    return (peak_resident_bytes() - before) / N, len(triangles)


def measured_peaks():
    """{library: bytes per point}, each measured in a process of its own."""
    peaks = {}
    for name in DELAUNAY:
        done = subprocess.run([sys.executable, __file__, "--peak-memory-of", name], capture_output=True, text=True,
                              check=True)
        peaks[name] = json.loads(done.stdout)["bytes_per_point"]
    return peaks


def case(operation, ours, rival, rival_name, target=None, once=False):
    """(key, ours, rival, operation, rival's name, target, timed once), keyed
    by operation and rival: our call may take at most `target` times the
    rival's time."""
    return (f"{operation} | {rival_name}", ours, rival, operation, rival_name, target, once)


def cases():
    """The table of cases, and the inputs and objects the agreement checks use."""
    points, squares = uniform(N, 1), grid(1000)
    queries = uniform(N, 2)
    many = uniform(SHAPELY_N, 3)
    multipoint = shapely.multipoints(many)
    ours = tarvelo.Delaunay(points)
    theirs = scipy.spatial.Delaunay(points)
    outer, holes, hole_points = domain()
    pslg = triangle_input(outer, holes, hole_points)

    def build(name, rows):
        return lambda: DELAUNAY[name](rows)

    def kd_nearest():
        return scipy.spatial.cKDTree(points).query(queries)[1]

    table = []
    for label, rows in (("10**6 random points", points), ("1000 x 1000 grid", squares)):
        table += [
            case(f"Delaunay, {label}", build("tarvelo.Delaunay", rows), build("triangle.triangulate", rows),
                 'triangle "Q"', 1 / 1.5),
            case(f"Delaunay, {label}", build("tarvelo.Delaunay", rows), build("scipy.spatial.Delaunay", rows),
                 "scipy.spatial.Delaunay", 0.1, once=True),
        ]
    table += [
        case("Delaunay, 7 * 10**6 random points", build("tarvelo.Delaunay", many),
             lambda: shapely.delaunay_triangles(multipoint), "shapely.delaunay_triangles", once=True),
        case("nearest(10**6 queries), triangulation built", lambda: ours.nearest(queries), kd_nearest,
             "cKDTree(P).query"),
        case("Delaunay(P).nearest(10**6 queries)", lambda: tarvelo.Delaunay(points).nearest(queries), kd_nearest,
             "cKDTree(P).query", 1.0),
        case("locate(10**6 queries)", lambda: ours.locate(queries), lambda: theirs.find_simplex(queries),
             "scipy find_simplex", 0.5, once=True),
        case("triangulate_polygon, 10**5 vertices, 100 holes", lambda: tarvelo.triangulate_polygon(outer, holes),
             lambda: triangle.triangulate(pslg, "pQ"), 'triangle "pQ"', 1.5),
        case(f"mesh, min_angle=20, max_area={MAX_AREA:g}",
             lambda: tarvelo.mesh(outer, holes, min_angle=20.0, max_area=MAX_AREA),
             lambda: triangle.triangulate(pslg, f"pq20a{MAX_AREA:f}Q"), f'triangle "pq20a{MAX_AREA:g}Q"', 1.5),
    ]
    checks = {"points": points, "squares": squares, "queries": queries, "ours": ours, "theirs": theirs,
              "outer": outer, "holes": holes, "pslg": pslg}
    return table, checks


def check_agreement(inputs):
    """The rivals compute what we do: the same number of triangles (every
    triangulation of a point set with the same hull has as many), the same
    nearest points, and a mesh of a like size. Returns the sizes to report."""
    for rows in (inputs["points"], inputs["squares"]):
        counts = {name: len(run(rows)) for name, run in DELAUNAY.items() if name != "scipy.spatial.Delaunay"}
        assert len(set(counts.values())) == 1, counts
    assert len(inputs["ours"].triangles) == len(inputs["theirs"].simplices)
    nearest = inputs["ours"].nearest(inputs["queries"])
    assert np.array_equal(nearest, scipy.spatial.cKDTree(inputs["points"]).query(inputs["queries"])[1])
    _, polygon_triangles = tarvelo.triangulate_polygon(inputs["outer"], inputs["holes"])
    theirs = triangle.triangulate(inputs["pslg"], "pQ")
    assert len(polygon_triangles) == len(theirs["triangles"])
    mesh_points, mesh_triangles = tarvelo.mesh(inputs["outer"], inputs["holes"], min_angle=20.0, max_area=MAX_AREA)
    their_mesh = triangle.triangulate(inputs["pslg"], f"pq20a{MAX_AREA:f}Q")
    return {"polygon_triangles": len(polygon_triangles),
            "mesh": {"ours": {"points": len(mesh_points), "triangles": len(mesh_triangles)},
                     "triangle": {"points": len(their_mesh["vertices"]),
                                  "triangles": len(their_mesh["triangles"])}}}


def timed_once(table, rounds):
    """{name: (our median seconds, the rival's one time)} of the slow rivals'
    cases: our call warmed up, then timed `rounds` times around the one run
    of the rival."""
    medians = {}
    for key, ours, rival, *_ in table:
        ours()
        samples = []
        for round_ in range(rounds):
            start = time.perf_counter()
            ours()
            samples.append(time.perf_counter() - start)
            if round_ == (rounds - 1) // 2:
                start = time.perf_counter()
                rival()
                rival_seconds = time.perf_counter() - start
        medians[key] = (float(np.median(samples)), rival_seconds)
    return medians


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--output", type=Path, default=RESULTS)
    parser.add_argument("--peak-memory-of", choices=DELAUNAY, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.peak_memory_of:
        bytes_per_point, triangles = peak_memory_per_point(args.peak_memory_of)
        print(json.dumps({"bytes_per_point": bytes_per_point, "triangles": triangles}))
        return

    table, inputs = cases()
    sizes = check_agreement(inputs)
    del inputs
    medians = median_seconds([row for row in table if not row[6]], args.rounds)
    medians.update(timed_once([row for row in table if row[6]], args.rounds))
    rows, missed = [], []
    for key, _, _, name, rival_name, target, once in table:
        ours, rival = medians[key]
        ratio = ours / rival
        rows.append({"operation": name, "s": ours, "rival": rival_name, "rival_s": rival,
                     "rival_timed_once": once, "time_ratio": ratio, "target": target})
        if target is not None and ratio > target:
            goal = f"<= {target:g}x its time" if target >= 1 else f">= {1 / target:g}x faster"
            missed.append(f"{name}: {ratio:.3f}x the time of {rival_name} (target {goal})")
    peaks = measured_peaks()

    width = max(len(r["operation"]) for r in rows)
    print(f"{'operation':<{width}}  {'s':>7}  {'rival':<28} {'s':>7}  {'ratio':>6}  {'target':>6}")
    for r in rows:
        target = f"{r['target']:.3g}" if r["target"] is not None else "-"
        once = "*" if r["rival_timed_once"] else " "
        print(f"{r['operation']:<{width}}  {r['s']:>7.3f}  {r['rival']:<28} {r['rival_s']:>7.3f}{once} "
              f"{r['time_ratio']:>6.3f}  {target:>6}")
    print("\nratio: our time / the rival's time on the same input (lower is faster); * the rival timed once.")
    print(f"\nthe polygon's triangles: {sizes['polygon_triangles']}; the meshes: {sizes['mesh']}")
    print(f"\npeak memory of the Delaunay triangulation of {N} random points, bytes per point:")
    for name, peak in peaks.items():
        print(f"  {name:<24} {peak:>7.1f}")
    finish(missed, args.output, {"n": N, "shapely_n": SHAPELY_N, "rounds": args.rounds, "rows": rows,
                                 "sizes": sizes, "peak_bytes_per_point": peaks, "targets_missed": missed})


if __name__ == "__main__":
    main()
