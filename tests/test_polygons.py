"""tarvelo.convex_hull and tarvelo.Polygon2 against rational arithmetic
(fractions.Fraction): hulls against an exact monotone chain on random,
grid, duplicate-heavy and near-degenerate sets; point location against an
exact crossing test on vertices, edges and points a few ulps off them; the
area against the exact shoelace sum rounded to nearest (float(Fraction)
rounds correctly); what non-simple polygons and bad input get."""

import copy
import math
import pickle
import threading
from fractions import Fraction as F

import numpy as np
import pytest
import tarvelo
from tarvelo import AffTransformation2, Bbox2, Point2, Polygon2, Segment2, Vector2, convex_hull

from bits import bits, nudged


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def exact_hull(rows):
    """Andrew's monotone chain in rationals: the strict corners
    counterclockwise from the lexicographically smallest point."""
    pts = sorted({(F(x), F(y)) for x, y in rows})
    if len(pts) <= 2:
        return pts
    lower, upper = [], []
    for chain, ordered in ((lower, pts), (upper, pts[::-1])):
        for p in ordered:
            while len(chain) >= 2 and cross(chain[-2], chain[-1], p) <= 0:
                chain.pop()
            chain.append(p)
    return lower[:-1] + upper[:-1]


def point_sets():
    rng = np.random.default_rng(13)
    grid = np.array([(x, y) for x in range(12) for y in range(9)], dtype=float)
    on_line = rng.uniform(-1, 1, 300)
    line = np.column_stack((on_line * 3, on_line * 0.1 + 0.3))  # y = 0.1·x/3 + 0.3, each rounded
    square = rng.uniform(0, 1, 60)
    return {
        "random": rng.normal(size=(300, 2)),
        "grid": grid[rng.permutation(len(grid))],
        "duplicates": rng.normal(size=(12, 2))[rng.integers(0, 12, 400)],
        "near a line": nudged(line, rng, ulps=3),
        "near a square's sides": nudged(np.concatenate([
            np.column_stack((square, np.zeros(60))), np.column_stack((np.ones(60), square)),
            np.column_stack((square, np.ones(60))), np.column_stack((np.zeros(60), square))]), rng, ulps=1),
        "collinear": np.array([(3.0, 6.0), (0.0, 0.0), (2.0, 4.0), (1.0, 2.0)]),
        "all equal": np.full((5, 2), 0.1),
        "one point": np.array([[2.0, -1.0]]),
        "empty": np.empty((0, 2)),
    }


POINT_SETS = point_sets()


@pytest.mark.parametrize("name", POINT_SETS)
def test_hull_is_the_exact_hull(name):
    rows = POINT_SETS[name]
    corners, indices = convex_hull(rows, return_indices=True)
    assert corners.dtype == np.float64 and corners.shape == (len(corners), 2)
    assert [(F(x), F(y)) for x, y in corners.tolist()] == exact_hull(rows.tolist())
    assert indices.dtype == np.int64 and np.array_equal(rows[indices], corners)
    assert np.array_equal(convex_hull(rows), corners)


def test_hull_of_point_objects_and_views():
    rows = POINT_SETS["random"]
    expected = convex_hull(rows)
    assert np.array_equal(convex_hull(tarvelo.points(rows)), expected)
    # A reversed, strided view of a larger array: read in place.
    wide = np.zeros((len(rows), 5))
    wide[::-1, 3:1:-1] = rows
    assert np.array_equal(convex_hull(wide[::-1, 3:1:-1]), expected)
    assert np.array_equal(convex_hull(rows.astype(np.float32)), convex_hull(rows.astype(np.float32).astype(float)))
    assert convex_hull([]).shape == (0, 2)


@pytest.mark.parametrize("points, error, text", [
    (np.array([[0.0, 0.0], [1.0, np.nan]]), ValueError, r"points\[1\]: NaN or infinite value"),
    (np.array([[0.0, np.inf]]), ValueError, r"points\[0\]: NaN or infinite value"),
    (np.zeros((4, 3)), ValueError, r"points: expected points of shape \(\.\.\., 2\)"),
    (np.zeros((2, 4, 2)), ValueError, r"points: expected points of shape \(n, 2\)"),
    ("points", TypeError, "points"),
    ([Point2(0, 0), Segment2(Point2(0, 0), Point2(1, 1))], TypeError, r"points\[1\]: expected Point2, got Segment2"),
])
def test_hull_refuses(points, error, text):
    with pytest.raises(error, match=text):
        convex_hull(points)


# ---- Point location ---------------------------------------------------------

def exact_side(vertices, p):
    """1 inside, 0 on the boundary, -1 outside, by the crossing parity of the
    ray to the right in rationals, edges half-open at their lower end."""
    px, py = F(p[0]), F(p[1])
    n, inside = len(vertices), False
    for i in range(n):
        (ax, ay), (bx, by) = ((F(v) for v in vertices[i]), (F(v) for v in vertices[(i + 1) % n]))
        c = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        if c == 0 and min(ax, bx) <= px <= max(ax, bx) and min(ay, by) <= py <= max(ay, by):
            return 0
        if (ay > py) != (by > py) and (c > 0) == (by > ay):
            inside = not inside
    return 1 if inside else -1


def star(n, rng):
    angles = np.sort(rng.uniform(0, 2 * np.pi, n))
    radii = rng.uniform(0.4, 1.0, n)
    return np.column_stack((radii * np.cos(angles), radii * np.sin(angles)))


def comb():
    """A rectilinear comb on integers: many edges level with many query
    heights and vertices in line with each other."""
    top = [(x, 3 if x % 2 == 0 else 1) for x in range(7)]
    ring = [(0, 0), (7, 0)]
    for x, _ in reversed(top):
        ring += [(x + 1, 3 if x % 2 == 0 else 1), (x, 3 if x % 2 == 0 else 1)]
    return np.array(ring, dtype=float)


def query_points(vertices, rng):
    """Vertices, points on edges computed in doubles (on or a hair off),
    those nudged by an ulp or two, and scattered points."""
    a, b = vertices, np.roll(vertices, -1, axis=0)
    t = rng.uniform(0, 1, (len(a), 1))
    on_edges = a + t * (b - a)
    box_low, box_high = vertices.min(axis=0) - 0.5, vertices.max(axis=0) + 0.5
    return np.concatenate([vertices, (a + b) / 2, on_edges, nudged(on_edges, rng, 2), nudged(vertices, rng, 1),
                           rng.uniform(box_low, box_high, (200, 2)), np.round(rng.uniform(box_low, box_high,
                                                                                           (200, 2)) * 2) / 2])


def zigzag():
    """Edges that each span the whole height, so the slab index falls back to
    few slabs."""
    teeth = [(float(i), 10.0 if i % 2 else 0.0) for i in range(41)]
    return np.array(teeth + [(40.0, -1.0), (0.0, -1.0)])


POLYGONS = {"star": star(40, np.random.default_rng(3)), "comb": comb(), "zigzag": zigzag(),
            "clockwise star": star(25, np.random.default_rng(4))[::-1]}


@pytest.mark.parametrize("name", POLYGONS)
def test_point_location_is_exact(name):
    vertices = POLYGONS[name]
    polygon = Polygon2(vertices)
    points = query_points(vertices, np.random.default_rng(11))
    expected = np.array([exact_side(vertices.tolist(), p) for p in points.tolist()], dtype=np.int8)
    assert {-1, 0, 1} <= set(expected.tolist())
    side = polygon.bounded_side(points)
    assert side.dtype == np.int8 and np.array_equal(side, expected)
    orientation = polygon.orientation()
    assert orientation == (1 if exact_area(vertices.tolist()) > 0 else -1)
    assert np.array_equal(polygon.oriented_side(points), expected * orientation)
    assert np.array_equal(polygon.has_on_boundary(points), expected == 0)
    # One Point2 gives the row's answer as a plain int or bool.
    for p, e in list(zip(tarvelo.points(points), expected.tolist()))[::37]:
        assert (polygon.bounded_side(p), polygon.oriented_side(p), polygon.has_on_boundary(p)) == (
            e, e * orientation, e == 0)
        assert type(polygon.bounded_side(p)) is int and type(polygon.has_on_boundary(p)) is bool


def test_point_arrays_broadcast_and_are_not_modified():
    polygon = Polygon2(POLYGONS["star"])
    grid = np.stack(np.meshgrid(np.linspace(-1, 1, 7), np.linspace(-1, 1, 5)), axis=-1)
    before = grid.copy()
    side = polygon.bounded_side(grid)
    assert side.shape == (5, 7) and np.array_equal(grid, before)
    assert np.array_equal(side.ravel(), polygon.bounded_side(grid.reshape(-1, 2)))
    assert polygon.bounded_side(np.empty((0, 2))).shape == (0,)


def test_side_tests_refuse_non_finite_points_by_row():
    polygon = Polygon2(POLYGONS["star"])
    points = np.zeros((3, 4, 2))
    points[2, 1, 0] = np.nan
    with pytest.raises(ValueError, match=r"points\[2, 1\]: NaN or infinite value"):
        polygon.bounded_side(points)
    with pytest.raises(ValueError, match=r"^points: NaN or infinite value"):
        polygon.oriented_side(Point2(math.inf, 0))


def test_point_location_from_threads():
    polygon = Polygon2(star(300, np.random.default_rng(8)))
    points = np.random.default_rng(9).uniform(-1, 1, (50_000, 2))
    expected = polygon.bounded_side(points)
    results = [None] * 4

    def work(i):
        results[i] = polygon.bounded_side(points)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert all(np.array_equal(r, expected) for r in results)


# ---- Area -----------------------------------------------------------------

def exact_area(vertices):
    v = [(F(x), F(y)) for x, y in vertices]
    total = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(v, v[1:] + v[:1]))
    try:
        return float(total / 2)
    except OverflowError:
        return math.inf if total > 0 else -math.inf


def area_cases():
    rng = np.random.default_rng(21)
    s = star(1000, rng)
    return {
        "star": s,
        # Far from the origin the double shoelace cancels away most digits.
        "star far away": s + 1e9,
        "tiny, subnormal area": s * 1e-160,
        # Products beyond the largest double; the area itself is finite.
        "huge, thin": np.array([[-1e160, -1e160], [1e160, 1e160], [1e160, np.nextafter(1e160, np.inf)]]),
        "area beyond the largest double": np.array([[0, 0], [1e300, 0], [0, 1e300]]),
        "clockwise": s[::-1] * 3.3,
        "bow-tie": np.array([[0, 0], [2, 2], [2, 0], [0, 1.5]]),
    }


AREA_CASES = area_cases()


@pytest.mark.parametrize("name", AREA_CASES)
def test_area_is_the_exact_shoelace_sum_rounded_once(name):
    vertices = AREA_CASES[name]
    assert bits(Polygon2(vertices).area()) == bits(exact_area(vertices.tolist()))


def test_area_where_the_double_sum_goes_wrong():
    vertices = AREA_CASES["star far away"]
    x, y = vertices[:, 0], vertices[:, 1]
    double_sum = 0.5 * float(np.dot(x, np.roll(y, -1)) - np.dot(np.roll(x, -1), y))
    assert double_sum != Polygon2(vertices).area() == exact_area(vertices.tolist())


# ---- Non-simple polygons --------------------------------------------------

BOW_TIE = np.array([[0.0, 0.0], [2.0, 2.0], [2.0, 0.0], [0.0, 2.0]])
# Each with CGAL's is_convex answer, which overlooks repeated vertices and
# takes vertices all on one line for a (flat) convex polygon.
NOT_SIMPLE = {
    "crossing edges": (BOW_TIE, False),
    "repeated vertex": (np.array([[0.0, 0.0], [1.0, 0.0], [1.0, 0.0], [1.0, 1.0]]), True),
    "touching a vertex": (np.array([[0.0, 0.0], [4.0, 0.0], [2.0, 2.0], [4.0, 4.0], [0.0, 4.0], [2.0, 0.0]]), False),
    "collinear vertices": (np.array([[0.0, 0.0], [1.0, 1.0], [2.0, 2.0]]), True),
    "doubly wound": (np.array([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]] * 2), False),
}


@pytest.mark.parametrize("name", NOT_SIMPLE)
def test_what_needs_a_simple_polygon_refuses_one_that_is_not(name):
    vertices, convex = NOT_SIMPLE[name]
    polygon = Polygon2(vertices)
    assert polygon.is_simple() is False
    for method in ("orientation", "bounded_side", "oriented_side", "has_on_boundary"):
        args = () if method == "orientation" else (Point2(0.5, 0.25),)
        with pytest.raises(ValueError, match=rf"^{method.replace('has_on_boundary', 'bounded_side')} needs a "
                                             "simple polygon, and this one is not simple"):
            getattr(polygon, method)(*args)
    # These answer for any polygon.
    assert polygon.is_convex() is convex
    assert polygon.area() == exact_area(vertices.tolist())
    assert len(polygon.edges()) == len(polygon) and polygon.bbox() is not None


@pytest.mark.parametrize("vertices, convex", [
    ([(0, 0), (1, 0), (2, 0), (2, 2), (0, 2)], True),  # a vertex in the middle of an edge
    ([(0, 0), (2, 0), (2, 2), (0, 2)], True),
    ([(0, 0), (2, 2), (2, 0)], True),  # clockwise
    ([(0, 0), (2, 0), (1, 0.5), (2, 2), (0, 2)], False),
])
def test_simple_polygons_and_convexity(vertices, convex):
    polygon = Polygon2(vertices)
    assert polygon.is_simple() is True and polygon.is_convex() is convex


# ---- Construction, conversion, the value ----------------------------------

@pytest.mark.parametrize("vertices, error, text", [
    ([(0, 0), (1, 0)], ValueError, "a polygon needs at least 3 vertices, got 2"),
    ([(0, 0), (1, 0), (0, 0)], ValueError, "a polygon needs at least 3 vertices, got 2"),
    ([], ValueError, "a polygon needs at least 3 vertices, got 0"),
    (np.array([[0, 0], [1, 0], [np.inf, 1]]), ValueError, r"vertices\[2\]: NaN or infinite value"),
    ([Point2(0, 0), Point2(1, 0), Point2(0, math.nan)], ValueError, r"vertices\[2\]: NaN or infinite value"),
    (np.zeros((3, 3)), ValueError, r"vertices: expected points of shape \(\.\.\., 2\)"),
    (np.zeros((2, 3, 2)), ValueError, r"vertices: expected points of shape \(n, 2\)"),
    (np.array([["a", "b"]] * 3), TypeError, "vertices"),
    (None, TypeError, "vertices"),
    ([Point2(0, 0), Point2(1, 0), Vector2(0, 1)], TypeError, r"vertices\[2\]: expected Point2, got Vector2"),
])
def test_construction_refuses(vertices, error, text):
    with pytest.raises(error, match=text):
        Polygon2(vertices)


def test_vertices_round_trip_and_never_change():
    rows = np.array([[0.0, -0.0], [2.5, 0.1], [1e-310, 3.0]])
    polygon = Polygon2(rows)
    rows[0, 0] = 9.0  # the polygon keeps its own copy
    out = polygon.vertices()
    assert out.dtype == np.float64 and out.shape == (3, 2)
    assert bits(out[0, 1]) == bits(-0.0) and out[2, 0] == 1e-310
    out[1, 1] = 7.0
    assert polygon.vertices()[1, 1] == 0.1 and np.array_equal(np.asarray(polygon), polygon.vertices())
    assert [(p.x, p.y) for p in polygon] == [tuple(v) for v in polygon.vertices().tolist()]
    assert len(polygon) == 3
    assert Polygon2(list(polygon)) == polygon


def test_edges_bbox_and_transform():
    polygon = Polygon2([(0.1, 0.2), (3.0, -1.0), (2.0, 4.5)])
    edges = polygon.edges()
    assert all(isinstance(e, Segment2) for e in edges)
    assert [((e.source().x, e.source().y), (e.target().x, e.target().y)) for e in edges] == [
        ((0.1, 0.2), (3.0, -1.0)), ((3.0, -1.0), (2.0, 4.5)), ((2.0, 4.5), (0.1, 0.2))]
    rows = polygon.edges(as_array=True)
    assert rows.shape == (3, 2, 2) and rows.dtype == np.float64
    assert rows.tolist() == [[[s.x, s.y], [t.x, t.y]] for s, t in ((e.source(), e.target()) for e in edges)]
    box = polygon.bbox()
    assert isinstance(box, Bbox2) and (box.xmin, box.ymin, box.xmax, box.ymax) == (0.1, -1.0, 3.0, 4.5)
    t = AffTransformation2(0.6, -0.8, 0.3, 0.8, 0.6, -1.7)
    moved = polygon.transform(t)
    assert [(q.x, q.y) for q in moved] == [(p.transform(t).x, p.transform(t).y) for p in polygon]


@pytest.mark.parametrize("ring", [
    [(0, 0), (2, 0), (2, 1), (0, 1), (0, 0)],
    np.array([[0.0, 0.0], [2, 0], [2, 1], [0, 1], [-0.0, 0]]),  # -0.0 is the same point
    [Point2(0, 0), Point2(2, 0), Point2(2, 1), Point2(0, 1), Point2(0, 0)],
])
def test_a_closed_ring_is_the_same_polygon(ring):
    polygon = Polygon2(ring)
    assert len(polygon) == 4 and polygon == Polygon2([(0, 0), (2, 0), (2, 1), (0, 1)])
    assert polygon.is_simple() and polygon.area() == 2.0


def test_polygons_answer_the_package_side_tests():
    polygon = Polygon2([(0, 0), (1, 0), (1, 1), (0, 1)][::-1])  # clockwise
    points = np.array([[0.5, 0.5], [1, 0.5], [2, 2]])
    for side in (tarvelo.bounded_side, tarvelo.exact.bounded_side):
        assert side(polygon, points).tolist() == [1, 0, -1]
    for side in (tarvelo.oriented_side, tarvelo.exact.oriented_side):
        assert side(polygon, points).tolist() == [-1, 0, 1]
    assert tarvelo.bounded_side(polygon, Point2(0.5, 0.5)) == 1


def test_reverse_orientation_keeps_the_first_vertex():
    polygon = Polygon2([(0, 0), (1, 0), (1, 1), (0, 1)])
    reverse = polygon.reverse_orientation()
    assert reverse.vertices().tolist() == [[0, 0], [0, 1], [1, 1], [1, 0]]
    assert (reverse.orientation(), reverse.area()) == (-1, -1.0)


def test_equality_is_cyclic():
    square = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
    polygon = Polygon2(square)
    assert polygon == Polygon2(square[2:] + square[:2])
    assert polygon == Polygon2([(-0.0, 0.0)] + square[1:])  # coordinates compare as numbers
    assert polygon != polygon.reverse_orientation()
    assert polygon != Polygon2(square[:3] + [(0.0, 2.0)])
    assert polygon != Polygon2(square + [(0.0, 0.5)])
    assert (polygon == square) is False and polygon != "square"
    with pytest.raises(TypeError, match="unhashable"):
        hash(polygon)


def test_repr_pickle_and_copy():
    polygon = Polygon2([(0, 0), (1, 0), (0, 1)])
    assert repr(polygon) == ("Polygon2([Point2(0.000000, 0.000000), Point2(1.000000, 0.000000), "
                             "Point2(0.000000, 1.000000)])")
    big = Polygon2(star(100, np.random.default_rng(1)))
    assert repr(big).count("Point2(") == 12 and "... (100 vertices) ..." in repr(big)
    for twin in (pickle.loads(pickle.dumps(polygon)), copy.copy(polygon), copy.deepcopy(polygon)):
        assert twin == polygon and twin is not polygon
