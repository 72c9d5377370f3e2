"""Direction2: constructors, angle order, equality, in-between test."""

import math

import pytest
from bits import INF, NAN, same_value
from tarvelo_core import Direction2, Line2, Point2, Ray2, Segment2, Vector2


def comps(d):
    return (d.dx, d.dy)


def assert_comps(d, dx, dy):
    assert same_value(d.dx, dx) and same_value(d.dy, dy), repr(d)


# --- constructors -----------------------------------------------------------


@pytest.mark.parametrize(
    "make, expected",
    [
        (lambda: Direction2(3, 4), (3.0, 4.0)),
        (lambda: Direction2(x=3, y=-4), (3.0, -4.0)),
        (lambda: Direction2(-0.0, 0.0), (-0.0, 0.0)),
        (lambda: Direction2(Vector2(2, -5)), (2.0, -5.0)),
        (lambda: Direction2(v=Vector2(2, -5)), (2.0, -5.0)),
        (lambda: Direction2(Segment2(Point2(1, 1), Point2(4, 5))), (3.0, 4.0)),
        (lambda: Direction2(Segment2(Point2(1, 1), Point2(1, 1))), (0.0, 0.0)),
        (lambda: Direction2(s=Segment2(Point2(4, 5), Point2(1, 1))), (-3.0, -4.0)),
        (lambda: Direction2(Ray2(Point2(1, 1), Point2(3, 5))), (2.0, 4.0)),
        (lambda: Direction2(r=Ray2(Point2(1, 1), Direction2(-1, 7))), (-1.0, 7.0)),
        # the ray stores its second point; the direction is recomputed from it
        (lambda: Direction2(Ray2(Point2(2**53, 0), Direction2(1, 0))), (0.0, 0.0)),
    ],
)
def test_constructors(make, expected):
    assert_comps(make(), *expected)


def test_constructor_keeps_non_finite_values():
    d = Direction2(NAN, -INF)
    assert math.isnan(d.dx) and d.dy == -INF


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((), {}),
        ((1,), {}),
        ((1, 2, 3), {}),
        (("1", 2), {}),
        ((None, 2), {}),
        ((Point2(1, 2),), {}),
        ((Line2(1, 2, 3),), {}),
        (((1, 2),), {}),
        ((), {"dx": 1, "dy": 2}),
        ((10**400, 0), {}),
    ],
)
def test_constructor_rejects(args, kwargs):
    with pytest.raises(TypeError):
        Direction2(*args, **kwargs)


def test_properties_are_read_only():
    d = Direction2(1, 2)
    with pytest.raises(AttributeError):
        d.dx = 3


# --- delta, vector, opposite, repr --------------------------------------------


@pytest.mark.parametrize("i, expected", [(0, 3.0), (1, 4.0), (2, 4.0), (7, 4.0), (-1, 4.0), (True, 4.0), (False, 3.0),
                                         (2**31 - 1, 4.0), (-(2**31), 4.0)])
def test_delta(i, expected):
    assert Direction2(3, 4).delta(i) == expected


@pytest.mark.parametrize("bad", [1.0, 0.0, 2**31, -(2**31) - 1, "0", None])
def test_delta_rejects(bad):
    with pytest.raises(TypeError):
        Direction2(3, 4).delta(bad)


def test_delta_has_no_keyword():
    with pytest.raises(TypeError):
        Direction2(3, 4).delta(i=0)


def test_vector():
    v = Direction2(-2, 0.5).vector()
    assert type(v) is Vector2 and (v.x, v.y) == (-2.0, 0.5)


@pytest.mark.parametrize(
    "dx, dy, odx, ody",
    [(1, 0, -1.0, -0.0), (0, 1, -0.0, -1.0), (-0.0, -2, 0.0, 2.0), (3, -4, -3.0, 4.0), (INF, NAN, -INF, NAN)],
)
def test_opposite_and_neg(dx, dy, odx, ody):
    d = Direction2(dx, dy)
    assert_comps(d.opposite(), odx, ody)
    assert_comps(-d, odx, ody)
    assert_comps(d, float(dx), float(dy))  # unchanged


@pytest.mark.parametrize(
    "d, text",
    [
        (Direction2(1, 0).opposite(), "Direction2(-1.000000, -0.000000)"),
        (-Direction2(0, 1), "Direction2(-0.000000, -1.000000)"),
        (Direction2(2.5, 1e-7), "Direction2(2.500000, 0.000000)"),
        (Direction2(INF, -INF), "Direction2(inf, -inf)"),
    ],
)
def test_repr(d, text):
    assert repr(d) == text and str(d) == text


# --- angle order ----------------------------------------------------------------

EIGHT = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]


def test_sorting_eight_directions_is_counterclockwise_from_positive_x():
    shuffled = [EIGHT[i] for i in (5, 2, 7, 0, 3, 6, 1, 4)]
    ordered = sorted((Direction2(*c) for c in shuffled))
    assert [comps(d) for d in ordered] == [(float(x), float(y)) for x, y in EIGHT]


@pytest.mark.parametrize(
    "a, b, lt, gt, le, ge",
    [
        # quadrant decides
        ((0, 1), (-1, 0), True, False, True, False),
        ((1, 0), (0, 1), True, False, True, False),
        ((0, -1), (-1, -1), False, True, False, True),
        ((1, -1), (1, 0), False, True, False, True),
        # same quadrant: the cross product decides
        ((2, 1), (1, 2), True, False, True, False),
        ((1, 2), (2, 1), False, True, False, True),
        # positive multiples compare EQUAL
        ((1, 2), (2, 4), False, False, True, True),
        # the null direction: quadrant 1, EQUAL to quadrant-1 directions, smaller than the rest
        ((0, 0), (1, 0), False, False, True, True),
        ((0, 0), (1, 5), False, False, True, True),
        ((0, 0), (-1, 0), True, False, True, False),
        ((0, 0), (1, -1e-300), True, False, True, False),
        # -0.0 counts as non-negative for the quadrant
        ((-0.0, -1), (1, -1), True, False, True, False),  # both quadrant 4, (-0, -1) first
        ((-0.0, 1), (-1, 1), True, False, True, False),  # quadrant 1 before quadrant 2
        ((-0.0, 1), (0.0, 1), False, False, True, True),
        ((1, -0.0), (1, 0.0), False, False, True, True),
        # NaN counts as negative for the quadrant; a NaN product gives EQUAL
        ((NAN, 1), (0, 1), False, True, False, True),  # quadrant 2 against quadrant 1
        ((1, NAN), (1, -1), False, False, True, True),  # both quadrant 4, product NaN
        ((NAN, NAN), (-1, -1), False, False, True, True),  # both quadrant 3
        ((NAN, NAN), (1, -1), True, False, True, False),  # quadrant 3 before 4
        # infinities
        ((INF, 1), (1, 0), False, False, True, True),  # inf*0 is NaN: EQUAL
        ((INF, 1), (1, 1), True, False, True, False),
    ],
)
def test_order(a, b, lt, gt, le, ge):
    da, db = Direction2(*a), Direction2(*b)
    assert (da < db, da > db, da <= db, da >= db) == (lt, gt, le, ge)


@pytest.mark.parametrize("op", ["__lt__", "__gt__", "__le__", "__ge__", "__eq__", "__ne__"])
@pytest.mark.parametrize("other", [5, (1, 0), Vector2(1, 0), None])
def test_comparisons_reject_other_types(op, other):
    with pytest.raises(TypeError):
        getattr(Direction2(1, 0), op)(other)


def test_operators_with_other_types_raise_in_both_orders():
    d = Direction2(1, 0)
    with pytest.raises(TypeError):
        d == 5  # noqa: B015
    with pytest.raises(TypeError):
        5 == d  # noqa: B015
    with pytest.raises(TypeError):
        d < Vector2(1, 0)  # noqa: B015


# --- equality -------------------------------------------------------------------


@pytest.mark.parametrize(
    "a, b, eq",
    [
        ((2, 4), (1, 2), True),
        ((1, 0), (1, 0), True),
        ((-1, -2), (1, 2), False),
        ((1, 2), (1, 2.0000000000000004), False),
        ((0, 0), (0, 0), True),
        ((0, 0), (1, 0), False),  # compares EQUAL in the order, but the signs differ
        ((0.0, 1), (-0.0, 3), True),  # both zeros have sign 0
        ((NAN, 1), (0, 1), True),  # NaN has sign 0, a NaN product never differs
        ((NAN, 1), (NAN, 1), True),
        ((NAN, 1), (1, 1), False),  # signs of dx differ
        ((INF, 1), (1, 0), False),  # signs of dy differ
        ((INF, 0), (1, 0), True),  # inf*0 is NaN: the products do not differ
        ((1e300, 1e300), (1e-300, 1e-300), True),
        ((1, 3), (3, 9.000000000000002), False),
    ],
)
def test_equality(a, b, eq):
    da, db = Direction2(*a), Direction2(*b)
    assert (da == db) is eq and (da != db) is (not eq)
    assert (db == da) is eq and (db != da) is (not eq)


def test_same_object_is_equal_even_with_nan():
    d = Direction2(NAN, NAN)
    assert d == d and not (d != d)
    assert Direction2(NAN, NAN) == Direction2(NAN, NAN)  # NaN: sign 0 and products do not differ
    e = Direction2(-1, NAN)
    assert e == e and not (e != e)
    assert not (e == Direction2(-1, NAN).opposite())


def test_unhashable():
    with pytest.raises(TypeError):
        hash(Direction2(1, 0))
    with pytest.raises(TypeError):
        {Direction2(1, 0)}  # noqa: B018


# --- counterclockwise in between ----------------------------------------------------


@pytest.mark.parametrize(
    "d, d1, d2, expected",
    [
        ((1, 1), (1, 0), (0, 1), True),
        ((1, 1), (0, 1), (1, 0), False),  # d1 and d2 swapped
        ((1, 0), (1, 0), (0, 1), False),  # equal to d1
        ((0, 1), (1, 0), (0, 1), False),  # equal to d2
        ((1, 0), (0, -1), (0, 1), True),  # across the wrap-around
        ((-1, 0), (0, -1), (0, 1), False),
        ((0, -1), (-1, 0), (1, 0), True),
        ((2, 2), (1, 0), (0, 1), True),
        ((-1, -1), (1, 1), (-1, 0), False),
        # d1 and d2 with the same angle: every other angle is in between
        ((-1, 0), (1, 1), (2, 2), True),
        ((1, -5), (0, 1), (0, 3), True),
        ((1, 1), (1, 1), (1, 1), False),
        ((2, 2), (1, 1), (3, 3), False),
        # the null direction has the angle of (1, 0)
        ((0, 0), (1, 0), (0, 1), False),
        ((0, 0), (0, -1), (-1, 1), True),
        ((0, 0), (0, -1), (0, 1), False),  # (0, 0) has the same angle as (0, 1): quadrant 1, cross 0
    ],
)
def test_counterclockwise_in_between(d, d1, d2, expected):
    assert Direction2(*d).counterclockwise_in_between(Direction2(*d1), Direction2(*d2)) is expected


def test_counterclockwise_in_between_keywords_and_errors():
    d = Direction2(1, 1)
    assert d.counterclockwise_in_between(d1=Direction2(1, 0), d2=Direction2(0, 1))
    with pytest.raises(TypeError):
        d.counterclockwise_in_between(Direction2(1, 0))
    with pytest.raises(TypeError):
        d.counterclockwise_in_between(Vector2(1, 0), Direction2(0, 1))


@pytest.mark.parametrize("e", EIGHT)
def test_in_between_one_direction_twice(e):
    de = Direction2(*e)
    for c in EIGHT:
        d = Direction2(*c)
        assert d.counterclockwise_in_between(de, de) is (c != e)


def test_subclass_is_accepted():
    class D(Direction2):
        pass

    d = D(1, 2)
    assert d == Direction2(2, 4)
    assert type(-d) is Direction2
