"""A polygon with two holes, triangulated without new points by
tarvelo.triangulate_polygon (a constrained Delaunay triangulation of its
rings) and meshed by tarvelo.mesh (Delaunay refinement: no angle below 20
degrees, no triangle larger than a bound), the mesh shaded by each
triangle's smallest angle; drawn with tarvelo.plot.

    python examples/polygon_mesh.py [PICTURE.svg]    (default: build/gallery/polygon_mesh.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
import tarvelo
from numpy.typing import NDArray

from gallery import new_axes, output_path, save

OUTER = np.array([(0, 0), (60, 0), (80, 14), (100, 8), (96, 54), (52, 62), (18, 52), (0, 40)], dtype=float)
HOLES = [np.array([(14, 12), (32, 12), (32, 30), (14, 30)], dtype=float),
         np.array([(54, 24), (78, 30), (62, 46)], dtype=float)]
MIN_ANGLE, MAX_AREA = 20.0, 60.0
# The mesh is drawn to the right of the triangulated polygon, this far along x.
SHIFT = 115.0


def smallest_angles(points: NDArray[np.float64], triangles: NDArray[np.int64]) -> NDArray[np.float64]:
    """Each triangle's smallest angle, in degrees."""
    corners = points[triangles]
    sides = [corners[:, (i + 1) % 3] - corners[:, i] for i in range(3)]
    angles = []
    for i in range(3):
        u, v = sides[i], -sides[i - 1]
        cross = u[:, 0] * v[:, 1] - u[:, 1] * v[:, 0]
        angles.append(np.degrees(np.arctan2(np.abs(cross), np.einsum("ij,ij->i", u, v))))
    return np.min(angles, axis=0)


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "polygon_mesh")
    points, triangles = tarvelo.triangulate_polygon(OUTER, HOLES)
    mesh_points, mesh_triangles = tarvelo.mesh(OUTER, HOLES, min_angle=MIN_ANGLE, max_area=MAX_AREA)
    angles = smallest_angles(mesh_points, mesh_triangles)
    ax = new_axes(f"Triangulated ({len(triangles)} triangles) and meshed ({len(mesh_triangles)}, "
                  f"angles \u2265 {MIN_ANGLE:g}\u00b0)", width=9.0, height=3.6)
    tarvelo.plot((points, triangles), ax, color="#1f5f99", linewidth=1.0, gid="triangulation")
    drawn = tarvelo.plot((mesh_points + (SHIFT, 0.0), mesh_triangles), ax, values=angles, cmap="viridis",
                         color="white", linewidth=0.6, gid="mesh")
    colours = ax.figure.colorbar(drawn[0], ax=ax, shrink=0.8, pad=0.02)
    colours.set_label("smallest angle (degrees)")
    save(ax, path)
    print(f"{len(triangles)} triangles without new points; the mesh: {len(mesh_points)} points, "
          f"{len(mesh_triangles)} triangles, smallest angle {angles.min():.2f} degrees; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
