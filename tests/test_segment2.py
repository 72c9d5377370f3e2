"""Segment2: endpoints, index rule, tie rules, point tests, box, equality, iteration."""


import pytest
from bits import INF, NAN, same_value, xy
from tarvelo_core import Bbox2, Direction2, Line2, Point2, Segment2, Vector2


def assert_point(p, x, y):
    assert type(p) is Point2
    assert same_value(p.x, x) and same_value(p.y, y), repr(p)


def seg(sx, sy, tx, ty):
    return Segment2(Point2(sx, sy), Point2(tx, ty))


# --- construction and endpoints ---------------------------------------------------------


def test_endpoints_are_new_copies():
    a, b = Point2(1, 2), Point2(3, 4)
    s = Segment2(a, b)
    assert_point(s.source(), 1.0, 2.0)
    assert_point(s.target(), 3.0, 4.0)
    assert s.source() is not a and s.source() is not s.source()


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((), {}),
        ((Point2(0, 0),), {}),
        ((Point2(0, 0), Point2(1, 1), Point2(2, 2)), {}),
        ((Point2(0, 0), (1, 1)), {}),
        ((Point2(0, 0), Vector2(1, 1)), {}),
        ((0, 0, 1, 1), {}),
        ((), {"p": Point2(0, 0), "q": Point2(1, 1)}),
        ((Point2(0, 0),), {"q": Point2(1, 1)}),
    ],
)
def test_constructor_rejects(args, kwargs):
    with pytest.raises(TypeError):
        Segment2(*args, **kwargs)


# --- index rule -----------------------------------------------------------------------------


@pytest.mark.parametrize("i", [0, 2, 4, -2, 2**31 - 2, -(2**31), False])
def test_even_index_gives_source(i):
    s = seg(1, 2, 3, 4)
    for p in (s.vertex(i), s.point(i), s[i]):
        assert_point(p, 1.0, 2.0)


@pytest.mark.parametrize("i", [1, 3, -1, -3, 2**31 - 1, -(2**31) + 1, True])
def test_odd_index_gives_target(i):
    s = seg(1, 2, 3, 4)
    for p in (s.vertex(i), s.point(i), s[i]):
        assert_point(p, 3.0, 4.0)


@pytest.mark.parametrize("bad", [2**31, -(2**31) - 1, 1.0, 0.0, "0", None, slice(0, 1)])
def test_index_rejects(bad):
    s = seg(1, 2, 3, 4)
    for method in (s.vertex, s.point, s.__getitem__):
        with pytest.raises(TypeError):
            method(bad)


def test_index_has_no_keyword():
    with pytest.raises(TypeError):
        seg(1, 2, 3, 4).vertex(i=0)


# --- iteration and membership end ---------------------------------------------------------------


def test_iteration_gives_source_then_target():
    s = seg(1, 2, 3, 4)
    assert [xy(p) for p in s] == [(1.0, 2.0), (3.0, 4.0)]
    a, b = s
    assert (xy(a), xy(b)) == ((1.0, 2.0), (3.0, 4.0))
    assert type(a) is Point2 and type(b) is Point2
    assert len(list(s)) == 2 and len(tuple(s)) == 2


def test_iteration_is_fresh_each_time():
    s = seg(1, 2, 3, 4)
    it = iter(s)
    assert iter(it) is it
    next(it), next(it)
    with pytest.raises(StopIteration):
        next(it)
    assert len(list(s)) == 2


def test_membership_ends():
    s = seg(1, 2, 3, 4)
    # Point2 compares by identity, so an equal point is not "in" the segment
    assert (Point2(1, 2) in s) is False
    assert (5 in s) is False
    assert ("x" in s) is False


def test_too_many_names_to_unpack():
    with pytest.raises(ValueError):
        a, b, c = seg(1, 2, 3, 4)


# --- lexicographic order ------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, mn, mx",
    [
        ((1, 5, 1, 2), (1, 2), (1, 5)),
        ((2, 0, 1, 9), (1, 9), (2, 0)),
        ((0, 0, 1, -5), (0, 0), (1, -5)),
        ((1, 2, 1, 3), (1, 2), (1, 3)),
        # equal endpoints: min is the target, max the source
        ((0.0, 0.0, -0.0, -0.0), (-0.0, -0.0), (0.0, 0.0)),
        # a comparison with NaN is false; when nothing is decided min is the target, max the source
        ((NAN, 0, 1, 1), (NAN, 0), (1, 1)),  # x undecided, y decides
        ((0, NAN, 0, 1), (0, 1), (0, NAN)),
        ((0, 1, 0, NAN), (0, NAN), (0, 1)),
        ((0, 1, NAN, 0), (NAN, 0), (0, 1)),
        ((0, 0, 1, NAN), (0, 0), (1, NAN)),  # x decides before y is looked at
    ],
)
def test_min_max(coords, mn, mx):
    s = seg(*coords)
    assert_point(s.min(), *map(float, mn))
    assert_point(s.max(), *map(float, mx))


# --- measures and derived values ------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, expected",
    [
        ((0, 0, 3, 4), 25.0),
        ((3, 4, 0, 0), 25.0),
        ((1, 1, 1, 1), 0.0),
        ((0.1, 0.2, 0.4, 0.6), (0.1 - 0.4) * (0.1 - 0.4) + (0.2 - 0.6) * (0.2 - 0.6)),
        ((0, 0, 1e200, 0), INF),
        ((INF, 0, INF, 0), NAN),
    ],
)
def test_squared_length(coords, expected):
    assert same_value(seg(*coords).squared_length(), expected)


@pytest.mark.parametrize(
    "coords, v",
    [
        ((1, 1, 4, 5), (3.0, 4.0)),
        ((1, 1, 1, 1), (0.0, 0.0)),
        ((0.1, 0.7, 0.3, 0.2), (0.3 - 0.1, 0.2 - 0.7)),
        ((-0.0, 0.0, 0.0, -0.0), (0.0, -0.0)),  # 0.0 - -0.0, -0.0 - 0.0
    ],
)
def test_direction_and_vector(coords, v):
    s = seg(*coords)
    d, w = s.direction(), s.to_vector()
    assert type(d) is Direction2 and type(w) is Vector2
    assert same_value(d.dx, v[0]) and same_value(d.dy, v[1])
    assert same_value(w.x, v[0]) and same_value(w.y, v[1])


def test_opposite():
    s = seg(1, 2, 3, 4)
    o = s.opposite()
    assert type(o) is Segment2
    assert_point(o.source(), 3.0, 4.0)
    assert_point(o.target(), 1.0, 2.0)
    assert o == Segment2(Point2(3, 4), Point2(1, 2))
    assert s == seg(1, 2, 3, 4)  # unchanged


@pytest.mark.parametrize(
    "coords, text",
    [
        ((0, 0, 1, 0), "Line2(a=0.000000, b=1.000000, c=-0.000000)"),
        ((0, 0, 0, -1), "Line2(a=1.000000, b=0.000000, c=-0.000000)"),
        ((1, 1, 3, 2), "Line2(a=-1.000000, b=2.000000, c=-1.000000)"),
        ((2, 5, 2, 5), "Line2(a=0.000000, b=0.000000, c=0.000000)"),
    ],
)
def test_supporting_line(coords, text):
    s = seg(*coords)
    line = s.supporting_line()
    assert type(line) is Line2 and repr(line) == text
    assert repr(Line2(s)) == text


@pytest.mark.parametrize(
    "coords, degenerate, horizontal, vertical",
    [
        ((0, 0, 1, 0), False, True, False),
        ((0, 0, 0, 1), False, False, True),
        ((0, 0, 1, 1), False, False, False),
        ((2, 2, 2, 2), True, True, True),
        ((0.0, 0.0, -0.0, -0.0), True, True, True),
        ((NAN, 0, NAN, 0), False, True, False),
    ],
)
def test_shape_predicates(coords, degenerate, horizontal, vertical):
    s = seg(*coords)
    assert (s.is_degenerate(), s.is_horizontal(), s.is_vertical()) == (degenerate, horizontal, vertical)


# --- point tests ------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, p, on, collinear_on",
    [
        ((0, 0, 2, 2), (1, 1), True, True),
        ((0, 0, 2, 2), (2, 2), True, True),
        ((0, 0, 2, 2), (0, 0), True, True),
        ((0, 0, 2, 2), (3, 3), False, False),  # collinear, beyond the target
        ((0, 0, 2, 2), (-1, -1), False, False),  # collinear, before the source
        ((0, 0, 2, 2), (1, 0), False, True),  # not collinear
        ((0, 0, 2, 2), (1, 5), False, True),  # only the ordering is tested
        ((2, 2, 0, 0), (1, 1), True, True),
        ((2, 2, 0, 0), (3, 3), False, False),
        # vertical segments: decided by y
        ((1, 0, 1, 4), (1, 2), True, True),
        ((1, 0, 1, 4), (1, 5), False, False),
        ((1, 4, 1, 0), (1, -1), False, False),
        ((1, 4, 1, 0), (1, 0), True, True),
        # degenerate
        ((3, 3, 3, 3), (3, 3), True, True),
        ((3, 3, 3, 3), (3, 4), False, False),
        # NaN: a NaN product passes the collinearity test; NaN comparisons end in the last branch
        ((0, 0, 2, 2), (NAN, NAN), True, True),
        ((0, 0, 2, 2), (NAN, 1), True, True),
        ((NAN, 0, 2, 2), (7, -3), False, False),  # ordering by y: -3 < 0, and -3 < 2
        ((NAN, 0, 2, 2), (7, 1), True, True),  # ordering by y: 0 < 1, and 1 > 2 is false
        ((0, 0, 2, 2), (1, NAN), True, True),
        ((0, 0, 4, 0), (2, NAN), True, True),  # product NaN; ordering by x: 0 < 2, and 2 > 4 is false
        ((0, 0, 4, 0), (5, NAN), False, False),
        # rounding: no tolerance
        ((0, 0, 3, 7), (0.5 * 3, 0.5 * 7), True, True),
        ((0, 0, 3, 7), (0.1 * 3, 0.1 * 7), False, True),  # 3*(0.7000000000000001) != 7*(0.30000000000000004)
        ((0, 0, 0.3, 0.1), (0.15, 0.05), True, True),
    ],
)
def test_has_on(coords, p, on, collinear_on):
    s = seg(*coords)
    assert s.has_on(Point2(*p)) is on
    assert s.collinear_has_on(Point2(*p)) is collinear_on


def test_has_on_interpolated_points_follow_the_rounded_products():
    # the exact comparison of two rounded products, no tolerance: a rounded
    # interpolation between the endpoints is on the segment exactly when
    # (tx - sx)*(py - sy) equals (ty - sy)*(px - sx)
    s = seg(0, 0, 3, 7)
    for t in (i / 10 for i in range(1, 10)):
        px, py = 3 * t, 7 * t
        assert s.has_on(Point2(px, py)) is (3 * py == 7 * px)
        assert s.collinear_has_on(Point2(px, py))


@pytest.mark.parametrize("name", ["has_on", "collinear_has_on"])
def test_point_tests_reject(name):
    s = seg(0, 0, 1, 1)
    with pytest.raises(TypeError):
        getattr(s, name)((0, 0))
    with pytest.raises(TypeError):
        getattr(s, name)(p=Point2(0, 0))


# --- bounding box ------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, box",
    [
        ((3, 1, 0, 2), (0.0, 1.0, 3.0, 2.0)),
        ((0, 1, 3, 2), (0.0, 1.0, 3.0, 2.0)),
        ((1, 1, 1, 1), (1.0, 1.0, 1.0, 1.0)),
        # a tie keeps the source's value (signed zeros)
        ((0.0, -0.0, -0.0, 0.0), (0.0, -0.0, 0.0, -0.0)),
        # a NaN target coordinate is ignored; a NaN source coordinate gives NaN bounds on its axis
        ((1, 2, NAN, 5), (1.0, 2.0, 1.0, 5.0)),
        ((NAN, 2, 1, 5), (NAN, 2.0, NAN, 5.0)),
        ((1, 2, 3, NAN), (1.0, 2.0, 3.0, 2.0)),
        ((-INF, 0, INF, 0), (-INF, 0.0, INF, 0.0)),
    ],
)
def test_bbox(coords, box):
    b = seg(*coords).bbox()
    assert type(b) is Bbox2
    got = (b.xmin, b.ymin, b.xmax, b.ymax)
    assert all(same_value(g, e) for g, e in zip(got, box)), repr(b)


def test_bbox_is_a_new_mutable_box():
    s = seg(0, 0, 1, 1)
    b = s.bbox()
    b.scale(2)
    assert s.bbox() == Bbox2(0, 0, 1, 1)


# --- equality ---------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "c1, c2, eq",
    [
        ((0, 0, 1, 2), (0, 0, 1, 2), True),
        ((0, 0, 1, 2), (1, 2, 0, 0), False),
        ((1, 1, 1, 1), (1, 1, 1, 1), True),
        ((0.0, 0, 1, 2), (-0.0, 0, 1, 2), True),
        ((0, 0, 1, 2), (0, 0, 1, 2.0000000000000004), False),
        ((0, 0, 1, 2), (0, 0, 2, 4), False),  # not a direction-equality
        ((NAN, 0, 1, 2), (NAN, 0, 1, 2), False),
        ((0, 0, 1, NAN), (0, 0, 1, NAN), False),
    ],
)
def test_equality(c1, c2, eq):
    a, b = seg(*c1), seg(*c2)
    assert (a == b) is eq and (a != b) is (not eq)
    assert (b == a) is eq and (b != a) is (not eq)


def test_no_identity_shortcut():
    s = seg(NAN, 0, 1, 1)
    assert not (s == s) and s != s
    t = seg(0, 0, 1, 1)
    assert t == t and not (t != t)


def test_opposite_equality():
    a, b = Point2(1, 2), Point2(5, -1)
    assert Segment2(a, b).opposite() == Segment2(b, a)
    assert Segment2(a, b) != Segment2(b, a)
    assert Segment2(a, a) == Segment2(a, a).opposite()


def test_equality_rejects_other_types():
    s = seg(0, 0, 1, 1)
    with pytest.raises(TypeError):
        s == 5  # noqa: B015
    with pytest.raises(TypeError):
        5 == s  # noqa: B015
    with pytest.raises(TypeError):
        s != Line2(s)  # noqa: B015
    with pytest.raises(TypeError):
        hash(s)


# --- text ------------------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, text",
    [
        ((0, 0, 1, 2), "Segment2((0.000000, 0.000000), (1.000000, 2.000000))"),
        ((-0.0, 1e-7, INF, NAN), "Segment2((-0.000000, 0.000000), (inf, nan))"),
        ((2 / 3, -1.5, 1e6, -1e-7), "Segment2((0.666667, -1.500000), (1000000.000000, -0.000000))"),
    ],
)
def test_repr(coords, text):
    s = seg(*coords)
    assert repr(s) == text and str(s) == text
