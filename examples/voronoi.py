"""The Delaunay triangulation of scattered points with tarvelo.Delaunay
(CGAL's Delaunay_triangulation_2 on exact predicates) and the points'
Voronoi cells clipped to a box, shaded by their areas, drawn with
tarvelo.plot.

    python examples/voronoi.py [PICTURE.svg]    (default: build/gallery/voronoi.svg)
"""

import sys
from collections.abc import Sequence

import tarvelo

from convex_hull import scattered_points
from gallery import new_axes, output_path, save

# The box the cells are clipped to: the field of the points and a margin.
BOX = (-8.0, -8.0, 108.0, 68.0)


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "voronoi")
    points = scattered_points(40, seed=2026)
    triangulation = tarvelo.Delaunay(points)
    cells = triangulation.voronoi_cells(BOX)
    areas = [tarvelo.Polygon2(cell).area() for cell in cells]
    ax = new_axes(f"Delaunay triangulation of {len(points)} points ({len(triangulation.triangles)} triangles) "
                  "and their Voronoi cells")
    tarvelo.plot(cells, ax, kind=tarvelo.Polygon2, values=areas, cmap="Blues", edgecolor="#1f5f99",
                 linewidth=0.8, gid="cells")
    tarvelo.plot(triangulation, ax, color="#c0392b", linewidth=1.0, gid="triangulation")
    tarvelo.plot(points, ax, color="#2c3e50", markersize=4, gid="sites")
    save(ax, path)
    print(f"{len(triangulation.triangles)} triangles and {len(cells)} Voronoi cells of {len(points)} points; "
          f"picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
