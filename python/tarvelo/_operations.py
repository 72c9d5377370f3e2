"""The array functions of tarvelo: each checks and broadcasts its arguments
(tarvelo._arguments) and hands the rows to its loop in tarvelo._arrays."""

from __future__ import annotations

import numpy as np
import tarvelo_core as core

from tarvelo import _arrays
from tarvelo import exact
from tarvelo._arguments import (
    BOXES, CIRCLES, EXACT_CLASSES, LAYOUTS, LINES, POINTS, RAYS, RECTANGLES, REFUSALS, SEGMENTS, TRIANGLES,
    VECTORS, broadcast, is_own_object, layout_of, nest, object_rows, shape_class, single,
)
from tarvelo.exact import _refusal


def orientation(p, q, r):
    """Orientation of each row of p, q, r: 1 for a left turn, -1 for a right
    turn, 0 when collinear, as int8. Three Point2 objects give
    tarvelo_core.orientation's OrientationResult."""
    if isinstance(p, core.Point2) and isinstance(q, core.Point2) and isinstance(r, core.Point2):
        return core.orientation(p, q, r)
    n, (p, q, r) = broadcast(("p", p, POINTS), ("q", q, POINTS), ("r", r, POINTS))
    return single(_arrays.orientation(n, p, q, r))


def squared_distance(*args, **kwargs):
    """Squared distance from each point of p to q, as float64, by the double
    kernel's squared_distance for the pair: q holds points, or with kind=
    segments, rays, lines or triangles (a kernel object needs no kind), and
    each row gives that function's bits. A Polygon2 q gives 0 for points
    inside it or on its boundary, else the least squared distance to an edge.
    Four numbers (x1, y1, x2, y2) give tarvelo_core.squared_distance."""
    if len(args) + len(kwargs) == 4:
        return core.squared_distance(*args, **kwargs)
    return _squared_distance(*args, **kwargs)


_SQUARED_DISTANCE = {
    core.Point2: (POINTS, _arrays.squared_distance),
    core.Segment2: (SEGMENTS, _arrays.segment_squared_distance),
    core.Ray2: (RAYS, _arrays.ray_squared_distance),
    core.Line2: (LINES, _arrays.line_squared_distance),
    core.Triangle2: (TRIANGLES, _arrays.triangle_squared_distance),
}


def _squared_distance(p, q, *, kind=None):
    if _polygon(q):
        if kind is not None:
            raise TypeError(f"q: a Polygon2 given with kind={getattr(kind, '__name__', repr(kind))}")
        return _polygon_squared_distance(p, q)
    # An array is read as points unless kind says otherwise: every layout
    # ends in an axis of 2 or 3, which points (..., 2) with lead axes share.
    cls = core.Point2 if kind is None and not is_own_object(q) else shape_class("q", q, kind, _SQUARED_DISTANCE)
    layout, loop = _SQUARED_DISTANCE[cls]
    n, (p, q) = broadcast(("p", p, POINTS), ("q", q, layout))
    return single(loop(n, p, q))


def polyline_squared_distance(points, vertices, *, closed=False):
    """The squared distance from each point to the polyline through
    `vertices` (an array (n, 2) or a sequence of Point2, n >= 2), as
    float64: the least over its edges of the double kernel's point-segment
    squared_distance, with its bits. The polyline is open (n - 1 edges, as a
    shapely LineString), or with closed=True a ring whose last vertex joins
    the first (a repeated first vertex at the end, as shapely writes rings,
    is dropped, as Polygon2 drops it). NaN or infinite coordinates, in the
    points or the vertices, are refused with a ValueError naming the row."""
    rows = _polyline_rows(vertices, closed)
    named = (("points", points, POINTS),)
    n, (p,) = broadcast(*named)
    try:
        return single(_arrays.polyline_squared_distance(n, p, rows, bool(closed)))
    except _arrays.BadRow as bad:
        operand, row, reason = bad.args
        raise ValueError(_refusal(named, p.shape[:n], operand, row, reason)) from None


def _polyline_rows(vertices, closed):
    from tarvelo._polygon import _open_ring
    rows = object_rows("vertices", vertices, POINTS)
    if closed:
        rows = _open_ring(rows)
    if len(rows) < 2:
        raise ValueError(f"vertices: a polyline needs at least 2 vertices, got {len(rows)}")
    finite = np.isfinite(rows).all(axis=1)
    if not finite.all():
        raise ValueError(f"vertices[{int(np.argmin(finite))}]: {REFUSALS['non_finite']}")
    return np.ascontiguousarray(rows)


def _polygon_squared_distance(points, polygon):
    """0 where the polygon's exact bounded_side puts the point inside or on
    the boundary, else the least squared distance to an edge."""
    outside = polyline_squared_distance(points, polygon.vertices(), closed=True)
    side = polygon.bounded_side(points)
    return single(np.where(np.asarray(side) >= 0, 0.0, outside))


# The pairs whose arrays do_intersect and intersection take to the double
# kernel, by the classes of their rows: the loops of each.
_PAIRS = {
    (core.Triangle2, core.Triangle2): (_arrays.triangles_do_intersect, _arrays.triangles_intersection),
    (core.Segment2, core.Triangle2): (_arrays.segment_triangle_do_intersect, _arrays.segment_triangle_intersection),
    (core.Segment2, core.IsoRectangle2): (_arrays.segment_rectangle_do_intersect,
                                          _arrays.segment_rectangle_intersection),
    (core.Bbox2, core.Bbox2): (_arrays.boxes_do_intersect, _arrays.boxes_intersection),
}


def _rows_class(value, other):
    """The class of value's rows: its own for a kernel object, else by the
    array's trailing axes, rows of 4 being rectangles beside segments and
    boxes otherwise; None for anything else."""
    own = next((cls for cls in EXACT_CLASSES if isinstance(value, cls)), None)
    if own is not None or is_own_object(value):
        return own
    try:
        dims = np.shape(value)
    except ValueError:  # ragged nesting
        return None
    if dims[-2:] == (2, 2):
        return core.Segment2
    if dims[-2:] == (3, 2):
        return core.Triangle2
    if dims[-1:] == (4,):
        return core.IsoRectangle2 if isinstance(other, core.Segment2) or np.shape(other)[-2:] == (2, 2) else core.Bbox2
    return None


def _array_pair(a, b):
    """The named operands in the order of their pair's loops, and the pair,
    when a and b are arrays of one of the pairs above (in either order); None
    for two kernel objects, two arrays of segments and anything else, which
    tarvelo.exact answers or refuses."""
    if isinstance(a, EXACT_CLASSES) and isinstance(b, EXACT_CLASSES):
        return None
    try:
        classes = (_rows_class(a, b), _rows_class(b, a))
    except ValueError:
        return None
    for (first, second), (name1, value1), (name2, value2) in ((classes, ("a", a), ("b", b)),
                                                               (classes[::-1], ("b", b), ("a", a))):
        if (first, second) in _PAIRS:
            return ((name1, value1, LAYOUTS[first]), (name2, value2, LAYOUTS[second])), (first, second)
    return None


def _pair_rows(loop, named):
    n, arrays = broadcast(*named)
    try:
        return single(loop(n, *arrays))
    except _arrays.BadRow as bad:
        operand, row, reason = bad.args
        raise ValueError(_refusal(named, arrays[0].shape[:n], operand, row, reason)) from None


def do_intersect(a, b):
    """Whether a and b meet. Arrays of triangle-triangle, segment-triangle,
    segment-rectangle and box-box pairs (in either order) give a bool per row
    by the double kernel's do_intersect for the pair; two kernel objects, or
    arrays of segments, are answered exactly, as tarvelo.exact.do_intersect
    answers them."""
    pair = _array_pair(a, b)
    if pair is None:
        return exact.do_intersect(a, b)
    named, classes = pair
    return _pair_rows(_PAIRS[classes][0], named)


def intersection(a, b):
    """The intersection of a and b. Arrays of triangle-triangle,
    segment-triangle, segment-rectangle and box-box pairs (in either order)
    give, by the double kernel's intersection for the pair, (points, count):
    the intersection's points (..., k, 2) in the kernel's order, NaN after
    the last (k = 6 for two triangles, 2 for a segment and a shape), and how
    many there are as int8: 0 when the pair does not meet, 1 a point, 2 a
    segment (source, target), 3 a triangle, 4 to 6 a polygon's corners. Two
    box arrays give (boxes (..., 4), count), NaN and 0 where they do not
    meet. Two kernel objects, or arrays of segments, are answered exactly,
    as tarvelo.exact.intersection answers them."""
    pair = _array_pair(a, b)
    if pair is None:
        return exact.intersection(a, b)
    named, classes = pair
    rows = np.asarray(_pair_rows(_PAIRS[classes][1], named))
    count = single(rows[..., -1, 0].astype(np.int8))
    if classes == (core.Bbox2, core.Bbox2):
        return rows[..., :2, :].reshape(rows.shape[:-2] + (4,)), count
    return np.ascontiguousarray(rows[..., :-1, :]), count


def overlap_area(a, b):
    """The area of the intersection of each pair of triangles (objects or
    arrays (..., 3, 2)), as float64: 0 where they do not meet or meet in a
    point or a segment, else the absolute value of the double kernel's area
    of its intersection (Triangle2.area for a triangle, CGAL's polygon_area_2
    for a polygon). Degenerate triangles are refused."""
    named = (("a", a, TRIANGLES), ("b", b, TRIANGLES))
    return _pair_rows(_arrays.triangle_overlap_area, named)


def transform(t, points, *, kind=core.Point2):
    """Images under t of the points (kind=Point2) or vectors (kind=Vector2)
    in the last axis of `points`, as float64 of the same shape. Segments and
    triangles map vertex by vertex, as their transform methods do."""
    if not isinstance(t, core.AffTransformation2):
        raise TypeError(f"t: expected an AffTransformation2, got {type(t).__name__}")
    if kind is core.Point2:
        n, (rows,) = broadcast(("points", _vertex_rows(points, core.Point2), POINTS))
        return _arrays.transform_points(n, t, rows)
    if kind is core.Vector2:
        n, (rows,) = broadcast(("points", _vertex_rows(points, core.Vector2), VECTORS))
        return _arrays.transform_vectors(n, t, rows)
    raise TypeError(f"kind: expected Point2 or Vector2, got {getattr(kind, '__name__', repr(kind))}")


def _vertex_rows(value, cls):
    """Segments and triangles as their vertex rows."""
    if isinstance(value, (core.Segment2, core.Triangle2)) and cls is core.Point2:
        return _arrays.to_array(value, None)
    return value


def triangle_orientation(triangles):
    """Triangle2.orientation of each triangle, as int8."""
    n, (t,) = broadcast(("triangles", triangles, TRIANGLES))
    return single(_arrays.triangle_orientation(n, t))


def circumcircle(triangles):
    """The circle through each triangle's vertices, as Circle2(p, q, r) builds
    it: rows (cx, cy, squared radius, orientation)."""
    n, (t,) = broadcast(("triangles", triangles, TRIANGLES))
    return _arrays.circumcircle(n, t)


def circumcenter(triangles):
    """The centre of each triangle's circumcircle, Circle2(p, q, r).center()."""
    n, (t,) = broadcast(("triangles", triangles, TRIANGLES))
    return _arrays.circumcenter(n, t)


# Each side test by the class that offers it: the shape's layout and its loop.
_ORIENTED_SIDE = {
    core.Line2: (LINES, _arrays.line_oriented_side),
    core.Triangle2: (TRIANGLES, _arrays.triangle_oriented_side),
    core.Circle2: (CIRCLES, _arrays.circle_oriented_side),
}
_BOUNDED_SIDE = {
    core.Triangle2: (TRIANGLES, _arrays.triangle_bounded_side),
    core.Circle2: (CIRCLES, _arrays.circle_bounded_side),
    core.IsoRectangle2: (RECTANGLES, _arrays.rectangle_bounded_side),
}
_HAS_ON = {
    core.Line2: (LINES, _arrays.line_has_on),
    core.Segment2: (SEGMENTS, _arrays.segment_has_on),
    core.Ray2: (RAYS, _arrays.ray_has_on),
}
_AREA = {core.Triangle2: (TRIANGLES, _arrays.triangle_area), core.IsoRectangle2: (RECTANGLES, _arrays.rectangle_area)}
_BOXES = {
    core.Segment2: (SEGMENTS, _arrays.segment_box),
    core.Triangle2: (TRIANGLES, _arrays.triangle_box),
    core.IsoRectangle2: (RECTANGLES, _arrays.rectangle_box),
    core.Circle2: (CIRCLES, _arrays.circle_box),
}


def _shape_and_points(table, shape, points, kind):
    layout, loop = table[shape_class("shape", shape, kind, table)]
    named = (("shape", shape, layout), ("points", points, POINTS))
    n, (s, p) = broadcast(*named)
    try:
        return single(loop(n, s, p))
    except _arrays.BadRow as bad:  # a point with a NaN coordinate
        operand, row, reason = bad.args
        raise ValueError(_refusal(named, s.shape[:n], operand, row, reason)) from None


def _measure(table, shapes, kind):
    layout, loop = table[shape_class("shapes", shapes, kind, table)]
    n, (s,) = broadcast(("shapes", shapes, layout))
    return single(loop(n, s))


def _polygon(shape):
    """Whether shape is a Polygon2, whose side tests are its own (exact)
    methods. Imported here: tarvelo._polygon is built on this module."""
    from tarvelo._polygon import Polygon2
    return isinstance(shape, Polygon2)


def oriented_side(shape, points, *, kind=None):
    """oriented_side of each shape against each point (Line2, Triangle2,
    Circle2): 1 on the positive side, 0 on the boundary, -1 on the negative
    side, as int8. `shape` is one object, or an array of shapes (an array of
    rows of 3 holds lines, of (3, 2) triangles, of 4 circles). A Polygon2
    answers with its own exact oriented_side. A point with a NaN coordinate
    is refused with a ValueError naming its row, as in every side test of
    tarvelo."""
    if _polygon(shape):
        return shape.oriented_side(points)
    return _shape_and_points(_ORIENTED_SIDE, shape, points, kind)


def bounded_side(shape, points, *, kind=None):
    """bounded_side of each shape against each point (Triangle2, Circle2,
    IsoRectangle2): 1 inside, 0 on the boundary, -1 outside, as int8. `shape`
    is one object, or an array of shapes: triangles (..., 3, 2) need no kind,
    rows of 4 are circles or rectangles as kind says. A Polygon2 answers with
    its own exact bounded_side. A point with a NaN coordinate is refused with
    a ValueError naming its row."""
    if _polygon(shape):
        return shape.bounded_side(points)
    return _shape_and_points(_BOUNDED_SIDE, shape, points, kind)


def has_on(shape, points, *, kind=None):
    """has_on of each shape for each point (Line2, Segment2, Ray2), as bool.
    `shape` is one object, or an array of shapes: lines (..., 3) need no
    kind, rows (2, 2) are segments or rays as kind says. A point with a NaN
    coordinate is refused with a ValueError naming its row."""
    return _shape_and_points(_HAS_ON, shape, points, kind)


def area(shapes, *, kind=None):
    """The signed area of each triangle (Triangle2.area) or iso-rectangle
    (IsoRectangle2.area), as float64: triangles (..., 3, 2) and rectangles
    (..., 4) are told apart by their layout."""
    return _measure(_AREA, shapes, kind)


def boxes(shapes, *, kind=None):
    """The bbox() of each segment, triangle, iso-rectangle or circle, as
    float64 rows (xmin, ymin, xmax, ymax). `shapes` is one object, or an
    array of shapes: segments (..., 2, 2) and triangles (..., 3, 2) need no
    kind, rows of 4 are circles or rectangles as kind says."""
    return _measure(_BOXES, shapes, kind)


def squared_length(segments):
    """Segment2.squared_length of each segment, as float64."""
    n, (s,) = broadcast(("segments", segments, SEGMENTS))
    return single(_arrays.segment_squared_length(n, s))


def do_overlap(a, b):
    """Bbox2.do_overlap of each pair of boxes (xmin, ymin, xmax, ymax), as
    bool."""
    n, (a, b) = broadcast(("a", a, BOXES), ("b", b, BOXES))
    return single(_arrays.do_overlap(n, a, b))


def bbox(points):
    """The Bbox2 of all points, folded in row order like Triangle2.bbox;
    no points give the empty Bbox2()."""
    n, (p,) = broadcast(("points", points, POINTS))
    return _arrays.points_box(p, n)


def to_array(objects, *, kind=None):
    """The rows of a kernel object, or of a sequence of objects of one class,
    as a new float64 array (a sequence of n objects gives n rows). kind names
    the class of an empty sequence."""
    if kind is not None:
        layout_of(kind)
    return _arrays.to_array(objects, kind)


def to_objects(array, kind):
    """The kind objects held by the rows of array, as nested lists of the
    array's leading shape (one object for a single row)."""
    n, (rows,) = broadcast(("array", array, layout_of(kind)))
    return nest(_arrays.objects(kind, rows, n), rows.shape[:n])


def points(array):
    """Point2 objects of an array (..., 2)."""
    return to_objects(array, core.Point2)


def vectors(array):
    """Vector2 objects of an array (..., 2)."""
    return to_objects(array, core.Vector2)


def directions(array):
    """Direction2 objects of an array (..., 2)."""
    return to_objects(array, core.Direction2)


def lines(array):
    """Line2 objects of an array (..., 3) of (a, b, c)."""
    return to_objects(array, core.Line2)


def segments(array):
    """Segment2 objects of an array (..., 2, 2) of (source, target)."""
    return to_objects(array, core.Segment2)


def rays(array):
    """Ray2 objects of an array (..., 2, 2) of (source, second point)."""
    return to_objects(array, core.Ray2)


def triangles(array):
    """Triangle2 objects of an array (..., 3, 2)."""
    return to_objects(array, core.Triangle2)


def circles(array):
    """Circle2 objects of an array (..., 4) of (cx, cy, squared radius,
    orientation), the orientation taken by its sign."""
    return to_objects(array, core.Circle2)


def iso_rectangles(array):
    """IsoRectangle2 objects of an array (..., 4) of (xmin, ymin, xmax, ymax),
    the corners taken as they are."""
    return to_objects(array, core.IsoRectangle2)


def weighted_points(array):
    """WeightedPoint2 objects of an array (..., 3) of (x, y, weight)."""
    return to_objects(array, core.WeightedPoint2)
