"""The rows of tarvelo.exact's squared distances and segment intersection
points are decided by a double-double filter first and by rational
arithmetic where it cannot decide (src/exact/filtered_rounding.hpp): every
answer must be the exact value rounded to nearest, ties to even, bit for
bit, as float(Fraction) rounds it. _exact._rational_rows() tells which path
the rows of the last call took."""

import ctypes
import ctypes.util
import math
import threading
from fractions import Fraction as F

import numpy as np
import pytest
import tarvelo
from tarvelo import _exact, exact
from tarvelo_core import Line2, Point2, Segment2

from bits import bits, fr, nudged, point_line, point_segment

ROWS = 4096  # above the loops' threshold for releasing the GIL
MAX = 1.7976931348623157e308


def nearest(value):
    """The double nearest to a rational, ties to even (infinite beyond the
    largest double's rounding range)."""
    try:
        return float(value)
    except OverflowError:
        return math.inf if value > 0 else -math.inf


def point_point(p, q):
    (px, py), (qx, qy) = fr(p), fr(q)
    return (px - qx) ** 2 + (py - qy) ** 2


def crossing(a, b):
    """(kind, point) for two segments that are not parallel: kind 1 and the
    exact point where they meet, kind 0 where they do not; None for parallel
    ones."""
    (px, py), (qx, qy), (rx, ry), (sx, sy) = fr(a[0]), fr(a[1]), fr(b[0]), fr(b[1])
    d = (qx - px) * (sy - ry) - (qy - py) * (sx - rx)
    if d == 0:
        return None
    t = ((rx - px) * (sy - ry) - (ry - py) * (sx - rx)) / d
    s = ((rx - px) * (qy - py) - (ry - py) * (qx - px)) / d
    if not (0 <= t <= 1 and 0 <= s <= 1):
        return 0, None
    return 1, (px + t * (qx - px), py + t * (qy - py))


def distance_rows(kind, points, shapes):
    rows = exact.squared_distance(points, shapes, kind=kind)
    return rows, _exact._rational_rows()


ORACLE = {Point2: point_point, Segment2: point_segment, Line2: point_line}


def assert_distances(kind, points, shapes, rows):
    expected = [bits(nearest(ORACLE[kind](p, s))) for p, s in zip(points, shapes)]
    assert [bits(v) for v in rows] == expected


def assert_intersections(a, b):
    """Checks the points and kinds of the rows against the rational ones, for
    the pairs that are not parallel; returns the number of kind-1 rows."""
    points, kind = tarvelo.intersection(a, b)
    hits = 0
    for i in range(len(a)):
        answer = crossing(a[i], b[i])
        if answer is None:
            continue
        assert kind[i] == answer[0]
        if answer[0] == 1:
            hits += 1
            x, y = answer[1]
            assert bits(points[i, 0]) + bits(points[i, 1]) == bits(nearest(x)) + bits(nearest(y))
        else:
            assert np.isnan(points[i]).all()
    return hits


# ---- Ordinary rows: the filter answers every one -----------------------------

SHAPES = {Point2: lambda rng, n: rng.normal(size=(n, 2)),
          Segment2: lambda rng, n: rng.normal(size=(n, 2, 2)),
          Line2: lambda rng, n: rng.normal(size=(n, 3))}


# Scales where every product of the formulas stays far from underflow and
# overflow; beyond them rows go to the rational path (tested below).
@pytest.mark.parametrize("scale", [1.0, 2.0 ** -150, 3e45])
@pytest.mark.parametrize("kind", SHAPES, ids=lambda k: k.__name__)
def test_ordinary_rows_take_the_filter_and_round_correctly(kind, scale):
    rng = np.random.default_rng(1)
    # An odd count: the last row goes through the loop's one-row path.
    points, shapes = rng.normal(size=(ROWS + 1, 2)) * scale, SHAPES[kind](rng, ROWS + 1) * scale
    rows, rational = distance_rows(kind, points, shapes)
    assert rational == 0
    assert_distances(kind, points, shapes, rows)
    # One shape against many points: the shape's row is read once per run.
    rows, rational = distance_rows(kind, points, shapes[0])
    assert rational == 0
    assert_distances(kind, points, [shapes[0]] * len(points), rows)


def test_ordinary_segment_pairs_take_the_filter():
    rng = np.random.default_rng(2)
    a, b = rng.normal(size=(ROWS, 2, 2)), rng.normal(size=(ROWS, 2, 2))
    hits = assert_intersections(a, b)
    tarvelo.intersection(a, b)
    assert _exact._rational_rows() == 0
    assert hits > ROWS // 10


# ---- The whole double range ------------------------------------------------

def wide(rng, shape):
    """Doubles of every magnitude, from subnormals to near the largest, with
    either sign; some exact zeros and some rows of one magnitude."""
    values = np.where(rng.random(shape) < 0.5, -1.0, 1.0) * 10.0 ** rng.uniform(-323, 308, shape)
    values[rng.random(shape) < 0.05] = 0.0
    values.flat[:40] = rng.integers(1, 2**52, 40) * 2.0**-1074  # subnormals
    return values


@pytest.mark.parametrize("kind", SHAPES, ids=lambda k: k.__name__)
def test_every_magnitude_rounds_correctly(kind):
    rng = np.random.default_rng(3)
    width = {Point2: (2,), Segment2: (2, 2), Line2: (3,)}[kind]
    points, shapes = wide(rng, (ROWS, 2)), wide(rng, (ROWS, *width))
    if kind is Line2:
        shapes[(shapes[:, 0] == 0) & (shapes[:, 1] == 0), 0] = 1.0
    # Rows of mixed but moderate magnitudes too, which the filter takes.
    mixed = slice(ROWS // 2, ROWS)
    points[mixed] = rng.normal(size=(ROWS // 2, 2)) * 10.0 ** rng.integers(-100, 100, (ROWS // 2, 1))
    shapes[mixed] = SHAPES[kind](rng, ROWS // 2) * 10.0 ** rng.integers(-100, 100, (ROWS // 2,) + (1,) * len(width))
    rows, rational = distance_rows(kind, points, shapes)
    assert_distances(kind, points, shapes, rows)
    assert 0 < rational < ROWS


def test_segment_pairs_of_every_magnitude():
    rng = np.random.default_rng(4)
    n = ROWS
    # Pairs crossing near a centre of any magnitude, of any size around it.
    centre = wide(rng, (n, 1, 2))
    size = 10.0 ** rng.uniform(-320, 300, (n, 2, 1, 1))
    a = centre + size[:, 0] * rng.normal(size=(n, 1, 2)) * np.array([[1.0], [-1.0]])
    b = centre + size[:, 1] * rng.normal(size=(n, 1, 2)) * np.array([[1.0], [-1.0]])
    finite = np.isfinite(a).all(axis=(1, 2)) & np.isfinite(b).all(axis=(1, 2))
    a, b = a[finite], b[finite]
    assert assert_intersections(a, b) > len(a) // 10
    tarvelo.intersection(a, b)
    assert 0 < _exact._rational_rows() < len(a)


def point_pairs_at_the_filters_limits(rng, case):
    """Point pairs whose squared distances press on the point filter's
    limits: near the largest double (where the sum or a square overflows),
    near 2^-1004 (where the filter's absolute error term, 2^-1060, nears
    half a rounding step), and differences that are not doubles, by far
    (one coordinate 2^-40 to 2^-80 of the other)."""
    if case == "largest":
        d = math.sqrt(MAX) * (1 + rng.integers(-40, 40, ROWS) * 2.0 ** -52)
        share = rng.uniform(0, 1, ROWS)
        half = np.stack([d * np.sqrt(share), d * np.sqrt(1 - share)], axis=1) / 2
        half[::2] = np.stack([d[::2] / 2, np.zeros(ROWS // 2)], axis=1)
        return half, -half
    if case == "smallest":
        p = rng.normal(size=(ROWS, 2)) * 2.0 ** -502
        return p, p + rng.uniform(0.5, 2, (ROWS, 2)) * 2.0 ** -502
    return rng.normal(size=(ROWS, 2)), rng.normal(size=(ROWS, 2)) * 2.0 ** rng.integers(-80, -40, (ROWS, 2))


@pytest.mark.parametrize("case", ["largest", "smallest", "inexact differences"])
def test_point_distances_at_the_filters_limits(case):
    p, q = point_pairs_at_the_filters_limits(np.random.default_rng(15), case)
    rows, rational = distance_rows(Point2, p, q)
    assert_distances(Point2, p, q, rows)
    if case == "inexact differences":
        assert rational == 0
    else:
        # Both paths take part; infinite results are the rational path's.
        assert 0 < rational < ROWS
        assert np.isinf(rows).sum() <= rational


# ---- Ties and near-ties --------------------------------------------------------

def tie_offsets():
    """Offsets e = 2^-j: x^2 + e^2 is an odd integer in [2^53, 2^54) (a
    rounding midpoint, spacing 2 there) plus 2^-2j, from far above the
    filter's error bound down to well below it, and 0 for exact ties."""
    return [0.0] + [2.0 ** -j for j in range(1, 60)]


def tie_points(rng):
    """Points (x, e) with x an integer whose square is odd in [2^53, 2^54):
    their squared distance to the origin is a midpoint plus e^2."""
    x = rng.integers(94906267, 134217727, ROWS) | 1
    offsets = np.array(tie_offsets())
    return np.stack([x.astype(float), offsets[np.arange(ROWS) % len(offsets)]], axis=1)


def rational_rows_of(call, *arrays, rows):
    """The rows of call(*arrays) restricted to `rows` that went to the
    rational path."""
    call(*(a[rows] for a in arrays))
    return _exact._rational_rows()


@pytest.mark.parametrize("scale", [1.0, 2.0 ** -400, 2.0 ** 400, 2.0 ** -560])
def test_ties_and_near_ties_of_point_distances(scale):
    points = tie_points(np.random.default_rng(5)) * scale
    origin = np.zeros((ROWS, 2))
    rows, _ = distance_rows(Point2, points, origin)
    assert_distances(Point2, points, origin, rows)
    if scale == 1.0:
        # Exact ties go to the rational path, and so do the rows the filter's
        # bound (2^-73 of the value, 2^-20 here) cannot tell from one
        # (2^-2j above it, for j from 10 on); rows farther from a tie do not.
        ties, far, near = points[:, 1] == 0, points[:, 1] >= 2.0 ** -8, points[:, 1] <= 2.0 ** -11
        call = lambda p, q: exact.squared_distance(p, q, kind=Point2)  # noqa: E731
        assert rational_rows_of(call, points, origin, rows=ties) == ties.sum()
        assert rational_rows_of(call, points, origin, rows=far) == 0
        assert rational_rows_of(call, points, origin, rows=near) == near.sum()
        # x^2 is 1 modulo 8: the neighbour with an even significand is x^2 - 1.
        assert rows[ties].tolist() == [float(int(x) ** 2 - 1) for x in points[ties, 0]]


def test_ties_of_the_distance_to_a_segment_and_to_a_line():
    rng = np.random.default_rng(6)
    # On the line through a with direction (3, 4) k, the point a + t s + m n,
    # n = (-4, 3), is at squared distance 25 m^2 from it: an odd m near
    # 2^24.2 makes it an odd integer in [2^53, 2^54), a tie.
    k = rng.integers(1, 1000, ROWS).astype(float)
    m = (rng.integers(18981254, 26843544, ROWS) | 1).astype(float)
    a = rng.integers(-1000, 1000, (ROWS, 2)).astype(float)
    s = np.stack([3 * k, 4 * k], axis=1)
    t = rng.integers(1, 9, ROWS)[:, None] / 8
    p = a + t * s + m[:, None] * np.array([-4.0, 3.0])
    p[1::2] = nudged(p[1::2], rng, ulps=1)  # and rows an ulp away from a tie
    segments = np.stack([a, a + s], axis=1)
    rows, rational = distance_rows(Segment2, p, segments)
    assert_distances(Segment2, p, segments, rows)
    assert rational >= ROWS // 2
    assert rows[::2].tolist() == [float(25 * int(v) ** 2 - 1) for v in m[::2]]
    lines = np.stack([-s[:, 1], s[:, 0], a[:, 0] * s[:, 1] - a[:, 1] * s[:, 0]], axis=1)
    rows, rational = distance_rows(Line2, p, lines)
    assert_distances(Line2, p, lines, rows)
    assert rational >= ROWS // 2


def test_ties_and_near_ties_of_intersection_points():
    rng = np.random.default_rng(7)
    # a from (A, 0) to (A + ulp(A), 2) crosses y = 1 + e at x = A + ulp(A)(1 + e)/2:
    # a midpoint for e = 0, a few ulps of the bound from one for tiny e.
    base = rng.uniform(1, 2, ROWS) * 2.0 ** rng.integers(-100, 100, ROWS)
    # Some just below a power of two, whose gap below is half its gap above.
    power = 2.0 ** rng.integers(-100, 100, ROWS)
    base[::3] = (power - np.spacing(power) / 2)[::3]
    base[::2] *= -1
    ulp = np.spacing(np.abs(base)) * np.sign(base)
    offsets = np.array(tie_offsets())
    e = offsets[np.arange(ROWS) % len(offsets)]
    a = np.stack([np.stack([base, np.zeros(ROWS)], axis=1), np.stack([base + ulp, np.full(ROWS, 2.0)], axis=1)], axis=1)
    y = 1.0 + e
    wide_x = np.abs(base) * 4 + 1
    b = np.stack([np.stack([base - wide_x, y], axis=1), np.stack([base + wide_x, y], axis=1)], axis=1)
    assert assert_intersections(a, b) == ROWS
    call = tarvelo.intersection
    ties = b[:, 0, 1] == 1.0  # e = 0, or too small to change y
    assert rational_rows_of(call, a, b, rows=ties) == ties.sum()
    below_power = ties & (np.abs(a[:, 1, 0]) == power)
    assert below_power.any()
    assert (np.abs(call(a[below_power], b[below_power])[0][:, 0]) == power[below_power]).all()  # the even neighbour
    assert rational_rows_of(call, a, b, rows=e >= 2.0 ** -30) == 0


# ---- Near-degenerate rows ----------------------------------------------------------

def test_points_next_to_the_segments_line_and_at_its_ends():
    rng = np.random.default_rng(8)
    a, b = rng.uniform(-1, 1, (ROWS, 2)), rng.uniform(-1, 1, (ROWS, 2))
    t = rng.uniform(0.1, 0.9, (ROWS, 1))
    on_line = nudged(a + t * (b - a), rng, ulps=3)
    # Feet of the perpendicular a few ulps before or after an endpoint.
    normal = np.stack([a[:, 1] - b[:, 1], b[:, 0] - a[:, 0]], axis=1)
    at_end = nudged(np.where(rng.random((ROWS, 1)) < 0.5, a, b) + rng.uniform(-2, 2, (ROWS, 1)) * normal, rng, ulps=3)
    segments = np.stack([a, b], axis=1)
    for points in (on_line, at_end):
        rows, rational = distance_rows(Segment2, points, segments)
        assert_distances(Segment2, points, segments, rows)
        assert rational > 0
    # Segments of zero length and points on a segment's end.
    segments[:100, 1] = segments[:100, 0]
    points = on_line.copy()
    points[100:200] = segments[100:200, 1]
    rows, _ = distance_rows(Segment2, points, segments)
    assert_distances(Segment2, points, segments, rows)
    assert rows[100:200].tolist() == [0.0] * 100


def test_nearly_parallel_and_touching_segments():
    rng = np.random.default_rng(9)
    a = rng.uniform(-1, 1, (ROWS, 2, 2))
    b = rng.uniform(-1, 1, (ROWS, 2, 2))
    # Nearly parallel pairs, and pairs where b starts on a's end.
    b[: ROWS // 2, 1] = nudged(b[: ROWS // 2, 0] + (a[: ROWS // 2, 1] - a[: ROWS // 2, 0]) * 3, rng, ulps=3)
    b[ROWS // 2:, 0] = a[ROWS // 2:, 1]
    assert assert_intersections(a, b) >= ROWS // 2


def test_zero_results_are_positive_zeros():
    p = np.random.default_rng(10).normal(size=(ROWS, 2))
    rows = exact.squared_distance(p, p, kind=Point2)
    assert {bits(v) for v in rows} == {bits(0.0)}
    # Segments crossing exactly at the origin: the point (+0.0, +0.0).
    a = np.array([[[-1.0, -1.0], [1.0, 1.0]]] * ROWS)
    b = np.array([[[-1.0, 1.0], [1.0, -1.0]]] * ROWS)
    points, kind = tarvelo.intersection(a, b)
    assert (kind == 1).all() and {bits(v) for v in points.ravel()} == {bits(0.0)}


# ---- Refusals and the caller's rounding mode -----------------------------------------

@pytest.mark.parametrize("row", [2, 3, ROWS - 1])
@pytest.mark.parametrize("kind", SHAPES, ids=lambda k: k.__name__)
def test_the_first_non_finite_row_is_refused(kind, row):
    # Row `row` is the first of a pair of rows or the second; a later row is
    # refused too, and must not be named.
    rng = np.random.default_rng(11)
    points, shapes = rng.normal(size=(ROWS, 2)), SHAPES[kind](rng, ROWS)
    shapes.reshape(ROWS, -1)[row, -1] = math.inf
    if row + 1 < ROWS:
        points[row + 1, 0] = math.nan
    with pytest.raises(ValueError, match=rf"^b\[{row}\]: NaN or infinite value$"):
        exact.squared_distance(points, shapes, kind=kind)
    if kind is Line2:
        shapes[row] = [0.0, 0.0, 1.0]
        with pytest.raises(ValueError, match=rf"^b\[{row}\]: not a line: a and b are both zero$"):
            exact.squared_distance(points, shapes, kind=kind)


def test_rows_are_rounded_to_nearest_whatever_the_callers_rounding_mode():
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    upward = 0x800  # FE_UPWARD on x86-64
    rng = np.random.default_rng(12)
    p, q, s = rng.normal(size=(ROWS, 2)), rng.normal(size=(ROWS, 2)), rng.normal(size=(ROWS, 2, 2))
    expected = [exact.squared_distance(p, q, kind=Point2), exact.squared_distance(p, s, kind=Segment2),
                tarvelo.intersection(s, rng.normal(size=(ROWS, 2, 2)))[0]]
    rng = np.random.default_rng(12)
    p, q, s = rng.normal(size=(ROWS, 2)), rng.normal(size=(ROWS, 2)), rng.normal(size=(ROWS, 2, 2))
    other = rng.normal(size=(ROWS, 2, 2))
    assert libm.fesetround(upward) == 0
    try:
        got = [exact.squared_distance(p, q, kind=Point2), exact.squared_distance(p, s, kind=Segment2),
               tarvelo.intersection(s, other)[0]]
        mode = libm.fegetround()
    finally:
        libm.fesetround(0)
    assert mode == upward
    for g, e in zip(got, expected):
        assert g.tobytes() == e.tobytes()


def test_each_thread_counts_its_own_rows():
    ties = tie_points(np.random.default_rng(13))
    ties[:, 1] = 0.0  # every row an exact tie: all rational
    ordinary = np.random.default_rng(14).normal(size=(ROWS, 2))
    counts = {}
    barrier = threading.Barrier(2)

    def work(name, points):
        barrier.wait()
        for _ in range(5):
            exact.squared_distance(points, np.zeros(2), kind=Point2)
        counts[name] = _exact._rational_rows()

    threads = [threading.Thread(target=work, args=args) for args in (("ties", ties), ("ordinary", ordinary))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert counts == {"ties": ROWS, "ordinary": 0}
