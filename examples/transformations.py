"""A letter F under a chain of affine transformations: moved, turned about the
origin, shrunk towards it and mirrored, each stage drawn with tarvelo.plot.
The chain composed into one transformation gives the same shape, and its
parity tells that the mirror reversed the outline's orientation.

    python examples/transformations.py [PICTURE.svg]    (default: build/gallery/transformations.svg)
"""

import math
import sys
from collections.abc import Sequence

import tarvelo
from tarvelo import AffTransformation2, Line2, Point2, Polygon2, Vector2

from gallery import new_axes, output_path, save

LETTER_F = Polygon2([(0, 0), (1, 0), (1, 2), (2, 2), (2, 3), (1, 3), (1, 4), (3, 4), (3, 5), (0, 5)])
COLOURS = ["#2c3e50", "#2980b9", "#27ae60", "#d35400", "#8e44ad"]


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
        stages.append((name, stages[-1][1].transform(step)))
    chain = AffTransformation2()
    for _, step in steps:
        chain = step * chain  # the later step on the left: applied after the earlier ones
    composed = LETTER_F.transform(chain)
    gap = max(math.dist((p.x, p.y), (q.x, q.y)) for p, q in zip(composed, stages[-1][1]))

    parity = "even" if chain.is_even() else "odd"
    ax = new_axes(f"F moved, turned, shrunk and mirrored: an {parity} chain (\u21ba/\u21bb: outline's turn)")
    for i, ((name, outline), colour) in enumerate(zip(stages, COLOURS)):
        tarvelo.plot(outline, ax, facecolor=colour, alpha=0.25, edgecolor=colour, linewidth=2, gid=f"stage-{i}")
        way = "\u21ba" if outline.orientation() == 1 else "\u21bb"  # counterclockwise or clockwise arrow
        box = outline.bbox()
        ax.text((box.xmin + box.xmax) / 2, box.ymin - 0.4, f"{name} {way}", color=colour, ha="center", va="top",
                fontsize=9, gid=f"caption-{i}")
    ax.margins(0.15)
    tarvelo.plot(mirror_line, ax, color="#7f8c8d", linestyle="--", gid="mirror")
    save(ax, path)
    print(f"The composed chain ({parity}) lands within {gap:.1e} of the "
          f"step-by-step result; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
