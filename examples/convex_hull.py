"""The convex hull of scattered points by Andrew's monotone chain, built on
the orientation predicate, drawn as an SVG picture.

    python examples/convex_hull.py [PICTURE.svg]    (default: build/gallery/convex_hull.svg)
"""

import random
import sys
from collections.abc import Iterable, Sequence

from tarvelo_core import Point2, orientation

from svg_picture import Picture, box_around, output_path


def scattered_points(count: int, seed: int) -> list[Point2]:
    """Points spread over a 100 x 60 field; the same seed gives the same points."""
    rng = random.Random(seed)
    return [Point2(rng.random() * 100, rng.random() * 60) for _ in range(count)]


def half_hull(points: Iterable[Point2]) -> list[Point2]:
    """The chain of left turns through the points, without its last point."""
    chain: list[Point2] = []
    for p in points:
        while len(chain) >= 2 and not orientation(chain[-2], chain[-1], p).left_turn():
            chain.pop()
        chain.append(p)
    return chain[:-1]


def convex_hull(points: Sequence[Point2]) -> list[Point2]:
    """The hull's corners counterclockwise from the leftmost (lowest) point;
    points on an edge between two corners are left out."""
    ordered = sorted(points, key=lambda p: (p.x, p.y))
    if len(ordered) < 3:
        return ordered
    return half_hull(ordered) + half_hull(reversed(ordered))


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "convex_hull")
    points = scattered_points(40, seed=2026)
    hull = convex_hull(points)
    picture = Picture(box_around(points), f"Convex hull: {len(hull)} of {len(points)} points are corners")
    picture.polygon(hull, {"class": "hull", "fill": "#dcecf9", "stroke": "#1f5f99", "stroke-width": "2"})
    for p in points:
        corner = any(p is q for q in hull)  # points compare by identity
        picture.dot(p, {"class": "corner" if corner else "inner", "fill": "#c0392b" if corner else "#555555"})
    picture.save(path)
    print(f"{len(hull)} of {len(points)} points are corners of the hull; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
