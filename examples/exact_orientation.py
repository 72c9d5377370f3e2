"""Which side of a line is a point on? The double formula's answer and the
exact one, drawn as two sign maps.

Every cell of a grid is a point p = (0.5 + i·u, 0.5 + j·u), with u = 2^-53
the spacing of the doubles next to 0.5, tested against the line through
q = (12, 12) and r = (24, 24), the diagonal y = x. The double formula of
tarvelo_core.orientation (left) rounds its products and scatters wrong signs
over the whole map; tarvelo.exact.orientation (right) gives the exact sign:
right turns below the diagonal, left turns above, collinear on it.

    python examples/exact_orientation.py [PICTURE.svg]    (default: build/gallery/exact_orientation.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
from numpy.typing import NDArray
import tarvelo
from matplotlib.axes import Axes
from tarvelo import exact
from tarvelo_core import Bbox2, Point2, orientation

from gallery import new_axes, output_path, save

SIZE = 40
ULP = 2.0**-53
Q, R = Point2(12, 12), Point2(24, 24)
COLOURS = {1: "#1f5f99", 0: "#f1c40f", -1: "#c0392b"}


def grid_points(size: int = SIZE) -> NDArray[np.float64]:
    """The grid's points as an array (size, size, 2): row j, column i."""
    steps = 0.5 + np.arange(size) * ULP
    return np.stack(np.meshgrid(steps, steps), axis=-1)


def double_signs(points: NDArray[np.float64]) -> list[list[int]]:
    """The double formula's orientation of (p, q, r) for every grid point."""
    signs = []
    for row in points:
        turns = [orientation(Point2(float(x), float(y)), Q, R) for x, y in row]
        signs.append([1 if t.left_turn() else -1 if t.right_turn() else 0 for t in turns])
    return signs


def exact_signs(points: NDArray[np.float64]) -> list[list[int]]:
    signs: list[list[int]] = exact.orientation(points, Q, R).tolist()
    return signs


def draw(ax: Axes, signs: list[list[int]], left: float, name: str, caption: str) -> None:
    """One sign map as coloured unit cells, row 0 at the bottom, from x = left;
    the cells of each sign drawn as one group of boxes, NAME-signS."""
    grid = np.array(signs)
    rows, columns = np.indices(grid.shape)
    cells = np.stack([left + columns, rows, left + columns + 1, rows + 1], axis=-1).astype(np.float64)
    for sign, colour in COLOURS.items():
        tarvelo.plot(cells[grid == sign], ax, kind=Bbox2, facecolor=colour, edgecolor="none",
                     gid=f"{name}-sign{sign}")
    ax.text(left + len(signs) / 2, -1, caption, ha="center", va="top", fontsize=10)


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "exact_orientation")
    points = grid_points()
    floating, exactly = double_signs(points), exact_signs(points)
    wrong = sum(f != e for frow, erow in zip(floating, exactly) for f, e in zip(frow, erow))
    ax = new_axes(f"orientation(p, q, r) near the line y = x: {wrong} of {SIZE * SIZE} double signs are wrong",
                  width=9.0)
    draw(ax, floating, 0, "double", "double formula (tarvelo_core.orientation)")
    draw(ax, exactly, SIZE + 4, "exact", "exact (tarvelo.exact.orientation)")
    ax.set_xlim(-1, 2 * SIZE + 5)
    ax.set_ylim(-5, SIZE + 1)
    ax.set_axis_off()
    save(ax, path)
    print(f"{wrong} of {SIZE * SIZE} double-formula signs differ from the exact ones; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
