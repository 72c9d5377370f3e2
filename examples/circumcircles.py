"""The circumcircles of a point set: every triangle of three points whose
circumcircle has no other point strictly inside. For points in general
position these are the triangles of the Delaunay triangulation. Drawn with
tarvelo.plot.

    python examples/circumcircles.py [PICTURE.svg]    (default: build/gallery/circumcircles.svg)
"""

import itertools
import sys
from collections.abc import Sequence

import tarvelo
from tarvelo_core import Circle2, Point2, Triangle2, orientation

from convex_hull import scattered_points
from gallery import new_axes, output_path, save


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
    rows = scattered_points(12, seed=7)
    points = [Point2(x, y) for x, y in rows.tolist()]
    found = empty_circle_triangles(points)
    ax = new_axes(f"{len(found)} triangles of {len(points)} points with empty circumcircles")
    tarvelo.plot(points, ax, color="#2c3e50", gid="sites")
    tarvelo.plot([triangle for triangle, _ in found], ax, facecolor="#f5eef8", alpha=0.5, edgecolor="#2c3e50",
                 linewidth=1.5, gid="triangles")
    tarvelo.plot([circle for _, circle in found], ax, color="#8e44ad", alpha=0.35, gid="circumcircles")
    # The view of the sites: the circles of flat triangles reach far beyond.
    low, high = rows.min(axis=0), rows.max(axis=0)
    margin = 0.1 * float(max(high - low))
    ax.set_xlim(low[0] - margin, high[0] + margin)
    ax.set_ylim(low[1] - margin, high[1] + margin)
    save(ax, path)
    print(f"{len(found)} triangles with empty circumcircles on {len(points)} points; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
