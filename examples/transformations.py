"""A letter F under a chain of affine transformations: moved, turned about the
origin, shrunk towards it and mirrored, each stage drawn as an SVG picture. The chain composed into one
transformation gives the same shape, and its parity tells that the mirror
reversed the outline's orientation.

    python examples/transformations.py [PICTURE.svg]    (default: build/gallery/transformations.svg)
"""

import math
import sys
from collections.abc import Sequence

from tarvelo_core import AffTransformation2, Line2, Point2, Triangle2, Vector2

from svg_picture import Picture, box_around, output_path

LETTER_F = [Point2(x, y) for x, y in
            [(0, 0), (1, 0), (1, 2), (2, 2), (2, 3), (1, 3), (1, 4), (3, 4), (3, 5), (0, 5)]]
COLOURS = ["#2c3e50", "#2980b9", "#27ae60", "#d35400", "#8e44ad"]


def turn(outline: Sequence[Point2]) -> int:
    """1 when the outline's first three corners turn counterclockwise, -1 clockwise."""
    return Triangle2(outline[0], outline[1], outline[2]).orientation()


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "transformations")
    mirror_line = Line2(Point2(-8, -1), Point2(12, -3))
    steps = [
        ("moved by (8, 2)", AffTransformation2(Vector2(8, 2))),
        ("turned a quarter", AffTransformation2(1, 0)),  # sine 1, cosine 0: exact
        ("shrunk to 0.6", AffTransformation2(0.6)),
        ("mirrored", AffTransformation2(mirror_line)),
    ]
    stages = [("F", LETTER_F)]
    for name, step in steps:
        stages.append((name, [step(p) for p in stages[-1][1]]))
    chain = AffTransformation2()
    for _, step in steps:
        chain = step * chain  # the later step on the left: applied after the earlier ones
    composed = [chain(p) for p in LETTER_F]
    gap = max(math.dist((p.x, p.y), (q.x, q.y)) for p, q in zip(composed, stages[-1][1]))

    world = box_around(p for _, outline in stages for p in outline)
    parity = "even" if chain.is_even() else "odd"
    picture = Picture(world, f"F moved, turned, shrunk and mirrored: an {parity} chain (\u21ba/\u21bb: outline's turn)",
                      margin=1.3)
    x_from, x_to = world.xmin - world.xmax, 2 * world.xmax
    picture.segment(Point2(x_from, mirror_line.y_at_x(x_from)), Point2(x_to, mirror_line.y_at_x(x_to)),
                    {"class": "mirror", "stroke": "#7f8c8d", "stroke-dasharray": "6 4"})
    for (name, outline), colour in zip(stages, COLOURS):
        picture.polygon(outline, {"class": "stage", "fill": colour, "fill-opacity": "0.25", "stroke": colour,
                                  "stroke-width": "2"})
        way = "\u21ba" if turn(outline) == 1 else "\u21bb"  # counterclockwise or clockwise arrow
        picture.caption(box_around(outline), f"{name} {way}", {"fill": colour})
    picture.save(path)
    print(f"The composed chain ({parity}) lands within {gap:.1e} of the "
          f"step-by-step result; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
