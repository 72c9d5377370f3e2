"""Line2: constructors, evaluation, sides, derived lines, equality."""


import pytest
from bits import INF, NAN, same_value
from tarvelo_core import Direction2, Line2, Point2, Ray2, Segment2, Vector2


def assert_coeffs(line, a, b, c):
    assert type(line) is Line2
    assert same_value(line.a, a) and same_value(line.b, b) and same_value(line.c, c), repr(line)


def assert_point(p, x, y):
    assert type(p) is Point2
    assert same_value(p.x, x) and same_value(p.y, y), repr(p)


# --- constructors -----------------------------------------------------------------


@pytest.mark.parametrize(
    "p, q, abc",
    [
        ((1, 1), (3, 2), (-1.0, 2.0, -1.0)),
        # horizontal: a = 0 exactly, b = +-1, c = -py or py
        ((0, 0), (1, 0), (0.0, 1.0, -0.0)),
        ((5, 2), (1, 2), (0.0, -1.0, 2.0)),
        ((0, -3), (9, -3), (0.0, 1.0, 3.0)),
        # vertical: b = 0 exactly, a = -+1, c = px or -px
        ((0, 0), (0, 1), (-1.0, 0.0, 0.0)),
        ((0, 0), (0, -1), (1.0, 0.0, -0.0)),
        ((2, 7), (2, 3), (1.0, 0.0, -2.0)),
        # equal points: the degenerate line
        ((2, 5), (2, 5), (0.0, 0.0, 0.0)),
        ((-0.0, 0.0), (0.0, -0.0), (0.0, 0.0, 0.0)),
        # general: a = py - qy, b = qx - px, c = (-px)*a - py*b
        ((0.1, 0.2), (0.3, 0.7), (0.2 - 0.7, 0.3 - 0.1, (-0.1) * (0.2 - 0.7) - 0.2 * (0.3 - 0.1))),
        ((0, 0), (2, 3), (-3.0, 2.0, 0.0)),  # c = (-0.0)*(-3) - 0*2 = 0.0 - 0.0
        ((-0.0, 0), (2, 3), (-3.0, 2.0, -0.0)),  # c = 0.0*(-3) - 0*2 = -0.0 - 0.0
        # NaN falls through the tests
        ((0, 1), (NAN, 1), (0.0, -1.0, 1.0)),  # py == qy, qx NaN: neither > nor ==
        ((0, NAN), (0, 1), (1.0, 0.0, -0.0)),  # py NaN: step 2, qy > py false
        ((0, 1), (1, NAN), (NAN, 1.0, NAN)),  # step 3
    ],
)
def test_line_through_two_points(p, q, abc):
    assert_coeffs(Line2(Point2(*p), Point2(*q)), *abc)
    assert_coeffs(Line2(p=Point2(*p), q=Point2(*q)), *abc)
    # the same rule serves segments and rays
    assert_coeffs(Line2(Segment2(Point2(*p), Point2(*q))), *abc)
    assert_coeffs(Segment2(Point2(*p), Point2(*q)).supporting_line(), *abc)
    r = Ray2(Point2(*p), Point2(*q))
    assert_coeffs(Line2(r), *abc)
    assert_coeffs(Line2(r=r), *abc)
    assert_coeffs(Line2.from_ray(r), *abc)
    assert_coeffs(Line2(1, 2, 3).from_ray(r), *abc)  # static, reachable through an instance
    assert_coeffs(r.supporting_line(), *abc)


def test_line_through_two_points_passes_through_them():
    p, q = Point2(1.5, -2.25), Point2(-3.75, 8.5)
    line = Line2(p, q)
    assert line.has_on(p) and line.has_on(q)
    # directed from p to q: (b, -a) is a positive multiple of q - p
    assert Direction2(line.b, -line.a) == Direction2(q - p)


@pytest.mark.parametrize(
    "p, d, abc",
    [
        ((1, 1), (1, 0), (-0.0, 1.0, -1.0)),  # a = -dy = -0.0
        ((0, 0), (0, 1), (-1.0, 0.0, 0.0)),
        ((2, 3), (4, 5), (-5.0, 4.0, 2 * 5 - 3 * 4)),
        ((2, 3), (8, 10), (-10.0, 8.0, 2 * 10 - 3 * 8)),  # not reduced
        ((0.1, 0.3), (0.7, 0.9), (-0.9, 0.7, 0.1 * 0.9 - 0.3 * 0.7)),
        ((1, 1), (0, 0), (-0.0, 0.0, 0.0)),
    ],
)
def test_point_and_direction_or_vector(p, d, abc):
    assert_coeffs(Line2(Point2(*p), Direction2(*d)), *abc)
    assert_coeffs(Line2(p=Point2(*p), d=Direction2(*d)), *abc)
    assert_coeffs(Line2(Point2(*p), Vector2(*d)), *abc)
    assert_coeffs(Line2(p=Point2(*p), v=Vector2(*d)), *abc)


def test_coefficients_are_stored_as_passed():
    assert_coeffs(Line2(2, 4, 6), 2.0, 4.0, 6.0)
    assert_coeffs(Line2(a=-0.0, b=INF, c=NAN), -0.0, INF, NAN)
    assert_coeffs(Line2(True, 2.5, -1), 1.0, 2.5, -1.0)


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((), {}),
        ((1, 2), {}),
        ((1, 2, 3, 4), {}),
        ((Point2(0, 0),), {}),
        ((Point2(0, 0), (1, 1)), {}),
        ((Point2(0, 0), Line2(1, 2, 3)), {}),
        ((Vector2(0, 0), Point2(1, 1)), {}),
        ((Direction2(1, 0),), {}),
        ((1, 2, "3"), {}),
        ((), {"a": 1, "b": 2}),
        ((), {"p": Point2(0, 0), "x": Point2(1, 1)}),
        ((Point2(0, 0),), {"d": Vector2(1, 1)}),
    ],
)
def test_constructor_rejects(args, kwargs):
    with pytest.raises(TypeError):
        Line2(*args, **kwargs)


def test_from_ray_rejects():
    with pytest.raises(TypeError):
        Line2.from_ray(Segment2(Point2(0, 0), Point2(1, 1)))


def test_properties_are_read_only():
    line = Line2(1, 2, 3)
    for name in "abc":
        with pytest.raises(AttributeError):
            setattr(line, name, 0)


# --- evaluation --------------------------------------------------------------------


@pytest.mark.parametrize(
    "abc, i, xy",
    [
        ((1, -1, 0), 0, (1.0, 1.0)),
        ((1, -1, 0), 2, (-1.0, -1.0)),
        ((1, 0, -2), 0, (2.0, 1.0)),  # vertical: y = 1 - i*a
        ((1, 0, -2), 3, (2.0, -2.0)),
        ((1, -0.0, -2), 3, (2.0, -2.0)),  # -0.0 == 0 also counts as vertical
        ((0, 1, -3), 0.5, (1.5, 3.0)),  # horizontal: (1 + i*b, -(a + c)/b - i*a)
        ((0, 1, -3), 0, (1.0, 3.0)),
        ((0, 1, 0), 0, (1.0, -0.0)),  # -(0 + 0)/1 - 0*0 = -0.0 - 0.0 = -0.0
        ((2, 4, 6), 1, (5.0, -(2 + 6) / 4 - 2.0)),
        ((0.1, 0.3, 0.7), 0.3, (1 + 0.3 * 0.3, -(0.1 + 0.7) / 0.3 - 0.3 * 0.1)),
        ((0, 0, 1), 1, (-INF, 1.0)),  # degenerate: -c/a = -1/0
        ((0, 0, 0), 1, (NAN, 1.0)),
        ((1, NAN, 0), 1, (NAN, NAN)),  # NaN b is not zero: step 2
        ((1, -1, 0), NAN, (NAN, NAN)),
    ],
)
def test_point(abc, i, xy):
    assert_point(Line2(*abc).point(i), *xy)
    assert_point(Line2(*abc).point(i=i), *xy)


def test_point_advances_along_direction():
    line = Line2(3, -2, 5)
    p0, p1 = line.point(0), line.point(1)
    v = line.to_vector()
    assert (p1.x - p0.x, p1.y - p0.y) == (v.x, v.y)
    assert line.has_on(p0) and line.has_on(p1)


@pytest.mark.parametrize(
    "abc, p, xy",
    [
        ((1, -1, 0), (2, 0), (1.0, 1.0)),
        ((0, 2, -4), (7, 9), (7.0, 2.0)),  # horizontal: exactly (px, -c/b)
        ((-0.0, 2, -4), (7, 9), (7.0, 2.0)),
        ((3, 0, -6), (7, 9), (2.0, 9.0)),  # vertical: exactly (-c/a, py)
        ((3, 0, 0), (7, 9), (-0.0, 9.0)),  # -0/3 = -0.0
        ((1, 1, 0), (0, 0), (0.0, 0.0)),
        # general formula, each sum left to right
        (
            (0.3, 0.7, 0.1),
            (1.1, -2.3),
            (
                (0.7 * 0.7 * 1.1 - (0.3 * 0.7) * -2.3 - 0.3 * 0.1) / (0.3 * 0.3 + 0.7 * 0.7),
                (-(0.3 * 0.7) * 1.1 + 0.3 * 0.3 * -2.3 - 0.7 * 0.1) / (0.3 * 0.3 + 0.7 * 0.7),
            ),
        ),
        ((0, 0, 1), (1, 2), (1.0, -INF)),  # degenerate: a == 0 branch, -1/0
        ((NAN, 1, 0), (1, 2), (NAN, NAN)),  # NaN a is not zero: general formula
        ((NAN, 0, 1), (1, 2), (NAN, 2.0)),  # NaN a, b == 0: vertical branch
        ((1e200, 1e200, 0), (1, 1), (NAN, NAN)),  # d overflows: inf / inf
    ],
)
def test_projection(abc, p, xy):
    assert_point(Line2(*abc).projection(Point2(*p)), *xy)
    assert_point(Line2(*abc).projection(p=Point2(*p)), *xy)


@pytest.mark.parametrize(
    "abc, y, x",
    [
        ((1, -1, 0), 3, 3.0),
        ((2, 1, -4), 0, 2.0),  # (-1*0 - (-4)) / 2
        ((0, 1, 0), 3, -INF),  # (-3 - 0) / 0
        ((0, 1, 0), 0, NAN),
        ((1, 0, 0), 5, -0.0),  # (-0*5 - 0)/1 = (-0 - 0)/1 = -0.0
        ((0.1, 0.2, 0.3), 0.7, (-0.2 * 0.7 - 0.3) / 0.1),
    ],
)
def test_x_at_y(abc, y, x):
    assert same_value(Line2(*abc).x_at_y(y), x)
    assert same_value(Line2(*abc).x_at_y(y=y), x)


@pytest.mark.parametrize(
    "abc, x, y",
    [
        ((1, -1, 0), 3, 3.0),
        ((1, 0, -2), 5, -INF),  # (-5 + 2) / 0
        ((0, 1, 0), 5, -0.0),  # (-0*5 - 0)/1
        ((0, -1, 0), 5, 0.0),  # -0.0 / -1
        ((0.1, 0.2, 0.3), 0.7, (-0.1 * 0.7 - 0.3) / 0.2),
    ],
)
def test_y_at_x(abc, x, y):
    assert same_value(Line2(*abc).y_at_x(x), y)
    assert same_value(Line2(*abc).y_at_x(x=x), y)


@pytest.mark.parametrize(
    "abc, degenerate, horizontal, vertical",
    [
        ((0, 0, 1), True, True, True),
        ((-0.0, 0.0, 0), True, True, True),
        ((0, 1, 1), False, True, False),
        ((1, 0, 1), False, False, True),
        ((1, 1, 0), False, False, False),
        ((NAN, 0, 0), False, False, True),
        ((NAN, NAN, NAN), False, False, False),
    ],
)
def test_shape_predicates(abc, degenerate, horizontal, vertical):
    line = Line2(*abc)
    assert (line.is_degenerate(), line.is_horizontal(), line.is_vertical()) == (degenerate, horizontal, vertical)


# --- sides -------------------------------------------------------------------------


@pytest.mark.parametrize(
    "line, p, side",
    [
        (Line2(Point2(0, 0), Point2(1, 0)), (0, 1), 1),  # left of the direction: positive
        (Line2(Point2(0, 0), Point2(1, 0)), (0, -1), -1),
        (Line2(Point2(0, 0), Point2(1, 0)), (5, 0), 0),
        (Line2(Point2(1, 0), Point2(0, 0)), (0, 1), -1),  # the other orientation
        (Line2(1, 1, -1), (0.5, 0.5), 0),
        (Line2(1, 0, 0), (NAN, 0), 0),  # NaN value: on the line
        (Line2(1, 0, 0), (INF, 0), 1),
        (Line2(1, -1, 0), (INF, INF), 0),  # inf - inf
        (Line2(0, 0, 0), (3, 4), 0),  # every point is on the degenerate line
        (Line2(0, 0, 2), (3, 4), 1),
    ],
)
def test_sides(line, p, side):
    pt = Point2(*p)
    assert line.oriented_side(pt) == side
    assert line.oriented_side(p=pt) == side
    assert line.has_on(pt) is (side == 0)
    assert line.has_on_positive_side(pt) is (side == 1)
    assert line.has_on_negative_side(pt) is (side == -1)


def test_side_sum_order():
    # v = (a*px + b*py) + c: 1 + 1e-16 rounds to 1 before c = -1 is added, so
    # the point counts as on the line; the grouping a*px + (b*py + c) would
    # give 1 + (1e-16 - 1) = 1.1e-16 and the positive side.
    line = Line2(1, 1, -1)
    p = Point2(1, 1e-16)
    assert 1 + (1e-16 - 1) > 0
    assert line.oriented_side(p) == 0 and line.has_on(p)
    assert not line.has_on_positive_side(p)
    # no tolerance: the rounded value decides
    for px, py in [(0.1, 0.9), (0.3, 0.6), (0.7, 0.2), (1 / 3, 2 / 3)]:
        v = (px + py) - 1
        expected = (v > 0) - (v < 0)
        assert line.oriented_side(Point2(px, py)) == expected


@pytest.mark.parametrize("name", ["oriented_side", "has_on", "has_on_positive_side", "has_on_negative_side",
                                  "projection", "perpendicular"])
def test_point_methods_reject(name):
    with pytest.raises(TypeError):
        getattr(Line2(1, 2, 3), name)((0, 0))
    with pytest.raises(TypeError):
        getattr(Line2(1, 2, 3), name)()


# --- derived vectors and lines ---------------------------------------------------------


def test_to_vector_and_direction():
    line = Line2(2, 0, 5)
    v, d = line.to_vector(), line.direction()
    assert type(v) is Vector2 and type(d) is Direction2
    assert same_value(v.x, 0.0) and same_value(v.y, -2.0)
    assert same_value(d.dx, 0.0) and same_value(d.dy, -2.0)
    v = Line2(0, 3, 1).to_vector()
    assert same_value(v.x, 3.0) and same_value(v.y, -0.0)


@pytest.mark.parametrize(
    "abc, p, expected, text",
    [
        ((1, 0, 0), (0, 0), (-0.0, 1.0, 0.0), "Line2(a=-0.000000, b=1.000000, c=0.000000)"),
        ((1, 2, 3), (4, 5), (-2.0, 1.0, 2 * 4 - 1 * 5), None),
        ((0.1, 0.7, 0), (0.3, 0.9), (-0.7, 0.1, 0.7 * 0.3 - 0.1 * 0.9), None),
        ((0, 1, 0), (3, -2), (-1.0, 0.0, 1 * 3 - 0 * -2), None),
    ],
)
def test_perpendicular(abc, p, expected, text):
    perp = Line2(*abc).perpendicular(Point2(*p))
    assert_coeffs(perp, *expected)
    assert perp.has_on(Point2(*p))
    if text:
        assert repr(perp) == text
    # a quarter turn counterclockwise from the line's direction
    d = Line2(*abc).direction()
    assert Direction2(-d.dy, d.dx) == perp.direction()


def test_opposite():
    assert repr(Line2(1, 0, 0).opposite()) == "Line2(a=-1.000000, b=-0.000000, c=-0.000000)"
    assert_coeffs(Line2(-2, NAN, 0.5).opposite(), 2.0, NAN, -0.5)
    assert Line2(1, 2, 3).opposite() != Line2(1, 2, 3)
    assert Line2(1, 2, 3).opposite().opposite() == Line2(1, 2, 3)


# --- equality ------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "l1, l2, eq",
    [
        ((1, 1, 1), (2, 2, 2), True),
        ((1, 1, 1), (-1, -1, -1), False),
        ((0, 0, 1), (0, 0, 7), True),  # degenerate lines are all equal
        ((0, 1, 2), (0, 3, 6), True),  # horizontal: decided by b and c
        ((0, 1, 2), (0, -1, -2), False),
        ((0, 1, 2), (0, 1, 3), False),
        ((1, 0, 2), (3, 0, 6), True),
        ((1, 2, 3), (1, 2, 3.0000000000000004), False),
        ((1, 2, 3), (1, 2.0000000000000004, 3), False),  # not parallel
        ((0.1, 0.2, 0.3), (0.2, 0.4, 0.6), True),
        ((1, NAN, 1), (1, 5, 1), True),
        ((1, 1, NAN), (1, 1, 5), True),
        ((1, 1, NAN), (-1, -1, 5), False),
        ((INF, 1, 0), (1, 0, 0), True),  # inf*0 is NaN: parallel test passes
    ],
)
def test_equality_symmetric_cases(l1, l2, eq):
    a, b = Line2(*l1), Line2(*l2)
    assert (a == b) is eq and (a != b) is (not eq)
    assert (b == a) is eq and (b != a) is (not eq)


@pytest.mark.parametrize(
    "l1, l2, forward, backward",
    [
        # the kernel's rule is not symmetric for degenerate or NaN lines
        ((0, 0, 0), (1, 0, 0), True, False),
        ((0, 0, 5), (0, 1, 0), False, False),  # sign(b) differs either way
        ((0, 0, 0), (0, 1, 0), False, False),
        # sign(NaN) is 0: a NaN `a` in self sends the test to b and c; in other it fails sign(a2) = sign(a1)
        ((NAN, 0, 0), (1, 0, 0), True, False),
        ((NAN, 2, 3), (5, 2, 3), True, False),
        ((NAN, 1, 1), (1, 1, 1), True, False),
    ],
)
def test_equality_is_not_symmetric(l1, l2, forward, backward):
    a, b = Line2(*l1), Line2(*l2)
    assert (a == b) is forward and (a != b) is (not forward)
    assert (b == a) is backward and (b != a) is (not backward)


def test_same_object_is_equal():
    line = Line2(NAN, NAN, NAN)
    assert line == line and not (line != line)
    other = Line2(NAN, NAN, NAN)
    assert line == other  # NaN products pass and all signs are 0


def test_equality_rejects_other_types():
    with pytest.raises(TypeError):
        Line2(1, 2, 3) == 5  # noqa: B015
    with pytest.raises(TypeError):
        5 != Line2(1, 2, 3)  # noqa: B015
    with pytest.raises(TypeError):
        Line2(1, 2, 3).__eq__(Segment2(Point2(0, 0), Point2(1, 1)))
    with pytest.raises(TypeError):
        hash(Line2(1, 2, 3))


# --- text ------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "line, text",
    [
        (Line2(1, -1, 0.5), "Line2(a=1.000000, b=-1.000000, c=0.500000)"),
        (Line2(Point2(0, 0), Point2(1, 0)), "Line2(a=0.000000, b=1.000000, c=-0.000000)"),
        (Line2(Point2(1, 1), Direction2(1, 0)), "Line2(a=-0.000000, b=1.000000, c=-1.000000)"),
        (Line2(INF, -INF, 2 / 3), "Line2(a=inf, b=-inf, c=0.666667)"),
    ],
)
def test_repr(line, text):
    assert repr(line) == text and str(line) == text
