"""Squared distances from points in doubles: each row against the double
kernel's own squared_distance (called directly by the native test module
kernel_reference) bit for bit; polylines against the least of their edges'
rows, over inputs that put points on edges, at vertices and where the
pruning of far edges is closest to changing a bit; polygons by their exact
side test; and the refusals of bad input."""


import numpy as np
import pytest
import tarvelo
from tarvelo import Circle2, Line2, Point2, Polygon2, Ray2, Segment2, Triangle2

from bits import same_value, sample_numbers

SPECIAL = [0.0, -0.0, 1.0, -1.0, 0.5, 3.0, np.inf, -np.inf, np.nan, 5e-324, 1e-300, 1e300, 1.7976931348623157e308,
           0.1]
ROWS = 2049  # from 2048 rows on, the loops run without the GIL; odd, so the last row is alone
CORE = {Segment2: (2, 2), Ray2: (2, 2), Line2: (3,), Triangle2: (3, 2)}
OBJECTS = {Segment2: tarvelo.segments, Ray2: tarvelo.rays, Line2: tarvelo.lines, Triangle2: tarvelo.triangles}


def numbers(source, shape, seed):
    return sample_numbers(SPECIAL, source, shape, seed)


def same_rows(actual, expected):
    return all(same_value(a, e) for a, e in zip(np.asarray(actual).ravel().tolist(), expected))


def same_bits(actual, expected):
    """Equal arrays bit for bit, a NaN of either sign matching a NaN."""
    nan = np.isnan(expected)
    return (np.array_equal(np.isnan(actual), nan)
            and actual[~nan].view(np.int64).tolist() == expected[~nan].view(np.int64).tolist())


@pytest.mark.parametrize("source", ["special", "random", "grid"])
@pytest.mark.parametrize("kind", [Segment2, Ray2, Line2, Triangle2])
def test_each_row_is_the_kernels_squared_distance(kernel, kind, source):
    points = numbers(source, (ROWS, 2), 1)
    shapes = numbers(source, (ROWS,) + CORE[kind], 2)
    if kind is Ray2:  # a ray needs two distinct points to be made as an object
        same_points = (shapes[:, 0] == shapes[:, 1]).all(axis=1)
        shapes[same_points, 1] += 1.0
    if kind is Line2:
        shapes[(shapes[:, 0] == 0) & (shapes[:, 1] == 0), 0] = 2.0
    expected = [kernel.squared_distance(p, s) for p, s in zip(tarvelo.points(points), OBJECTS[kind](shapes))]
    assert same_rows(tarvelo.squared_distance(points, shapes, kind=kind), expected)
    # Views with strides, and one object against many points.
    assert same_rows(tarvelo.squared_distance(points[::-1], shapes[::-1], kind=kind), expected[::-1])
    one = OBJECTS[kind](shapes[7])
    assert same_rows(tarvelo.squared_distance(points, one), [kernel.squared_distance(p, one)
                                                             for p in tarvelo.points(points)])


def test_points_arrays_stay_points_and_objects_name_their_class():
    p = np.array([[0.0, 0.0], [3.0, 4.0]])
    assert tarvelo.squared_distance(p, p[::-1]).tolist() == [25.0, 25.0]
    # (2, 2) is two points unless kind says segments.
    assert tarvelo.squared_distance([0.0, 3.0], p).tolist() == [9.0, 10.0]
    assert tarvelo.squared_distance([0.0, 3.0], p, kind=Segment2) == 3.24  # 9 ** 2 / 25, correctly rounded
    s = Segment2(Point2(0, 0), Point2(3, 4))
    assert tarvelo.squared_distance(Point2(0, 3), s) == 3.24
    assert isinstance(tarvelo.squared_distance(Point2(0, 3), s), np.float64)


def wiggle(count, scale=1.0, offset=0.0, seed=3):
    t = np.linspace(-3, 3, count)
    noise = np.random.default_rng(seed).normal(scale=0.05, size=count)
    return offset + scale * np.column_stack([t + noise, np.sin(2 * t) + noise[::-1]])


def edges_of(vertices, closed):
    ends = np.roll(vertices, -1, axis=0)
    edges = np.stack([vertices, ends], axis=1)
    return edges if closed else edges[:-1]


def least_over_edges(points, vertices, closed):
    edges = edges_of(vertices, closed)
    rows = tarvelo.squared_distance(points[:, None, :], edges[None], kind=Segment2)
    return rows.min(axis=1)


def near_points(vertices, count, spread, seed):
    """Points near the polyline: its vertices, points along its edges, and
    points a little off them."""
    rng = np.random.default_rng(seed)
    i = rng.integers(0, len(vertices) - 1, count)
    t = rng.choice([0.0, 0.5, 1.0, rng.random()], count)[:, None]
    along = vertices[i] + t * (vertices[i + 1] - vertices[i])
    return along + rng.normal(scale=spread, size=(count, 2)) * rng.integers(0, 2, (count, 1))


POLYLINES = {
    "wiggle": wiggle(101),
    "grid walk": np.cumsum(np.random.default_rng(4).integers(-1, 2, (300, 2)), axis=0).astype(np.float64),
    # Far from the origin, where the rule's rounding is largest against the
    # distances.
    "far offset": wiggle(200, scale=1e-3, offset=1e8),
    # Edges of 1e-200 and shorter: their runs are never skipped.
    "tiny edges": np.concatenate([wiggle(40), wiggle(20, scale=1e-200, offset=0.5), wiggle(40, offset=3)]),
    # Beyond 2^400, every edge is measured.
    "huge": wiggle(50, scale=1e300),
    "one edge": np.array([[0.0, 0.0], [1.0, 1.0]]),
}


@pytest.mark.parametrize("closed", [False, True])
@pytest.mark.parametrize("name", POLYLINES)
def test_polyline_is_the_least_over_its_edges(name, closed):
    vertices = POLYLINES[name]
    scale = np.abs(vertices).max()
    spread = np.ptp(vertices, axis=0).max() or 1.0
    points = np.concatenate([near_points(vertices, 1500, spread * 1e-3, 5),
                             vertices.mean(axis=0) + np.random.default_rng(6).normal(scale=spread, size=(1500, 2))])
    points = points[np.all(np.abs(points) <= max(scale, 1.0) * 4, axis=1)]
    got = tarvelo.polyline_squared_distance(points, vertices, closed=closed)
    assert same_bits(got, least_over_edges(points, vertices, closed))


def test_polyline_vertices_and_rings():
    ring = np.array([[0.0, 0.0], [4.0, 0.0], [4.0, 3.0], [0.0, 0.0]])
    points = np.array([[2.0, 2.0], [5.0, 3.0], [0.0, 0.0], [-1.0, 0.0]])
    open_rows = least_over_edges(points, ring, False)
    assert tarvelo.polyline_squared_distance(points, ring).tolist() == open_rows.tolist()
    # Closed: the repeated first vertex is dropped, as Polygon2 drops it.
    closed = tarvelo.polyline_squared_distance(points, ring, closed=True)
    assert closed.tolist() == least_over_edges(points, ring[:-1], True).tolist()
    assert tarvelo.polyline_squared_distance(points, [Point2(0, 0), Point2(4, 0)]).tolist() == [4.0, 10.0, 0.0, 1.0]
    assert tarvelo.polyline_squared_distance(Point2(2, 2), ring).shape == ()
    assert tarvelo.polyline_squared_distance(np.empty((0, 3, 2)), ring).shape == (0, 3)


@pytest.mark.parametrize("orientation", [1, -1])
def test_polygon_is_zero_inside_and_on_its_boundary(orientation):
    corners = np.array([[0.0, 0.0], [4.0, 0.0], [4.0, 3.0], [2.0, 1.0], [0.0, 3.0]])[::orientation]
    polygon = Polygon2(corners)
    points = np.concatenate([np.random.default_rng(7).uniform(-2, 6, (3000, 2)), corners, [[2.0, 0.0], [3.0, 2.0]]])
    side = polygon.bounded_side(points)
    got = tarvelo.squared_distance(points, polygon)
    outside = least_over_edges(points, corners, True)
    assert got[side >= 0].view(np.int64).tolist() == [0] * int((side >= 0).sum())  # +0.0, not -0.0
    assert got[side < 0].tolist() == outside[side < 0].tolist()
    assert (side == 0).sum() >= 7 and (side == 1).any() and (side == -1).any()
    assert tarvelo.squared_distance(Point2(5, 0), polygon) == 1.0


POINTS = np.zeros((3, 2))
LINE = np.array([[0.0, 0.0], [1.0, 0.0], [1.0, 1.0]])


@pytest.mark.parametrize("call, error, message", [
    (lambda: tarvelo.polyline_squared_distance([[0, 0], [np.nan, 1]], LINE), ValueError,
     r"^points\[1\]: NaN or infinite value$"),
    (lambda: tarvelo.polyline_squared_distance(np.full((2, 2, 2), np.inf), LINE), ValueError,
     r"^points\[0, 0\]: NaN or infinite value$"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, [[0, 0], [1, 1], [2, np.inf]]), ValueError,
     r"^vertices\[2\]: NaN or infinite value$"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, [[0, 0]]), ValueError,
     r"^vertices: a polyline needs at least 2 vertices, got 1$"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, [[0, 0], [0, 0]], closed=True), ValueError,
     r"^vertices: a polyline needs at least 2 vertices, got 1$"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, np.zeros((2, 3))), ValueError, r"^vertices: expected points"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, np.zeros((2, 2, 2))), ValueError,
     r"^vertices: expected points of shape \(n, 2\)"),
    (lambda: tarvelo.polyline_squared_distance(np.zeros((3, 3)), LINE), ValueError, r"^points: expected points"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, [Point2(0, 0), Segment2(Point2(0, 0), Point2(1, 1))]), TypeError,
     r"^vertices\[1\]: expected Point2"),
    (lambda: tarvelo.polyline_squared_distance(POINTS, "ab"), TypeError, r"^vertices: expected points"),
    (lambda: tarvelo.squared_distance(POINTS, np.zeros((3, 2, 2)), kind=Circle2), TypeError,
     r"^q: expected one of Point2, Segment2, Ray2, Line2, Triangle2"),
    (lambda: tarvelo.squared_distance(POINTS, Circle2(Point2(0, 0), 1.0)), TypeError, r"^q: expected one of Point2, Segment2"),
    (lambda: tarvelo.squared_distance(POINTS, np.zeros((3, 3)), kind=Segment2), ValueError,
     r"^q: expected segments"),
    (lambda: tarvelo.squared_distance(POINTS, np.zeros((2, 2, 2)), kind=Segment2), ValueError,
     r"^shapes do not broadcast"),
    (lambda: tarvelo.squared_distance(POINTS, Polygon2(LINE), kind=Segment2), TypeError,
     r"^q: a Polygon2 given with kind=Segment2$"),
    (lambda: tarvelo.squared_distance([[np.nan, 0]], Polygon2(LINE)), ValueError, r"^points\[0\]: NaN"),
    (lambda: tarvelo.squared_distance(POINTS, Polygon2([[0, 0], [2, 2], [2, 0], [0, 2]])), ValueError,
     r"not simple"),
])
def test_bad_arguments_are_refused_with_their_name(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_empty_inputs_give_empty_results():
    empty = np.empty((0, 2))
    assert tarvelo.squared_distance(empty, Segment2(Point2(0, 0), Point2(1, 1))).shape == (0,)
    assert tarvelo.squared_distance(empty, np.empty((0, 3, 2)), kind=Triangle2).shape == (0,)
    assert tarvelo.polyline_squared_distance(empty, LINE).shape == (0,)
    assert tarvelo.squared_distance(empty, Polygon2(LINE)).shape == (0,)
