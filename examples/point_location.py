"""Classify the points of a grid against a triangle and a circle: inside, on
the boundary or outside, the whole grid at once with tarvelo's array
functions. The grid points that lie exactly on an edge or on the circle are
found exactly, with no tolerance. Drawn with tarvelo.plot.

    python examples/point_location.py [PICTURE.svg]    (default: build/gallery/point_location.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
import tarvelo
from numpy.typing import NDArray
from tarvelo import Circle2, Point2, Triangle2

from gallery import new_axes, output_path, save

SIDE_NAMES = {1: "inside", 0: "boundary", -1: "outside"}
COLOURS = {"inside": "#27ae60", "boundary": "#e67e22", "outside": "#b0b0b0"}


def locations(triangle: Triangle2, circle: Circle2, points: NDArray[np.float64]) -> NDArray[np.int8]:
    """Per point: 0 on either outline, else 1 inside either shape, else -1."""
    in_triangle = tarvelo.bounded_side(triangle, points)
    in_circle = tarvelo.bounded_side(circle, points)
    on_an_outline = (in_triangle == 0) | (in_circle == 0)
    return np.where(on_an_outline, 0, np.maximum(in_triangle, in_circle)).astype(np.int8)


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "point_location")
    triangle = Triangle2(Point2(1, 1), Point2(13, 4), Point2(4, 11))
    circle = Circle2(Point2(12, 9), 25.0)  # radius 5: the grid points at (3, 4) from the centre lie on it
    x, y = np.meshgrid(np.arange(19.0), np.arange(15.0))
    grid = np.stack([x, y], axis=-1).reshape(-1, 2)
    found = locations(triangle, circle, grid)

    ax = new_axes("Grid points inside (green), on the boundary (orange), outside (grey)")
    tarvelo.plot(triangle, ax, color="#34495e", linewidth=2, gid="triangle")
    tarvelo.plot(circle, ax, color="#34495e", linewidth=2, gid="disc")
    for side, where in SIDE_NAMES.items():
        tarvelo.plot(grid[found == side], ax, color=COLOURS[where], markersize=5, gid=where)
    save(ax, path)
    counts = {name: int(np.count_nonzero(found == side)) for side, name in SIDE_NAMES.items()}
    print(", ".join(f"{counts[name]} {name}" for name in COLOURS) + f"; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
