import ctypes
import ctypes.util
import math
import random
from fractions import Fraction

import pytest
from bits import INF, MAX, NAN, bits
from tarvelo_core import Bbox2, Circle2, Point2

# The C library's rounding-mode control, to set a caller's mode around a
# call and read it back (x86-64 values of the FE_* macros).
libm = ctypes.CDLL(ctypes.util.find_library("m"))
FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO = 0x000, 0x400, 0x800, 0xC00


def box_bits(b):
    return [bits(v) for v in (b.xmin, b.ymin, b.xmax, b.ymax)]


def state(c):
    """Centre, squared radius and orientation, floats as bit patterns."""
    return (bits(c.center().x), bits(c.center().y), bits(c.squared_radius()), c.orientation())


O = Point2(0, 0)


@pytest.mark.parametrize(
    "make, center, squared_radius, orientation",
    [
        # An int second argument is an orientation: a point circle.
        (lambda: Circle2(O, 2), (0, 0), 0.0, 1),
        (lambda: Circle2(O, -1), (0, 0), 0.0, -1),
        (lambda: Circle2(O, 0), (0, 0), 0.0, 1),
        (lambda: Circle2(O, True), (0, 0), 0.0, 1),
        (lambda: Circle2(O), (0, 0), 0.0, 1),
        (lambda: Circle2(center=O, orientation=-3), (0, 0), 0.0, -1),
        # A float is a squared radius.
        (lambda: Circle2(O, 2.0), (0, 0), 2.0, 1),
        (lambda: Circle2(center=O, squared_radius=2), (0, 0), 2.0, 1),
        # An int beyond the 32-bit range is no orientation, but converts to a float.
        (lambda: Circle2(O, 2**31), (0, 0), 2147483648.0, 1),
        (lambda: Circle2(Point2(1, 2), 4.0, 0), (1, 2), 4.0, 1),
        (lambda: Circle2(Point2(1, 2), 4.0, 7), (1, 2), 4.0, 1),
        (lambda: Circle2(Point2(1, 2), 4.0, -5), (1, 2), 4.0, -1),
        (lambda: Circle2(Point2(1, 2), -4.0, orientation=-(2**31)), (1, 2), -4.0, -1),
        # Three points: the circumcircle, oriented like the points.
        (lambda: Circle2(O, Point2(2, 0), Point2(0, 2)), (1, 1), 2.0, 1),
        (lambda: Circle2(O, Point2(0, 2), Point2(2, 0)), (1, 1), 2.0, -1),
        (lambda: Circle2(r=Point2(2, 0), q=Point2(0, 2), p=O), (1, 1), 2.0, -1),
        # Two points: the diameter circle.
        (lambda: Circle2(O, Point2(2, 0)), (1, 0), 1.0, 1),
        (lambda: Circle2(O, Point2(2, 0), -1), (1, 0), 1.0, -1),
        (lambda: Circle2(p=O, q=Point2(0, 4), orientation=-1), (0, 2), 4.0, -1),
        (lambda: Circle2(Point2(3, 3), Point2(3, 3)), (3, 3), 0.0, 1),
    ],
)
def test_constructors_and_dispatch(make, center, squared_radius, orientation):
    c = make()
    assert state(c) == (bits(center[0]), bits(center[1]), bits(squared_radius), orientation)


def test_three_collinear_points_give_orientation_zero_and_no_finite_centre():
    for points in [(O, Point2(1, 0), Point2(2, 0)), (O, O, O), (Point2(1, 1), Point2(2, 2), Point2(1, 1))]:
        c = Circle2(*points)
        assert c.orientation() == 0
        assert not (math.isfinite(c.center().x) and math.isfinite(c.center().y))
        assert c.oriented_side(Point2(5, 5)) == 0


def circumcircle(p, q, r):
    """The three-point rule in its order of operations, in Python floats."""
    (px, py), (qx, qy), (rx, ry) = p, q, r
    qx, qy, rx, ry = qx - px, qy - py, rx - px, ry - py
    o = -1 if rx * qy > ry * qx else 1 if ry * qx > rx * qy else 0
    det = qx * ry - rx * qy
    den = det + det
    rr = rx * rx + ry * ry
    qq = qx * qx + qy * qy
    cx = px + (ry * qq - qy * rr) / den
    cy = py + (-(rx * qq - qx * rr)) / den
    return cx, cy, (px - cx) * (px - cx) + (py - cy) * (py - cy), o


def test_circumcircle_is_evaluated_in_the_stated_order():
    rng = random.Random(11)
    for _ in range(2000):
        p, q, r = [(rng.uniform(-100, 100), rng.uniform(-100, 100)) for _ in range(3)]
        cx, cy, r2, o = circumcircle(p, q, r)
        c = Circle2(Point2(*p), Point2(*q), Point2(*r))
        assert state(c) == (bits(cx), bits(cy), bits(r2), o)


def test_diameter_circle_measures_its_radius_from_the_first_point():
    rng = random.Random(12)
    differs_from_second = 0
    for _ in range(2000):
        (px, py), (qx, qy) = [(rng.uniform(-100, 100), rng.uniform(-100, 100)) for _ in range(2)]
        cx, cy = (px + qx) * 0.5, (py + qy) * 0.5
        r2 = (px - cx) * (px - cx) + (py - cy) * (py - cy)
        differs_from_second += r2 != (qx - cx) * (qx - cx) + (qy - cy) * (qy - cy)
        c = Circle2(Point2(px, py), Point2(qx, qy))
        assert state(c) == (bits(cx), bits(cy), bits(r2), 1)
    assert differs_from_second > 0


def test_diameter_circle_with_a_nan_takes_the_midpoint_branch():
    c = Circle2(Point2(NAN, 1), Point2(NAN, 1))
    assert math.isnan(c.center().x) and math.isnan(c.squared_radius())
    assert c.center().y == 1


@pytest.mark.parametrize(
    "circle, point, bounded",
    [
        (Circle2(Point2(1, 2), 4.0), (1, 3), 1),
        (Circle2(Point2(1, 2), 4.0), (1, 4), 0),
        (Circle2(Point2(1, 2), 4.0), (3, 2), 0),
        (Circle2(Point2(1, 2), 4.0), (1, 5), -1),
        (Circle2(Point2(1, 2), 4.0), (NAN, 2), 0),
        (Circle2(Point2(5, 6)), (5, 6), 0),
        (Circle2(Point2(5, 6)), (5, 7), -1),
        (Circle2(O, -1.0), (0, 0), -1),
        (Circle2(O, NAN), (1, 1), 0),
        (Circle2(O, INF), (1e100, 1e100), 1),
        (Circle2(O, INF), (1e300, 0), 0),  # the squared distance overflows to inf too
    ],
)
@pytest.mark.parametrize("orientation", [1, -1])
def test_sides_and_predicates(circle, point, bounded, orientation):
    c = circle if orientation == 1 else circle.opposite()
    p = Point2(*point)
    assert c.bounded_side(p) == bounded
    assert c.oriented_side(p) == bounded * orientation
    assert c.has_on_bounded_side(p) == (bounded == 1)
    assert c.has_on_boundary(p) == (bounded == 0)
    assert c.has_on_unbounded_side(p) == (bounded == -1)
    assert c.has_on_positive_side(p) == (bounded * orientation == 1)
    assert c.has_on_negative_side(p) == (bounded * orientation == -1)


def test_degeneracy_is_a_zero_squared_radius():
    assert Circle2(O, 0.0).is_degenerate()
    assert Circle2(O, -0.0).is_degenerate()
    assert Circle2(Point2(1, 1), Point2(1, 1)).is_degenerate()
    assert not Circle2(O, NAN).is_degenerate()
    assert not Circle2(O, -1.0).is_degenerate()
    assert not Circle2(O, 5e-324).is_degenerate()


def test_opposite_reverses_only_the_orientation():
    c = Circle2(Point2(1, 2), 4.0, -1)
    o = c.opposite()
    assert state(o) == state(c)[:3] + (1,)
    assert o != c and not o == c
    assert o.opposite() == c
    assert repr(o) == repr(c)
    collinear = Circle2(O, Point2(1, 0), Point2(2, 0))
    assert collinear.opposite().orientation() == 0


@pytest.mark.parametrize(
    "a, b, equal",
    [
        (Circle2(Point2(1, 2), 4.0), Circle2(Point2(1, 2), 4.0), True),
        (Circle2(Point2(-0.0, 2), 0.0), Circle2(Point2(0.0, 2), -0.0), True),
        (Circle2(Point2(1, 2), 4.0), Circle2(Point2(1, 2), 4.0, -1), False),
        (Circle2(Point2(1, 2), 4.0), Circle2(Point2(1, 3), 4.0), False),
        (Circle2(Point2(1, 2), 4.0), Circle2(Point2(1, 2), 4.5), False),
        (Circle2(O, 2), Circle2(O, 0.0), True),
        (Circle2(O, NAN), Circle2(O, NAN), False),
    ],
)
def test_equality(a, b, equal):
    assert (a == b) is equal
    assert (a != b) is (not equal)


def test_a_circle_with_nan_is_not_equal_to_itself():
    for c in (Circle2(Point2(NAN, 0), 1.0), Circle2(O, NAN), Circle2(O, Point2(1, 0), Point2(2, 0))):
        assert not c == c
        assert c != c


def test_repr():
    assert repr(Circle2(Point2(1, 2), 4.0)) == "Circle2(center=(1.000000, 2.000000), squared_radius=4.000000)"
    assert repr(Circle2(Point2(-0.0, INF), NAN, -1)) == "Circle2(center=(-0.000000, inf), squared_radius=nan)"


# --- bounding box with outward rounding ---


def round_down(q):
    if q > Fraction(MAX):
        return MAX
    if q < -Fraction(MAX):
        return -INF
    f = float(q)
    return math.nextafter(f, -INF) if Fraction(f) > q else f


def round_up(q):
    return -round_down(-q)


def sqrt_up(r2):
    s = math.sqrt(r2)
    return s if Fraction(s) ** 2 >= Fraction(r2) else math.nextafter(s, INF)


def exact_outward_box(cx, cy, r2):
    s = Fraction(sqrt_up(r2))
    return (round_down(Fraction(cx) - s), round_down(Fraction(cy) - s),
            round_up(Fraction(cx) + s), round_up(Fraction(cy) + s))


def random_circles(seed, count):
    rng = random.Random(seed)
    for _ in range(count):
        cx = rng.uniform(-1, 1) * 10.0 ** rng.randint(-20, 20)
        cy = rng.uniform(-1, 1) * 10.0 ** rng.randint(-20, 20)
        r2 = rng.uniform(0, 1) * 10.0 ** rng.randint(-40, 40)
        yield cx, cy, r2


def test_bbox_rounds_outward_against_exact_arithmetic():
    outward_differs_from_nearest = 0
    for cx, cy, r2 in random_circles(7, 1500):
        b = Circle2(Point2(cx, cy), r2).bbox()
        expected = exact_outward_box(cx, cy, r2)
        assert (b.xmin, b.ymin, b.xmax, b.ymax) == expected, (cx, cy, r2)
        s = math.sqrt(r2)
        outward_differs_from_nearest += expected != (cx - s, cy - s, cx + s, cy + s)
    assert outward_differs_from_nearest > 100


@pytest.mark.parametrize(
    "center, squared_radius, box",
    [
        ((0, 0), 2.0, (-1.4142135623730951, -1.4142135623730951, 1.4142135623730951, 1.4142135623730951)),
        ((0.1, 0), 1.0, (-0.9, -1.0, 1.1, 1.0)),
        # Each bound lies one step beyond the one rounded to nearest.
        ((1, 0), 3.0, (-0.7320508075688774, -1.7320508075688774, 2.7320508075688776, 1.7320508075688774)),
        # x - x rounded toward -inf is -0.0.
        ((0, 0), 0.0, (-0.0, -0.0, 0.0, 0.0)),
        ((1, 1), 1.0, (-0.0, -0.0, 2.0, 2.0)),
        ((5, 6), 0.0, (5, 6, 5, 6)),
        ((MAX, -MAX), 1.0, (math.nextafter(MAX, 0), -INF, INF, math.nextafter(-MAX, 0))),
        ((0, 0), INF, (-INF, -INF, INF, INF)),
    ],
)
def test_bbox_cases(center, squared_radius, box):
    b = Circle2(Point2(*center), squared_radius).bbox()
    assert isinstance(b, Bbox2)
    assert box_bits(b) == [bits(float(v)) for v in box]


def test_bbox_of_a_negative_or_nan_squared_radius_is_nan():
    for r2 in (-1.0, -5e-324, NAN):
        b = Circle2(Point2(1, 2), r2).bbox()
        assert all(math.isnan(v) for v in (b.xmin, b.ymin, b.xmax, b.ymax))


def test_bbox_of_the_point_circle_equals_the_point_box():
    assert Circle2(Point2(5, 6)).bbox() == Bbox2(5, 6, 5, 6)


def nearest_arithmetic_holds():
    one, three, tenth, fifth = 1.0, 3.0, 0.1, 0.2
    return (
        bits(one / three) == bits(float(Fraction(1, 3)))       # differs upward
        and bits(-one / three) == bits(float(Fraction(-1, 3)))  # differs downward
        and bits(tenth + fifth) == bits(0.30000000000000004)    # differs downward and toward zero
    )


def test_interpreter_arithmetic_is_unchanged_after_bbox():
    assert nearest_arithmetic_holds()
    Circle2(Point2(0.1, 0.3), 2.0).bbox()
    assert libm.fegetround() == FE_TONEAREST
    assert nearest_arithmetic_holds()


@pytest.mark.parametrize("mode", [FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO])
def test_bbox_restores_the_callers_rounding_mode_and_ignores_it(mode):
    c = Circle2(Point2(0.1, -0.3), 2.0)
    expected = box_bits(c.bbox())
    assert libm.fesetround(mode) == 0
    try:
        b = c.bbox()
        mode_after = libm.fegetround()
    finally:
        libm.fesetround(FE_TONEAREST)
    assert mode_after == mode
    assert box_bits(b) == expected


# --- bad arguments ---


def test_no_matching_constructor_lists_all_four():
    with pytest.raises(TypeError) as info:
        Circle2(O, "2")
    message = str(info.value)
    assert all(f"{n}. " in message for n in (1, 2, 3, 4))


@pytest.mark.parametrize(
    "call",
    [
        lambda: Circle2(),
        lambda: Circle2(O, 2.0, 2**31),
        lambda: Circle2(O, Point2(1, 0), -(2**31) - 1),
        lambda: Circle2(O, 2.0, 1.0),
        lambda: Circle2(O, Point2(1, 0), 1.5),
        lambda: Circle2(O, None),
        lambda: Circle2((0, 0), 1.0),
        lambda: Circle2(O, 1.0, radius=2),
        lambda: Circle2(O, 1.0) == 5,
        lambda: 5 == Circle2(O, 1.0),
        lambda: hash(Circle2(O, 1.0)),
        lambda: Circle2(O, 1.0).bounded_side((0, 0)),
        lambda: Circle2(O, 1.0).has_on_boundary(None),
    ],
)
def test_bad_arguments_raise_type_error(call):
    with pytest.raises(TypeError):
        call()
