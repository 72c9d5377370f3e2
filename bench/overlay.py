"""Benchmark of tarvelo's exact polygon overlay against shapely 2, as ratios
taken in this one process (medians of interleaved rounds):

- intersection and union of two random star polygons of 10**4 vertices each,
  both sides given their polygons made beforehand (tarvelo.Region,
  shapely.Polygon); and the same end to end, from the vertex arrays to the
  result's coordinates;
- the union of 10**4 small overlapping polygons (8 vertices each), from one
  array of their vertices (shapely.polygons then shapely.union_all);
- the intersection of 10**5 pairs of small overlapping polygons, each pair
  at once over arrays (tarvelo.overlay_pairs, shapely.intersection), the
  polygons made beforehand.

Then the peak memory of each side, measured in fresh processes: the growth
of the peak resident size (VmHWM) over the call, from arrays to results.

Results go to build/bench/overlay.json.
"""

import argparse
import json
import subprocess
import sys
from pathlib import Path

import numpy as np
import shapely
import tarvelo
from paired import finish, median_seconds, print_ratio_rows, ratio_rows_ms

ROOT = Path(__file__).resolve().parent.parent
RESULTS = ROOT / "build" / "bench" / "overlay.json"
BIG, SMALL, UNION_COUNT, PAIR_COUNT = 10**4, 8, 10**4, 10**5


def star(rng, n, centre=(0.0, 0.0), radius=1.0):
    """A random polygon of n vertices star-shaped around the centre (angles
    less than half a turn apart, radii between half and all of radius)."""
    angles = (np.arange(n) + rng.uniform(0.1, 0.9, n)) * (2 * np.pi / n)
    radii = rng.uniform(0.5, 1.0, n) * radius
    return np.column_stack((centre[0] + radii * np.cos(angles), centre[1] + radii * np.sin(angles)))


def inputs():
    rng = np.random.default_rng(2026)
    big = (star(rng, BIG), star(rng, BIG, (0.1, 0.05)))
    many = np.stack([star(rng, SMALL, c) for c in rng.uniform(0, 30, (UNION_COUNT, 2))])
    centres = rng.uniform(0, 1000, (PAIR_COUNT, 2))
    pairs = (np.stack([star(rng, SMALL, c) for c in centres]),
             np.stack([star(rng, SMALL, c) for c in centres + rng.uniform(-0.5, 0.5, centres.shape)]))
    return big, many, pairs


def cases(big, many, pairs):
    a, b = (tarvelo.Region(v) for v in big)
    sa, sb = (shapely.Polygon(v) for v in big)
    pa, pb = tarvelo.regions(pairs[0]), tarvelo.regions(pairs[1])
    spa, spb = shapely.polygons(pairs[0]), shapely.polygons(pairs[1])
    # (operation, our call, rival, rival's name, target): our call may take
    # at most `target` times the rival's time.
    return [
        ("intersection, two 10**4-gons", lambda: a & b, lambda: shapely.intersection(sa, sb),
         "shapely.intersection", 1.0),
        ("union, two 10**4-gons", lambda: a | b, lambda: shapely.union(sa, sb), "shapely.union", 1.0),
        ("intersection, two 10**4-gons, arrays to coordinates",
         lambda: (tarvelo.Region(big[0]) & tarvelo.Region(big[1])).rings(),
         lambda: shapely.get_coordinates(shapely.intersection(shapely.Polygon(big[0]), shapely.Polygon(big[1]))),
         "shapely", 2.0),
        ("union_all, 10**4 8-gons from an array", lambda: tarvelo.union_all(many),
         lambda: shapely.union_all(shapely.polygons(many)), "shapely.union_all", 2.0),
        ("overlay_pairs intersection, 10**5 pairs of 8-gons", lambda: tarvelo.overlay_pairs(pa, pb),
         lambda: shapely.intersection(spa, spb), "shapely.intersection", 2.0),
    ]


def peak_resident_bytes():
    """This process's peak resident size (Linux's VmHWM)."""
    for line in Path("/proc/self/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) * 1024
    raise RuntimeError("no VmHWM in /proc/self/status")


# What the memory runs do, from the vertex arrays to the results' coordinates.
MEMORY_RUNS = {
    "union of two 10**4-gons, tarvelo": lambda big, many, pairs: (
        tarvelo.Region(big[0]) | tarvelo.Region(big[1])).rings(),
    "union of two 10**4-gons, shapely": lambda big, many, pairs: shapely.get_coordinates(
        shapely.union(shapely.Polygon(big[0]), shapely.Polygon(big[1]))),
    "union_all of 10**4 8-gons, tarvelo": lambda big, many, pairs: tarvelo.union_all(many).rings(),
    "union_all of 10**4 8-gons, shapely": lambda big, many, pairs: shapely.get_coordinates(
        shapely.union_all(shapely.polygons(many))),
    "10**5 pair intersections, tarvelo": lambda big, many, pairs: tarvelo.to_ragged_array(
        tarvelo.overlay_pairs(pairs[0], pairs[1])),
    "10**5 pair intersections, shapely": lambda big, many, pairs: shapely.to_ragged_array(
        shapely.intersection(shapely.polygons(pairs[0]), shapely.polygons(pairs[1]))),
}


def measured_peaks():
    """{run: peak growth in bytes}, each run in a fresh process."""
    peaks = {}
    for name in MEMORY_RUNS:
        done = subprocess.run([sys.executable, __file__, "--peak-memory-of", name], capture_output=True, text=True,
                              check=True)
        peaks[name] = json.loads(done.stdout)["bytes"]
    return peaks


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--output", type=Path, default=RESULTS)
    parser.add_argument("--peak-memory-of", choices=MEMORY_RUNS, help=argparse.SUPPRESS)
    args = parser.parse_args()
    big, many, pairs = inputs()
    if args.peak_memory_of:
        before = peak_resident_bytes()
        MEMORY_RUNS[args.peak_memory_of](big, many, pairs)
        print(json.dumps({"bytes": peak_resident_bytes() - before}))
        return

    measured = cases(big, many, pairs)
    # The same answers, to rounding: the exact areas against shapely's.
    a, b = (tarvelo.Region(v) for v in big)
    assert abs((a & b).area() - shapely.intersection(*map(shapely.Polygon, big)).area) < 1e-9
    medians = median_seconds(measured, args.rounds)
    rows, missed = ratio_rows_ms(measured, medians)

    print_ratio_rows(rows, rival_width=22, ms_width=8, ms_digits=1, ratio_digits=2)
    peaks = measured_peaks()
    print("\npeak memory growth, from the vertex arrays to the results' coordinates (MB):")
    for name, peak in peaks.items():
        print(f"  {name:<40} {peak / 2**20:>8.1f}")
    finish(missed, args.output, {"rounds": args.rounds, "rows": rows, "peak_bytes": peaks, "targets_missed": missed})


if __name__ == "__main__":
    main()
