"""Classify a point cloud too large to hold at once against a triangle, with
dask: the cloud is generated chunk by chunk and each chunk goes through
tarvelo.bounded_side in dask.array's map_blocks, on the threaded scheduler
(the loop releases the GIL, so chunks run on all cores) and then on one
thread for comparison. Checks that the chunked answer is the one-shot call's
on a sample and prints the counts and the speed-up from threads. Needs dask
(`pip install "dask[array]"`), which the package itself does not.

    python examples/point_cloud.py [POINTS [CHUNK]]    (default: 10**7 points in chunks of 10**6)
"""

# dask's functions carry no type annotations: let this example call them.
# mypy: disallow-untyped-calls=False, warn-return-any=False

import sys
import time
from collections.abc import Sequence

import dask.array as da
import numpy as np
import tarvelo
from dask.base import compute
from numpy.typing import NDArray
from tarvelo import Point2, Triangle2

TRIANGLE = Triangle2(Point2(-0.8, -0.6), Point2(0.9, -0.2), Point2(-0.1, 0.85))
SEED = 2026


def cloud(points: int, chunk: int) -> da.Array:
    """Points uniform in [-1, 1)², generated lazily chunk by chunk."""
    return da.random.default_rng(SEED).uniform(-1.0, 1.0, size=(points, 2), chunks=(chunk, 2))


def classify(block: NDArray[np.float64]) -> NDArray[np.int8]:
    return tarvelo.bounded_side(TRIANGLE, block)


def sides(points: da.Array) -> da.Array:
    return da.map_blocks(classify, points, drop_axis=1, dtype=np.int8)


def counts(points: int, chunk: int, scheduler: str) -> tuple[NDArray[np.intp], float]:
    """How many points lie outside, on the boundary and inside, and the seconds it took."""
    tally = da.bincount((sides(cloud(points, chunk)) + 1).astype(np.intp), minlength=3)
    start = time.perf_counter()
    (result,) = compute(tally, scheduler=scheduler)
    return result, time.perf_counter() - start


def sample_agrees(points: int, chunk: int) -> bool:
    """The chunked answer for the first rows (across a chunk border when
    there are several) equals one call on the same rows."""
    rows = min(points, chunk + chunk // 2)
    sample = cloud(points, chunk)[:rows]
    chunked, rows_at_once = compute(sides(sample), sample, scheduler="threads")
    return bool(np.array_equal(chunked, tarvelo.bounded_side(TRIANGLE, rows_at_once)))


def main(argv: Sequence[str]) -> None:
    points = int(argv[1]) if len(argv) > 1 else 10**7
    chunk = int(argv[2]) if len(argv) > 2 else 10**6
    if not sample_agrees(points, chunk):
        sys.exit("the chunked classification differs from the one-shot call")
    threaded, threaded_seconds = counts(points, chunk, "threads")
    single, single_seconds = counts(points, chunk, "synchronous")
    if not np.array_equal(threaded, single):
        sys.exit("the threaded and the single-threaded counts differ")
    outside, boundary, inside = (int(n) for n in threaded)
    print(f"{points} points: {inside} inside, {boundary} on the boundary, {outside} outside; "
          f"threads {threaded_seconds:.2f} s, one thread {single_seconds:.2f} s: "
          f"speed-up {single_seconds / threaded_seconds:.2f}x")


if __name__ == "__main__":
    main(sys.argv)
