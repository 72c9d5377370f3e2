"""Constrained Delaunay triangulations, triangulations of polygonal domains
and quality meshes on CGAL's exact-predicates kernel
(tarvelo._triangulations): Constrained_Delaunay_triangulation_2 and
Delaunay_mesher_2, every decision an exact sign for the double
coordinates."""

from __future__ import annotations

import math
from collections.abc import Callable, Sequence
from numbers import Real
from typing import Any, TypeAlias, TypeVar

import numpy as np
import tarvelo_core as core
from numpy.typing import ArrayLike, NDArray

from tarvelo import _triangulations
from tarvelo._arguments import SEGMENTS, as_rows
from tarvelo._operations import to_array
from tarvelo._polygon import Polygon2, _open_ring, _point_rows

Result = TypeVar("Result")
PointsLike: TypeAlias = ArrayLike | Sequence[core.Point2]
RingLike: TypeAlias = Polygon2 | PointsLike

# The largest min_angle accepted, and the largest for which the library's
# documentation guarantees that refinement ends: B = sin^2(angle) = 0.125.
MAX_MIN_ANGLE = 30.0
GUARANTEED_MIN_ANGLE = math.degrees(math.asin(math.sqrt(0.125)))


class _Parts:
    """Rows gathered from several arguments into one float64 array, with
    the name of each part and the rows each of its items takes (2 for a
    segment given by its endpoints), so that a refused row is reported by the
    argument and the item it came from."""

    def __init__(self) -> None:
        self.names: list[str] = []
        self.arrays: list[np.ndarray] = []
        self.steps: list[int] = []
        self.starts: list[int] = [0]

    def add(self, name: str, rows: np.ndarray, step: int = 1) -> int:
        """Appends rows (n, 2); returns the index of the first."""
        self.names.append(name)
        self.arrays.append(rows)
        self.steps.append(step)
        self.starts.append(self.starts[-1] + len(rows))
        return self.starts[-2]

    def rows(self) -> np.ndarray:
        return np.ascontiguousarray(np.concatenate(self.arrays), dtype=np.float64)

    def name_of_row(self, row: int) -> str:
        part = int(np.searchsorted(self.starts, row, side="right")) - 1
        return f"{self.names[part]}[{(row - self.starts[part]) // self.steps[part]}]"


def _checked(call: Callable[[], Result], parts: _Parts) -> Result:
    """call(), with a refused row reported as a ValueError naming its
    argument and row: a point row of `parts`, a ring by its index among the
    parts, or a row of the seeds."""
    try:
        return call()
    except _triangulations.BadRow as bad:
        operand, row, reason = bad.args
        name = (parts.name_of_row(row) if operand == _POINT_ROW else parts.names[row] if operand == _RING
                else f"seeds[{row}]")
        raise ValueError(f"{name}: {reason}") from None


# The operands of the native refusals.
_POINT_ROW, _RING = 0, 1


def _optional_points(name: str, value: object) -> np.ndarray:
    if value is None or (isinstance(value, (list, tuple)) and len(value) == 0):
        return np.empty((0, 2))
    return _point_rows(name, value)


def _ring(name: str, value: object) -> np.ndarray:
    """A ring's vertices (r, 2), at least three, without a last vertex that
    repeats the first."""
    if isinstance(value, Polygon2):
        rows = value.vertices()
    else:
        rows = _open_ring(_optional_points(name, value))
    if len(rows) < 3:
        raise ValueError(f"{name}: a ring needs at least 3 vertices, got {len(rows)}")
    return rows


def _rings(name: str, value: object) -> list[np.ndarray]:
    if isinstance(value, (Polygon2, np.ndarray)) or not isinstance(value, Sequence) or isinstance(value, str):
        raise TypeError(f"{name}: expected a sequence of rings (arrays (r, 2) or Polygon2), "
                        f"got {type(value).__name__}")
    return [_ring(f"{name}[{i}]", ring) for i, ring in enumerate(value)]


def _ring_pairs(start: int, count: int) -> np.ndarray:
    """The constraints of a ring of `count` vertices from row `start`: each
    vertex to the next, the last to the first."""
    pairs = np.empty((count, 2), dtype=np.int64)
    pairs[:, 0] = np.arange(start, start + count)
    pairs[:-1, 1] = pairs[1:, 0]
    pairs[-1, 1] = start
    return pairs


def _segments(value: object, parts: _Parts, point_count: int) -> np.ndarray:
    """The constraints named by `segments` as index pairs: index pairs
    (k, 2) into the points, or segments (k, 2, 2) or Segment2 objects whose
    endpoints join the points in `parts`."""
    if isinstance(value, (list, tuple)) and any(isinstance(item, core.Segment2) for item in value):
        wrong = next((i for i, item in enumerate(value) if not isinstance(item, core.Segment2)), None)
        if wrong is not None:
            raise TypeError(f"segments[{wrong}]: expected Segment2, got {type(value[wrong]).__name__}")
        value = to_array(value, kind=core.Segment2)
    if isinstance(value, (list, tuple)) and len(value) == 0:
        return np.empty((0, 2), dtype=np.int64)
    array = value if isinstance(value, np.ndarray) else None
    if array is None:
        try:
            array = np.asarray(value)
        except (ValueError, TypeError) as error:
            raise ValueError(f"segments: expected index pairs (k, 2) or segments (k, 2, 2); {error}") from None
    if array.ndim == 2 and array.shape[1] == 2:
        if array.dtype == np.bool_ or not np.issubdtype(array.dtype, np.integer):
            raise TypeError(f"segments: index pairs (k, 2) must be integers, got an array of dtype {array.dtype}")
        pairs = array.astype(np.int64)
        bad = np.flatnonzero(((pairs < 0) | (pairs >= point_count)).any(axis=1))
        if len(bad):
            raise ValueError(f"segments[{bad[0]}]: index {pairs[bad[0]].tolist()} out of range "
                             f"for {point_count} points")
        return pairs
    if array.ndim == 3 and array.shape[1:] == (2, 2):
        rows = as_rows("segments", array, SEGMENTS).reshape(-1, 2)
        start = parts.add("segments", rows, step=2)
        return np.arange(start, start + len(rows), dtype=np.int64).reshape(-1, 2)
    raise ValueError(f"segments: expected index pairs (k, 2), segments (k, 2, 2) or a sequence of Segment2, "
                     f"got an array of shape {array.shape}")


class ConstrainedDelaunay:
    """The constrained Delaunay triangulation of points and segments
    (CGAL's Constrained_Delaunay_triangulation_2 with exact predicates): the
    triangulation of the points' convex hull in which every constraint is a
    union of edges and every other edge is Delaunay as far as the
    constraints let it (no point that it can see lies inside the circle of
    a triangle).

    points: an array (n, 2) or a sequence of Point2 (None for none).
    segments: index pairs (k, 2) of integers into `points`; or segments
    (k, 2, 2) or a sequence of Segment2, whose endpoints are appended to the
    points, two rows per segment in order. rings: closed chains, each an
    array (r, 2) or a Polygon2 of at least three vertices (a last vertex
    equal to the first is dropped), each vertex joined to the next and the
    last to the first; their vertices are appended after those of the
    segments.

    Constraints that cross are split where they cross, and that point, the
    exact crossing rounded once to the nearest double, is a new vertex
    appended to `points` (`is_new` marks the rows added so; see
    src/triangulations/DIFFERENCES.md for the library's rules that are kept).
    Rows with equal coordinates are one vertex, numbered by its first row:
    `first_index` maps every row to it, and the triangles, edges and hull use
    only first rows. A constraint between two rows of one point is ignored.

    Attributes (numpy arrays): points (n', 2) float64; triangles (m, 3)
    int64, counterclockwise; neighbors (m, 3) int64, neighbors[t, i] the
    triangle opposite vertex triangles[t, i] or -1 outside the hull; edges
    (e, 2) and constrained_edges (c, 2) int64, each undirected edge once
    with its smaller row first (constrained_edges: the pieces of the
    constraints); hull (h,) int64, the vertices on the boundary of the
    convex hull counterclockwise from the lexicographically smallest (every
    vertex on it, those in the middle of a hull edge included; for points on
    one line its two ends, for one point that point), as Delaunay's;
    first_index (n',) int64; is_new
    (n',) bool. Points on one line or fewer than three give no triangles.
    The same input gives the same arrays on every call.

    A NaN or infinite coordinate, an index out of range, a ring of fewer
    than three vertices or arguments of the wrong shape or type are refused
    with a ValueError or TypeError naming the argument and its row."""

    __slots__ = ("points", "triangles", "neighbors", "edges", "hull", "constrained_edges", "first_index", "is_new")

    points: NDArray[np.float64]
    triangles: NDArray[np.int64]
    neighbors: NDArray[np.int64]
    edges: NDArray[np.int64]
    hull: NDArray[np.int64]
    constrained_edges: NDArray[np.int64]
    first_index: NDArray[np.int64]
    is_new: NDArray[np.bool_]

    def __init__(self, points: PointsLike | None, segments: ArrayLike | Sequence[core.Segment2] | None = None, *,
                 rings: Sequence[RingLike] | None = None) -> None:
        parts = _Parts()
        parts.add("points", _optional_points("points", points))
        pairs = [np.empty((0, 2), dtype=np.int64)]
        if segments is not None:
            pairs.append(_segments(segments, parts, parts.starts[-1]))
        if rings is not None:
            for i, ring in enumerate(_rings("rings", rings)):
                pairs.append(_ring_pairs(parts.add(f"rings[{i}]", ring), len(ring)))
        rows = parts.rows()
        constraints = np.ascontiguousarray(np.concatenate(pairs), dtype=np.int64)
        (self.points, self.triangles, self.neighbors, self.edges, self.hull, self.constrained_edges,
         self.first_index) = _checked(lambda: _triangulations.constrained_delaunay(rows, constraints), parts)
        self.is_new = np.zeros(len(self.points), dtype=np.bool_)
        self.is_new[len(rows):] = True

    def __repr__(self) -> str:
        return (f"ConstrainedDelaunay({len(self.points)} points, {len(self.triangles)} triangles, "
                f"{len(self.constrained_edges)} constrained edges)")


def _domain(outer: object, holes: object) -> tuple[_Parts, np.ndarray]:
    parts = _Parts()
    parts.add("outer", _ring("outer", outer))
    for i, hole in enumerate(_rings("holes", holes)):
        parts.add(f"holes[{i}]", hole)
    return parts, np.asarray(parts.starts, dtype=np.int64)


def triangulate_polygon(outer: RingLike, holes: Sequence[RingLike] = ()) -> tuple[NDArray[np.float64],
                                                                                  NDArray[np.int64]]:
    """The triangles of a polygon with holes: the constrained Delaunay
    triangulation of its rings (CGAL's, with exact predicates), keeping the
    triangles inside the domain only, as the library marks it: the faces
    reached from outside by crossing an odd number of ring edges (CGAL's
    mark_domain_in_triangulation). For holes inside the outer ring and apart
    from each other, that is the inside of `outer` less the holes.

    outer and each hole: a Polygon2, an array (r, 2) or a sequence of
    Point2, at least three vertices, in either orientation (a last vertex
    equal to the first is dropped). Returns (points, triangles): points
    (n, 2) float64, the outer ring's vertices then each hole's, then any
    point where two rings cross (the exact crossing rounded once);
    triangles (m, 3) int64 rows of points, counterclockwise. A ring that
    is not simple (Polygon_2::is_simple, exact) is refused with a
    ValueError naming it ("outer", "holes[2]"), as are NaN or infinite
    coordinates and rings of fewer than three vertices."""
    parts, starts = _domain(outer, holes)
    rows = parts.rows()
    return _checked(lambda: _triangulations.triangulate_domain(rows, starts, np.empty((0, 2)), False, 0.0, 0.0,
                                                               0.0), parts)


def _bound(name: str, value: object) -> float:
    """0 for None (no bound), else a positive finite float."""
    if value is None:
        return 0.0
    if isinstance(value, bool) or not isinstance(value, Real):
        raise TypeError(f"{name}: expected a positive number or None, got {type(value).__name__}")
    number = float(value)
    if not (math.isfinite(number) and number > 0):
        raise ValueError(f"{name}: expected a positive finite number, got {number!r}")
    return number


def mesh(outer: RingLike, holes: Sequence[RingLike] = (), *, min_angle: float = 20.0,
         max_edge: float | None = None, max_area: float | None = None,
         seeds: PointsLike | None = None) -> tuple[NDArray[np.float64], NDArray[np.int64]]:
    """A quality triangle mesh of a polygon with holes: the domain of
    triangulate_polygon (the same rings and rules), refined by CGAL's
    Delaunay_mesher_2 (Delaunay refinement with Shewchuk's terminator for
    small input angles: split encroached boundary edges at their midpoints,
    insert the circumcentres of bad triangles) until no triangle is bad:

    - min_angle (degrees, 0 to 30): a triangle whose smallest angle is below
      it is bad; the library's shape bound is B = sin^2(min_angle). CGAL's
      documentation guarantees that refinement ends for B <= 0.125, that is
      min_angle up to about 20.7 degrees. Up to 30 is accepted and usually
      ends, but is not guaranteed to (Ctrl-C interrupts it); more is refused.
      Near input angles smaller than 60 degrees, triangles may keep angles
      below min_angle: the library protects such corners (its clusters)
      rather than refine them without end.
    - max_edge: a triangle with an edge longer than it is bad (the library's
      size bound, Delaunay_mesh_size_criteria_2).
    - max_area: a triangle of larger area is bad, as the `a` switch of
      Shewchuk's Triangle (a criterion derived from the library's size
      criteria).
    - seeds: points (s, 2); the parts of the domain holding a seed are
      removed from it, as the library's seeds mark holes.

    The criteria are evaluated by the library in doubles, so a bound holds
    up to the rounding of that evaluation (a relative 1e-14 or so). Returns
    (points, triangles): the rings' vertices (outer, then each hole), then
    the points the mesher added, float64 (n, 2); triangles (m, 3) int64,
    counterclockwise. Bad arguments are refused as by triangulate_polygon,
    and bounds that are not positive finite numbers with a ValueError."""
    if isinstance(min_angle, bool) or not isinstance(min_angle, Real):
        raise TypeError(f"min_angle: expected a number of degrees, got {type(min_angle).__name__}")
    angle = float(min_angle)
    if not 0 <= angle <= MAX_MIN_ANGLE:
        raise ValueError(f"min_angle: expected degrees from 0 to {MAX_MIN_ANGLE:g} (refinement is guaranteed to "
                         f"end up to {GUARANTEED_MIN_ANGLE:.1f}), got {angle!r}")
    edge_bound = _bound("max_edge", max_edge)
    area_bound = _bound("max_area", max_area)
    seed_rows = np.ascontiguousarray(_optional_points("seeds", seeds), dtype=np.float64)
    parts, starts = _domain(outer, holes)
    rows = parts.rows()
    shape_bound = math.sin(math.radians(angle)) ** 2
    return _checked(lambda: _triangulations.triangulate_domain(rows, starts, seed_rows, True, shape_bound,
                                                               edge_bound, area_bound), parts)


__all__ = ["ConstrainedDelaunay", "triangulate_polygon", "mesh"]
