"""All the points where a set of segments cross, with tarvelo.crossings (a
box sweep of the geometry library for the candidate pairs, each pair met
exactly and its point rounded once to the nearest double), drawn with
tarvelo.plot; the points where three or more segments meet stand out, and
the title says whether any two cross (tarvelo.any_crossing).

    python examples/crossings.py [PICTURE.svg]    (default: build/gallery/crossings.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
import tarvelo
from numpy.typing import NDArray

from gallery import new_axes, output_path, save


def scattered_segments(count: int, seed: int) -> NDArray[np.float64]:
    """Segments (count, 2, 2) over a 100 x 60 field, of lengths up to 40,
    with a few of them through one common point; the same seed gives the
    same segments."""
    rng = np.random.default_rng(seed)
    start = rng.random((count, 2)) * (100.0, 60.0)
    angle = rng.uniform(0, 2 * np.pi, count)
    step = np.column_stack((np.cos(angle), np.sin(angle))) * rng.uniform(5, 40, count)[:, None]
    segments = np.stack((start, start + step), axis=1)
    # Four segments through (50, 30), meeting in one point.
    hub = np.array([50.0, 30.0])
    for i, (dx, dy) in enumerate([(12, 0), (0, 12), (9, 9), (-8, 8)]):
        segments[i] = (hub - (dx, dy), hub + (dx, dy))
    return segments


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "crossings")
    segments = scattered_segments(40, seed=2026)
    found = tarvelo.crossings(segments)
    through = np.bincount(found.pair_points, minlength=len(found.points))
    ax = new_axes(f"{len(found.points)} crossing points of {len(segments)} segments "
                  f"(any crossing: {tarvelo.any_crossing(segments)})")
    tarvelo.plot(segments, ax, kind=tarvelo.Segment2, color="#5d6d7e", linewidth=1.0, gid="segments")
    tarvelo.plot(found.points[through == 1], ax, color="#c0392b", markersize=4, gid="crossings")
    tarvelo.plot(found.points[through > 1], ax, color="#1f5f99", markersize=9, gid="shared")
    save(ax, path)
    print(f"{len(found.points)} crossing points of {len(segments)} segments, {len(found.pairs)} crossing pairs, "
          f"points where three or more meet: {int((through > 1).sum())}; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
