"""Ray2: constructors, points along the ray, point tests, equality."""


import pytest
from bits import INF, NAN, same_value
from tarvelo_core import Direction2, Line2, Point2, Ray2, Segment2, Vector2


def assert_point(p, x, y):
    assert type(p) is Point2
    assert same_value(p.x, x) and same_value(p.y, y), repr(p)


def ray(sx, sy, qx, qy):
    return Ray2(Point2(sx, sy), Point2(qx, qy))


def second(r):
    return r.point(1)


# --- constructors ------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "make, s, q",
    [
        (lambda: Ray2(Point2(1, 1), Point2(3, 5)), (1.0, 1.0), (3.0, 5.0)),
        (lambda: Ray2(p=Point2(1, 1), q=Point2(3, 5)), (1.0, 1.0), (3.0, 5.0)),
        (lambda: Ray2(Point2(1, 1), Direction2(1, 2)), (1.0, 1.0), (2.0, 3.0)),
        (lambda: Ray2(p=Point2(1, 1), d=Direction2(1, 2)), (1.0, 1.0), (2.0, 3.0)),
        (lambda: Ray2(Point2(1, 1), Vector2(1, 2)), (1.0, 1.0), (2.0, 3.0)),
        (lambda: Ray2(p=Point2(1, 1), v=Vector2(1, 2)), (1.0, 1.0), (2.0, 3.0)),
        # p moved by the line's direction vector (b, -a)
        (lambda: Ray2(Point2(0, 0), Line2(1, -1, 0)), (0.0, 0.0), (-1.0, -1.0)),
        (lambda: Ray2(p=Point2(2, 3), l=Line2(0, 1, 7)), (2.0, 3.0), (3.0, 3.0)),  # 3 - 0
        (lambda: Ray2(Point2(-0.0, -0.0), Line2(0, 1, 7)), (-0.0, -0.0), (1.0, -0.0)),  # -0 - 0 = -0
        (lambda: Ray2(Point2(-0.0, -0.0), Direction2(-0.0, 0.0)), (-0.0, -0.0), (-0.0, 0.0)),
        (lambda: Ray2(Point2(0.1, 0.2), Direction2(0.2, 0.1)), (0.1, 0.2), (0.1 + 0.2, 0.2 + 0.1)),
        # the sum rounds back to the source: a degenerate ray
        (lambda: Ray2(Point2(2**53, 0), Direction2(1, 0)), (2.0**53, 0.0), (2.0**53, 0.0)),
    ],
)
def test_constructors(make, s, q):
    r = make()
    assert_point(r.source(), *s)
    assert_point(second(r), *q)


def test_point_direction_constructor_rounding_gives_degenerate_ray():
    r = Ray2(Point2(2**53, 0), Direction2(1, 0))
    assert r.is_degenerate()
    d = r.direction()
    assert (d.dx, d.dy) == (0.0, 0.0)


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((), {}),
        ((Point2(0, 0),), {}),
        ((Point2(0, 0), (1, 1)), {}),
        ((Point2(0, 0), Segment2(Point2(0, 0), Point2(1, 1))), {}),
        ((Vector2(0, 0), Point2(1, 1)), {}),
        ((Point2(0, 0), Point2(1, 1), Point2(2, 2)), {}),
        ((Point2(0, 0),), {"d": Vector2(1, 1)}),
        ((Point2(0, 0),), {"l": Direction2(1, 1)}),
        ((), {"s": Point2(0, 0), "q": Point2(1, 1)}),
    ],
)
def test_constructor_rejects(args, kwargs):
    with pytest.raises(TypeError):
        Ray2(*args, **kwargs)


def test_no_transform_and_no_bbox():
    r = ray(0, 0, 1, 1)
    assert not hasattr(r, "transform") and not hasattr(r, "bbox")
    assert not hasattr(r, "second_point") and not hasattr(r, "__getitem__")


# --- points along the ray -------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, i, xy",
    [
        ((0, 0, 2, 0), 0.5, (1.0, 0.0)),
        ((0, 0, 2, 0), 1, (2.0, 0.0)),
        ((0, 0, 2, 0), -1, (-2.0, 0.0)),  # behind the source, not rejected
        ((0, 0, 2, 0), 0, (0.0, 0.0)),
        ((0, 0, 2, 0), -0.0, (0.0, 0.0)),  # -0.0 == 0: the source exactly
        ((-0.0, 0, 2, 0), 0, (-0.0, 0.0)),  # the source exactly, not 0*(2 - -0) + -0 = 0
        ((-0.0, 0, 2, 0), 2, (4.0, 0.0)),
        ((0, -0.0, 2, -0.0), 2, (4.0, 0.0)),  # 2*(-0 - -0) + -0 = 0 + -0 = 0
        # i == 1: the stored second point exactly, not s + 1*(q - s)
        ((0.1, 0, 0.7, 0), 1, (0.7, 0.0)),
        ((0.1, 0, 0.7, 0), 1.0000000000000002, (1.0000000000000002 * (0.7 - 0.1) + 0.1, 0.0)),
        ((0.1, 0.2, 0.7, 0.9), 3, (3 * (0.7 - 0.1) + 0.1, 3 * (0.9 - 0.2) + 0.2)),
        ((0, 0, 2, 0), NAN, (NAN, NAN)),
        ((0, 0, 2, 0), INF, (INF, NAN)),  # inf * 0 is NaN
        ((1, 1, 1, 1), 5, (1.0, 1.0)),  # degenerate: the source for every finite i
    ],
)
def test_point(coords, i, xy):
    assert_point(ray(*coords).point(i), *xy)
    assert_point(ray(*coords).point(i=i), *xy)


def test_point_rejects():
    with pytest.raises(TypeError):
        ray(0, 0, 1, 1).point("1")
    with pytest.raises(TypeError):
        ray(0, 0, 1, 1).point()


# --- derived values ---------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, v",
    [
        ((1, 1, 3, 5), (2.0, 4.0)),
        ((1, 1, 1, 1), (0.0, 0.0)),
        ((0.1, 0.7, 0.3, 0.2), (0.3 - 0.1, 0.2 - 0.7)),
        ((-0.0, 0.0, 0.0, -0.0), (0.0, -0.0)),
    ],
)
def test_direction_and_vector(coords, v):
    r = ray(*coords)
    d, w = r.direction(), r.to_vector()
    assert type(d) is Direction2 and type(w) is Vector2
    assert same_value(d.dx, v[0]) and same_value(d.dy, v[1])
    assert same_value(w.x, v[0]) and same_value(w.y, v[1])
    assert Direction2(r) == d


@pytest.mark.parametrize(
    "coords, text",
    [
        ((0, 0, 0, 1), "Line2(a=-1.000000, b=0.000000, c=0.000000)"),
        ((0, 0, 1, 0), "Line2(a=0.000000, b=1.000000, c=-0.000000)"),
        ((1, 1, 3, 2), "Line2(a=-1.000000, b=2.000000, c=-1.000000)"),
        ((4, 4, 4, 4), "Line2(a=0.000000, b=0.000000, c=0.000000)"),
    ],
)
def test_supporting_line(coords, text):
    r = ray(*coords)
    assert type(r.supporting_line()) is Line2
    assert repr(r.supporting_line()) == text
    assert r.supporting_line() == Line2(r.source(), r.point(1))


@pytest.mark.parametrize(
    "coords, q",
    [
        ((1, 1, 2, 3), (0.0, -1.0)),
        ((0, 0, 1, 0), (-1.0, 0.0)),  # 0 - (0 - 0) = 0 - 0 = 0.0
        ((-0.0, -0.0, 1, -0.0), (-1.0, -0.0)),  # -0 - (-0 - -0) = -0 - 0 = -0
        ((0.1, 0.2, 0.7, 0.3), (0.1 - (0.7 - 0.1), 0.2 - (0.3 - 0.2))),
        ((5, 5, 5, 5), (5.0, 5.0)),
    ],
)
def test_opposite(coords, q):
    r = ray(*coords)
    o = r.opposite()
    assert type(o) is Ray2
    assert_point(o.source(), *map(float, coords[:2]))
    assert_point(second(o), *q)


def test_opposite_repr():
    o = ray(1, 1, 2, 3).opposite()
    assert repr(o) == "Ray2(source=(1.000000, 1.000000), direction=(-1.000000, -2.000000))"


@pytest.mark.parametrize(
    "coords, degenerate, horizontal, vertical",
    [
        ((0, 0, 0, 1), False, False, True),
        ((0, 0, 1, 0), False, True, False),
        ((0, 0, 1, 1), False, False, False),
        ((2, 2, 2, 2), True, True, True),
        ((0.0, 0.0, -0.0, -0.0), True, True, True),
        ((NAN, 1, NAN, 1), False, True, False),
    ],
)
def test_shape_predicates(coords, degenerate, horizontal, vertical):
    r = ray(*coords)
    assert (r.is_degenerate(), r.is_horizontal(), r.is_vertical()) == (degenerate, horizontal, vertical)


# --- point tests ------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "coords, p, on",
    [
        ((0, 0, 1, 1), (5, 5), True),  # beyond the second point
        ((0, 0, 1, 1), (0, 0), True),  # the source
        ((0, 0, 1, 1), (0.5, 0.5), True),
        ((0, 0, 1, 1), (-1, -1), False),  # behind the source
        ((0, 0, 1, 1), (1, 2), False),
        ((0, 0, 2, 0), (7, 0), True),
        ((0, 0, 2, 0), (7, -0.0), True),  # sign(-0.0) = 0 = sign(0)
        ((0, 0, 2, 0), (7, 1e-300), False),  # signs of y differ
        ((0, 0, 0, -3), (0, -1), True),
        # degenerate: only the source (and NaN points)
        ((3, 3, 3, 3), (3, 3), True),
        ((3, 3, 3, 3), (4, 4), False),
        ((3, 3, 3, 3), (NAN, 3), True),
        # NaN: sign 0 and the products never differ
        ((0, 0, 1, 1), (NAN, NAN), False),  # signs 0 against 1
        ((0, 0, 1, 0), (1, NAN), True),  # e = (1, NaN), f = (1, 0)
        ((0, 0, 1, 0), (-1, NAN), False),
        ((NAN, 0, 1, 1), (5, 5), True),  # e.x, f.x NaN: signs 0 = 0; the products are NaN and never differ
        # rounding: the products decide, no tolerance
        ((0, 0, 3, 7), (0.5 * 3, 0.5 * 7), True),
        ((0, 0, 3, 7), (0.1 * 3, 0.1 * 7), False),
        ((0, 0, 3, 7), (30, 70), True),
    ],
)
def test_has_on(coords, p, on):
    r = ray(*coords)
    assert r.has_on(Point2(*p)) is on
    assert r.has_on(p=Point2(*p)) is on


@pytest.mark.parametrize(
    "coords, p, on",
    [
        ((0, 0, 1, 1), (5, -100), True),  # collinearity is not tested
        ((0, 0, 1, 1), (-1, -1), False),
        ((0, 0, 1, 1), (0, 50), True),  # x decides: 0 < 0 is false
        ((0, 0, -1, 5), (1, 0), False),  # decided by x: going left
        ((0, 0, -1, 5), (-3, -9), True),
        ((0, 0, -1, 5), (0, -50), True),  # x decides, going left: 0 > 0 is false
        ((0, 0, 0, 1), (9, 0), True),  # vertical: decided by y
        ((0, 0, 0, 1), (9, -1e-300), False),
        ((0, 0, 0, -1), (9, 1), False),
        ((0, 0, 0, -1), (9, -1), True),
        # a degenerate ray (or NaN in its points) takes every point
        ((2, 2, 2, 2), (100, -100), True),
        ((NAN, NAN, 1, 1), (-100, -100), True),
        ((0, 0, NAN, 1), (5, -100), False),  # x undecided: y decides
        ((0, 0, 1, 1), (NAN, NAN), True),  # NaN comparisons are false
    ],
)
def test_collinear_has_on(coords, p, on):
    r = ray(*coords)
    assert r.collinear_has_on(Point2(*p)) is on
    assert r.collinear_has_on(p=Point2(*p)) is on


@pytest.mark.parametrize("name", ["has_on", "collinear_has_on"])
def test_point_tests_reject(name):
    with pytest.raises(TypeError):
        getattr(ray(0, 0, 1, 1), name)((0, 0))
    with pytest.raises(TypeError):
        getattr(ray(0, 0, 1, 1), name)(q=Point2(0, 0))


# --- equality -----------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "c1, c2, eq",
    [
        ((0, 0, 1, 1), (0, 0, 3, 3), True),  # second points differ by a positive factor
        ((0, 0, 1, 1), (1, 1, 0, 0), False),
        ((0, 0, 1, 1), (0, 0, -1, -1), False),
        ((0, 0, 1, 1), (1, 1, 2, 2), False),  # same line, same direction, other source
        ((0.0, 0, 1, 0), (-0.0, 0, 1, 0), True),
        ((0, 0, 1, 0), (0, 0, 1, -0.0), True),
        ((0, 0, 1, 0), (0, 0, 1, 1e-300), False),
        ((1, 1, 1, 1), (1, 1, 1, 1), True),  # degenerate rays from the same source
        ((1, 1, 1, 1), (1, 1, 2, 1), False),
        ((0, 0, NAN, 1), (0, 0, 0, 1), True),  # NaN direction component: sign 0, products NaN
        ((0, 0, 1, 3), (0, 0, 3, 9.000000000000002), False),
    ],
)
def test_equality(c1, c2, eq):
    a, b = ray(*c1), ray(*c2)
    assert (a == b) is eq and (a != b) is (not eq)
    assert (b == a) is eq and (b != a) is (not eq)


def test_no_identity_shortcut():
    r = ray(NAN, 0, 1, 1)
    assert not (r == r) and r != r
    r = ray(0, 0, NAN, NAN)  # NaN only in the direction: equal to itself by the rule
    assert r == r and not (r != r)


def test_constructions_give_equal_rays():
    p = Point2(1, 1)
    assert Ray2(p, Direction2(1, 2)) == Ray2(p, Vector2(1, 2))
    assert Ray2(p, Direction2(1, 2)) == Ray2(p, Point2(3, 5))
    assert Ray2(p, Line2(p, Direction2(1, 2))) == Ray2(p, Direction2(1, 2))


def test_equality_rejects_other_types():
    r = ray(0, 0, 1, 1)
    with pytest.raises(TypeError):
        r == 5  # noqa: B015
    with pytest.raises(TypeError):
        5 == r  # noqa: B015
    with pytest.raises(TypeError):
        r != Segment2(Point2(0, 0), Point2(1, 1))  # noqa: B015
    with pytest.raises(TypeError):
        hash(r)


# --- text ----------------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "r, text",
    [
        (ray(1, 1, 3, 5), "Ray2(source=(1.000000, 1.000000), direction=(2.000000, 4.000000))"),
        (Ray2(Point2(1, 1), Direction2(1, 2)), "Ray2(source=(1.000000, 1.000000), direction=(1.000000, 2.000000))"),
        (ray(0, 0, 30, 40), "Ray2(source=(0.000000, 0.000000), direction=(30.000000, 40.000000))"),  # not reduced
        (ray(-0.0, 0, -0.0, 0), "Ray2(source=(-0.000000, 0.000000), direction=(0.000000, 0.000000))"),
        (ray(0.1, 0, 0.3, INF), "Ray2(source=(0.100000, 0.000000), direction=(0.200000, inf))"),
    ],
)
def test_repr(r, text):
    assert repr(r) == text and str(r) == text
