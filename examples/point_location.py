"""Classify the points of a grid against a triangle and a circle: inside, on
the boundary or outside. The grid points that lie exactly on an edge or on the
circle are found exactly, with no tolerance. Drawn as an SVG picture.

    python examples/point_location.py [PICTURE.svg]    (default: build/gallery/point_location.svg)
"""

import sys
from collections.abc import Sequence

from tarvelo_core import Circle2, Point2, Triangle2

from svg_picture import Picture, box_around, output_path

SIDE_NAMES = {1: "inside", 0: "boundary", -1: "outside"}
COLOURS = {"inside": "#27ae60", "boundary": "#e67e22", "outside": "#b0b0b0"}


def location(triangle: Triangle2, circle: Circle2, p: Point2) -> str:
    """'boundary' on either outline, else 'inside' when inside either shape, else 'outside'."""
    sides = {triangle.bounded_side(p), circle.bounded_side(p)}
    return SIDE_NAMES[0 if 0 in sides else max(sides)]


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "point_location")
    triangle = Triangle2(Point2(1, 1), Point2(13, 4), Point2(4, 11))
    circle = Circle2(Point2(12, 9), 25.0)  # radius 5: the grid points at (3, 4) from the centre lie on it
    grid = [Point2(x, y) for y in range(0, 15) for x in range(0, 19)]
    found = {p: location(triangle, circle, p) for p in grid}  # keys by identity: each grid point once

    picture = Picture(box_around(grid), "Grid points inside (green), on the boundary (orange), outside (grey)")
    picture.polygon(triangle, {"class": "triangle", "fill": "none", "stroke": "#34495e", "stroke-width": "2"})
    picture.circle(circle, {"class": "disc", "stroke": "#34495e", "stroke-width": "2"})
    for p, where in found.items():
        picture.dot(p, {"class": where, "fill": COLOURS[where]})
    picture.save(path)
    counts = {name: list(found.values()).count(name) for name in COLOURS}
    print(", ".join(f"{count} {name}" for name, count in counts.items()) + f"; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
