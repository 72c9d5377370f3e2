"""The regular (weighted Delaunay) triangulation of weighted points with
tarvelo.RegularTriangulation (CGAL's Regular_triangulation_2 on exact
predicates) and their power cells clipped to a box; each point is drawn with
the circle of its weight (radius its square root), and the points hidden by
their neighbours' weights, which have no cell, in grey.

    python examples/power_cells.py [PICTURE.svg]    (default: build/gallery/power_cells.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
import tarvelo
from numpy.typing import NDArray

from convex_hull import scattered_points
from gallery import new_axes, output_path, save

BOX = (-8.0, -8.0, 108.0, 68.0)


def weighted_points(count: int, seed: int) -> NDArray[np.float64]:
    """Rows (x, y, weight): scattered points, weights up to 150 (radii up to about 12)."""
    weights = np.random.default_rng(seed + 1).random(count) * 150.0
    return np.column_stack((scattered_points(count, seed), weights))


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "power_cells")
    rows = weighted_points(30, seed=11)
    triangulation = tarvelo.RegularTriangulation(rows)
    cells = triangulation.power_cells(BOX)
    hidden = triangulation.hidden
    ax = new_axes(f"Regular triangulation of {len(rows)} weighted points and their power cells "
                  f"({hidden.sum()} hidden)")
    tarvelo.plot([cell for cell in cells if len(cell)], ax, kind=tarvelo.Polygon2, facecolor="#eef5fb",
                 edgecolor="#1f5f99", linewidth=0.8, gid="cells")
    tarvelo.plot(triangulation, ax, color="#c0392b", linewidth=1.0, gid="triangulation")
    tarvelo.plot(rows[~hidden], ax, kind=tarvelo.WeightedPoint2, color="#2c3e50")
    if hidden.any():
        tarvelo.plot(rows[hidden], ax, kind=tarvelo.WeightedPoint2, color="#999999")
    save(ax, path)
    print(f"{len(triangulation.triangles)} triangles and {len(rows) - hidden.sum()} power cells of {len(rows)} "
          f"weighted points, {hidden.sum()} hidden; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
