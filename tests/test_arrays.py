"""The array functions of tarvelo against the scalar methods of tarvelo_core,
row by row and bit by bit, over special values (signed zeros, infinities,
NaN of both signs, subnormals, the extremes), seeded random numbers and small
integer grids that make ties, collinear and degenerate rows common; then
conversions, broadcasting, views and dtypes, and the refusals of bad input."""

import math

import numpy as np
import pytest
import tarvelo
import tarvelo_core
from tarvelo import (
    AffTransformation2, Bbox2, Circle2, Direction2, IsoRectangle2, Line2, Point2, Ray2, Segment2, Triangle2, Vector2,
    WeightedPoint2,
)

from bits import sample_numbers

SPECIAL = [0.0, -0.0, 1.0, -1.0, 0.5, -2.5, 3.0, math.inf, -math.inf, math.nan, -math.nan, 5e-324, -5e-324,
           2.2250738585072014e-308, 1e-300, 1e300, 1.7976931348623157e308, -1.7976931348623157e308, 0.1]
ROWS = 301  # odd: the loops take two rows at a time and the last alone
GIL_FREE_ROWS = 2049  # from 2048 rows on the loops run without the GIL, in blocks of their own


def numbers(source, shape, seed):
    return sample_numbers(SPECIAL, source, shape, seed)


SOURCES = ["special", "random", "grid"]

# Each layout's objects built from rows by the classes' own constructors.
OBJECT = {
    "point": lambda r: Point2(*r),
    "vector": lambda r: Vector2(*r),
    "triangle": lambda r: Triangle2(Point2(*r[0]), Point2(*r[1]), Point2(*r[2])),
    "segment": lambda r: Segment2(Point2(*r[0]), Point2(*r[1])),
    "ray": lambda r: Ray2(Point2(*r[0]), Point2(*r[1])),
    "line": lambda r: Line2(*r),
    "box": lambda r: Bbox2(*r),
    # Corners as they are, like the array layout: the four-point constructor.
    "rectangle": lambda r: IsoRectangle2(Point2(r[0], 0), Point2(r[2], 0), Point2(0, r[1]), Point2(0, r[3])),
    # Orientation by sign, 0 for the circumcircle of collinear points.
    "circle": lambda r: (Circle2(Point2(r[0], r[1]), r[2], -1 if r[3] < 0 else 1) if r[3] != 0
                         else Circle2(Point2(0, 0), Point2(1, 1), Point2(2, 2))),
}
OBJECT["defined point"] = OBJECT["point"]
CORE = {"point": (2,), "defined point": (2,), "vector": (2,), "triangle": (3, 2), "segment": (2, 2), "ray": (2, 2), "line": (3,),
        "box": (4,), "rectangle": (4,), "circle": (4,)}


def rows(layout, source, seed, count=ROWS):
    """Rows of a layout; a defined point has no NaN coordinate (the side
    tests refuse one)."""
    data = numbers(source, (count,) + CORE[layout], seed)
    if layout == "defined point":
        data[np.isnan(data)] = 1.5
    if layout == "circle":
        data[:, 3] = np.sign(np.nan_to_num(data[:, 3]))
        data[data[:, 3] == 0] = fields(OBJECT["circle"]([0.0, 0.0, 0.0, 0.0]))
    return data


def same(result, expected, dtype=np.float64):
    """Same dtype and shape, NaN in the same places and every other value the
    same bits. When both operands of an operation are NaN, the sign the
    result carries is the compiler's choice of operand order (x86 keeps the
    first operand's NaN), not the rule's, so NaN is compared by position."""
    expected = np.asarray(expected, dtype=dtype)
    if result.dtype != dtype or result.shape != expected.shape:
        return False
    if dtype != np.float64:
        return np.array_equal(result, expected)
    nan = np.isnan(result)
    return np.array_equal(nan, np.isnan(expected)) and np.array_equal(result[~nan].view(np.uint64),
                                                                       expected[~nan].view(np.uint64))


def orientation_value(result):
    return 1 if result.left_turn() else -1 if result.right_turn() else 0


def xy(p):
    return (p.x, p.y)


TRANSFORMATIONS = [
    AffTransformation2(), AffTransformation2(Vector2(1, -2)), AffTransformation2(-0.5), AffTransformation2(0.6, 0.8),
    AffTransformation2(Line2(0.3, -0.7, 1.1)), AffTransformation2(0.1, 0.2, 0.3, 0.4, 0.5, 0.6),
    AffTransformation2(math.inf), AffTransformation2(Vector2(math.nan, 0)),
    AffTransformation2(0.6, 0.8) * AffTransformation2(Vector2(1, 2)), AffTransformation2(1, 2, 3, 4, 5, 6).inverse(),
]

# name: (operand layouts, array function, scalar function of the row objects, result dtype)
FAMILIES = {
    "orientation": (("point", "point", "point"), tarvelo.orientation,
                    lambda p, q, r: orientation_value(tarvelo_core.orientation(p, q, r)), np.int8),
    "squared_distance": (("point", "point"), tarvelo.squared_distance,
                         lambda p, q: tarvelo_core.squared_distance(p.x, p.y, q.x, q.y), np.float64),
    "triangle_orientation": (("triangle",), tarvelo.triangle_orientation, lambda t: t.orientation(), np.int8),
    "circumcircle": (("triangle",), tarvelo.circumcircle,
                     lambda t: (lambda c: (*xy(c.center()), c.squared_radius(), c.orientation()))(Circle2(*t)),
                     np.float64),
    "circumcenter": (("triangle",), tarvelo.circumcenter, lambda t: xy(Circle2(*t).center()), np.float64),
    "squared_length": (("segment",), tarvelo.squared_length, lambda s: s.squared_length(), np.float64),
    "triangle area": (("triangle",), tarvelo.area, lambda t: t.area(), np.float64),
    "rectangle area": (("rectangle",), lambda r: tarvelo.area(r, kind=IsoRectangle2), lambda r: r.area(), np.float64),
    "do_overlap": (("box", "box"), tarvelo.do_overlap, lambda a, b: a.do_overlap(b), np.bool_),
}
CLASS_OF = {"line": Line2, "segment": Segment2, "ray": Ray2, "triangle": Triangle2, "circle": Circle2,
            "rectangle": IsoRectangle2}
for test, layouts in [("oriented_side", ("line", "triangle", "circle")),
                      ("bounded_side", ("triangle", "circle", "rectangle")),
                      ("has_on", ("line", "segment", "ray"))]:
    FAMILIES.update({
        f"{layout} {test}": ((layout, "defined point"),
                             lambda s, p, test=test, cls=CLASS_OF[layout]: getattr(tarvelo, test)(s, p, kind=cls),
                             lambda s, p, test=test: getattr(s, test)(p), np.bool_ if test == "has_on" else np.int8)
        for layout in layouts})
FAMILIES.update({
    f"{layout} boxes": ((layout,), lambda s, cls=CLASS_OF[layout]: tarvelo.boxes(s, kind=cls),
                        lambda s: fields(s.bbox()), np.float64)
    for layout in ("segment", "triangle", "rectangle", "circle")})
FAMILIES.update({
    f"transform {i}": (("point",), lambda p, t=t: tarvelo.transform(t, p), lambda p, t=t: xy(p.transform(t)),
                       np.float64)
    for i, t in enumerate(TRANSFORMATIONS)})
FAMILIES.update({
    f"transform vectors {i}": (("vector",), lambda v, t=t: tarvelo.transform(t, v, kind=Vector2),
                               lambda v, t=t: xy(v.transform(t)), np.float64)
    for i, t in enumerate(TRANSFORMATIONS)})


@pytest.mark.parametrize("count", [ROWS, GIL_FREE_ROWS])
@pytest.mark.parametrize("source", SOURCES)
@pytest.mark.parametrize("name", FAMILIES)
def test_every_row_gives_the_scalar_methods_bits(name, source, count):
    layouts, array_function, scalar_function, dtype = FAMILIES[name]
    operands = [rows(layout, source, seed, count) for seed, layout in enumerate(layouts)]
    result = array_function(*operands)
    expected = [scalar_function(*(OBJECT[layout](op[i]) for layout, op in zip(layouts, operands)))
                for i in range(count)]
    assert same(result, expected, dtype)


@pytest.mark.parametrize("source", SOURCES)
def test_one_shape_stands_for_an_array_of_it(source):
    points = rows("defined point", source, 5)
    for layout in ("line", "triangle", "circle", "segment", "ray", "rectangle"):
        for row in rows(layout, source, 6)[:5]:
            shape = OBJECT[layout](row)
            for test in ("oriented_side", "bounded_side", "has_on"):
                if hasattr(shape, test):
                    expected = getattr(tarvelo, test)(np.broadcast_to(row, points.shape[:1] + row.shape), points,
                                                      kind=type(shape))
                    assert np.array_equal(getattr(tarvelo, test)(shape, points), expected)


SIDE_TESTS = [(test, layout) for test, layouts in [("oriented_side", ("line", "triangle", "circle")),
                                                   ("bounded_side", ("triangle", "circle", "rectangle")),
                                                   ("has_on", ("line", "segment", "ray"))] for layout in layouts]


@pytest.mark.parametrize("test, layout", SIDE_TESTS)
def test_side_tests_refuse_a_point_with_a_nan_by_its_row(test, layout):
    # The kernel's answer for such a point is only what its comparisons, all
    # false, make of it; rows 2 and 5 are the first and the second row of a
    # pair of the two-row loops.
    shapes = rows(layout, "random", 8, 8)
    function = getattr(tarvelo, test)
    for row in (2, 5):
        for coordinate in (0, 1):
            points = rows("defined point", "random", 9, 8)
            points[row, coordinate] = math.nan
            with pytest.raises(ValueError, match=rf"^points\[{row}\]: NaN coordinate: a point with a NaN lies on no side$"):
                function(shapes, points, kind=CLASS_OF[layout])
    with pytest.raises(ValueError, match=r"^points: NaN coordinate"):
        function(OBJECT[layout](shapes[0]), Point2(math.nan, 0.0))


@pytest.mark.parametrize("source", SOURCES)
def test_box_of_points_folds_like_a_triangles_box(source):
    vertices = rows("triangle", source, 7)
    for triangle in vertices[:50]:
        box, expected = tarvelo.bbox(triangle), OBJECT["triangle"](triangle).bbox()
        assert same(np.array(fields(box)), fields(expected))
    assert repr(tarvelo.bbox(np.empty((0, 2)))) == repr(Bbox2())


# --- conversions ---------------------------------------------------------------

def identical(result, expected):
    """Copies keep every bit, the sign of NaN included."""
    return result.shape == expected.shape and np.array_equal(result.view(np.uint64), expected.view(np.uint64))


def fields(obj):
    """The numbers an object holds, in its row order."""
    if isinstance(obj, (Point2, Vector2)):
        return [obj.x, obj.y]
    if isinstance(obj, Direction2):
        return [obj.dx, obj.dy]
    if isinstance(obj, Line2):
        return [obj.a, obj.b, obj.c]
    if isinstance(obj, Segment2):
        return fields(obj.source()) + fields(obj.target())
    if isinstance(obj, Ray2):
        return fields(obj.source()) + fields(obj.point(1))
    if isinstance(obj, Triangle2):
        return [c for v in obj for c in fields(v)]
    if isinstance(obj, Circle2):
        return fields(obj.center()) + [obj.squared_radius(), float(obj.orientation())]
    if isinstance(obj, IsoRectangle2):
        return [obj.xmin(), obj.ymin(), obj.xmax(), obj.ymax()]
    if isinstance(obj, Bbox2):
        return [obj.xmin, obj.ymin, obj.xmax, obj.ymax]
    return fields(obj.point()) + [obj.weight()]  # WeightedPoint2


CONVERSIONS = [
    (tarvelo.points, Point2, "point"), (tarvelo.vectors, Vector2, "vector"), (tarvelo.lines, Line2, "line"),
    (tarvelo.segments, Segment2, "segment"), (tarvelo.rays, Ray2, "ray"), (tarvelo.triangles, Triangle2, "triangle"),
    (tarvelo.circles, Circle2, "circle"), (tarvelo.iso_rectangles, IsoRectangle2, "rectangle"),
    (lambda a: tarvelo.to_objects(a, Bbox2), Bbox2, "box"),
]


@pytest.mark.parametrize("source", SOURCES)
@pytest.mark.parametrize("convert, cls, layout", CONVERSIONS, ids=lambda x: getattr(x, "__name__", None))
def test_conversions_both_ways_keep_every_bit(convert, cls, layout, source):
    data = rows(layout, source, 3)
    objects = convert(data)
    assert len(objects) == ROWS and all(type(o) is cls for o in objects)
    flat = data.reshape(ROWS, -1)
    assert identical(np.array([fields(o) for o in objects]), flat)
    # Objects built by the constructors give the same rows back.
    back = tarvelo.to_array([OBJECT[layout](row) for row in data])
    assert identical(back, data)


def test_conversions_of_single_objects_nested_and_empty_arrays():
    assert tarvelo.to_array(Point2(1, -0.0)).shape == (2,)
    assert repr(tarvelo.points([1.0, 2.0])) == repr(Point2(1, 2))
    grid = np.arange(12.0).reshape(2, 3, 2)
    nested = tarvelo.points(grid)
    assert [[fields(p) for p in row] for row in nested] == grid.tolist()
    assert tarvelo.points(np.empty((0, 2))) == [] and tarvelo.points(np.empty((2, 0, 2))) == [[], []]
    assert tarvelo.to_array([], kind=Triangle2).shape == (0, 3, 2)
    assert tarvelo.to_array((p for p in [Point2(1, 2)])).tolist() == [[1.0, 2.0]]
    weighted = tarvelo.to_array([WeightedPoint2(Point2(1, 2), 3.0)])
    assert weighted.tolist() == [[1.0, 2.0, 3.0]] and fields(tarvelo.weighted_points(weighted)[0]) == [1.0, 2.0, 3.0]
    assert fields(tarvelo.directions([[0.0, -1.0]])[0]) == [0.0, -1.0]


HUGE_CONVERSIONS = [*CONVERSIONS, (tarvelo.directions, Direction2, "point"),
                    (tarvelo.weighted_points, WeightedPoint2, "weighted")]
CORES = {"point": (2,), "vector": (2,), "line": (3,), "segment": (2, 2), "ray": (2, 2), "triangle": (3, 2),
         "circle": (4,), "rectangle": (4,), "box": (4,), "weighted": (3,)}


@pytest.mark.parametrize("convert, cls, layout", HUGE_CONVERSIONS, ids=lambda x: getattr(x, "__name__", None))
def test_objects_that_cannot_all_exist_are_refused_at_once(convert, cls, layout):
    core = CORES[layout]
    # 2**36 objects from one row repeated, and 2**40 empty lists of none.
    with pytest.raises(MemoryError):
        convert(np.broadcast_to(np.ones(core), (2**36, *core)))
    with pytest.raises(MemoryError):
        convert(np.empty((2**40, 0, *core)))


def test_kind_is_needed_only_where_the_layout_does_not_decide():
    rectangle = IsoRectangle2(Point2(0, 0), Point2(2, 3))
    assert tarvelo.area(rectangle) == 6.0 and tarvelo.area(rectangle, kind=IsoRectangle2) == 6.0
    assert tarvelo.area(Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1))) == 0.5
    assert tarvelo.area([[0, 0], [0, 1], [1, 0]]) == -0.5
    assert tarvelo.area([[0, 0, 2, 3], [1, 1, 2, 2]]).tolist() == [6.0, 1.0]
    segments = np.array([[[0, 1], [2, -1]], [[5, 5], [4, 6]]], dtype=float)
    assert np.array_equal(tarvelo.boxes(segments), tarvelo.boxes(segments, kind=Segment2))
    lines = np.array([[1.0, -1.0, 0.0], [0.0, 1.0, -2.0]])
    assert tarvelo.has_on(lines, [[3, 3], [1, 1]]).tolist() == [True, False]
    assert tarvelo.bounded_side([[[0, 0], [1, 0], [0, 1]]], [0.1, 0.1]).tolist() == [1]
    with pytest.raises(TypeError, match="^shapes: a IsoRectangle2 given with kind=Triangle2$"):
        tarvelo.area(rectangle, kind=Triangle2)


@pytest.mark.parametrize("call, scalar_type", [
    (lambda: tarvelo.squared_distance(Point2(0, 0), Point2(3, 4)), np.float64),
    (lambda: tarvelo.squared_distance((0, 0), [3, 4]), np.float64),
    (lambda: tarvelo.orientation((0, 0), (1, 0), (0, 1)), np.int8),
    (lambda: tarvelo.bounded_side(Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1)), (1, 1)), np.int8),
    (lambda: tarvelo.has_on(Line2(1, -1, 0), Point2(2, 2)), np.bool_),
    (lambda: tarvelo.area(IsoRectangle2(Point2(0, 0), Point2(2, 3))), np.float64),
    (lambda: tarvelo.squared_length([[0, 0], [3, 4]]), np.float64),
    (lambda: tarvelo.Polygon2([(0, 0), (1, 0), (0, 1)]).bounded_side((1, 1)), np.int8),
    (lambda: tarvelo.exact.orientation((0, 0), (1, 0), [0, 1]), np.int8),
    (lambda: tarvelo.exact.squared_distance((0, 0), (3, 4), kind=Point2), np.float64),
    (lambda: tarvelo.intersection([[0, 0], [1, 1]], [[0, 1], [1, 0]])[1], np.int8),
    (lambda: tarvelo.Delaunay([(0, 0), (1, 0), (0, 1)]).locate((0.1, 0.1)), np.int64),
    (lambda: tarvelo.Delaunay([(0, 0), (1, 0), (0, 1)]).nearest([0.9, 0.0]), np.int64),
])
def test_a_scalar_in_gives_a_scalar_out(call, scalar_type):
    result = call()
    assert type(result) is scalar_type


def test_subclass_objects_convert_as_their_class():
    class MyPoint(Point2):
        pass

    assert tarvelo.to_array([MyPoint(1, 2), Point2(3, 4)]).tolist() == [[1.0, 2.0], [3.0, 4.0]]
    assert tarvelo.orientation(MyPoint(0, 0), [1, 0], [0, 1]) == 1


# --- broadcasting, views, dtypes --------------------------------------------------

P = np.array([[0.0, 0.0], [1.0, 0.0], [2.0, 1.0], [-1.0, 3.0]])


def looped_orientation(p, q, r):
    """The reference: each broadcast row through the scalar function."""
    p, q, r = (np.asarray(a, dtype=np.float64) for a in (p, q, r))
    lead = np.broadcast_shapes(p.shape[:-1], q.shape[:-1], r.shape[:-1])
    p, q, r = (np.broadcast_to(a, lead + (2,)) for a in (p, q, r))
    out = np.empty(lead, dtype=np.int8)
    for index in np.ndindex(*lead):
        out[index] = orientation_value(tarvelo_core.orientation(Point2(*p[index]), Point2(*q[index]),
                                                                Point2(*r[index])))
    return out


@pytest.mark.parametrize("p, q, r, shape", [
    (P, P[::-1], [0.5, 2.0], (4,)),
    (P[:, None, :], P[None, :, :], [1.0, 1.0], (4, 4)),
    (P.reshape(2, 2, 2), P[:2], P[3], (2, 2)),
    (P[0], P[1], P[2], ()),
    (np.empty((0, 2)), P[0], P[1], (0,)),
    (np.empty((3, 0, 2)), P[:1], P[1], (3, 0)),
    (P.reshape(1, 4, 1, 2), P[:3], P[:1], (1, 4, 3)),
])
def test_broadcast_shapes(p, q, r, shape):
    result = tarvelo.orientation(p, q, r)
    assert result.shape == shape and result.dtype == np.int8
    assert np.array_equal(result, looped_orientation(p, q, r))


def views():
    rng = np.random.default_rng(11)
    grid = rng.integers(-3, 4, (6, 5, 2)).astype(np.float64)
    return {
        "reversed": grid[::-1, ::-2],
        "fortran": np.asfortranarray(grid),
        "columns swapped": grid[..., ::-1],
        "transposed lead": grid.transpose(1, 0, 2),
        "interleaved": np.stack([grid, -grid], axis=-2)[..., 0, :],
        "unaligned": np.frombuffer(b"\0" + grid.tobytes(), dtype=np.float64, offset=1).reshape(grid.shape),
    }


@pytest.mark.parametrize("name", list(views()))
def test_views_are_read_in_place_and_left_unchanged(name):
    view = views()[name]
    before = view.copy()
    for function in (lambda a: tarvelo.orientation(a, a[::-1], [0.5, 0.25]),
                     lambda a: tarvelo.transform(AffTransformation2(0.1, 0.2, 0.3, 0.4, 0.5, 0.6), a),
                     lambda a: tarvelo.squared_distance(a, a[:, :1])):
        assert same(function(view), function(np.ascontiguousarray(view)), function(view).dtype.type)
    assert identical(view, before)


@pytest.mark.parametrize("dtype", [np.int8, np.int32, np.int64, np.uint16, np.float16, np.float32, np.bool_])
def test_numeric_dtypes_convert_to_float64_as_numpy_does(dtype):
    data = np.array([[0, 1], [1, 1], [3, 0], [-2, -1]]).astype(dtype)
    exact = data.astype(np.float64)
    assert same(tarvelo.squared_distance(data, data[::-1]), tarvelo.squared_distance(exact, exact[::-1]))
    assert np.array_equal(tarvelo.orientation(data, [0, 0], data[0]), tarvelo.orientation(exact, [0, 0], exact[0]))
    assert tarvelo.points(data[:1])[0].x == float(exact[0, 0])


def test_contiguous_float64_input_is_not_copied():
    points = np.arange(8.0).reshape(4, 2)
    points.flags.writeable = False  # a copy would be writeable; the loops only read
    assert tarvelo.transform(AffTransformation2(2.0), points).flags.writeable
    assert np.shares_memory(tarvelo._arguments.as_rows("points", points, tarvelo._arguments.POINTS), points)


# --- refusals ---------------------------------------------------------------------

class Broken:
    def __array__(self, dtype=None, copy=None):
        raise RuntimeError("no array here")


@pytest.mark.parametrize("call, error, message", [
    (lambda: tarvelo.orientation(np.zeros((3, 3)), P, P), ValueError, r"^p: expected points of shape \(\.\.\., 2\).*\(3, 3\)"),
    (lambda: tarvelo.orientation(P, np.zeros(3), P), ValueError, r"^q: .*shape \(3,\)"),
    (lambda: tarvelo.orientation(P, P, np.zeros(())), ValueError, r"^r: .*shape \(\)"),
    (lambda: tarvelo.orientation(P, P[:3], P), ValueError, r"^shapes do not broadcast: p of shape \(4, 2\).*q of shape \(3, 2\)"),
    (lambda: tarvelo.orientation(P, P, [[0, 0], [1]]), ValueError, r"^r: expected points .*inhomogeneous"),
    (lambda: tarvelo.orientation(P, "ab", P), TypeError, r"^q: expected points .* got str"),
    (lambda: tarvelo.orientation(None, P, P), TypeError, r"^p: expected points .* got NoneType"),
    (lambda: tarvelo.orientation(P, P, np.array(["1", "2"])), TypeError, r"^r: .*dtype <U1"),
    (lambda: tarvelo.orientation(P, [Point2(0, 0)], P), TypeError, r"^q: .*dtype object.*to_array"),
    (lambda: tarvelo.orientation(P, P, P.astype(complex)), TypeError, r"^r: .*dtype complex128"),
    (lambda: tarvelo.orientation(P, P, P.astype(np.longdouble)), TypeError, r"^r: .*dtype float128"),
    (lambda: tarvelo.orientation(P, Vector2(1, 2), P), TypeError, r"^q: expected points .* got Vector2"),
    (lambda: tarvelo.orientation(P, P, Broken()), RuntimeError, r"no array here"),
    (lambda: tarvelo.squared_distance(P), TypeError, r"missing 1 required positional argument: 'q'"),
    (lambda: tarvelo.squared_distance(P, {}), TypeError, r"^q: .*dtype object"),
    (lambda: tarvelo.transform(P, P), TypeError, r"^t: expected an AffTransformation2, got ndarray"),
    (lambda: tarvelo.transform(AffTransformation2(), P, kind=Line2), TypeError, r"^kind: expected Point2 or Vector2"),
    (lambda: tarvelo.transform(AffTransformation2(), np.zeros((2, 3))), ValueError, r"^points: .*\(2, 3\)"),
    (lambda: tarvelo.circumcircle(np.zeros((4, 2, 3))), ValueError, r"^triangles: expected triangles of shape \(\.\.\., 3, 2\)"),
    (lambda: tarvelo.circumcircle(np.zeros(2)), ValueError, r"^triangles: .*shape \(2,\)"),
    (lambda: tarvelo.bounded_side(np.zeros((2, 4)), P), TypeError, r"^shape: an array of shape \(2, 4\) may hold Circle2 or IsoRectangle2; say which with kind=$"),
    (lambda: tarvelo.has_on(np.zeros((2, 2, 2)), P), TypeError, r"^shape: .* may hold Segment2 or Ray2"),
    (lambda: tarvelo.bounded_side(np.zeros((2, 5)), P), ValueError, r"^shape: expected triangles .*, got an array of shape \(2, 5\)"),
    (lambda: tarvelo.boxes([[1, 2], [3]]), ValueError, r"^shapes: expected segments .*inhomogeneous"),
    (lambda: tarvelo.has_on(tarvelo.Polygon2([(0, 0), (1, 0), (0, 1)]), P), TypeError, r"^shape: expected one of Line2, Segment2, Ray2 or an array of them, got Polygon2$"),
    (lambda: tarvelo.orientation(tarvelo.Polygon2([(0, 0), (1, 0), (0, 1)]), P, P), TypeError, r"^p: expected points .* got Polygon2$"),
    (lambda: tarvelo.bounded_side(np.zeros((2, 4)), P, kind=Point2), TypeError, r"^shape: expected one of"),
    (lambda: tarvelo.bounded_side(Point2(0, 0), P), TypeError, r"^shape: expected one of .*got Point2"),
    (lambda: tarvelo.bounded_side(IsoRectangle2(0, 0, 1, 1), P, kind=Triangle2), TypeError, r"^shape: a IsoRectangle2 given with kind=Triangle2"),
    (lambda: tarvelo.bounded_side(np.zeros((2, 3)), P, kind=IsoRectangle2), ValueError, r"^shape: expected iso-rectangles"),
    (lambda: tarvelo.to_array([Point2(0, 0), Vector2(1, 1)]), TypeError, r"^objects\[1\]: expected tarvelo_core.Point2, got tarvelo_core.Vector2"),
    (lambda: tarvelo.to_array([]), ValueError, r"^objects: an empty sequence has no layout"),
    (lambda: tarvelo.to_array(3), TypeError, r"^objects: expected a kernel object or a sequence"),
    (lambda: tarvelo.to_array([1.0]), TypeError, r"^objects\[0\]: expected a kernel object with an array layout, got float"),
    (lambda: tarvelo.to_array([Point2.__new__(Point2)]), TypeError, r"has no value: its __init__ never ran"),
    (lambda: tarvelo.to_array([AffTransformation2()]), TypeError, r"^objects\[0\]: .*got tarvelo_core.AffTransformation2"),
    (lambda: tarvelo.to_array([], kind=int), TypeError, r"^kind: expected a class with an array layout"),
    (lambda: tarvelo.to_objects(P, AffTransformation2), TypeError, r"^kind: expected a class with an array layout"),
    (lambda: tarvelo.triangles(np.zeros((2, 2))), ValueError, r"^array: expected triangles"),
])
def test_bad_input_is_refused_with_the_arguments_name(call, error, message):
    with pytest.raises(error, match=message):
        call()
