"""Many against many: the pairs of objects that meet, the points where
segments cross, and a point index for nearest and range queries. Each answers
exactly for the doubles given, in one native call without the GIL, with a
candidate filter of the geometry library (box_intersection_d's sweep, a k-d
tree) and an exact test of each candidate, instead of a loop over all pairs.

Arguments are arrays of rows (..., in tarvelo's layouts) or sequences of
kernel objects. NaN or infinite coordinates and rows of no valid form are
refused with a ValueError naming the argument and its row; empty inputs give
empty results."""

from __future__ import annotations

from typing import Any, NamedTuple

import numpy as np
import tarvelo_core as core

from tarvelo import _arrays, _spatial
from tarvelo._arguments import (
    BOXES, CIRCLES, POINTS, RECTANGLES, SEGMENTS, TRIANGLES, Layout, as_rows, is_own_object, object_rows,
    shape_class,
)

__all__ = ["Crossings", "PointIndex", "any_crossing", "crossings", "intersecting_pairs", "polyline_crossings"]

# The classes whose arrays meet each other, by the box filter and the exact
# test of tarvelo.exact.do_intersect.
_BOUNDED: dict[type, Layout] = {core.Point2: POINTS, core.Segment2: SEGMENTS, core.Triangle2: TRIANGLES,
                                core.IsoRectangle2: RECTANGLES, core.Bbox2: BOXES, core.Circle2: CIRCLES}


def _rows(name: str, value: object, layout: Layout) -> np.ndarray:
    """value as a C-contiguous float64 array (n, *layout): an array of that
    shape, or a sequence of the layout's objects; an empty sequence has no
    rows."""
    return np.ascontiguousarray(object_rows(name, value, layout), dtype=np.float64)


def _class_of(name: str, value: object, kind: type | None) -> type:
    """The class of value's rows: its objects' class, else kind, else the one
    class whose layout the array's shape ends with."""
    if kind is not None and not isinstance(kind, type):
        raise TypeError(f"{'kind_b' if name == 'b' else 'kind'}: expected a class, got {type(kind).__name__}")
    if isinstance(value, (list, tuple)) and value:
        own = next((cls for cls in _BOUNDED if isinstance(value[0], cls)), None)
        if own is not None:
            if kind is not None and not issubclass(own, kind):
                raise TypeError(f"{name}: {own.__name__} objects given with kind={kind.__name__}")
            return own
    if isinstance(value, (list, tuple)) and not value:
        return kind if kind in _BOUNDED else core.Point2
    if kind is None and not is_own_object(value):
        # Rows (n, *core): the shape names the class, except for rows of 4
        # (and ragged nesting, which shape_class refuses naming the argument).
        try:
            dims = np.shape(value)
        except ValueError:
            dims = ()
        fits = [cls for cls, layout in _BOUNDED.items() if dims[1:] == layout.core]
        if len(fits) == 1:
            return fits[0]
    return shape_class(name, value, kind, _BOUNDED)


def _refused(bad: Exception, names: tuple[str, ...]) -> ValueError:
    operand, row, reason = bad.args
    return ValueError(f"{names[operand]}[{row}]: {reason}")


def intersecting_pairs(a: Any, b: Any = None, *, kind: type | None = None, kind_b: type | None = None,
                       boxes_only: bool = False) -> np.ndarray:
    """The index pairs (k, 2), int64, of the objects of a and b that meet
    (closed sets: touching counts), exactly, as tarvelo.exact.do_intersect
    answers each pair; with b None, the pairs of a against itself, i < j.
    Sorted by the first index, then the second.

    a and b hold points (n, 2), segments (n, 2, 2), triangles (n, 3, 2),
    iso-rectangles, boxes or circles (n, 4), or sequences of those objects;
    kind= names a's class (and b's, unless kind_b= names it) where the shape
    does not (rows of 4). With boxes_only=True, the pairs whose bounding
    boxes meet (each box holds its whole object; a circle's is rounded
    outward), before the exact test: a superset of the pairs that meet."""
    if not isinstance(boxes_only, bool):
        raise TypeError(f"boxes_only: expected a bool, got {type(boxes_only).__name__}")
    a_class = _class_of("a", a, kind)
    a_rows = _rows("a", a, _BOUNDED[a_class])
    b_class: type | None = None
    b_rows: np.ndarray | None = None
    if b is not None:
        b_class = _class_of("b", b, kind_b if kind_b is not None else kind)
        b_rows = _rows("b", b, _BOUNDED[b_class])
    elif kind_b is not None:
        raise TypeError("kind_b: given without b")
    try:
        return _spatial.pairs(a_class, a_rows, b_class, b_rows, boxes_only)
    except _spatial.BadRow as bad:
        raise _refused(bad, ("a", "b")) from None


class Crossings(NamedTuple):
    """Where segments meet: the distinct points (m, 2), lexicographic, each
    the exact meeting point rounded once to the nearest double (the bits
    tarvelo.exact.intersection gives the pair); the pairs (k, 2), i < j, of
    segments meeting in a single point, sorted; for each pair, the row of
    `points` where it meets; the segments (l, 2, 2) along which two segments
    overlap; and those pairs (l, 2), sorted."""

    points: np.ndarray
    pairs: np.ndarray
    pair_points: np.ndarray
    overlaps: np.ndarray
    overlap_pairs: np.ndarray


def crossings(segments: Any) -> Crossings:
    """Every point where two of the segments (n, 2, 2) meet, touching and
    shared endpoints included, and every stretch along which two overlap (see
    Crossings). For polylines, whose neighbouring segments meet at their
    shared vertices, see polyline_crossings."""
    rows = _rows("segments", segments, SEGMENTS)
    try:
        return Crossings(*_spatial.crossings(rows))
    except _spatial.BadRow as bad:
        raise _refused(bad, ("segments",)) from None


def polyline_crossings(polylines: Any) -> Crossings:
    """The crossings of polylines: a sequence of arrays (n_i, 2) of vertices
    (or of sequences of Point2), an array (m, n, 2) of m polylines, or one
    array (n, 2). Their segments are numbered along each polyline, polyline
    after polyline (segment k of polyline i, k < n_i - 1, is
    sum(n_j - 1 for j < i) + k), and the answer is crossings() of those
    segments, less the vertex that each segment shares with the next of its
    polyline (and the last with the first, for a polyline of three segments
    or more that ends where it starts): a polyline doubling back on itself
    still overlaps there, and one through its own vertex again still meets
    itself."""
    if isinstance(polylines, np.ndarray) and polylines.ndim == 2:
        polylines = [polylines]
    if is_own_object(polylines) or not isinstance(polylines, (list, tuple, np.ndarray)):
        raise TypeError(f"polylines: expected a sequence of arrays (n, 2) of vertices, got {type(polylines).__name__}")
    vertices = [_rows(f"polylines[{i}]", line, POINTS) for i, line in enumerate(polylines)]
    for i, line in enumerate(vertices):
        bad = ~np.isfinite(line).all(axis=1)
        if bad.any():
            raise ValueError(f"polylines[{i}][{int(np.argmax(bad))}]: NaN or infinite value")
    parts = [np.stack((line[:-1], line[1:]), axis=1) for line in vertices if len(line) > 1]
    segments = np.concatenate(parts) if parts else np.empty((0, 2, 2))
    found = crossings(segments)
    # Segment k and k + 1 of one polyline (k not the last of its polyline),
    # and the last and the first of a closed one, meeting at their vertex.
    counts = np.array([max(len(line) - 1, 0) for line in vertices], dtype=np.int64)
    last = np.cumsum(counts) - 1
    first = last - counts + 1
    closed = np.array([len(line) > 3 and (line[0] == line[-1]).all() for line in vertices], dtype=bool)
    i, j = found.pairs[:, 0], found.pairs[:, 1]
    neighbours = ((j == i + 1) & ~np.isin(i, last)) | np.isin(i * (len(segments) + 1) + j,
                                                              (first * (len(segments) + 1) + last)[closed])
    at_vertex = (found.points[found.pair_points] == segments[j, 0]).all(axis=1) | \
        (found.points[found.pair_points] == segments[i, 0]).all(axis=1)
    shared = neighbours & at_vertex
    kept = found.pair_points[~shared]
    used, renumbered = np.unique(kept, return_inverse=True)
    return Crossings(found.points[used], found.pairs[~shared], renumbered.astype(np.int64).reshape(-1),
                     found.overlaps, found.overlap_pairs)


def any_crossing(segments: Any) -> bool:
    """Whether two of the segments (n, 2, 2) meet at a point interior to at
    least one of them (they cross, or one ends on the other) or overlap;
    segments meeting only at an endpoint of both do not count, so the edges
    of a simple polygon or polyline cross nothing. The library's sweep
    (do_curves_intersect), O(n log n). A zero-length segment is refused."""
    rows = _rows("segments", segments, SEGMENTS)
    try:
        return bool(_spatial.any_crossing(rows))
    except _spatial.BadRow as bad:
        raise _refused(bad, ("segments",)) from None


class PointIndex:
    """An index of points (n, 2) (or a sequence of Point2) for nearest and
    range queries, built once: the geometry library's k-d tree. Answers are
    exact for the doubles given: the order of distances is the exact order
    (ties by index), and a range holds the points whose exact distance or
    position meets its closed bound. Queries may run from several threads."""

    def __init__(self, points: Any) -> None:
        rows = _rows("points", points, POINTS)
        try:
            self._index = _spatial.PointIndex(rows)
        except _spatial.BadRow as bad:
            raise _refused(bad, ("points",)) from None
        rows.flags.writeable = False
        self._points = rows

    @property
    def points(self) -> np.ndarray:
        """The indexed points (n, 2), read-only."""
        return self._points

    def __len__(self) -> int:
        return len(self._points)

    def __repr__(self) -> str:
        return f"PointIndex({len(self)} points)"

    def query(self, points: Any, k: int = 1) -> tuple[np.ndarray, np.ndarray]:
        """The k nearest indexed points of each query: (distances, indices),
        both (m, k) (k,) for a single point), nearest first, as scipy's
        cKDTree.query but keeping the k axis for k=1. The order is the exact
        order of the distances, ties by the lower index; each distance is
        sqrt(squared_distance) of the double formula (dx*dx + dy*dy), the
        value scipy gives. Past the index's n points: index n, distance inf."""
        if isinstance(k, bool) or not isinstance(k, (int, np.integer)):
            raise TypeError(f"k: expected an int, got {type(k).__name__}")
        if k < 1:
            raise ValueError(f"k: expected at least 1, got {k}")
        if k > 2**31 - 1:
            raise ValueError(f"k: expected at most 2**31 - 1, got {k}")
        rows, single = self._queries(points)
        try:
            distances, indices = self._index.query(rows, int(k))
        except _spatial.BadRow as bad:
            raise _refused(bad, ("points",)) from None
        return (distances[0], indices[0]) if single else (distances, indices)

    def within_distance(self, points: Any, r: Any) -> np.ndarray:
        """The indexed points within distance r of each query (closed: the
        exact distance at most r, for r as the double given): pairs (k, 2)
        of (query row, point index), sorted, the form of
        intersecting_pairs; for a single point, the indices (sorted). r is
        one radius or one per query, finite and not negative."""
        rows, single = self._queries(points)
        try:
            radii = np.asarray(r)
        except ValueError as error:  # ragged nesting
            raise ValueError(f"r: expected one radius or one per query; {error}") from None
        if not np.can_cast(radii.dtype, np.float64) or radii.dtype == np.bool_:
            raise TypeError(f"r: expected a number or an array of numbers, got dtype {radii.dtype}")
        if radii.ndim > 1 or (radii.ndim == 1 and len(radii) != len(rows)):
            raise ValueError(f"r: expected one radius or one per query ({len(rows)}), got shape {radii.shape}")
        radii = np.ascontiguousarray(np.broadcast_to(radii.astype(np.float64), (len(rows),)))
        for reason, bad in (("NaN or infinite radius", ~np.isfinite(radii)), ("negative radius", radii < 0)):
            if bad.any():
                where = "" if np.ndim(r) == 0 else f"[{int(np.argmax(bad))}]"
                raise ValueError(f"r{where}: {reason}")
        try:
            pairs = self._index.within_distance(rows, radii)
        except _spatial.BadRow as bad:
            raise _refused(bad, ("points",)) from None
        return pairs[:, 1].copy() if single else pairs

    def within_box(self, boxes: Any) -> np.ndarray:
        """The indexed points in each closed box (xmin, ymin, xmax, ymax)
        (rows (m, 4), or Bbox2 or IsoRectangle2 objects): pairs (k, 2) of (box
        row, point index), sorted; for a single box, the indices."""
        if isinstance(boxes, core.IsoRectangle2):
            boxes = _arrays.to_array(boxes, None)
        rows, single = _one_or_many("boxes", boxes, BOXES)
        try:
            pairs = self._index.within_box(rows)
        except _spatial.BadRow as bad:
            raise _refused(bad, ("boxes",)) from None
        return pairs[:, 1].copy() if single else pairs

    def _queries(self, points: Any) -> tuple[np.ndarray, bool]:
        return _one_or_many("points", points, POINTS)


def _one_or_many(name: str, value: object, layout: Layout) -> tuple[np.ndarray, bool]:
    """value as rows (n, *layout), and whether it was a single one (an
    object, or an array of the layout's shape)."""
    if isinstance(value, layout.cls):
        return _rows(name, [value], layout), True
    if isinstance(value, (list, tuple)) and value and isinstance(value[0], layout.cls):
        return _rows(name, value, layout), False
    rows = as_rows(name, value, layout)
    single = rows.ndim == len(layout.core)
    return _rows(name, rows[np.newaxis] if single else rows, layout), single
