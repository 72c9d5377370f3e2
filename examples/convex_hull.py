"""The convex hull of scattered points with tarvelo.convex_hull (CGAL's
convex_hull_2 on exact predicates), drawn with tarvelo.plot.

    python examples/convex_hull.py [PICTURE.svg]    (default: build/gallery/convex_hull.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
import tarvelo
from numpy.typing import NDArray

from gallery import new_axes, output_path, save


def scattered_points(count: int, seed: int) -> NDArray[np.float64]:
    """Points spread over a 100 x 60 field, as rows (x, y); the same seed
    gives the same points."""
    return np.random.default_rng(seed).random((count, 2)) * (100.0, 60.0)


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "convex_hull")
    points = scattered_points(40, seed=2026)
    corners, indices = tarvelo.convex_hull(points, return_indices=True)
    inner = np.delete(points, indices, axis=0)
    ax = new_axes(f"Convex hull: {len(corners)} of {len(points)} points are corners")
    tarvelo.plot(corners, ax, kind=tarvelo.Polygon2, facecolor="#dcecf9", edgecolor="#1f5f99", linewidth=2,
                 gid="hull")
    tarvelo.plot(inner, ax, color="#555555", markersize=5, gid="inner")
    tarvelo.plot(corners, ax, color="#c0392b", markersize=6, gid="corners")
    save(ax, path)
    print(f"{len(corners)} of {len(points)} points are corners of the hull; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
