"""Exact predicates (exact signs), intersections and squared distances
(exact values rounded once to the nearest double)."""

from collections.abc import Callable
from typing import Any, TypeAlias, TypeVar, overload

import numpy as np
from numpy.typing import ArrayLike, NDArray
from tarvelo._arguments import Layout
from tarvelo._polygon import Polygon2
from tarvelo_core import (
    Bbox2, Circle2, IsoRectangle2, Line2, OrientationResult, Point2, Ray2, Segment2, Triangle2,
)

_Result = TypeVar("_Result")
_Floats: TypeAlias = NDArray[np.float64]
_Signs: TypeAlias = NDArray[np.int8]
_Bools: TypeAlias = NDArray[np.bool_]
_Points: TypeAlias = Point2 | ArrayLike
_Segments: TypeAlias = Segment2 | ArrayLike
_Intersectable: TypeAlias = Point2 | Line2 | Segment2 | Ray2 | Triangle2 | IsoRectangle2 | Bbox2 | Circle2
_Measurable: TypeAlias = Point2 | Line2 | Segment2 | Ray2 | Triangle2

# The text of a refused row, and the call that reports an extension's
# refused row with it, shared with the array functions, the polygons and the
# triangulations.
def _refusal(named: tuple[tuple[str, object, Layout], ...], lead: tuple[int, ...], operand: int, row: int,
             reason: str) -> str: ...
def _refused_rows(call: Callable[[], _Result], bad_row: type[Exception], name: str, rows: NDArray[np.float64],
                  layout: Layout) -> _Result: ...

__all__ = [
    "are_ordered_along_line", "bounded_side", "collinear_are_ordered_along_line", "compare_distance_to_point",
    "do_intersect", "has_on", "intersection", "orientation", "oriented_side", "side_of_bounded_circle",
    "side_of_oriented_circle", "squared_distance",
]

@overload
def orientation(p: Point2, q: Point2, r: Point2) -> OrientationResult:  # type: ignore[overload-overlap]
    """The exact orientation of p, q, r (int8 per row for arrays)."""

@overload
def orientation(p: _Points, q: _Points, r: _Points) -> _Signs: ...
@overload
def side_of_oriented_circle(p: Point2, q: Point2, r: Point2, s: Point2) -> int:  # type: ignore[overload-overlap]
    """The exact side of s for the oriented circle through p, q, r: 1, 0 or -1."""

@overload
def side_of_oriented_circle(p: _Points, q: _Points, r: _Points, s: _Points) -> _Signs: ...
@overload
def side_of_bounded_circle(p: Point2, q: Point2, r: Point2, s: Point2) -> int:  # type: ignore[overload-overlap]
    """Exactly inside (1), on (0) or outside (-1) the circle through p, q, r."""

@overload
def side_of_bounded_circle(p: _Points, q: _Points, r: _Points, s: _Points) -> _Signs: ...
@overload
def are_ordered_along_line(p: Point2, q: Point2, r: Point2) -> bool:  # type: ignore[overload-overlap]
    """Whether p, q, r are collinear with q between p and r."""

@overload
def are_ordered_along_line(p: _Points, q: _Points, r: _Points) -> _Bools: ...
@overload
def collinear_are_ordered_along_line(p: Point2, q: Point2, r: Point2) -> bool:  # type: ignore[overload-overlap]
    """For collinear p, q, r: whether q lies between p and r."""

@overload
def collinear_are_ordered_along_line(p: _Points, q: _Points, r: _Points) -> _Bools: ...
@overload
def compare_distance_to_point(p: Point2, q: Point2, r: Point2) -> int:  # type: ignore[overload-overlap]
    """-1, 0 or 1 as q is nearer to p than r, as near, or farther."""

@overload
def compare_distance_to_point(p: _Points, q: _Points, r: _Points) -> _Signs: ...
@overload
def oriented_side(shape: Line2 | Triangle2 | Circle2 | Polygon2, points: Point2, *,  # type: ignore[overload-overlap]
                  kind: None = None) -> int:
    """The exact oriented side of the points for a Line2, Triangle2, Circle2 or Polygon2."""

@overload
def oriented_side(shape: Line2 | Triangle2 | Circle2 | Polygon2, points: ArrayLike, *,
                  kind: None = None) -> _Signs: ...
@overload
def oriented_side(shape: ArrayLike, points: _Points, *,
                  kind: type[Line2] | type[Triangle2] | type[Circle2] | None = None) -> _Signs: ...
@overload
def bounded_side(shape: Triangle2 | Circle2 | IsoRectangle2 | Polygon2, points: Point2, *,  # type: ignore[overload-overlap]
                 kind: None = None) -> int:
    """The exact bounded side of the points for a Triangle2, Circle2, IsoRectangle2 or Polygon2."""

@overload
def bounded_side(shape: Triangle2 | Circle2 | IsoRectangle2 | Polygon2, points: ArrayLike, *,
                 kind: None = None) -> _Signs: ...
@overload
def bounded_side(shape: ArrayLike, points: _Points, *,
                 kind: type[Triangle2] | type[Circle2] | type[IsoRectangle2] | None = None) -> _Signs: ...
@overload
def has_on(shape: Line2 | Segment2 | Ray2, points: Point2, *,  # type: ignore[overload-overlap]
           kind: None = None) -> bool:
    """Whether the points lie exactly on a Line2, Segment2 or Ray2."""

@overload
def has_on(shape: Line2 | Segment2 | Ray2, points: ArrayLike, *, kind: None = None) -> _Bools: ...
@overload
def has_on(shape: ArrayLike, points: _Points, *,
           kind: type[Line2] | type[Segment2] | type[Ray2] | None = None) -> _Bools: ...
@overload
def do_intersect(a: _Intersectable, b: _Intersectable) -> bool:  # type: ignore[overload-overlap]
    """Whether a and b meet, exactly; arrays are segments (..., 2, 2)."""

@overload
def do_intersect(a: _Segments, b: _Segments) -> _Bools: ...
@overload
def intersection(a: _Intersectable, b: _Intersectable) -> Any:  # type: ignore[overload-overlap]
    """None, a kernel object or a list of Point2, each coordinate rounded once;
    arrays of segments give (points, kind)."""

@overload
def intersection(a: _Segments, b: _Segments) -> tuple[_Floats, _Signs]: ...
@overload
def squared_distance(a: _Measurable, b: _Measurable, *,  # type: ignore[overload-overlap]
                     kind: None = None) -> float:
    """The exact squared distance rounded once to the nearest double."""

@overload
def squared_distance(a: _Points, b: Point2 | Segment2 | Line2 | ArrayLike, *,
                     kind: type[Point2] | type[Segment2] | type[Line2] | None = None) -> _Floats: ...
