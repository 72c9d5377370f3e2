"""Exact predicates, intersections and squared distances.

Every predicate here answers with the exact sign for the double inputs, from
CGAL's exact-predicates kernel (floating-point filters with an exact rational
fallback), never with a tolerance; the functions of tarvelo_core and of
tarvelo's array operations evaluate the same formulas in plain double
arithmetic and can get the sign of a nearly degenerate input wrong.
Constructions (intersection, squared_distance) are computed exactly in
rational arithmetic and each coordinate is rounded once, to the nearest
double.

Each function takes kernel objects (one answer, of the type of its inexact
counterpart) or arrays in tarvelo's layouts (one answer per row, broadcasting
by numpy's rules, int8 for -1/0/1 answers). Inputs with no exact answer are
refused with a ValueError naming the argument (and, for arrays, its first
offending row: "q[2]: NaN or infinite value"): NaN or infinite coordinates, a line with a = b = 0, a ray
whose two points coincide, a circle with a negative squared radius or an
orientation other than 1 or -1, a rectangle or box whose minimum exceeds its
maximum, and the degenerate inputs a predicate has no answer for."""

from __future__ import annotations

from collections.abc import Callable
from typing import Any, TypeVar

import numpy as np
import tarvelo_core as core

from tarvelo import _exact
from tarvelo._arguments import (
    CIRCLES, EXACT_CLASSES, LINES, POINTS, RAYS, RECTANGLES, SEGMENTS, TRIANGLES, Layout, as_rows, broadcast,
    is_own_object, shape_class, single,
)

__all__ = [
    "are_ordered_along_line", "bounded_side", "collinear_are_ordered_along_line", "compare_distance_to_point",
    "do_intersect", "has_on", "intersection", "orientation", "oriented_side", "side_of_bounded_circle",
    "side_of_oriented_circle", "squared_distance",
]

Named = tuple[str, object, Layout]
Result = TypeVar("Result")


def _rows(loop: Callable[..., np.ndarray], *named: Named) -> Any:
    """The loop over the broadcast rows; a row the loop refuses becomes a
    ValueError naming the argument and its row."""
    lead_ndim, arrays = broadcast(*named)
    try:
        return single(loop(lead_ndim, *arrays))
    except _exact.BadRow as bad:
        operand, row, reason = bad.args
        raise ValueError(_refusal(named, arrays[0].shape[:lead_ndim], operand, row, reason)) from None


def _refusal(named: tuple[Named, ...], lead: tuple[int, ...], operand: int, row: int, reason: str) -> str:
    """The refused argument's name, its own row (its axes align with the
    broadcast's last ones, and an axis of length 1 repeats its only row), and
    the reason."""
    index = [int(i) for i in np.unravel_index(row, lead)] if lead else []
    name, value, layout = named[operand]
    own = as_rows(name, value, layout)
    own_lead = own.shape[:own.ndim - len(layout.core)]
    own_index = [i if extent != 1 else 0 for i, extent in zip(index[len(index) - len(own_lead):], own_lead)]
    return f"{name}{own_index if own_lead else ''}: {reason}"


def _refused_rows(call: Callable[[], Result], bad_row: type[Exception], name: str, rows: np.ndarray,
                  layout: Layout) -> Result:
    """call(), with a row of `rows` that an extension refuses (its BadRow) reported as
    this module reports one: a ValueError naming the argument and the row."""
    try:
        return call()
    except bad_row as bad:
        operand, row, reason = bad.args
        lead = rows.shape[:rows.ndim - len(layout.core)]
        raise ValueError(_refusal(((name, rows, layout),), lead, operand, row, reason)) from None


def _points(*values: object) -> bool:
    return all(isinstance(v, core.Point2) for v in values)


def orientation(p: Any, q: Any, r: Any) -> Any:
    """The exact orientation of p, q, r: an OrientationResult for three
    Point2 objects, else an int8 array (1 left turn, -1 right turn, 0
    collinear)."""
    if _points(p, q, r):
        return _exact.orientation(p, q, r)
    return _rows(_exact.orientation_rows, ("p", p, POINTS), ("q", q, POINTS), ("r", r, POINTS))


def side_of_oriented_circle(p: Any, q: Any, r: Any, s: Any) -> Any:
    """The side of s relative to the oriented circle through p, q, r: 1 on
    the positive side (left of the circle's orientation), -1 on the
    negative side, 0 on the circle. Collinear p, q, r stand for the line they
    span. An int, or an int8 array."""
    if _points(p, q, r, s):
        return _exact.side_of_oriented_circle(p, q, r, s)
    return _rows(_exact.side_of_oriented_circle_rows, ("p", p, POINTS), ("q", q, POINTS), ("r", r, POINTS),
                 ("s", s, POINTS))


def side_of_bounded_circle(p: Any, q: Any, r: Any, s: Any) -> Any:
    """Where s lies with respect to the circle through p, q, r: 1 inside, 0
    on it, -1 outside. p, q, r must not be collinear. An int, or an int8
    array."""
    if _points(p, q, r, s):
        return _exact.side_of_bounded_circle(p, q, r, s)
    return _rows(_exact.side_of_bounded_circle_rows, ("p", p, POINTS), ("q", q, POINTS), ("r", r, POINTS),
                 ("s", s, POINTS))


def are_ordered_along_line(p: Any, q: Any, r: Any) -> Any:
    """Whether p, q, r are collinear and q lies between p and r (or on
    either). A bool, or a bool array."""
    if _points(p, q, r):
        return _exact.are_ordered_along_line(p, q, r)
    return _rows(_exact.are_ordered_along_line_rows, ("p", p, POINTS), ("q", q, POINTS), ("r", r, POINTS))


def collinear_are_ordered_along_line(p: Any, q: Any, r: Any) -> Any:
    """For collinear p, q, r: whether q lies between p and r (or on either).
    Points that are not collinear are refused. A bool, or a bool array."""
    if _points(p, q, r):
        return _exact.collinear_are_ordered_along_line(p, q, r)
    return _rows(_exact.collinear_are_ordered_along_line_rows, ("p", p, POINTS), ("q", q, POINTS),
                 ("r", r, POINTS))


def compare_distance_to_point(p: Any, q: Any, r: Any) -> Any:
    """-1 when q is nearer to p than r is, 1 when farther, 0 at the same
    distance. An int, or an int8 array."""
    if _points(p, q, r):
        return _exact.compare_distance_to_point(p, q, r)
    return _rows(_exact.compare_distance_to_point_rows, ("p", p, POINTS), ("q", q, POINTS), ("r", r, POINTS))


_ORIENTED_SIDE = {core.Line2: (LINES, _exact.line_oriented_side_rows),
                  core.Triangle2: (TRIANGLES, _exact.triangle_oriented_side_rows),
                  core.Circle2: (CIRCLES, _exact.circle_oriented_side_rows)}
_BOUNDED_SIDE = {core.Triangle2: (TRIANGLES, _exact.triangle_bounded_side_rows),
                 core.Circle2: (CIRCLES, _exact.circle_bounded_side_rows),
                 core.IsoRectangle2: (RECTANGLES, _exact.iso_rectangle_bounded_side_rows)}
_HAS_ON = {core.Line2: (LINES, _exact.line_has_on_rows),
           core.Segment2: (SEGMENTS, _exact.segment_has_on_rows),
           core.Ray2: (RAYS, _exact.ray_has_on_rows)}


def _side(table: dict[type, tuple[Layout, Callable[..., np.ndarray]]], one: Callable[..., Any],
          shape: Any, points: Any, kind: type | None) -> Any:
    cls = shape_class("shape", shape, kind, table)
    if isinstance(shape, cls) and isinstance(points, core.Point2):
        return one(shape, points)
    layout, loop = table[cls]
    return _rows(loop, ("shape", shape, layout), ("points", points, POINTS))


def oriented_side(shape: Any, points: Any, *, kind: type | None = None) -> Any:
    """The exact oriented side of the points for a Line2, Triangle2 or
    Circle2: 1 positive, -1 negative, 0 on the boundary. `shape` is one object
    or an array of shapes of the class given as kind. A degenerate triangle
    is refused. An int for one shape and one Point2, else an int8 array.
    A Polygon2 answers with its own oriented_side, which is exact too."""
    if _polygon(shape):
        return shape.oriented_side(points)
    return _side(_ORIENTED_SIDE, _exact.oriented_side, shape, points, kind)


def bounded_side(shape: Any, points: Any, *, kind: type | None = None) -> Any:
    """The exact bounded side of the points for a Triangle2, Circle2 or
    IsoRectangle2: 1 inside, 0 on the boundary, -1 outside. A degenerate
    triangle is refused. An int, or an int8 array. A Polygon2 answers with
    its own bounded_side, which is exact too."""
    if _polygon(shape):
        return shape.bounded_side(points)
    return _side(_BOUNDED_SIDE, _exact.bounded_side, shape, points, kind)


def has_on(shape: Any, points: Any, *, kind: type | None = None) -> Any:
    """Whether the points lie exactly on a Line2, Segment2 or Ray2. A bool,
    or a bool array."""
    return _side(_HAS_ON, _exact.has_on, shape, points, kind)


def _polygon(shape: object) -> bool:
    """Whether shape is a Polygon2 (imported here: tarvelo._polygon is built
    on this module)."""
    from tarvelo._polygon import Polygon2
    return isinstance(shape, Polygon2)


def _objects_or_segment_rows(function: str, a: object, b: object) -> bool:
    """Whether a and b are two kernel objects (else they must be arrays of
    segments); anything else is refused naming what `function` takes."""
    if isinstance(a, EXACT_CLASSES) and isinstance(b, EXACT_CLASSES):
        return True
    for name, value in (("a", a), ("b", b)):
        if is_own_object(value) and not isinstance(value, core.Segment2):
            taken = ", ".join(cls.__name__ for cls in EXACT_CLASSES)
            passed = type(value).__name__ + (" with an array" if isinstance(value, EXACT_CLASSES) else "")
            raise TypeError(f"{name}: {function} takes two of {taken}, or arrays of segments "
                            f"{SEGMENTS.shape_text} (a Segment2 standing for one); got {passed}")
    return False


def do_intersect(a: Any, b: Any) -> Any:
    """Whether a and b meet, exactly, for any two of Point2, Line2, Segment2,
    Ray2, Triangle2, IsoRectangle2, Bbox2 and Circle2 (a bool). Arrays are
    read as segments (..., 2, 2) and give a bool array."""
    if _objects_or_segment_rows("do_intersect", a, b):
        return _exact.do_intersect(a, b)
    return _rows(_exact.segments_do_intersect_rows, ("a", a, SEGMENTS), ("b", b, SEGMENTS))


def intersection(a: Any, b: Any) -> Any:
    """The intersection of two kernel objects, each coordinate the exact one
    rounded to the nearest double: None when they do not meet, else a
    Point2, Segment2, Ray2, Line2, Triangle2, IsoRectangle2, Bbox2 (two
    boxes) or a list of Point2 (the corners of a polygon), as CGAL's
    intersection gives it. Circles are offered with points only, boxes not
    with lines or rays (TypeError), as in CGAL.

    Arrays are read as segments (..., 2, 2) and give (points, kind): the
    point where each pair meets in a single point (kind 1), NaN where it
    overlaps in a segment (kind 2) or does not meet (kind 0)."""
    if _objects_or_segment_rows("intersection", a, b):
        return _exact.intersection(a, b)
    rows = np.asarray(_rows(_exact.segments_intersection_rows, ("a", a, SEGMENTS), ("b", b, SEGMENTS)))
    return np.ascontiguousarray(rows[..., :2]), single(rows[..., 2].astype(np.int8))


_SQUARED_DISTANCE = {core.Point2: (POINTS, _exact.point_squared_distance_rows),
                     core.Segment2: (SEGMENTS, _exact.segment_squared_distance_rows),
                     core.Line2: (LINES, _exact.line_squared_distance_rows)}


def squared_distance(a: Any, b: Any, *, kind: type | None = None) -> Any:
    """The exact squared distance rounded to the nearest double, for any two
    of Point2, Line2, Segment2, Ray2 and Triangle2 (a float). Arrays: `a`
    holds points, `b` points, segments or lines, given as objects or as an
    array with kind=Point2, Segment2 or Line2; a float64 array.

    tarvelo.squared_distance and tarvelo_core.squared_distance are the
    kernel's double formula instead, rounded at every operation."""
    if isinstance(a, EXACT_CLASSES) and isinstance(b, EXACT_CLASSES):
        return _exact.squared_distance(a, b)
    cls = shape_class("b", b, kind, _SQUARED_DISTANCE)
    layout, loop = _SQUARED_DISTANCE[cls]
    return _rows(loop, ("a", a, POINTS), ("b", b, layout))
