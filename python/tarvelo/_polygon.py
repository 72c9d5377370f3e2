"""Polygons and convex hulls on CGAL's exact-predicates kernel
(tarvelo._polygons): Polygon_2 and convex_hull_2, every decision an exact
sign for the double coordinates."""

from __future__ import annotations

from collections.abc import Callable, Iterator, Sequence
from typing import Any, Literal, TypeAlias, TypeVar, overload

import numpy as np
import tarvelo_core as core
from numpy.typing import ArrayLike, NDArray

from tarvelo import _polygons
from tarvelo._arguments import POINTS, broadcast, object_rows, single
from tarvelo._operations import points as point_objects
from tarvelo._operations import segments as segment_objects
from tarvelo._operations import transform as transform_rows
from tarvelo.exact import _refused_rows

Result = TypeVar("Result")
PointsLike: TypeAlias = ArrayLike | Sequence[core.Point2]


def _point_rows(name: str, value: object) -> np.ndarray:
    return object_rows(name, value, POINTS)


def _checked(call: Callable[[], Result], name: str, rows: np.ndarray) -> Result:
    return _refused_rows(call, _polygons.BadRow, name, rows, POINTS)


@overload
def convex_hull(points: PointsLike, *, return_indices: Literal[False] = False) -> NDArray[np.float64]: ...
@overload
def convex_hull(points: PointsLike, *,
                return_indices: Literal[True]) -> tuple[NDArray[np.float64], NDArray[np.int64]]: ...
@overload
def convex_hull(points: PointsLike, *, return_indices: bool) -> Any: ...
def convex_hull(points: PointsLike, *, return_indices: bool = False) -> Any:
    """The corners of the convex hull of `points` (an array (n, 2) or a
    sequence of Point2), counterclockwise from the lexicographically
    smallest, as a float64 array (k, 2): CGAL's convex_hull_2 (Akl and
    Toussaint's algorithm) on exact predicates, so only true corners are
    kept; a point in the middle of a hull edge is not one.

    Degenerate sets give CGAL's answers: no points, no corners; points all
    equal, one; points all on one line, the two extreme ones. Of duplicate
    corners one is returned. With return_indices=True, also the index into
    `points` of each corner (int64), as a pair (corners, indices). NaN or
    infinite coordinates are refused with a ValueError naming the row."""
    rows = _point_rows("points", points) if not _is_empty_sequence(points) else np.empty((0, 2))
    corners, indices = _checked(lambda: _polygons.convex_hull(rows), "points", rows)
    return (corners, indices) if return_indices else corners


def _open_ring(rows: np.ndarray) -> np.ndarray:
    """The rows without a last one that repeats the first (a closed ring)."""
    if len(rows) > 1 and bool(np.all(rows[0] == rows[-1])):
        return rows[:-1]
    return rows


def _is_empty_sequence(value: object) -> bool:
    return isinstance(value, (list, tuple)) and len(value) == 0


class Polygon2:
    """A polygon on CGAL's exact-predicates kernel (Polygon_2): at least three
    vertices, each finite, given as an array (n, 2) or a sequence of Point2;
    the last vertex joins the first. Polygons never change: transform() and
    reverse_orientation() give new ones.

    A ring closed by repeating its first vertex at the end (as shapely and
    GeoJSON write rings) is the same polygon: the repeat is dropped. Any
    closed chain is accepted, so is_simple() can answer. What has no
    answer for a polygon that is not simple (its edges cross, touch or
    overlap, or a vertex repeats) raises a ValueError saying so:
    orientation(), bounded_side(), oriented_side() and has_on_boundary().
    area() is the signed shoelace sum for any polygon (for one that is not
    simple, each region counted with its winding number), and is_convex()
    answers for any polygon, as CGAL's do.

    Point tests take one Point2 (an int or bool answer) or an array of
    points (..., 2) (an int8 or bool array of shape ...), decide exactly and
    run without the GIL over large arrays."""

    __slots__ = ("_native",)
    __hash__ = None  # type: ignore[assignment]

    def __init__(self, vertices: PointsLike) -> None:
        rows = _open_ring(_point_rows("vertices", vertices))
        if len(rows) < 3:
            raise ValueError(f"vertices: a polygon needs at least 3 vertices, got {len(rows)}")
        self._native = _checked(lambda: _polygons.Polygon(rows), "vertices", rows)

    def vertices(self) -> NDArray[np.float64]:
        """The vertices as a new float64 array (n, 2), in order."""
        return self._native.vertices()

    def __array__(self, dtype: Any = None, copy: bool | None = None) -> NDArray[Any]:
        return self.vertices() if dtype is None else self.vertices().astype(dtype)

    def __iter__(self) -> Iterator[core.Point2]:
        return iter(point_objects(self.vertices()))

    def __len__(self) -> int:
        return len(self._native)

    @overload
    def edges(self, *, as_array: Literal[False] = False) -> list[core.Segment2]: ...
    @overload
    def edges(self, *, as_array: Literal[True]) -> NDArray[np.float64]: ...
    def edges(self, *, as_array: bool = False) -> Any:
        """The edges, from each vertex to the next and from the last back to
        the first: Segment2 objects, or with as_array=True segment rows
        (n, 2, 2) of (source, target), as the array functions take them."""
        v = self.vertices()
        rows = np.stack((v, np.roll(v, -1, axis=0)), axis=1)
        return rows if as_array else segment_objects(rows)

    def area(self) -> float:
        """The signed area (positive when counterclockwise): the shoelace sum
        computed exactly, rounded once to the nearest double."""
        return self._native.area()

    def orientation(self) -> int:
        """1 when the vertices run counterclockwise, -1 clockwise. Needs a
        simple polygon."""
        return self._native.orientation()

    def is_simple(self) -> bool:
        """Whether no two edges meet except neighbours at their common
        vertex (CGAL's is_simple_2, exact)."""
        return self._native.is_simple()

    def is_convex(self) -> bool:
        """Whether the polygon is convex (CGAL's is_convex_2, exact):
        collinear and repeated consecutive vertices allowed."""
        return self._native.is_convex()

    def _side(self, points: Any, oriented: bool) -> Any:
        lead_ndim, (rows,) = broadcast(("points", points, POINTS))
        side = _checked(lambda: self._native.bounded_side(rows, lead_ndim, oriented), "points", rows)
        return int(side) if isinstance(points, core.Point2) else single(side)

    @overload
    def bounded_side(self, points: core.Point2) -> int: ...
    @overload
    def bounded_side(self, points: ArrayLike) -> NDArray[np.int8]: ...
    def bounded_side(self, points: Any) -> Any:
        """1 inside, 0 on the boundary, -1 outside, for one Point2 or each
        point of an array. Needs a simple polygon."""
        return self._side(points, False)

    @overload
    def oriented_side(self, points: core.Point2) -> int: ...
    @overload
    def oriented_side(self, points: ArrayLike) -> NDArray[np.int8]: ...
    def oriented_side(self, points: Any) -> Any:
        """1 on the positive side (left of the boundary as it runs), 0 on it,
        -1 on the negative side. Needs a simple polygon."""
        return self._side(points, True)

    @overload
    def has_on_boundary(self, points: core.Point2) -> bool: ...
    @overload
    def has_on_boundary(self, points: ArrayLike) -> NDArray[np.bool_]: ...
    def has_on_boundary(self, points: Any) -> Any:
        """Whether each point lies on an edge. Needs a simple polygon."""
        side = self._side(points, False)
        return side == 0 if isinstance(side, (np.ndarray, np.generic)) else bool(side == 0)

    def bbox(self) -> core.Bbox2:
        """The smallest box holding the vertices."""
        return self._native.bbox()

    def transform(self, t: core.AffTransformation2) -> Polygon2:
        """The polygon of the vertices' images, each Point2.transform's."""
        return Polygon2(transform_rows(t, self.vertices()))

    def reverse_orientation(self) -> Polygon2:
        """The same polygon run the other way, from the same first vertex
        (as CGAL's reverse_orientation)."""
        v = self.vertices()
        return Polygon2(np.concatenate((v[:1], v[:0:-1])))

    def __eq__(self, other: object) -> bool:
        """The same vertices in the same cyclic order from any start, as
        CGAL's Polygon_2 compares (so 0.0 equals -0.0)."""
        if not isinstance(other, Polygon2):
            return NotImplemented
        return bool(self._native == other._native)

    def __repr__(self) -> str:
        shown = point_objects(self.vertices())
        if len(shown) > _REPR_VERTICES:
            head = ", ".join(map(repr, shown[:_REPR_VERTICES - 2]))
            tail = ", ".join(map(repr, shown[-2:]))
            return f"Polygon2([{head}, ... ({len(shown)} vertices) ..., {tail}])"
        return f"Polygon2([{', '.join(map(repr, shown))}])"

    def __reduce__(self) -> tuple[type[Polygon2], tuple[NDArray[np.float64]]]:
        return Polygon2, (self.vertices(),)


# The repr of a larger polygon shows its first and last vertices only.
_REPR_VERTICES = 12
