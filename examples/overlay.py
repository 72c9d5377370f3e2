"""Exact polygon overlay on a near-degenerate case: a fan of triangles about
one point whose neighbours' edges run an ulp apart at the rim (overlapping
by a sliver, or leaving a wedge-shaped gap), united with tarvelo.union_all,
less a disc, drawn with tarvelo.plot. The exact union keeps every gap, so
the fan less the disc falls into pieces; exported to doubles, the gaps
narrower than the snap rounding's pixel close (Region.polygons), and the
picture shows the polygons exported.

    python examples/overlay.py [PICTURE.svg]    (default: build/gallery/overlay.svg)
"""

import sys
from collections.abc import Sequence

import numpy as np
import tarvelo
from numpy.typing import NDArray

from gallery import new_axes, output_path, save


def fan(count: int) -> NDArray[np.float64]:
    """count triangles (count, 3, 2) about the origin, each from the outer
    point of its neighbour's edge, that point moved by one ulp outwards on
    even triangles (a sliver overlap) and inwards on odd ones (a gap)."""
    angles = np.linspace(0.0, 2 * np.pi, count + 1)
    radius = 10.0 + 3.0 * np.cos(3 * angles)
    rim = np.column_stack((radius * np.cos(angles), radius * np.sin(angles)))
    triangles = np.zeros((count, 3, 2))
    for i in range(count):
        start = rim[i].copy()
        toward = np.inf if i % 2 == 0 else -np.inf
        start[0] = np.nextafter(start[0], toward * np.sign(start[0]) if start[0] else toward)
        triangles[i, 1], triangles[i, 2] = start, rim[i + 1]
    return triangles


def hole(count: int, radius: float) -> NDArray[np.float64]:
    angles = np.linspace(0.0, 2 * np.pi, count, endpoint=False)
    return np.column_stack((radius * np.cos(angles), radius * np.sin(angles)))


def overlay(count: int) -> tarvelo.Region:
    """The union of the fan less a hole of radius 4 about the origin."""
    return tarvelo.union_all(fan(count)) - tarvelo.Region(hole(48, 4.0))


def main(argv: Sequence[str]) -> None:
    path = output_path(argv, "overlay")
    region = overlay(36)
    rings = region.rings()
    holes = sum(len(polygon) - 1 for polygon in rings)
    ax = new_axes(f"36 triangles an ulp apart, united less a disc: {len(rings)} polygons exported")
    tarvelo.plot(region, ax, facecolor="#dcecf9", edgecolor="#1f5f99", linewidth=1, gid="region")
    tarvelo.plot(fan(36).reshape(-1, 2), ax, color="#c0392b", markersize=3, gid="vertices")
    save(ax, path)
    print(f"{len(rings)} polygons with {holes} holes exported (snap rounded: {region.was_snapped()}), "
          f"exact area {region.area()!r}; picture: {path}")


if __name__ == "__main__":
    main(sys.argv)
