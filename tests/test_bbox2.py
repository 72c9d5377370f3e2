"""Bbox2: bounds, union, overlap, equality, scaling and dilation."""

import struct

import pytest
from bits import INF, MAX, NAN, TINY, same_value
from tarvelo_core import Bbox2, Point2, Segment2

T1023 = 2.0**1023

ADVANCE = "Error in function float_advance<double>(double, int): Argument val must be finite, but got "
DISTANCE = "Error in function float_distance<double>(double, double): Argument b must be finite, but got inf"
NEXT = "Error in function float_next<double>(double): Overflow Error"


def bounds(b):
    return (b.xmin, b.ymin, b.xmax, b.ymax)


def assert_bounds(b, *expected):
    assert type(b) is Bbox2
    assert all(same_value(g, e) for g, e in zip(bounds(b), expected)), repr(b)


def stepped(v, n):
    """Reference: the double n representable values above v (below for n < 0), zero counted once."""
    bits = struct.unpack("<q", struct.pack("<d", v))[0]
    order = bits if bits >= 0 else -(bits & 0x7FFFFFFFFFFFFFFF)
    order += n
    bits = order if order >= 0 else (-order) | -0x8000000000000000
    return struct.unpack("<d", struct.pack("<q", bits))[0]


# --- construction, bounds, index rule, text ------------------------------------------------------------


def test_empty_box():
    b = Bbox2()
    assert_bounds(b, INF, INF, -INF, -INF)
    assert repr(b) == "Bbox2(inf, inf, -inf, -inf)"
    assert b == Bbox2() and not (b != Bbox2())


def test_bounds_kept_as_passed():
    b = Bbox2(3, 4, 1, 2)
    assert_bounds(b, 3.0, 4.0, 1.0, 2.0)
    assert (b.min(0), b.max(1)) == (3.0, 2.0)
    assert_bounds(Bbox2(xmin=-0.0, ymin=NAN, xmax=INF, ymax=1e-7), -0.0, NAN, INF, 1e-7)


@pytest.mark.parametrize("i, lo, hi", [(0, 1.0, 3.0), (1, 2.0, 4.0), (2, 2.0, 4.0), (-7, 2.0, 4.0), (True, 2.0, 4.0),
                                       (2**31 - 1, 2.0, 4.0), (-(2**31), 2.0, 4.0)])
def test_min_max_index_rule(i, lo, hi):
    b = Bbox2(1, 2, 3, 4)
    assert b.min(i) == lo and b.max(i) == hi
    assert b.min(i=i) == lo and b.max(i=i) == hi


@pytest.mark.parametrize("bad", [2**31, -(2**31) - 1, 0.0, "0", None])
def test_min_max_reject(bad):
    with pytest.raises(TypeError):
        Bbox2(1, 2, 3, 4).min(bad)
    with pytest.raises(TypeError):
        Bbox2(1, 2, 3, 4).max(bad)


def test_dimension():
    assert Bbox2().dimension() == 2 and Bbox2(NAN, 0, 1, 1).dimension() == 2


@pytest.mark.parametrize(
    "args, kwargs",
    [((1,), {}), ((1, 2, 3), {}), ((1, 2, 3, 4, 5), {}), ((1, 2, 3, "4"), {}), ((Point2(0, 0), Point2(1, 1)), {}),
     ((), {"xmin": 0, "ymin": 0, "xmax": 1}), ((), {"x_min": 0, "ymin": 0, "xmax": 1, "ymax": 1})],
)
def test_constructor_rejects(args, kwargs):
    with pytest.raises(TypeError):
        Bbox2(*args, **kwargs)


@pytest.mark.parametrize(
    "b, text",
    [
        (Bbox2(0, 0, 1, 2), "Bbox2(0.000000, 0.000000, 1.000000, 2.000000)"),
        (Bbox2(-TINY, -0.0, 2 / 3, NAN), "Bbox2(-0.000000, -0.000000, 0.666667, nan)"),
    ],
)
def test_repr(b, text):
    assert repr(b) == text and str(b) == text


# --- union ----------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "a, b, expected",
    [
        ((0, 0, 1, 1), (2, -1, 3, 0.5), (0.0, -1.0, 3.0, 1.0)),
        ((0, 0, 1, 1), (0.25, 0.25, 0.5, 0.5), (0.0, 0.0, 1.0, 1.0)),
        ((INF, INF, -INF, -INF), (1, 2, 3, 4), (1.0, 2.0, 3.0, 4.0)),
        ((1, 2, 3, 4), (INF, INF, -INF, -INF), (1.0, 2.0, 3.0, 4.0)),
        # a NaN in the argument is ignored, a NaN in self stays
        ((0, 0, 1, 1), (NAN, NAN, NAN, NAN), (0.0, 0.0, 1.0, 1.0)),
        ((NAN, 0, NAN, 1), (-5, -5, 5, 5), (NAN, -5.0, NAN, 5.0)),
        # on a tie self's value stays, +0 against -0 included
        ((0.0, -0.0, 0.0, -0.0), (-0.0, 0.0, -0.0, 0.0), (0.0, -0.0, 0.0, -0.0)),
        ((-0.0, 0.0, -0.0, 0.0), (0.0, -0.0, 0.0, -0.0), (-0.0, 0.0, -0.0, 0.0)),
        # inverted boxes are combined bound by bound
        ((3, 3, 1, 1), (2, 2, 2, 2), (2.0, 2.0, 2.0, 2.0)),
    ],
)
def test_union(a, b, expected):
    ba, bb = Bbox2(*a), Bbox2(*b)
    assert_bounds(ba + bb, *expected)
    assert_bounds(ba, *map(float, a))  # unchanged
    c = ba
    ba += bb
    assert_bounds(c, *expected)  # mutated in place
    assert_bounds(ba, *expected)


def test_empty_box_is_neutral():
    for b in (Bbox2(1, 2, 3, 4), Bbox2(3, 4, 1, 2), Bbox2(-INF, 0, INF, 0)):
        assert Bbox2() + b == b and b + Bbox2() == b


def test_iadd_mutates_and_rebinds_to_a_new_equal_object():
    a = Bbox2(0, 0, 1, 1)
    c = a
    a += Bbox2(5, 5, 6, 6)
    assert a is not c
    assert a == c
    assert_bounds(c, 0.0, 0.0, 6.0, 6.0)
    # the returned copy is independent
    a.scale(2)
    assert_bounds(c, 0.0, 0.0, 6.0, 6.0)


def test_iadd_with_itself():
    a = Bbox2(1, 2, 3, 4)
    a.__iadd__(a)
    assert_bounds(a, 1.0, 2.0, 3.0, 4.0)
    a += a
    assert_bounds(a, 1.0, 2.0, 3.0, 4.0)


def test_union_rejects_other_types():
    a = Bbox2(0, 0, 1, 1)
    with pytest.raises(TypeError):
        a + 5
    with pytest.raises(TypeError):
        a + (0, 0, 1, 1)
    with pytest.raises(TypeError):
        a += Segment2(Point2(0, 0), Point2(1, 1))
    assert_bounds(a, 0.0, 0.0, 1.0, 1.0)


# --- overlap ----------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "a, b, overlap",
    [
        ((0, 0, 1, 1), (1, 0, 2, 1), True),  # sharing the edge x = 1
        ((0, 0, 1, 1), (1, 1, 2, 2), True),  # sharing a corner
        ((0, 0, 1, 1), (0.5, 0.5, 0.7, 0.7), True),  # inside
        ((0, 0, 1, 1), (1.0000000000000002, 0, 2, 1), False),  # the smallest gap
        ((0, 0, 1, 1), (0, -1, 1, -TINY), False),
        ((0, 0, 1, 1), (0, -1, 1, -0.0), True),  # -0.0 touches 0
        ((0, 0, 1, 1), (-2, -2, -1, 5), False),
        # NaN bounds never rule overlap out, the other bounds still can
        ((NAN, NAN, NAN, NAN), (50, 50, 60, 60), True),
        ((NAN, 0, 1, 1), (-60, 0, -50, 1), True),
        ((NAN, 0, 1, 1), (50, 50, 60, 60), False),  # y separates them
        # the empty box overlaps nothing with finite bounds, not even itself
        ((INF, INF, -INF, -INF), (0, 0, 1, 1), False),
        ((INF, INF, -INF, -INF), (INF, INF, -INF, -INF), False),
        ((INF, INF, -INF, -INF), (-INF, -INF, INF, INF), True),
    ],
)
def test_do_overlap(a, b, overlap):
    ba, bb = Bbox2(*a), Bbox2(*b)
    assert ba.do_overlap(bb) is overlap
    assert bb.do_overlap(ba) is overlap
    assert ba.do_overlap(other=bb) is overlap


def test_do_overlap_rejects():
    with pytest.raises(TypeError):
        Bbox2(0, 0, 1, 1).do_overlap((0, 0, 1, 1))
    with pytest.raises(TypeError):
        Bbox2(0, 0, 1, 1).do_overlap(b=Bbox2(0, 0, 1, 1))


# --- equality ---------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "a, b, eq",
    [
        ((0, 0, 1, 1), (0, 0, 1, 1), True),
        ((0.0, 0, 1, 1), (-0.0, 0, 1, 1), True),
        ((0, 0, 1, 1), (0, 0, 1, 1.0000000000000002), False),
        ((0, 0, 1, NAN), (0, 0, 1, NAN), False),
    ],
)
def test_equality(a, b, eq):
    ba, bb = Bbox2(*a), Bbox2(*b)
    assert (ba == bb) is eq and (ba != bb) is (not eq)


def test_nan_box_is_not_equal_to_itself():
    b = Bbox2(NAN, 0, 1, 1)
    assert not (b == b) and b != b


def test_equality_rejects_other_types():
    with pytest.raises(TypeError):
        Bbox2(0, 0, 1, 1) == 5  # noqa: B015
    with pytest.raises(TypeError):
        hash(Bbox2(0, 0, 1, 1))


# --- scaling ------------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "box, factor, expected",
    [
        ((0, 0, 2, 4), 2, (-1.0, -2.0, 3.0, 6.0)),
        ((0, 0, 2, 4), -1, (2.0, 4.0, 0.0, 0.0)),  # the roles of the bounds swap
        ((1, 1, 3, 3), 0, (2.0, 2.0, 2.0, 2.0)),
        ((0, 0, 2, 4), 1, (0.0, 0.0, 2.0, 4.0)),
        ((0.1, 0, 0.7, 1), 1, (0.09999999999999998, 0.0, 0.7, 1.0)),  # recomputed even for 1
        ((0, 0, 2, 4), 0.5, (0.5, 1.0, 1.5, 3.0)),
        ((INF, INF, -INF, -INF), 1, (NAN, NAN, NAN, NAN)),  # centre inf + -inf
        ((0, 0, 2, 4), NAN, (NAN, NAN, NAN, NAN)),
        ((0, 0, 2, 4), -0.0, (1.0, 2.0, 1.0, 2.0)),
        # operation order: centre = (lo + hi) * 0.5 overflows for two huge bounds
        ((MAX, 0, MAX, 1), 1, (INF, 0.0, INF, 1.0)),
        # half = (hi - lo) * 0.5 * factor: hi - lo overflows
        ((-MAX, 0, MAX, 1), 0.5, (-INF, 0.25, INF, 0.75)),
        # half = ((hi - lo) * 0.5) * factor: TINY * 0.5 rounds to 0 before the factor
        ((0, 0, TINY, 1), 2, (0.0, -0.5, 0.0, 1.5)),
        ((0, 0, TINY, 1), 1, (0.0, 0.0, 0.0, 1.0)),
    ],
)
def test_scale(box, factor, expected):
    b = Bbox2(*box)
    assert b.scale(factor) is None
    assert_bounds(b, *expected)
    b = Bbox2(*box)
    b.scale(factor=factor)
    assert_bounds(b, *expected)


# --- dilation ------------------------------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "box, dist, expected",
    [
        ((0, 0, 1, 1), 1, (-TINY, -TINY, 1.0000000000000002, 1.0000000000000002)),
        ((0, 0, 1, 1), -1, (TINY, TINY, 0.9999999999999999, 0.9999999999999999)),
        ((0, 0, 1, 1), 0, (0.0, 0.0, 1.0, 1.0)),
        ((-0.0, 0.0, -0.0, 0.0), 0, (-0.0, 0.0, -0.0, 0.0)),
        ((-0.0, 0.0, -0.0, 0.0), 1, (-TINY, -TINY, TINY, TINY)),
        ((-0.0, 0.0, -0.0, 0.0), -1, (TINY, TINY, -TINY, -TINY)),  # the box inverts
        # through the subnormals and across zero
        ((3 * TINY, -2 * TINY, 1, 1), 5, (-2 * TINY, -7 * TINY, stepped(1.0, 5), stepped(1.0, 5))),
        ((2.2250738585072014e-308, 0, 1, 1), 1, (2.225073858507201e-308, -TINY, stepped(1.0, 1), stepped(1.0, 1))),
        # across binades
        ((1, 1, 2, 2), 3, (stepped(1.0, -3), stepped(1.0, -3), stepped(2.0, 3), stepped(2.0, 3))),
        ((1, -1, 4, -0.5), -2, (stepped(1.0, 2), stepped(-1.0, 2), stepped(4.0, -2), stepped(-0.5, -2))),
        ((1, 1, 2, 2), 2**31 - 1, (0.999999761581421, 0.999999761581421, 2.000000953674316, 2.000000953674316)),
        # a bound at zero moves 2^31 - 1 subnormal steps, across zero, in one go
        ((0, -0.0, 1, 1), 2**31 - 1, (-(2**31 - 1) * TINY, -(2**31 - 1) * TINY, stepped(1.0, 2**31 - 1),
                                      stepped(1.0, 2**31 - 1))),
        ((0, 0, 1e-310, 1), -(2**31), (2**31 * TINY, 2**31 * TINY, stepped(1e-310, -(2**31)), stepped(1.0, -(2**31)))),
        ((-MAX, -1, MAX, 1), -1000, (stepped(-MAX, 1000), stepped(-1.0, 1000), stepped(MAX, -1000),
                                     stepped(1.0, -1000))),
        # landing exactly on 2^1023 from below succeeds
        ((1, 1, stepped(T1023, -2), 2), 2, (stepped(1.0, -2), stepped(1.0, -2), T1023, stepped(2.0, 2))),
        ((-stepped(T1023, -2), 1, 2, 2), 2, (-T1023, stepped(1.0, -2), stepped(2.0, 2), stepped(2.0, 2))),
    ],
)
def test_dilate(box, dist, expected):
    b = Bbox2(*box)
    assert b.dilate(dist) is None
    assert_bounds(b, *expected)
    b = Bbox2(*box)
    b.dilate(dist=dist)
    assert_bounds(b, *expected)


def test_dilate_matches_the_reference_stepper():
    box = (-0.75, 3e-200, 1e300, 12345.678)
    for dist in (1, 2, 7, 1000, 123456789, -1, -3, -1000, -123456789):
        b = Bbox2(*box)
        b.dilate(dist)
        lo = [stepped(v, -dist) for v in box[:2]]
        hi = [stepped(v, dist) for v in box[2:]]
        assert_bounds(b, *lo, *hi)


@pytest.mark.parametrize("box", [(0, 0, 1, 1), (-3, 1e-310, 7.5, 1e300), (0.1, 0.2, 0.3, 0.4)])
@pytest.mark.parametrize("dist", [1, 2, 37, -5])
def test_dilate_and_back(box, dist):
    b = Bbox2(*box)
    b.dilate(dist)
    b.dilate(-dist)
    assert b == Bbox2(*box)


def test_dilate_and_back_turns_zero_negative():
    b = Bbox2(0, 0, 1, 1)
    b.dilate(1)
    b.dilate(-1)
    assert repr(b) == "Bbox2(-0.000000, -0.000000, 1.000000, 1.000000)"
    assert_bounds(b, -0.0, -0.0, 1.0, 1.0)


def test_dilate_int_min():
    # Decision: -2147483648 moves every bound by 2^31 representable doubles,
    # as -dist says: lower bounds up, upper bounds down, the same box as
    # dilate(-2147483647) followed by dilate(-1).
    b = Bbox2(1, 1, 2, 2)
    b.dilate(-(2**31))
    assert_bounds(b, 1 + 2.0**-21, 1 + 2.0**-21, 2 - 2.0**-21, 2 - 2.0**-21)
    assert_bounds(b, *(stepped(1.0, 2**31),) * 2, *(stepped(2.0, -(2**31)),) * 2)
    c = Bbox2(1, 1, 2, 2)
    c.dilate(-(2**31) + 1)
    c.dilate(-1)
    assert b == c
    # negative bounds, which Boost.Math advances by negating the step count
    b = Bbox2(-2, -2, -1, -1)
    b.dilate(-(2**31))
    assert_bounds(b, -(2 - 2.0**-21), -(2 - 2.0**-21), -(1 + 2.0**-21), -(1 + 2.0**-21))


def test_dilate_int_min_errors_like_other_values():
    b = Bbox2(INF, 0, 1, 1)
    with pytest.raises(ValueError) as e:
        b.dilate(-(2**31))
    assert str(e.value) == ADVANCE + "inf"
    # shrinking the largest bound by 2^31 steps is fine; growing past the largest finite double is not
    b = Bbox2(1, 1, MAX, 2)
    b.dilate(-(2**31))
    assert_bounds(b, stepped(1.0, 2**31), stepped(1.0, 2**31), stepped(MAX, -(2**31)), stepped(2.0, -(2**31)))
    b = Bbox2(stepped(MAX, -10), 1, 2, 2)
    with pytest.raises(ValueError) as e:
        b.dilate(-(2**31))
    assert str(e.value) == DISTANCE
    assert_bounds(b, stepped(MAX, -10), 1.0, 2.0, 2.0)


@pytest.mark.parametrize(
    "method, bad",
    [("scale", bad) for bad in ["2", None, Bbox2(0, 0, 1, 1), 10**400]]
    + [("dilate", bad) for bad in [2**31, -(2**31) - 1, 1.0, 0.5, "1", None]],
)
def test_in_place_changes_reject_bad_arguments_and_leave_the_box(method, bad):
    b = Bbox2(0, 0, 1, 1)
    with pytest.raises(TypeError):
        getattr(b, method)(bad)
    assert_bounds(b, 0.0, 0.0, 1.0, 1.0)


@pytest.mark.parametrize(
    "box, dist, error, message, after",
    [
        # a bound that is not finite: raised even for dist 0; earlier bounds already moved
        ((INF, INF, -INF, -INF), 0, ValueError, ADVANCE + "inf", (INF, INF, -INF, -INF)),
        ((0, 0, 1, NAN), 0, ValueError, ADVANCE + "nan", (0.0, 0.0, 1.0, NAN)),
        ((0, 0, INF, 1), 1, ValueError, ADVANCE + "inf", (-TINY, -TINY, INF, 1.0)),
        ((0, 0, 1, NAN), 1, ValueError, ADVANCE + "nan", (-TINY, -TINY, stepped(1.0, 1), NAN)),
        ((1, -INF, 2, 2), 0, ValueError, ADVANCE + "-inf", (1.0, -INF, 2.0, 2.0)),
        # one step past the largest finite double, either sign
        ((0, 0, MAX, 1), 1, OverflowError, NEXT, (-TINY, -TINY, MAX, 1.0)),
        ((-MAX, 0, 1, 1), 1, OverflowError, NEXT, (-MAX, 0.0, 1.0, 1.0)),
        ((0, 0, 1, -MAX), -1, OverflowError, NEXT, (TINY, TINY, stepped(1.0, -1), -MAX)),
        # two or more steps at or past 2^1023
        ((0, 0, MAX, 1), 2, ValueError, DISTANCE, (-2 * TINY, -2 * TINY, MAX, 1.0)),
        ((1, 1, T1023, 2), 2, ValueError, DISTANCE, (stepped(1.0, -2), stepped(1.0, -2), T1023, 2.0)),
        ((1, 1, stepped(T1023, -1), 2), 2, ValueError, DISTANCE,
         (stepped(1.0, -2), stepped(1.0, -2), stepped(T1023, -1), 2.0)),
        ((-T1023, 1, 2, 2), 2, ValueError, DISTANCE, (-T1023, 1.0, 2.0, 2.0)),
        ((1, 1, 2, MAX), 1000, ValueError, DISTANCE, (stepped(1.0, -1000), stepped(1.0, -1000), stepped(2.0, 1000),
                                                       MAX)),
    ],
)
def test_dilate_errors_keep_the_bounds_already_replaced(box, dist, error, message, after):
    b = Bbox2(*box)
    with pytest.raises(error) as e:
        b.dilate(dist)
    assert type(e.value) is error
    assert str(e.value) == message
    assert_bounds(b, *after)


def test_dilate_largest_bound_inward_is_fine():
    b = Bbox2(-MAX, -MAX, MAX, MAX)
    b.dilate(-1)
    assert_bounds(b, stepped(-MAX, 1), stepped(-MAX, 1), stepped(MAX, -1), stepped(MAX, -1))
