"""tarvelo.ConstrainedDelaunay, tarvelo.triangulate_polygon and tarvelo.mesh
checked as triangulations with exact arithmetic: every triangle
counterclockwise, neighbours that agree, the triangles tiling the hull or
the domain (areas summed in fractions), every constraint present as a chain
of edges, every other edge Delaunay (the exact in-circle test), crossing
points the exact crossing rounded once (tests/rational.py), the mesher's
bounds met by every triangle; and the refusals of bad input."""

import math
from fractions import Fraction as F

import numpy as np
import pytest
import tarvelo
from tarvelo import ConstrainedDelaunay, Point2, Polygon2, Segment2, exact, mesh, triangulate_polygon

import rational


def area2(a, b, c):
    """Twice the signed area of the triangle abc, exactly."""
    return (F(b[0]) - F(a[0])) * (F(c[1]) - F(a[1])) - (F(b[1]) - F(a[1])) * (F(c[0]) - F(a[0]))


def ring_area2(ring):
    return abs(sum(F(p[0]) * F(q[1]) - F(q[0]) * F(p[1]) for p, q in zip(ring, np.roll(ring, -1, axis=0))))


def triangles_area2(points, triangles):
    return sum(area2(*points[t]) for t in triangles)


def star(n, center=(0.0, 0.0), radius=1.0, seed=0):
    """A simple star-shaped ring of n vertices with random radii."""
    rng = np.random.default_rng(seed)
    angles = np.sort(rng.uniform(0, 2 * np.pi, n))
    radii = radius * rng.uniform(0.5, 1.0, n)
    return np.c_[center[0] + radii * np.cos(angles), center[1] + radii * np.sin(angles)]


def check_triangulation(points, triangles, neighbors):
    """Counterclockwise triangles whose neighbours share the edge opposite
    the vertex, both ways."""
    if len(triangles):
        assert (exact.orientation(points[triangles[:, 0]], points[triangles[:, 1]], points[triangles[:, 2]]) == 1).all()
    for t, row in enumerate(neighbors):
        for i, u in enumerate(row):
            if u < 0:
                continue
            edge = {triangles[t, (i + 1) % 3], triangles[t, (i + 2) % 3]}
            j = [k for k in range(3) if set(triangles[u]) - {triangles[u, k]} == edge]
            assert len(j) == 1 and neighbors[u, j[0]] == t


def check_constrained_delaunay(cdt, constraints):
    points, triangles, neighbors = cdt.points, cdt.triangles, cdt.neighbors
    check_triangulation(points, triangles, neighbors)
    # The triangles tile the convex hull, which the hull walks counterclockwise.
    hull = points[cdt.hull]
    if len(triangles):
        assert triangles_area2(points, triangles) == ring_area2(hull)
        turns = exact.orientation(hull, np.roll(hull, -1, axis=0), np.roll(hull, -2, axis=0))
        assert (turns >= 0).all() and tuple(hull[0]) == min(map(tuple, hull))
        boundary = {frozenset((triangles[t, (i + 1) % 3], triangles[t, (i + 2) % 3]))
                    for t, i in zip(*np.nonzero(neighbors < 0))}
        assert boundary == {frozenset(e) for e in zip(cdt.hull, np.roll(cdt.hull, -1))}
        edges_of_triangles = {frozenset((t[i], t[(i + 1) % 3])) for t in triangles for i in range(3)}
        assert edges_of_triangles == {frozenset(e) for e in cdt.edges} and len(cdt.edges) == len(edges_of_triangles)
    assert (cdt.edges[:, 0] < cdt.edges[:, 1]).all()
    constrained = {frozenset(e) for e in cdt.constrained_edges}
    assert constrained <= {frozenset(e) for e in cdt.edges}
    # Every edge that is not constrained is Delaunay: the far vertex of the
    # neighbour is not inside the triangle's circle.
    t, i = np.nonzero(neighbors >= 0)
    u = neighbors[t, i]
    shared = [frozenset((triangles[a, (k + 1) % 3], triangles[a, (k + 2) % 3])) for a, k in zip(t, i)]
    free = np.array([e not in constrained for e in shared], dtype=bool)
    far = np.array([next(v for v in triangles[b] if v not in e) for b, e in zip(u, shared)], dtype=np.int64)
    if free.any():
        tri = triangles[t[free]]
        sides = exact.side_of_oriented_circle(points[tri[:, 0]], points[tri[:, 1]], points[tri[:, 2]],
                                              points[far[free]])
        assert (sides <= 0).all()
    # Each constraint is a chain of constrained edges from one end to the
    # other through vertices on it or made at crossings.
    graph = {}
    for a, b in cdt.constrained_edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set()).add(a)
    for a, b in constraints:
        a, b = cdt.first_index[a], cdt.first_index[b]
        if a == b:
            continue
        pa, pb = points[a], points[b]
        on = {v for v in range(len(points))
              if cdt.is_new[v] or (area2(pa, pb, points[v]) == 0 and rational.dot(
                  rational.sub(rational.point(points[v]), rational.point(pa)),
                  rational.sub(rational.point(points[v]), rational.point(pb))) <= 0)}
        seen, todo = {a}, [a]
        while todo:
            v = todo.pop()
            for w in graph.get(v, ()):
                if w in on and w not in seen:
                    seen.add(w)
                    todo.append(w)
        assert b in seen, (a, b)


def random_segments(rng, count, crossing):
    """count segments of 5 random points each side apart; crossing ones in
    pairs far from the others, so that each pair crosses once."""
    if not crossing:
        points = rng.uniform(-1, 1, (4 * count, 2))
        return points, np.empty((0, 2), dtype=np.int64)
    centers = np.c_[np.arange(1, count + 1) * 10.0, np.zeros(count)]
    ends = rng.uniform(-1, 1, (count, 4, 2))
    ends[:, 0, 0], ends[:, 1, 0] = -abs(ends[:, 0, 0]) - 0.1, abs(ends[:, 1, 0]) + 0.1
    ends[:, 2, 1], ends[:, 3, 1] = -abs(ends[:, 2, 1]) - 0.1, abs(ends[:, 3, 1]) + 0.1
    ends[:, 0, 1] = ends[:, 1, 1] = 0.05 * ends[:, 0, 1]
    ends[:, 2, 0] = ends[:, 3, 0] = 0.05 * ends[:, 2, 0]
    points = (ends + centers[:, None, :]).reshape(-1, 2)
    return points, np.arange(4 * count, dtype=np.int64).reshape(-1, 2)


def grid_case():
    x, y = np.meshgrid(np.arange(6.0), np.arange(6.0))
    points = np.c_[x.ravel(), y.ravel()]
    return points, np.array([[0, 35], [5, 30], [2, 32], [12, 17]])


def duplicates_case():
    rng = np.random.default_rng(3)
    points = rng.integers(0, 4, (40, 2)).astype(float)
    return points, np.array([[0, 1], [2, 3], [4, 5], [6, 7]])


def many_crossings_case():
    rng = np.random.default_rng(4)
    points = rng.uniform(-1, 1, (60, 2))
    return points, np.arange(60).reshape(-1, 2)


@pytest.mark.parametrize("case", [
    lambda: random_segments(np.random.default_rng(1), 50, False),
    lambda: random_segments(np.random.default_rng(2), 20, True),
    grid_case, duplicates_case, many_crossings_case,
], ids=["random points", "crossing pairs", "cocircular grid", "duplicates", "many crossings"])
def test_constrained_delaunay_is_a_triangulation_with_every_constraint(case):
    points, constraints = case()
    cdt = ConstrainedDelaunay(points, constraints)
    check_constrained_delaunay(cdt, constraints)
    assert np.array_equal(cdt.points[:len(points)], points) and not cdt.is_new[:len(points)].any()
    for name in ("triangles", "neighbors", "edges", "hull", "constrained_edges", "first_index"):
        assert getattr(cdt, name).dtype == np.int64
    # The same input, the same arrays.
    again = ConstrainedDelaunay(points, constraints)
    for name in ConstrainedDelaunay.__slots__:
        assert np.array_equal(getattr(cdt, name), getattr(again, name))


def test_crossings_are_the_exact_crossing_rounded_once():
    rng = np.random.default_rng(5)
    points, constraints = random_segments(rng, 40, True)
    # A pair nearly parallel, where a double formula loses bits, and a pair
    # of tiny coordinates, which the filter leaves to rationals.
    near_parallel = np.array([[0.0, 0.0], [1.0, 1e-9], [0.5, -1e-17], [0.5 + 1e-12, 1e-8]]) + [1000.0, 0.0]
    tiny = np.array([[1e-300, 1e-300], [3e-300, 2e-300], [2e-300, 0.0], [1e-300, 3e-300]])
    points = np.concatenate([points, near_parallel, tiny])
    n = len(points)
    constraints = np.concatenate([constraints, np.arange(n - 8, n).reshape(-1, 2)])
    cdt = ConstrainedDelaunay(points, constraints)
    expected = set()
    for a, b in constraints.reshape(-1, 2, 2):
        meet = rational.intersection(("Segment2", (tuple(points[a[0]]), tuple(points[a[1]]))),
                                     ("Segment2", (tuple(points[b[0]]), tuple(points[b[1]]))))
        assert meet[0] == "point"
        expected.add(tuple(rational.to_double(c) for c in meet[1]))
    made = {tuple(p) for p in cdt.points[cdt.is_new]}
    assert made == expected and cdt.is_new.sum() == len(constraints) // 2
    check_constrained_delaunay(cdt, constraints)


def test_constraint_forms_give_one_triangulation():
    square = np.array([[0.0, 0.0], [2.0, 0.0], [2.0, 2.0], [0.0, 2.0]])
    by_pairs = ConstrainedDelaunay(square, [[0, 1], [1, 2], [2, 3], [3, 0], [0, 2]])
    rows = ConstrainedDelaunay(None, np.array([[square[i], square[(i + 1) % 4]] for i in range(4)] +
                                              [[square[0], square[2]]]))
    objects = ConstrainedDelaunay([], [Segment2(Point2(*square[i]), Point2(*square[(i + 1) % 4])) for i in range(4)]
                                  + [Segment2(Point2(0, 0), Point2(2, 2))])
    closed = ConstrainedDelaunay(square, [[0, 2]], rings=[Polygon2(square)])
    for cdt in (by_pairs, rows, objects, closed):
        assert len(cdt.triangles) == 2 and len(cdt.constrained_edges) == 5
        corners = {tuple(cdt.points[v]) for e in cdt.constrained_edges for v in e}
        assert corners == {tuple(p) for p in square}
    # Segment rows append their endpoints, rings their vertices; equal rows
    # map to the first.
    assert len(rows.points) == 10 and len(closed.points) == 8
    assert list(closed.first_index) == [0, 1, 2, 3, 0, 1, 2, 3]
    assert set(rows.triangles.ravel()) <= {0, 1, 3, 5}


def test_closed_ring_drops_its_repeated_vertex():
    ring = [[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [0.0, 0.0]]
    cdt = ConstrainedDelaunay(None, rings=[ring])
    assert len(cdt.points) == 3 and len(cdt.constrained_edges) == 3


def test_duplicates_map_to_their_first_row():
    points = np.array([[1.0, 1.0], [0.0, 0.0], [1.0, 1.0], [2.0, 0.0], [0.0, 0.0], [1.0, -1.0]])
    cdt = ConstrainedDelaunay(points, [[2, 4], [0, 2]])
    assert list(cdt.first_index) == [0, 1, 0, 3, 1, 5]
    assert set(cdt.triangles.ravel()) == {0, 1, 3, 5}
    assert {frozenset(e) for e in cdt.constrained_edges} == {frozenset((0, 1))}


@pytest.mark.parametrize("points, triangles, edges, hull", [
    (np.empty((0, 2)), 0, 0, []),
    ([[1.0, 2.0]], 0, 0, [0]),
    ([[1.0, 2.0], [1.0, 2.0]], 0, 0, [0]),
    ([[2.0, 2.0], [0.0, 0.0], [1.0, 1.0]], 0, 2, [1, 0]),
    ([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]], 1, 3, [0, 1, 2]),
], ids=["empty", "one point", "one point twice", "collinear", "one triangle"])
def test_degenerate_inputs_give_arrays_of_the_right_shapes(points, triangles, edges, hull):
    cdt = ConstrainedDelaunay(points)
    assert cdt.points.shape == (len(points), 2) and cdt.points.dtype == np.float64
    assert cdt.triangles.shape == (triangles, 3) and cdt.neighbors.shape == (triangles, 3)
    assert cdt.edges.shape == (edges, 2) and cdt.constrained_edges.shape == (0, 2)
    assert list(cdt.hull) == hull and cdt.is_new.dtype == np.bool_
    assert cdt.first_index.shape == (len(points),)


def test_collinear_constraint_is_split_at_the_points_on_it():
    cdt = ConstrainedDelaunay([[0.0, 0.0], [1.0, 0.0], [2.0, 0.0], [1.0, 1.0]], [[0, 2]])
    assert {frozenset(e) for e in cdt.constrained_edges} == {frozenset((0, 1)), frozenset((1, 2))}


SQUARE = [[0.0, 0.0], [1.0, 0.0], [1.0, 1.0], [0.0, 1.0]]


@pytest.mark.parametrize("call, error, text", [
    (lambda: ConstrainedDelaunay([[0.0, 0.0], [1.0, np.nan]]), ValueError, "points[1]: NaN or infinite"),
    (lambda: ConstrainedDelaunay(SQUARE, [[0, 4]]), ValueError, "segments[0]: index [0, 4] out of range"),
    (lambda: ConstrainedDelaunay(SQUARE, [[0, 1], [-1, 2]]), ValueError, "segments[1]: index [-1, 2]"),
    (lambda: ConstrainedDelaunay(SQUARE, [[0.0, 1.0]]), TypeError, "segments: index pairs (k, 2) must be integers"),
    (lambda: ConstrainedDelaunay(SQUARE, [[True, False]]), TypeError, "must be integers"),
    (lambda: ConstrainedDelaunay(SQUARE, [[0, 1, 2]]), ValueError, "segments: expected index pairs"),
    (lambda: ConstrainedDelaunay(SQUARE, [[[0, 0], [1, 1]], [[0, 0], [1, np.inf]]]), ValueError,
     "segments[1]: NaN or infinite"),
    (lambda: ConstrainedDelaunay(SQUARE, [Segment2(Point2(0, 0), Point2(1, 1)), (0, 1)]), TypeError,
     "segments[1]: expected Segment2"),
    (lambda: ConstrainedDelaunay(SQUARE, rings=[SQUARE, [[0.0, 0.0], [1.0, 1.0], [0.0, 0.0]]]), ValueError,
     "rings[1]: a ring needs at least 3 vertices, got 2"),
    (lambda: ConstrainedDelaunay(SQUARE, rings=[SQUARE, [[0.0, 0.0], [1.0, 1.0], [np.nan, 0.0]]]), ValueError,
     "rings[1][2]: NaN or infinite"),
    (lambda: ConstrainedDelaunay(SQUARE, rings=np.array(SQUARE)), TypeError, "rings: expected a sequence of rings"),
    (lambda: ConstrainedDelaunay([[0.0, 0.0, 0.0]]), ValueError, "points: expected"),
    (lambda: ConstrainedDelaunay(["a", "b"]), TypeError, "points"),
    (lambda: ConstrainedDelaunay(Point2(0, 0)), ValueError, "points: expected points of shape (n, 2)"),
    (lambda: triangulate_polygon([[0.0, 0.0], [1.0, 0.0], [0.0, 1.0], [1.0, 1.0]]), ValueError,
     "outer: not simple"),
    (lambda: triangulate_polygon(Polygon2(SQUARE), [[[0.1, 0.1], [0.2, 0.1], [0.1, 0.2]]] * 2 +
                                 [[[0.5, 0.5], [0.6, 0.5], [0.6, 0.5], [0.5, 0.6]]]), ValueError,
     "holes[2]: not simple"),
    (lambda: triangulate_polygon(SQUARE, [[[0.1, 0.1], [0.2, 0.1], [0.1, np.inf]]]), ValueError,
     "holes[0][2]: NaN or infinite"),
    (lambda: triangulate_polygon(SQUARE[:2]), ValueError, "outer: a ring needs at least 3 vertices"),
    (lambda: triangulate_polygon(SQUARE, SQUARE), ValueError, "holes[0]"),
    (lambda: mesh(SQUARE, min_angle=35), ValueError, "min_angle: expected degrees from 0 to 30"),
    (lambda: mesh(SQUARE, min_angle=-1), ValueError, "min_angle"),
    (lambda: mesh(SQUARE, min_angle=True), TypeError, "min_angle"),
    (lambda: mesh(SQUARE, max_edge=0), ValueError, "max_edge: expected a positive finite number"),
    (lambda: mesh(SQUARE, max_area=float("nan")), ValueError, "max_area"),
    (lambda: mesh(SQUARE, max_area="1"), TypeError, "max_area"),
    (lambda: mesh(SQUARE, seeds=[[0.5, np.nan]]), ValueError, "seeds[0]: NaN or infinite"),
], ids=lambda v: v if isinstance(v, str) else "")
def test_bad_input_is_refused_naming_the_argument(call, error, text):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)


def polygon_with_holes(n, holes, seed=0):
    outer = star(n, radius=10.0, seed=seed)
    hole_rings = [star(max(3, n // 4), center=(3 * math.cos(k), 3 * math.sin(k)), radius=1.2, seed=seed + 1 + k)
                  for k in range(holes)]
    return outer, hole_rings


@pytest.mark.parametrize("n, holes, seed", [(3, 0, 0), (40, 0, 1), (60, 3, 2), (200, 5, 3)])
def test_triangulate_polygon_covers_exactly_the_domain(n, holes, seed):
    outer, hole_rings = polygon_with_holes(n, holes, seed)
    # Either orientation, and a closed ring.
    given = [hole[::-1] if k % 2 else np.r_[hole, hole[:1]] for k, hole in enumerate(hole_rings)]
    points, triangles = triangulate_polygon(Polygon2(outer[::-1]), given)
    assert points.dtype == np.float64 and triangles.dtype == np.int64
    check_triangulation(points, triangles, np.full(triangles.shape, -1))
    expected = ring_area2(outer) - sum(ring_area2(h) for h in hole_rings)
    assert triangles_area2(points, triangles) == expected
    vertices = len(outer) + sum(len(h) for h in hole_rings)
    assert len(points) == vertices and len(triangles) == vertices + 2 * holes - 2


def test_triangulate_polygon_marks_islands_by_nesting_level():
    # A hole with an island inside it: the island is in the domain again.
    outer = np.array([[0.0, 0.0], [8.0, 0.0], [8.0, 8.0], [0.0, 8.0]])
    hole = np.array([[2.0, 2.0], [6.0, 2.0], [6.0, 6.0], [2.0, 6.0]])
    island = np.array([[3.0, 3.0], [5.0, 3.0], [5.0, 5.0], [3.0, 5.0]])
    points, triangles = triangulate_polygon(outer, [hole, island])
    assert triangles_area2(points, triangles) == 2 * (64 - 16 + 4)


def test_empty_holes_and_collinear_outer():
    points, triangles = triangulate_polygon(SQUARE, [])
    assert triangles.shape == (2, 3)
    with pytest.raises(ValueError, match="outer: not simple"):
        triangulate_polygon([[0.0, 0.0], [1.0, 0.0], [2.0, 0.0]])


def sine2_of_smallest_angle(a, b, c):
    """sin^2 of the smallest angle of abc, exactly: (2A)^2 over the product
    of the squared lengths of the two longest sides."""
    sides = sorted(rational.dot(d, d) for d in (rational.sub(b, a), rational.sub(c, b), rational.sub(a, c)))
    return area2(a, b, c) ** 2 / (sides[1] * sides[2])


# The criteria are evaluated by the library in doubles: a bound holds to
# within a few roundings of its formula.
SLACK = F(1) - F(1, 2 ** 40)


@pytest.mark.parametrize("min_angle, max_edge, max_area", [
    (20.0, None, None), (20.7, 1.0, None), (25.0, None, 0.05), (0.0, None, 0.2), (30.0, 2.0, 0.5),
])
def test_mesh_meets_its_bounds_and_keeps_the_domain(min_angle, max_edge, max_area):
    # Integer corners and angles of 90 degrees: every point the mesher puts on
    # the boundary is a midpoint, exact in doubles, so the area is kept
    # exactly.
    outer = np.array([[0.0, 0.0], [8.0, 0.0], [8.0, 6.0], [0.0, 6.0]])
    holes = [np.array([[2.0, 2.0], [4.0, 2.0], [4.0, 3.0], [2.0, 3.0]]), np.array([[5.0, 1.0], [7.0, 1.0], [7.0, 5.0], [5.0, 5.0]])]
    points, triangles = mesh(outer, holes, min_angle=min_angle, max_edge=max_edge, max_area=max_area)
    check_triangulation(points, triangles, np.full(triangles.shape, -1))
    assert np.array_equal(points[:12], np.concatenate([outer] + holes))
    assert triangles_area2(points, triangles) == 2 * (48 - 2 - 8)
    bound = F(math.sin(math.radians(min_angle)) ** 2)
    for t in triangles:
        a, b, c = (rational.point(points[v]) for v in t)
        assert sine2_of_smallest_angle(a, b, c) >= bound * SLACK
        if max_edge is not None:
            for p, q in ((a, b), (b, c), (c, a)):
                d = rational.sub(p, q)
                assert rational.dot(d, d) * SLACK <= F(max_edge) ** 2
        if max_area is not None:
            assert area2(a, b, c) * SLACK <= 2 * F(max_area)
    assert len(set(triangles.ravel())) == len(points)


def regular(n, center, radius):
    angles = np.arange(n) * (2 * np.pi / n)
    return np.c_[center[0] + radius * np.cos(angles), center[1] + radius * np.sin(angles)]


def test_mesh_of_a_curved_domain_meets_the_angle_bound():
    # Rings whose angles towards the domain are all above 60 degrees, where
    # Delaunay refinement leaves no triangle below the bound (at smaller
    # input angles it may have to).
    outer = regular(80, (0.0, 0.0), 10.0)
    holes = [regular(20, (4 * math.cos(k), 4 * math.sin(k)), 1.5) for k in (0.0, 2.5)]
    points, triangles = mesh(outer, holes, min_angle=20.0, max_area=0.5)
    area = triangles_area2(points, triangles)
    expected = ring_area2(outer) - sum(ring_area2(h) for h in holes)
    assert abs(area - expected) <= expected * F(1, 10 ** 12)
    bound = F(math.sin(math.radians(20.0)) ** 2)
    for t in triangles:
        assert sine2_of_smallest_angle(*(rational.point(points[v]) for v in t)) >= bound * SLACK


def test_seeds_remove_their_part_of_the_domain():
    outer = np.array([[0.0, 0.0], [8.0, 0.0], [8.0, 8.0], [0.0, 8.0]])
    hole = np.array([[2.0, 2.0], [6.0, 2.0], [6.0, 6.0], [2.0, 6.0]])
    island = np.array([[3.0, 3.0], [5.0, 3.0], [5.0, 5.0], [3.0, 5.0]])
    for seeds, area in ((None, 52), ([[4.0, 4.0]], 48), ([Point2(1.0, 1.0)], 4), ([[4.0, 4.0], [1.0, 1.0]], 0)):
        points, triangles = mesh(outer, [hole, island], max_area=1.0, seeds=seeds)
        assert triangles_area2(points, triangles) == 2 * area


def test_mesh_is_the_same_on_every_call():
    outer, holes = polygon_with_holes(50, 2, seed=9)
    first = mesh(outer, holes, min_angle=20.0, max_area=0.3)
    second = mesh(outer, holes, min_angle=20.0, max_area=0.3)
    assert all(np.array_equal(a, b) for a, b in zip(first, second))


def test_names_are_exported():
    assert {"ConstrainedDelaunay", "triangulate_polygon", "mesh"} <= set(tarvelo.__all__)
