"""The benchmark's own code: its pure-Python mirror and its plain pybind11
binding (tarvelo_baseline) compute the module's formulas (the same doubles,
bit for bit), and every measured statement still runs against the module and
the mirror. No timing here."""

import math
import random
import sys
from pathlib import Path

import pytest
import tarvelo_core as tc

from bits import same, same_value

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "bench"))
import pure_python as pp  # noqa: E402
import run as bench_run  # noqa: E402

rng = random.Random(20261215)
# Small integers make ties, collinear points and axis-parallel lines common;
# the rest are arbitrary doubles of mixed magnitude and sign.
COORDS = [float(rng.randint(-3, 3)) for _ in range(60)] + [rng.uniform(-1e3, 1e3) for _ in range(60)]
COORDS += [rng.choice([-1, 1]) * rng.random() * 10.0 ** rng.randint(-300, 300) for _ in range(30)]


def coords(n):
    return [rng.choice(COORDS) for _ in range(n)]


def point_pairs(n):
    return [(tc.Point2(x, y), pp.Point2(x, y)) for x, y in zip(coords(n), coords(n))]


CASES = 300


def orientation_value(r):
    return 1 if r.left_turn() else (-1 if r.right_turn() else 0)


def check_points_vectors_and_orientation(a, b, c, pa, pb, pc):
    v, pv = a - b, pa - pb
    assert same((v.x, v.y), (pv.x, pv.y))
    w, pw = v * c.x, pv * pc.x
    assert same((w.x, w.y), (pw.x, pw.y))
    assert orientation_value(tc.orientation(a, b, c)) == pp.orientation(pa, pb, pc).value


def check_lines_segments_and_directions(a, b, c, pa, pb, pc):
    line, mirror = tc.Line2(a, b), pp.Line2.through(pa, pb)
    assert same((line.a, line.b, line.c), (mirror.a, mirror.b, mirror.c))
    if not any(math.isnan(x) for x in (line.a, line.b, line.c)):  # Python prints -nan as nan
        assert repr(line) == repr(mirror)
    assert tc.Segment2(a, b).has_on(c) == pp.Segment2(pa, pb).has_on(pc)
    d, e = tc.Direction2(a.x, a.y), tc.Direction2(b.x, b.y)
    assert (d < e) == (pp.Direction2(pa.x, pa.y) < pp.Direction2(pb.x, pb.y))


def test_segment_has_on_its_own_points():
    a, b = (tc.Point2(0, 0), pp.Point2(0.0, 0.0)), (tc.Point2(4, 2), pp.Point2(4.0, 2.0))
    for x, y in [(2.0, 1.0), (4.0, 2.0), (6.0, 3.0), (2.0, 1.5)]:
        expected = tc.Segment2(a[0], b[0]).has_on(tc.Point2(x, y))
        assert pp.Segment2(a[1], b[1]).has_on(pp.Point2(x, y)) is expected


def check_triangles_and_circles(a, b, c, p, pa, pb, pc, ppt):
    assert tc.Triangle2(a, b, c).bounded_side(p) == pp.Triangle2(pa, pb, pc).bounded_side(ppt)
    if tc.orientation(a, b, c).collinear():
        return  # Python raises ZeroDivisionError where the module divides by zero
    circle, mirror = tc.Circle2(a, b, c), pp.Circle2.through(pa, pb, pc)
    center = circle.center()
    # Which operand's NaN a product passes on is the compiler's choice, so a NaN
    # matches a NaN of either sign here.
    got, expected = (center.x, center.y, circle.squared_radius()), (mirror.cx, mirror.cy, mirror.squared_radius)
    assert all(same_value(g, e) for g, e in zip(got, expected))
    assert circle.orientation() == mirror.orientation


def test_triangle_boundary_cases():
    corners = [(0.0, 0.0), (4.0, 0.0), (0.0, 3.0)]
    triangle = tc.Triangle2(*(tc.Point2(*v) for v in corners))
    mirror = pp.Triangle2(*(pp.Point2(*v) for v in corners))
    for x, y in [(1.0, 1.0), (2.0, 0.0), (0.0, 0.0), (6.0, 0.0), (2.0, 1.5), (5.0, 5.0)]:
        assert mirror.bounded_side(pp.Point2(x, y)) == triangle.bounded_side(tc.Point2(x, y))


@pytest.mark.parametrize("center", [(0.1, 0.2), (-3.7, 1e-3), (1e16, -2.5), (0.0, -0.0), (-0.0, 1.0)])
@pytest.mark.parametrize("squared_radius", [2.0, 0.01, 1.0, 7.3e-12, 4.0e30, 0.0])
def test_circle_box_rounds_outward_like_the_module(center, squared_radius):
    box = tc.Circle2(tc.Point2(*center), squared_radius).bbox()
    mirror = pp.Circle2(center[0], center[1], squared_radius, 1).bbox()
    assert same((box.xmin, box.ymin, box.xmax, box.ymax), (mirror.xmin, mirror.ymin, mirror.xmax, mirror.ymax))


def check_boxes(case):
    first, second = tc.Bbox2(*case[:4]) + tc.Bbox2(*case[4:]), pp.Bbox2(*case[:4]) + pp.Bbox2(*case[4:])
    assert same((first.xmin, first.ymin, first.xmax, first.ymax), (second.xmin, second.ymin, second.xmax, second.ymax))


def check_general_matrices(case):
    a, b = tc.AffTransformation2(*case[:6]), tc.AffTransformation2(*case[6:12])
    pa, pb = pp.AffTransformation2(*case[:6]), pp.AffTransformation2(*case[6:12])
    product, mirror = a * b, pa * pb
    entries = [product.cartesian(i, j) for i in (0, 1) for j in (0, 1, 2)]
    assert same(entries, (mirror.m00, mirror.m01, mirror.m02, mirror.m10, mirror.m11, mirror.m12))
    p, ppt = tc.Point2(*case[12:]), pp.Point2(*case[12:])
    for image, expected in [(a(p), pa(ppt)), (p.transform(b), ppt.transform(pb))]:
        assert same((image.x, image.y), (expected.x, expected.y))


@pytest.mark.parametrize("check, points", [
    (check_points_vectors_and_orientation, 3),
    (check_lines_segments_and_directions, 3),
    (check_triangles_and_circles, 4),
])
def test_random_points(check, points):
    for _ in range(CASES):
        pairs = point_pairs(points)
        check(*[pair[0] for pair in pairs], *[pair[1] for pair in pairs])


@pytest.mark.parametrize("check, numbers", [(check_boxes, 8), (check_general_matrices, 14)])
def test_random_numbers(check, numbers):
    for _ in range(CASES):
        check(coords(numbers))


def test_line_repr_matches_the_module():
    for coefficients in [(0.8, -0.6, 1.5), (-0.0, 1.0, -1e-7), (1e20, 2.0 / 3.0, -2.5)]:
        assert repr(pp.Line2(*coefficients)) == repr(tc.Line2(*coefficients))


@pytest.mark.parametrize("impl", ["module", "python"])
def test_every_measured_statement_runs(impl):
    modules = {impl: bench_run.load(impl), "shapely": None}
    loops = bench_run.make_loops(impl, modules)
    expected = {op.name for op in bench_run.OPS if op.code(impl) is not None}
    assert {loop.op.name for loop in loops} == expected
    for loop in loops:
        assert loop(3) >= 0 and loop(3, empty=True) >= 0


def test_statements_name_the_same_numbers_for_every_implementation():
    # Module and mirror must be measured on the same inputs, or the ratio
    # compares different work.
    for op in bench_run.OPS:
        if "python" in op.variants:
            setup = op.variants["python"][0]
            assert setup.replace("M.Circle2.through(", "M.Circle2(") == op.setup


@pytest.fixture(scope="module")
def baseline(extensions):
    sys.path.insert(0, str(extensions))
    try:
        import tarvelo_baseline
    finally:
        sys.path.remove(str(extensions))
    return tarvelo_baseline


def test_plain_binding_computes_the_modules_bits(baseline):
    bl = baseline
    for _ in range(CASES):
        xs = coords(14)
        a, b, c, p = (tc.Point2(x, y) for x, y in zip(xs[0:8:2], xs[1:8:2]))
        ba, bb, bc, bp = (bl.Point2(x, y) for x, y in zip(xs[0:8:2], xs[1:8:2]))
        v, bv = a - b, ba - bb
        assert same((v.x, v.y), (bv.x, bv.y))
        w, bw = v * c.x, bv * bc.x
        assert same((w.x, w.y), (bw.x, bw.y))
        assert orientation_value(tc.orientation(a, b, c)) == bl.orientation(ba, bb, bc).value
        for line, mirror in [(tc.Line2(a, b), bl.Line2(ba, bb)),
                             (tc.Line2(a, tc.Direction2(v)), bl.Line2(ba, bl.Direction2(bv))),
                             (tc.Line2(a, v), bl.Line2(ba, bv))]:
            assert same((line.a, line.b, line.c), (mirror.a, mirror.b, mirror.c))
        assert tc.Segment2(a, b).has_on(c) == bl.Segment2(ba, bb).has_on(bc)
        assert (tc.Direction2(a.x, a.y) < tc.Direction2(b.x, b.y)) == (bl.Direction2(a.x, a.y) < bl.Direction2(b.x, b.y))
        assert tc.Triangle2(a, b, c).bounded_side(p) == bl.Triangle2(ba, bb, bc).bounded_side(bp)
        circles = [(tc.Circle2(a, abs(xs[8])), bl.Circle2(ba, abs(xs[8]))),
                   (tc.Circle2(a, b), bl.Circle2(ba, bb)), (tc.Circle2(a), bl.Circle2(ba))]
        if not tc.orientation(a, b, c).collinear():
            circles.append((tc.Circle2(a, b, c), bl.Circle2(ba, bb, bc)))
        for circle, mirror in circles:
            box, other = circle.bbox(), mirror.bbox()
            assert all(same_value(g, e) for g, e in zip((box.xmin, box.ymin, box.xmax, box.ymax),
                                                        (other.xmin, other.ymin, other.xmax, other.ymax)))
        # The benchmark measures general matrices only, which is all the plain
        # binding holds (its other constructors build them as general ones).
        maps = [(tc.AffTransformation2(*xs[8:14]), bl.AffTransformation2(*xs[8:14])),
                (tc.AffTransformation2(*xs[8:12]), bl.AffTransformation2(*xs[8:12]))]
        for t, mirror in maps:
            for image, expected in [(t(p), mirror(bp)), (p.transform(t * t), bp.transform(mirror * mirror))]:
                assert all(same_value(g, e) for g, e in zip((image.x, image.y), (expected.x, expected.y)))
