"""The circumcircles of a point set: every triangle of three points whose
circumcircle has no other point strictly inside. For points in general
position these are the triangles of the Delaunay triangulation. Drawn as an
SVG picture.

    python examples/circumcircles.py [PICTURE.svg]    (default: build/gallery/circumcircles.svg)
"""

import itertools
import sys
from collections.abc import Sequence

from tarvelo_core import Circle2, Point2, Triangle2, orientation

from convex_hull import scattered_points
from svg_picture import Picture, box_around, output_path


def empty_circle_triangles(points: Sequence[Point2]) -> list[tuple[Triangle2, Circle2]]:
    """Each counterclockwise triangle with its circumcircle, when no other point lies strictly inside it."""
    found = []
    for a, b, c in itertools.combinations(points, 3):
        turn = orientation(a, b, c)
        if turn.collinear():
            continue
        if turn.right_turn():
            b, c = c, b
        circle = Circle2(a, b, c)
        if not any(circle.has_on_bounded_side(p) for p in points if p is not a and p is not b and p is not c):
            found.append((Triangle2(a, b, c), circle))
    return found


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "circumcircles")
    points = scattered_points(12, seed=7)
    triangles = empty_circle_triangles(points)
    picture = Picture(box_around(points), f"{len(triangles)} triangles of {len(points)} points with empty circumcircles")
    for triangle, circle in triangles:
        picture.circle(circle, {"class": "circumcircle", "stroke": "#8e44ad", "stroke-opacity": "0.35"})
    for triangle, circle in triangles:
        picture.polygon(triangle, {"class": "triangle", "fill": "#f5eef8", "fill-opacity": "0.5",
                                   "stroke": "#2c3e50", "stroke-width": "1.5"})
    for p in points:
        picture.dot(p, {"class": "site", "fill": "#2c3e50"})
    picture.save(path)
    print(f"{len(triangles)} triangles with empty circumcircles on {len(points)} points; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
