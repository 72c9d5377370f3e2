"""tarvelo.exact against rational arithmetic (fractions.Fraction) on inputs
that sit within a few ulps of a degenerate configuration, where the double
formulas of tarvelo_core get signs wrong; intersections and distances
against the exact value rounded to nearest (float(Fraction) rounds
correctly); refusals of inputs with no exact answer."""

import importlib
import math
import subprocess
import sys
import threading
import xml.etree.ElementTree as ET
from collections import Counter
from fractions import Fraction as F
from pathlib import Path

import numpy as np
import pytest
import tarvelo
import tarvelo_core as core
from tarvelo import exact
from tarvelo_core import Bbox2, Circle2, IsoRectangle2, Line2, Point2, Ray2, Segment2, Triangle2, Vector2

from bits import TINY, bits, fr, nudged, point_line, point_segment

P = Point2
N = 400
SVG = "{http://www.w3.org/2000/svg}"


def sign(x):
    return int(x > 0) - int(x < 0)


# ---- Generators of near-degenerate inputs, as point arrays -----------------

def near_collinear(rng):
    """p, q and r a few ulps off the line pq, with r beyond q or between."""
    p = rng.uniform(-1, 1, (N, 2))
    q = rng.uniform(-1, 1, (N, 2))
    t = rng.uniform(-1.5, 2.5, (N, 1))
    return p, q, nudged(p + t * (q - p), rng, ulps=4)


def near_cocircular(rng):
    """Four points a few ulps off one circle (centre and radius random)."""
    c = rng.uniform(-1, 1, (N, 1, 2))
    radius = rng.uniform(0.1, 2, (N, 1, 1))
    angles = rng.uniform(0, 2 * math.pi, (N, 4, 1))
    pts = nudged(c + radius * np.concatenate([np.cos(angles), np.sin(angles)], axis=2), rng, ulps=4)
    return tuple(pts[:, i] for i in range(4))


def near_equidistant(rng):
    """q and r at nearly the same distance from p: r is q turned about p."""
    p = rng.uniform(-1, 1, (N, 2))
    d = rng.uniform(-1, 1, (N, 2))
    a = rng.uniform(0, 2 * math.pi, (N, 1))
    turned = np.concatenate([d[:, :1] * np.cos(a) - d[:, 1:] * np.sin(a),
                             d[:, :1] * np.sin(a) + d[:, 1:] * np.cos(a)], axis=1)
    return p, p + d, nudged(p + turned, rng, ulps=4)


def exactly_collinear(rng):
    """Collinear points with dyadic coordinates (so exactly collinear), in
    every order, plus their near-collinear neighbours."""
    p = rng.integers(-8, 8, (N, 2)).astype(float)
    r = rng.integers(-8, 8, (N, 2)).astype(float)
    t = rng.integers(-4, 12, (N, 1)) / 8
    q = p + t * (r - p)
    q[N // 2:] = nudged(q[N // 2:], rng, ulps=2)
    return p, q, r


# ---- Rational oracles --------------------------------------------------------

def det_orientation(p, q, r):
    (px, py), (qx, qy), (rx, ry) = fr(p), fr(q), fr(r)
    return sign((qx - px) * (ry - py) - (qy - py) * (rx - px))


def det_incircle(p, q, r, s):
    rows = []
    (sx, sy) = fr(s)
    for pt in (p, q, r):
        x, y = fr(pt)
        dx, dy = x - sx, y - sy
        rows.append((dx, dy, dx * dx + dy * dy))
    (a, b, c), (d, e, f), (g, h, i) = rows
    return sign(a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g))


def exact_side_of_bounded_circle(p, q, r, s):
    return det_incircle(p, q, r, s) * det_orientation(p, q, r)


def exact_compare_distance(p, q, r):
    (px, py), (qx, qy), (rx, ry) = fr(p), fr(q), fr(r)
    return sign((qx - px) ** 2 + (qy - py) ** 2 - (rx - px) ** 2 - (ry - py) ** 2)


def exact_ordered(p, q, r):
    if det_orientation(p, q, r) != 0:
        return False
    (px, py), (qx, qy), (rx, ry) = fr(p), fr(q), fr(r)
    return min(px, rx) <= qx <= max(px, rx) and min(py, ry) <= qy <= max(py, ry)


def double_orientation(p, q, r):
    return core.orientation(P(*p), P(*q), P(*r))


def as_int(o):
    return 1 if o.left_turn() else (-1 if o.right_turn() else 0)


PREDICATES = {
    # name: (generator, rational oracle, one row's answer with the double kernel or None)
    "orientation": (near_collinear, det_orientation, lambda p, q, r: as_int(double_orientation(p, q, r))),
    "side_of_oriented_circle": (near_cocircular, det_incircle, None),
    "side_of_bounded_circle": (near_cocircular, exact_side_of_bounded_circle, None),
    "compare_distance_to_point": (near_equidistant, exact_compare_distance, None),
    "are_ordered_along_line": (exactly_collinear, exact_ordered, None),
}


def double_incircle(p, q, r, s):
    """The in-circle determinant in plain doubles, the way a hand-written
    predicate computes it."""
    rows = [(x - s[0], y - s[1]) for x, y in (p, q, r)]
    (a, b), (d, e), (g, h) = rows
    c, f, i = a * a + b * b, d * d + e * e, g * g + h * h
    return sign(a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g))


DOUBLE_FORMULA = {"side_of_oriented_circle": double_incircle,
                  "side_of_bounded_circle": lambda p, q, r, s: double_incircle(p, q, r, s) * as_int(
                      double_orientation(p, q, r)),
                  "compare_distance_to_point": lambda p, q, r: sign(
                      ((q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2) - ((r[0] - p[0]) ** 2 + (r[1] - p[1]) ** 2))}


@pytest.mark.parametrize("name", PREDICATES)
def test_predicates_give_the_rational_sign_where_doubles_fail(name):
    generate, oracle, double_answer = PREDICATES[name]
    args = generate(np.random.default_rng(sorted(PREDICATES).index(name)))
    expected = [oracle(*row) for row in zip(*args)]
    formula = double_answer or DOUBLE_FORMULA.get(name)
    if formula is not None:
        wrong = sum(formula(*row) != e for row, e in zip(zip(*args), expected))
        assert wrong > 0, "the inputs must be ones the double formula gets wrong"

    rows = getattr(exact, name)(*args)
    assert rows.dtype == (np.bool_ if name == "are_ordered_along_line" else np.int8)
    assert rows.tolist() == expected
    for row, e in zip(zip(*args), expected):
        single = getattr(exact, name)(*(P(*pt) for pt in row))
        assert (as_int(single) if name == "orientation" else single) == e


def test_orientation_objects_give_an_orientation_result():
    p, q = P(0.1, 0.1), P(0.2, 0.2)
    assert exact.orientation(p, q, P(0.3, 0.3)).collinear()
    assert exact.orientation(p, q, P(0.3, np.nextafter(0.3, 1))).left_turn()
    assert type(exact.orientation(p, q, P(1, 0))) is core.OrientationResult


def test_collinear_ordering_refuses_points_off_the_line():
    p, q, r = exactly_collinear(np.random.default_rng(7))
    collinear = [det_orientation(*row) == 0 for row in zip(p, q, r)]
    keep = np.array(collinear)
    expected = [exact_ordered(*row) for row in zip(p[keep], q[keep], r[keep])]
    assert exact.collinear_are_ordered_along_line(p[keep], q[keep], r[keep]).tolist() == expected
    first_off = collinear.index(False)
    with pytest.raises(ValueError, match=rf"^r\[{first_off}\]: not collinear with p and q$"):
        exact.collinear_are_ordered_along_line(p, q, r)


# ---- Sides of shapes --------------------------------------------------------

def near_line_shapes(rng):
    """Lines a x + b y + c = 0 and points a few ulps off them."""
    p, q, r = near_collinear(rng)
    a, b = p[:, 1] - q[:, 1], q[:, 0] - p[:, 0]
    c = -p[:, 0] * a - p[:, 1] * b
    return np.stack([a, b, c], axis=1), r


def line_side(line, pt):
    a, b, c = (F(float(v)) for v in line)
    x, y = fr(pt)
    return sign(a * x + b * y + c)


def near_triangle_edges(rng):
    p, q, r = near_collinear(rng)
    apex = rng.uniform(-1, 1, (N, 2))
    return np.stack([p, q, apex], axis=1), r


def triangle_sides(tri, pt):
    """(oriented side, bounded side) of pt for a proper triangle."""
    o = det_orientation(*tri)
    sides = [det_orientation(tri[i], tri[(i + 1) % 3], pt) for i in range(3)]
    if all(s == o for s in sides):
        return o, 1
    for i, s in enumerate(sides):
        if s == 0 and exact_ordered(tri[i], pt, tri[(i + 1) % 3]):
            return 0, 0
    return -o, -1


def near_circles(rng):
    c = rng.uniform(-1, 1, (N, 2))
    sr = rng.uniform(0.01, 2, N)
    a = rng.uniform(0, 2 * math.pi, N)
    pts = nudged(c + np.sqrt(sr)[:, None] * np.stack([np.cos(a), np.sin(a)], axis=1), rng, ulps=4)
    orientation = rng.choice([-1.0, 1.0], N)
    return np.stack([c[:, 0], c[:, 1], sr, orientation], axis=1), pts


def circle_bounded_side(circle, pt):
    cx, cy, sr = (F(float(v)) for v in circle[:3])
    x, y = fr(pt)
    return sign(sr - (x - cx) ** 2 - (y - cy) ** 2)


def on_segments(rng):
    """Segments and points on (dyadic) or a few ulps off them."""
    p, q, r = exactly_collinear(rng)
    return np.stack([p, r], axis=1), q


def on_rays(rng):
    s, q = on_segments(rng)
    return s, q


def ray_has_on(ray, pt):
    s, second = ray
    if det_orientation(s, second, pt) != 0:
        return False
    (sx, sy), (tx, ty), (x, y) = fr(s), fr(second), fr(pt)
    return (tx - sx) * (x - sx) + (ty - sy) * (y - sy) >= 0


def on_lines(rng):
    """Lines with small integer coefficients through dyadic points (so the
    points lie exactly on them), half of the points then nudged off."""
    a, b = rng.integers(-9, 10, N).astype(float), rng.integers(1, 10, N).astype(float)
    pts = rng.integers(-64, 64, (N, 2)) / 16
    c = -(a * pts[:, 0] + b * pts[:, 1])
    pts[N // 2:] = nudged(pts[N // 2:], rng, ulps=1)
    return np.stack([a, b, c], axis=1), pts


SIDES = [
    # (function, class, generator, rational oracle)
    ("oriented_side", Line2, near_line_shapes, line_side),
    ("has_on", Line2, on_lines, lambda l, p: line_side(l, p) == 0),
    ("oriented_side", Triangle2, near_triangle_edges, lambda t, p: triangle_sides(t, p)[0]),
    ("bounded_side", Triangle2, near_triangle_edges, lambda t, p: triangle_sides(t, p)[1]),
    ("oriented_side", Circle2, near_circles, lambda c, p: circle_bounded_side(c, p) * int(c[3])),
    ("bounded_side", Circle2, near_circles, circle_bounded_side),
    ("has_on", Segment2, on_segments, lambda s, p: exact_ordered(s[0], p, s[1])),
    ("has_on", Ray2, on_rays, ray_has_on),
]


@pytest.mark.parametrize("function, cls, generate, oracle", SIDES,
                         ids=[f"{f}-{c.__name__}" for f, c, _, _ in SIDES])
def test_sides_of_shapes_against_rationals(function, cls, generate, oracle):
    rng = np.random.default_rng(11)
    shapes, pts = generate(rng)
    keep = [not (cls is Ray2 and (s[0] == s[1]).all()) and not (cls is Triangle2 and det_orientation(*s) == 0)
            for s in shapes]
    shapes, pts = shapes[keep], pts[keep]
    expected = [oracle(s, p) for s, p in zip(shapes, pts)]
    assert len(set(expected)) > 1
    rows = getattr(exact, function)(shapes, pts, kind=cls)
    assert rows.tolist() == expected
    objects = tarvelo.to_objects(shapes, cls)
    for shape, p, e in zip(objects, pts, expected):
        assert getattr(exact, function)(shape, P(*p)) == e


def test_rectangle_sides_on_the_boundary_and_a_hair_inside():
    r = IsoRectangle2(P(0, 0), P(1, 1))
    eps = np.nextafter(0, 1)
    pts = np.array([[0.5, 0.5], [0, 0.5], [1, 1], [0.5, -eps], [eps, eps], [2, 0.5]])
    assert exact.bounded_side(r, pts).tolist() == [1, 0, 0, -1, 1, -1]
    assert exact.bounded_side(r, P(0.5, 1.0)) == 0


# ---- Intersections -----------------------------------------------------------

def line_meet(p, q, r, s):
    """The intersection point of lines pq and rs in rationals (None when
    parallel)."""
    (px, py), (qx, qy), (rx, ry), (sx, sy) = fr(p), fr(q), fr(r), fr(s)
    d = (qx - px) * (sy - ry) - (qy - py) * (sx - rx)
    if d == 0:
        return None
    t = ((rx - px) * (sy - ry) - (ry - py) * (sx - rx)) / d
    return px + t * (qx - px), py + t * (qy - py)


def crossing_segments(rng):
    a = rng.uniform(-1, 1, (N, 2, 2))
    b = rng.uniform(-1, 1, (N, 2, 2))
    # Half of the second segments nearly parallel to the first.
    b[N // 2:, 1] = nudged(b[N // 2:, 0] + (a[N // 2:, 1] - a[N // 2:, 0]) * 3, rng, ulps=3)
    return a, b


def test_segment_intersections_are_the_rational_point_rounded_to_nearest():
    a, b = crossing_segments(np.random.default_rng(3))
    points, kind = tarvelo.intersection(a, b)
    meets = exact.do_intersect(a, b)
    assert kind.dtype == np.int8 and points.shape == (N, 2)
    truncated_somewhere = False
    hits = 0
    for i in range(N):
        m = line_meet(a[i, 0], a[i, 1], b[i, 0], b[i, 1])
        inside = m is not None and all(
            min(F(float(s[0, k])), F(float(s[1, k]))) <= m[k] <= max(F(float(s[0, k])), F(float(s[1, k])))
            for s in (a[i], b[i]) for k in (0, 1))
        assert meets[i] == inside == (kind[i] == 1)
        one = tarvelo.intersection(Segment2(P(*a[i, 0]), P(*a[i, 1])), Segment2(P(*b[i, 0]), P(*b[i, 1])))
        if not inside:
            assert one is None and np.isnan(points[i]).all()
            continue
        hits += 1
        expected = (float(m[0]), float(m[1]))
        assert bits(points[i, 0]) + bits(points[i, 1]) == bits(expected[0]) + bits(expected[1])
        assert bits(one.x) + bits(one.y) == bits(expected[0]) + bits(expected[1])
        truncated_somewhere |= any(F(e) != m[k] and abs(F(e)) > abs(m[k]) for k, e in enumerate(expected))
    assert hits > N // 10
    assert truncated_somewhere, "some coordinates must round away from zero, where truncation would differ"


def test_rounding_of_a_subnormal_result_happens_once():
    # x² + y² = 2^-1075 + 2^-1179: just above half the smallest subnormal, so
    # the nearest double is that subnormal. Rounding to 53 bits first would
    # leave an exact tie, and ties go to even: 0.
    x, y = 2.0 ** -538 + 2.0 ** -590, 2.0 ** -538 - 2.0 ** -590
    assert exact.squared_distance(P(0, 0), P(x, y)) == TINY
    assert exact.squared_distance(np.zeros(2), np.array([x, y]), kind=Point2) == TINY
    assert exact.squared_distance(P(-1e308, 0), P(1e308, 0)) == math.inf


@pytest.mark.parametrize("a, b, expected", [
    # touching at an endpoint, collinear overlapping, collinear touching, one ulp apart
    (Segment2(P(0, 0), P(1, 1)), Segment2(P(1, 1), P(2, 0)), "Point2(1.000000, 1.000000)"),
    (Segment2(P(0, 0), P(2, 2)), Segment2(P(1, 1), P(3, 3)), "Segment2((1.000000, 1.000000), (2.000000, 2.000000))"),
    (Segment2(P(0, 0), P(1, 1)), Segment2(P(1, 1), P(3, 3)), "Point2(1.000000, 1.000000)"),
    (Segment2(P(0, 0), P(1, 1)), Segment2(P(np.nextafter(1, 2), 1), P(2, 0)), None),
    (Segment2(P(0.1, 0.1), P(0.3, 0.3)), Segment2(P(0.2, 0.2), P(0.2, 1)), "Point2(0.200000, 0.200000)"),
    (Ray2(P(0, 0), P(1, 0)), Segment2(P(-1, 0), P(-0.5, 0)), None),
    (Ray2(P(0, 0), P(1, 0)), Ray2(P(2, 0), P(1, 0)), "Segment2((0.000000, 0.000000), (2.000000, 0.000000))"),
    (Line2(0, 1, -1), Line2(0, 2, -2), "Line2(a=0.000000, b=1.000000, c=-1.000000)"),
    (Line2(1, -1, 0), Ray2(P(0, 0), P(1, 1)), "Ray2(source=(0.000000, 0.000000), direction=(1.000000, 1.000000))"),
    (Triangle2(P(0, 0), P(2, 0), P(0, 2)), Triangle2(P(0, 0), P(2, 0), P(0, 2)),  # vertices in CGAL's order
     "Triangle2((0.000000, 2.000000), (0.000000, 0.000000), (2.000000, 0.000000))"),
    (Triangle2(P(0, 0), P(2, 0), P(0, 2)), Triangle2(P(1, 1), P(3, 1), P(1, 3)), "Point2(1.000000, 1.000000)"),
    (Triangle2(P(0, 0), P(2, 0), P(0, 2)), IsoRectangle2(P(-1, -1), P(1, 1)),
     "[Point2(0.000000, 0.000000), Point2(1.000000, 0.000000), Point2(1.000000, 1.000000), "
     "Point2(0.000000, 1.000000)]"),
    (Bbox2(0, 0, 2, 2), Bbox2(1, 1, 3, 3), "Bbox2(1.000000, 1.000000, 2.000000, 2.000000)"),
    (IsoRectangle2(P(0, 0), P(2, 2)), Bbox2(1, 1, 3, 3),
     "IsoRectangle2(xmin=1.000000, ymin=1.000000, xmax=2.000000, ymax=2.000000)"),
    (Circle2(P(0, 0), 25.0), P(3, 4), "Point2(3.000000, 4.000000)"),
    (P(3, np.nextafter(4, 5)), Circle2(P(0, 0), 25.0), None),
])
def test_intersection_kinds_and_touching_cases(a, b, expected):
    result = tarvelo.intersection(a, b)
    assert (repr(result) if result is not None else None) == expected
    assert tarvelo.do_intersect(a, b) is (expected is not None)
    assert tarvelo.do_intersect(b, a) is (expected is not None)


@pytest.mark.parametrize("a, b, meet", [
    (Circle2(P(0, 0), 1.0), Line2(0, 1, -1), True),                          # tangent
    (Circle2(P(0, 0), 1.0), Line2(0, 1, -np.nextafter(1, 2)), False),         # an ulp beyond
    (Circle2(P(0, 0), 0.0), Segment2(P(-1, 0), P(1, 0)), True),               # a point on the segment
    (Circle2(P(0, 0), 2.0), Circle2(P(2, 2), 2.0), True),                      # touching circles
    (Circle2(P(0, 0), 2.0), Circle2(P(2, np.nextafter(2, 3)), 2.0), False),
    (Circle2(P(0, 0), 1.0), Triangle2(P(1, -1), P(2, 0), P(1, 1)), True),
    (Bbox2(0, 0, 1, 1), Line2(1, 1, -2), True),                                # through a corner
    (Bbox2(0, 0, 1, 1), Ray2(P(2, 2), P(3, 3)), False),
    (Bbox2(0, 0, 1, 1), Circle2(P(2, 1), 1.0), True),
    (IsoRectangle2(P(0, 0), P(1, 1)), Triangle2(P(1, 1), P(2, 1), P(1, 2)), True),
    (P(0.5, 0.5), Segment2(P(0, 0), P(1, 1)), True),
    (P(0.1, 0.3), Line2(P(0, 0), P(0.1 * 3, 0.3 * 3)), False),
])
def test_do_intersect_with_unbounded_shapes_and_circles(a, b, meet):
    assert tarvelo.do_intersect(a, b) is meet
    assert tarvelo.do_intersect(b, a) is meet


def test_intersection_pairs_the_library_does_not_construct():
    with pytest.raises(TypeError, match="no intersection of tarvelo_core.Circle2 and tarvelo_core.Line2"):
        tarvelo.intersection(Circle2(P(0, 0), 1.0), Line2(1, 0, 0))
    with pytest.raises(TypeError, match="no intersection of tarvelo_core.Bbox2 and tarvelo_core.Ray2"):
        tarvelo.intersection(Bbox2(0, 0, 1, 1), Ray2(P(0, 0), P(1, 1)))


# ---- Squared distances -------------------------------------------------------

@pytest.mark.parametrize("kind, make, oracle", [
    (Segment2, lambda rng: rng.uniform(-1, 1, (N, 2, 2)), point_segment),
    (Line2, lambda rng: rng.uniform(-1, 1, (N, 3)), point_line),
    (Point2, lambda rng: rng.uniform(-1, 1, (N, 2)), lambda p, q: (fr(p)[0] - fr(q)[0]) ** 2 + (fr(p)[1] - fr(q)[1]) ** 2),
])
def test_squared_distances_are_the_rational_value_rounded_to_nearest(kind, make, oracle):
    rng = np.random.default_rng(5)
    pts, shapes = rng.uniform(-1, 1, (N, 2)), make(rng)
    if kind is Segment2:
        shapes[:20, 1] = shapes[:20, 0]  # zero-length segments are points
    expected = [float(oracle(p, s)) for p, s in zip(pts, shapes)]
    rows = exact.squared_distance(pts, shapes, kind=kind)
    assert [bits(v) for v in rows] == [bits(v) for v in expected]
    objects = tarvelo.to_objects(shapes, kind)
    assert [bits(exact.squared_distance(P(*p), o)) for p, o in zip(pts, objects)] == [bits(v) for v in expected]
    assert [bits(exact.squared_distance(o, P(*p))) for p, o in zip(pts, objects)] == [bits(v) for v in expected]


def test_squared_distances_between_shapes():
    s = Segment2(P(0, 0), P(2, 0))
    cases = [
        (s, Segment2(P(1, 1), P(1, 3)), 1.0),
        (s, Segment2(P(0.1, 0.1), P(0.3, 0.1)), float(F(0.1) ** 2)),
        (s, Ray2(P(3, 1), P(4, 1)), 2.0),
        (s, Line2(0, 1, -0.5), 0.25),
        (Line2(0, 1, -0.5), Line2(0, 2, 1), 1.0),
        (Line2(1, 1, 0), Ray2(P(1, 1), P(2, 2)), 2.0),
        (Line2(1, 1, 0), Ray2(P(1, 1), P(0, 1)), 0.0),
        (Triangle2(P(0, 0), P(1, 0), P(0, 1)), P(1, 1), 0.5),
        (Triangle2(P(0, 0), P(1, 0), P(0, 1)), Triangle2(P(2, 0), P(3, 0), P(2, 1)), 1.0),
        (Ray2(P(0, 0), P(1, 0)), Ray2(P(-1, 1), P(-2, 1)), 2.0),
    ]
    for a, b, expected in cases:
        assert exact.squared_distance(a, b) == expected
        assert exact.squared_distance(b, a) == expected


# ---- Refusals ---------------------------------------------------------------

NAN, INF = math.nan, math.inf


@pytest.mark.parametrize("call, message", [
    (lambda: exact.orientation(P(0, 0), P(1, 1), P(NAN, 0)), "r: NaN or infinite value"),
    (lambda: exact.side_of_oriented_circle(P(INF, 0), P(1, 1), P(0, 1), P(0, 0)), "p: NaN or infinite value"),
    (lambda: exact.side_of_bounded_circle(P(0, 0), P(1, 1), P(2, 2), P(0, 1)),
     "r: collinear with p and q: no circle passes through the three"),
    (lambda: exact.bounded_side(Triangle2(P(0, 0), P(1, 1), P(2, 2)), P(3, 3)),
     "shape: degenerate triangle: its vertices are collinear"),
    (lambda: exact.oriented_side(Line2(0, 0, 1), P(0, 0)), "shape: not a line: a and b are both zero"),
    (lambda: exact.has_on(Ray2(P(1, 1), P(1, 1)), P(1, 1)), "shape: no direction: its two points coincide"),
    (lambda: exact.bounded_side(Circle2(P(0, 0), -1.0), P(0, 0)), "shape: negative squared radius"),
    (lambda: exact.bounded_side([2, 0, 1, 1], P(0, 0), kind=IsoRectangle2),
     "shape: inverted: a minimum exceeds its maximum"),
    (lambda: tarvelo.do_intersect(Bbox2(), P(0, 0)), "a: NaN or infinite value"),
    (lambda: tarvelo.intersection(Segment2(P(0, 0), P(1, NAN)), Line2(1, 1, 1)), "a: NaN or infinite value"),
    (lambda: exact.squared_distance(P(0, 0), Line2(0, 0, 0)), "b: not a line: a and b are both zero"),
    (lambda: exact.orientation(np.zeros((3, 2)), [[0, 0], [1, 1], [NAN, 2]], np.ones(2)),
     r"q\[2\]: NaN or infinite value"),
    (lambda: exact.orientation(np.zeros((2, 3, 2)), np.full((3, 2), INF), np.ones(2)),
     r"q\[0\]: NaN or infinite value"),
    (lambda: exact.orientation(np.zeros((2, 3, 2)), np.ones(2), np.where(np.arange(12).reshape(2, 3, 2) == 9, NAN, 1)),
     r"r\[1, 1\]: NaN or infinite value"),
    (lambda: exact.bounded_side([[0, 0, 1, 1], [0, 0, 1, 0]], P(0, 0), kind=Circle2),
     r"shape\[1\]: orientation other than 1 or -1"),
    (lambda: tarvelo.intersection(np.zeros((2, 2, 2)), [[[0, 0], [1, 1]], [[INF, 0], [1, 1]]]),
     r"b\[1\]: NaN or infinite value"),
    (lambda: exact.squared_distance(np.zeros((4, 2)), np.array([[1, 1, 1]] * 3 + [[0, 0, 1]]), kind=Line2),
     r"b\[3\]: not a line: a and b are both zero"),
])
def test_inputs_without_an_exact_answer_are_refused(call, message):
    with pytest.raises(ValueError, match=f"^{message}$"):
        call()


@pytest.mark.parametrize("function", [tarvelo.intersection, tarvelo.do_intersect])
@pytest.mark.parametrize("a, b, passed", [
    (tarvelo.Polygon2([(0, 0), (1, 0), (0, 1)]), P(0, 0), "a: .*; got Polygon2"),
    (P(0, 0), np.zeros((3, 2, 2)), "a: .*; got Point2 with an array"),
    (np.zeros((3, 2, 2)), Vector2(1, 1), "b: .*; got Vector2"),
])
def test_what_is_not_intersectable_is_named_with_what_is(function, a, b, passed):
    with pytest.raises(TypeError, match=f"^{passed}$") as refusal:
        function(a, b)
    assert (f"{function.__name__} takes two of Point2, Line2, Segment2, Ray2, Triangle2, IsoRectangle2, Bbox2, "
            "Circle2, or arrays of segments (..., 2, 2) (a Segment2 standing for one)") in str(refusal.value)


# A refused point is named as the caller named it, for one object as for an
# array of points.
@pytest.mark.parametrize("function, shape", [
    (exact.oriented_side, Line2(1, 1, 0)), (exact.oriented_side, Triangle2(P(0, 0), P(1, 0), P(0, 1))),
    (exact.oriented_side, Circle2(P(0, 0), 1.0)), (exact.bounded_side, Triangle2(P(0, 0), P(1, 0), P(0, 1))),
    (exact.bounded_side, Circle2(P(0, 0), 1.0)), (exact.bounded_side, IsoRectangle2(P(0, 0), P(1, 1))),
    (exact.has_on, Line2(1, 1, 0)), (exact.has_on, Segment2(P(0, 0), P(1, 1))), (exact.has_on, Ray2(P(0, 0), P(1, 1))),
])
def test_side_tests_name_the_points_argument(function, shape):
    with pytest.raises(ValueError, match=r"^points: NaN or infinite value$"):
        function(shape, points=P(NAN, 0))
    with pytest.raises(ValueError, match=r"^points\[1\]: NaN or infinite value$"):
        function(shape, points=[[0, 0], [INF, 0]])


# Orientation and in-circle check a row only where the double filter cannot
# decide it or answers 0; a non-finite coordinate must be refused wherever it
# sits. Rows of points in general position, and rows on a vertical or a
# horizontal line, where the filter answers 0 from the other coordinates.
NON_FINITE_ROWS = {
    "general": [[0.0, 0.0], [1.0, 0.25], [0.5, 1.0], [0.3, 0.4]],
    "vertical": [[0.0, 0.0], [0.0, 1.0], [0.0, 2.0], [0.0, 3.0]],
    "horizontal": [[0.0, 5.0], [1.0, 5.0], [2.0, 5.0], [3.0, 5.0]],
}


@pytest.mark.parametrize("function", [exact.orientation, exact.side_of_oriented_circle])
@pytest.mark.parametrize("rows", NON_FINITE_ROWS.values(), ids=NON_FINITE_ROWS.keys())
def test_every_non_finite_coordinate_is_refused(function, rows):
    arity = 3 if function is exact.orientation else 4
    for bad in (NAN, INF, -INF):
        for operand in range(arity):
            for coordinate in range(2):
                arrays = [np.tile(rows[k], (3, 1)) for k in range(arity)]
                arrays[operand][1, coordinate] = bad
                with pytest.raises(ValueError, match=rf"^{'pqrs'[operand]}\[1\]: NaN or infinite value$"):
                    function(*arrays)


def test_first_non_finite_row_is_named_whichever_way_it_is_found():
    # Row 1 is answered 0 by the double filter (its NaN x hides behind equal
    # x's), row 2 goes past the filter (an infinity); reversed, the latter
    # comes first. Either must be named when it comes first.
    p, q, r = np.zeros((3, 2)), np.tile([0.0, 1.0], (3, 1)), np.tile([0.0, 2.0], (3, 1))
    r[1, 0], q[2, 0] = NAN, INF
    with pytest.raises(ValueError, match=r"^r\[1\]: NaN or infinite value$"):
        exact.orientation(p, q, r)
    with pytest.raises(ValueError, match=r"^q\[0\]: NaN or infinite value$"):
        exact.orientation(p[::-1], q[::-1], r[::-1])


# Every kind of degenerate object, against every other, through every
# function: run in a child process, since a failure inside GMP or an
# assertion of the library would end the process instead of raising.
DEGENERATE_SWEEP = r"""
import itertools, tarvelo
from tarvelo import exact
from tarvelo_core import *
P = Point2
pool = [P(1, 1), P(0, 0), Line2(1, -1, 0), Segment2(P(1, 1), P(1, 1)), Segment2(P(0, 0), P(2, 2)),
        Ray2(P(1, 1), P(2, 2)), Triangle2(P(0, 0), P(1, 1), P(2, 2)), Triangle2(P(1, 1), P(1, 1), P(1, 1)),
        Triangle2(P(0, 0), P(2, 2), P(2, 2)), Circle2(P(1, 1), 0.0), Circle2(P(0, 0), 0.0, -1),
        IsoRectangle2(P(1, 1), P(1, 1)), IsoRectangle2(P(0, 0), P(2, 0)), Bbox2(1, 1, 1, 1), Bbox2(0, 0, 2, 0),
        Line2(0, 1, -1), Ray2(P(0, 0), P(1, 0)), Segment2(P(-1, 1), P(3, 1)), Triangle2(P(0, 0), P(2, 0), P(1, 1)),
        Circle2(P(0, 0), 2.0), IsoRectangle2(P(0, 0), P(1, 1))]
measurable = (Point2, Line2, Segment2, Ray2, Triangle2)
for a, b in itertools.product(pool, repeat=2):
    tarvelo.do_intersect(a, b)
    if isinstance(a, measurable) and isinstance(b, measurable):
        exact.squared_distance(a, b)
    # A TypeError for the pairs CGAL constructs no intersection of, or
    # shapes a side test does not take; a ValueError for a degenerate
    # triangle's sides.
    for f in (tarvelo.intersection, exact.bounded_side, exact.oriented_side, exact.has_on):
        try:
            f(a, b)
        except (TypeError, ValueError):
            pass
for p, q, r in itertools.product(pool[:2], repeat=3):
    for f in (exact.orientation, exact.are_ordered_along_line, exact.compare_distance_to_point):
        f(p, q, r)
    for f in (exact.side_of_oriented_circle, exact.side_of_bounded_circle):
        try:
            f(p, q, r, P(0.5, 0.5))
        except ValueError:
            pass
"""


def test_degenerate_objects_never_stop_the_process():
    done = subprocess.run([sys.executable, "-c", DEGENERATE_SWEEP], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr


def test_degenerate_answers():
    point_segment = Segment2(P(1, 1), P(1, 1))
    assert tarvelo.intersection(point_segment, Segment2(P(0, 0), P(2, 2))).__repr__() == "Point2(1.000000, 1.000000)"
    assert tarvelo.do_intersect(Triangle2(P(0, 0), P(1, 1), P(2, 2)), P(3, 3)) is False
    assert tarvelo.do_intersect(Triangle2(P(0, 0), P(1, 1), P(2, 2)), P(1.5, 1.5)) is True
    assert tarvelo.do_intersect(Circle2(P(1, 1), 0.0), P(1, 1)) is True
    assert exact.squared_distance(Triangle2(P(0, 0), P(1, 1), P(2, 2)), P(0, 2)) == 2.0
    assert exact.has_on(point_segment, P(1, 1)) is True
    assert exact.bounded_side(Circle2(P(1, 1), 0.0), P(1, 1)) == 0


# ---- Arrays: broadcasting and threads ---------------------------------------

def test_array_forms_broadcast_and_keep_shapes():
    rng = np.random.default_rng(9)
    p = rng.uniform(-1, 1, (4, 1, 2))
    q = rng.uniform(-1, 1, (3, 2))
    r = P(0.25, 0.5)
    result = exact.orientation(p, q, r)
    assert result.shape == (4, 3) and result.dtype == np.int8
    assert result.tolist() == [[det_orientation(p[i, 0], q[j], (0.25, 0.5)) for j in range(3)] for i in range(4)]
    assert exact.has_on(Segment2(P(0, 0), P(1, 1)), np.empty((0, 2))).shape == (0,)
    points, kind = tarvelo.intersection(np.zeros((0, 2, 2)), Segment2(P(0, 0), P(1, 1)))
    assert points.shape == (0, 2) and kind.shape == (0,)


def test_loops_run_in_threads_at_once():
    a, b = crossing_segments(np.random.default_rng(13))
    a, b = np.tile(a, (25, 1, 1)), np.tile(b, (25, 1, 1))
    serial = [tarvelo.intersection(a, b)[0], exact.squared_distance(a[:, 0], b, kind=Segment2)]
    results = []

    def work():
        results.append([tarvelo.intersection(a, b)[0], exact.squared_distance(a[:, 0], b, kind=Segment2)])

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(results) == 4
    for points, distances in results:
        assert points.tobytes() == serial[0].tobytes() and distances.tobytes() == serial[1].tobytes()


# ---- The gallery's picture of the two orientation maps ----------------------

def test_exact_orientation_example(tmp_path, monkeypatch):
    examples = Path(__file__).resolve().parent.parent / "examples"
    monkeypatch.syspath_prepend(str(examples))
    gallery = importlib.import_module("exact_orientation")
    points = gallery.grid_points(12)
    expected = [[det_orientation(p, (12, 12), (24, 24)) for p in row] for row in points]
    assert gallery.exact_signs(points) == expected
    assert gallery.double_signs(points) != expected

    path = tmp_path / "exact_orientation.svg"
    done = subprocess.run([sys.executable, str(examples / "exact_orientation.py"), str(path)],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    # Each map's cells of one sign are a group of boxes, NAME-signS.
    cells = Counter({group.get("id"): len(group.findall(f"{SVG}path") + group.findall(f"{SVG}defs/{SVG}path"))
                     for group in ET.parse(path).getroot().iter(SVG + "g") if "-sign" in group.get("id", "")})
    size = gallery.SIZE
    # The exact map: collinear on the diagonal, one sign on each side of it;
    # beside it the double formula's map.
    exact_cells = Counter({"exact-sign0": size, "exact-sign1": size * (size - 1) // 2,
                           "exact-sign-1": size * (size - 1) // 2})
    double_cells = Counter(f"double-sign{s}" for row in gallery.double_signs(gallery.grid_points()) for s in row)
    assert cells == exact_cells + double_cells
    wrong = int(done.stdout.split()[0])
    assert 0 < wrong < size * size
