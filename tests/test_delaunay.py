"""tarvelo.Delaunay and tarvelo.RegularTriangulation against rational
arithmetic (fractions.Fraction): every triangle counterclockwise, the
triangles tiling the hull, every interior edge passing the exact empty-circle
(or power) test on random, grid, cocircular, collinear, duplicate-heavy and
near-degenerate sets; point location and nearest points against brute force
with the documented tie rules; Voronoi and power cells against the box cut by
every other point's bisector in rationals, rounded once; degenerate and bad
input."""

from fractions import Fraction as F

import numpy as np
import pytest
import tarvelo
from tarvelo import Bbox2, Delaunay, Point2, RegularTriangulation, WeightedPoint2

from bits import nudged
from rational import to_double


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def power_circle_side(a, b, c, d):
    """The sign of the power test of d against the weighted circle
    orthogonal to a, b, c (counterclockwise): positive when d is in
    conflict (strictly inside the circumcircle for zero weights). Each point
    is (x, y, weight) in rationals."""
    rows = [(p[0] - d[0], p[1] - d[1], (p[0] - d[0]) ** 2 + (p[1] - d[1]) ** 2 - p[2] + d[2]) for p in (a, b, c)]
    (ax, ay, aw), (bx, by, bw), (cx, cy, cw) = rows
    det = ax * (by * cw - bw * cy) - ay * (bx * cw - bw * cx) + aw * (bx * cy - by * cx)
    return (det > 0) - (det < 0)


def exact_rows(rows):
    return [tuple(F(v) for v in row) + ((F(0),) if len(row) == 2 else ()) for row in rows]


def check_triangulation(t, rows):
    """The triangulation of `rows` is a valid triangulation of its hull whose
    interior edges pass the exact empty-circle (power) test."""
    pts = exact_rows(rows)
    tri, nbr = t.triangles, t.neighbors
    assert tri.dtype == nbr.dtype == np.int64 and tri.shape == nbr.shape and tri.shape[1:] == (3,)
    first = t.first_index
    assert (first[first] == first).all() and (first <= np.arange(len(rows))).all()
    for i, f in enumerate(first):
        assert pts[i][:2] == pts[f][:2] and (len(rows[0]) == 2 or pts[i] == pts[f])
        assert all(pts[j] != pts[i] for j in range(f))
    assert set(tri.ravel()) <= set(first)
    area = F(0)
    for k, (a, b, c) in enumerate(tri):
        assert cross(pts[a], pts[b], pts[c]) > 0
        area += cross(pts[a], pts[b], pts[c])
        for i in range(3):
            u = nbr[k, i]
            if u < 0:
                continue
            # The neighbour shares the edge opposite vertex i, and its own
            # opposite vertex passes the test.
            assert k in nbr[u]
            (opposite,) = set(tri[u]) - {a, b, c}
            assert set(tri[u]) - {opposite} == {a, b, c} - {tri[k, i]}
            assert power_circle_side(pts[a], pts[b], pts[c], pts[opposite]) <= 0
    hull = [pts[i] for i in t.hull]
    if len(tri):
        hull_area = sum(cross(hull[0], hull[i], hull[i + 1]) for i in range(1, len(hull) - 1))
        assert area == hull_area
        assert all(cross(hull[i - 1], hull[i], hull[(i + 1) % len(hull)]) >= 0 for i in range(len(hull)))
        assert hull[0][:2] == min(p[:2] for p in hull)
    edges = {tuple(e) for e in t.edges}
    assert len(edges) == len(t.edges) and all(a < b for a, b in edges)
    assert edges == {tuple(sorted((x, y))) for a, b, c in tri for x, y in ((a, b), (b, c), (c, a))} or not len(tri)


RNG = np.random.default_rng(20)
ANGLES = np.linspace(0, 2 * np.pi, 24, endpoint=False)
CIRCLE = np.column_stack((np.cos(ANGLES), np.sin(ANGLES)))
GRID = np.array([(x, y) for x in range(6) for y in range(5)], dtype=np.float64)
SETS = {
    "random": RNG.random((60, 2)),
    "grid": GRID,
    "cocircular": np.array([(5, 0), (3, 4), (0, 5), (-3, 4), (-5, 0), (-3, -4), (0, -5), (3, -4), (4, 3), (-4, -3),
                            (4, -3), (-4, 3)], dtype=np.float64),
    "near circle": nudged(np.concatenate([CIRCLE, CIRCLE * 2]), RNG, 3),
    "duplicates": RNG.integers(0, 4, (50, 2)).astype(np.float64),
    "collinear and one off": np.concatenate([np.column_stack((np.arange(8.0), 2 * np.arange(8.0))), [[3.0, 1.0]]]),
    "tiny and huge": np.array([[0, 0], [1e-300, 0], [0, 1e-300], [1e300, 1e300], [-1e300, 1e300], [5e-324, 5e-324]]),
}


@pytest.mark.parametrize("name", SETS)
def test_every_interior_edge_passes_the_exact_empty_circle_test(name):
    rows = SETS[name]
    t = Delaunay(rows)
    check_triangulation(t, rows)
    assert t.points.tobytes() == rows.tobytes() and not t.points.flags.writeable
    # Every distinct point is a vertex.
    assert set(t.triangles.ravel()) == set(t.first_index)


def test_the_same_points_give_the_same_arrays():
    rows = np.concatenate([SETS["random"], GRID, GRID])
    first, second = Delaunay(rows), Delaunay(rows.tolist())
    for name in ("triangles", "neighbors", "edges", "hull", "first_index"):
        assert getattr(first, name).tobytes() == getattr(second, name).tobytes()


def test_duplicates_name_their_first_row():
    rows = np.array([[1, 1], [0, 0], [1, 1], [2, 0], [0, 0], [1, 1], [-0.0, 0.0], [1, 3]], dtype=np.float64)
    t = Delaunay(rows)
    assert t.first_index.tolist() == [0, 1, 0, 3, 1, 0, 1, 7]
    assert sorted(set(t.triangles.ravel())) == [0, 1, 3, 7]


@pytest.mark.parametrize("rows, triangles, edges, hull", [
    (np.empty((0, 2)), 0, [], []),
    ([Point2(2, 3)], 0, [], [0]),
    ([[1, 1]] * 4, 0, [], [0]),
    ([[2, 2], [0, 0], [3, 3], [1, 1], [0, 0]], 0, [[0, 3], [0, 2], [1, 3]], [1, 2]),
    ([[0, 0], [1, 0], [0, 1]], 1, [[0, 1], [1, 2], [0, 2]], [0, 1, 2]),
], ids=["empty", "one", "all equal", "collinear", "one triangle"])
def test_degenerate_sets(rows, triangles, edges, hull):
    t = Delaunay(rows)
    assert t.triangles.shape == t.neighbors.shape == (triangles, 3)
    assert t.triangles.dtype == t.neighbors.dtype == t.edges.dtype == t.hull.dtype == np.int64
    assert sorted(map(tuple, t.edges.tolist())) == sorted(map(tuple, edges)) and t.edges.shape == (len(edges), 2)
    assert t.hull.tolist() == hull
    assert t.points.shape == (len(rows), 2) and t.first_index.shape == (len(rows),)
    queries = np.array([[0.5, 0.25], [0.5, 0.5], [9.0, 9.0]])
    assert t.locate(queries).tolist() == ([0, 0, -1] if triangles else [-1, -1, -1])
    assert t.nearest(queries).dtype == np.int64
    if not len(t.points):
        assert t.nearest(queries).tolist() == [-1, -1, -1] and t.voronoi_cells() == []


def test_a_grid_is_split_by_the_symbolic_perturbation_into_valid_triangles():
    t = Delaunay(GRID)
    assert len(t.triangles) == 2 * 5 * 4
    check_triangulation(t, GRID)


@pytest.mark.parametrize("scale", [2.0**-300, 2.0**-268, 1.0, 2.0**240, 2.0**300])
@pytest.mark.parametrize("nudge", [1.0, -1.0])
def test_a_square_with_one_corner_nudged_takes_the_true_diagonal_at_every_scale(scale, nudge):
    # The corner (3, 3 + nudge) lies outside or inside the circle of the
    # other three, which decides the diagonal. Small lattices are tested in
    # plain doubles; at 2**-300 their products would underflow to zero and
    # at 2**300 overflow, making the four points look cocircular, so those
    # scales must take the exact kernel's path.
    rows = np.array([[0, 0], [3, 0], [0, 3], [3, 3 + nudge]]) * scale
    t = Delaunay(rows)
    check_triangulation(t, rows)
    assert {tuple(sorted(x)) for x in t.triangles.tolist()} == ({(0, 1, 2), (1, 2, 3)} if nudge > 0 else
                                                                 {(0, 1, 3), (0, 2, 3)})


# ---- queries -------------------------------------------------------------

def holding(t, pts, q):
    """The triangles holding q, exactly (boundary included)."""
    return [k for k, (a, b, c) in enumerate(t.triangles)
            if all(cross(pts[u], pts[v], q) >= 0 for u, v in ((a, b), (b, c), (c, a)))]


@pytest.mark.parametrize("name", ["grid", "duplicates", "cocircular", "random"])
def test_locate_gives_the_smallest_triangle_holding_the_query(name):
    rows = SETS[name]
    t = Delaunay(rows)
    pts = exact_rows(rows)
    # Vertices, midpoints of edges (exact for these coordinates), points a
    # little inside and outside, far away.
    queries = np.concatenate([rows, (rows[t.edges[:, 0]] + rows[t.edges[:, 1]]) / 2,
                              RNG.uniform(-1, 6, (40, 2)), [[1e9, 0], [-3, -3]]])
    answers = t.locate(queries)
    assert answers.dtype == np.int64
    for q, answer in zip(queries, answers):
        found = holding(t, pts, (F(q[0]), F(q[1])))
        assert answer == (min(found) if found else -1)
    # The rule depends on no order: queries reversed or one at a time agree.
    assert (t.locate(queries[::-1])[::-1] == answers).all()
    assert [t.locate(Point2(*q)) for q in queries[:10]] == answers[:10].tolist()


@pytest.mark.parametrize("name", ["grid", "duplicates", "cocircular", "random", "collinear and one off"])
def test_nearest_is_the_smallest_index_of_the_exactly_nearest(name):
    rows = SETS[name]
    t = Delaunay(rows)
    pts = exact_rows(rows)
    queries = np.concatenate([rows + 0.5, rows, RNG.uniform(-2, 7, (40, 2)), [[2.5, 2.5], [0.5, 0.5]]])
    queries = queries[:len(queries) // 2 * 2]
    answers = t.nearest(queries.reshape(2, -1, 2))
    assert answers.shape == (2, len(queries) // 2)
    for q, answer in zip(queries, answers.ravel()):
        distances = [(p[0] - F(q[0])) ** 2 + (p[1] - F(q[1])) ** 2 for p in pts]
        assert answer == distances.index(min(distances))


def test_insert_appends_rows_and_refreshes_every_array():
    rows = SETS["random"]
    t = Delaunay(rows[:20])
    before = t.triangles
    t.insert(rows[20:])
    t.insert([Point2(*rows[3]), Point2(0.5, 0.5)])
    assert len(t) == len(rows) + 2 and t.points[-2:].tolist() == [rows[3].tolist(), [0.5, 0.5]]
    assert t.first_index[-2:].tolist() == [3, len(rows) + 1]
    whole = Delaunay(np.concatenate([rows, [rows[3], [0.5, 0.5]]]))
    assert {tuple(sorted(x)) for x in t.triangles.tolist()} == {tuple(sorted(x)) for x in whole.triangles.tolist()}
    assert len(before) < len(t.triangles)
    check_triangulation(t, t.points)
    assert (t.locate(t.points) >= 0).all()


# ---- Voronoi and power cells ---------------------------------------------

def clip(polygon, a, b, c):
    """The convex polygon cut by the half-plane a x + b y + c >= 0."""
    out = []
    for k, p in enumerate(polygon):
        q = polygon[(k + 1) % len(polygon)]
        sp, sq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
        if sp >= 0:
            out.append(p)
        if sp * sq < 0:
            s = sp / (sp - sq)
            out.append((p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1])))
    return out


def brute_cell(pts, i, box):
    """The power cell of pts[i] against every other point, within the box,
    in rationals, rounded once, from its lexicographically smallest vertex."""
    xmin, ymin, xmax, ymax = map(F, box)
    polygon = [(xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax)]
    px, py, pw = pts[i]
    for j, (qx, qy, qw) in enumerate(pts):
        if (qx, qy, qw) == (px, py, pw) or len(polygon) < 3:
            continue
        # power(q) - power(p) >= 0
        polygon = clip(polygon, 2 * (px - qx), 2 * (py - qy), qx * qx + qy * qy - qw - px * px - py * py + pw)
    if len(polygon) < 3:
        return np.empty((0, 2))
    start = polygon.index(min(polygon))
    polygon = polygon[start:] + polygon[:start]
    return np.array([(to_double(x), to_double(y)) for x, y in polygon])


@pytest.mark.parametrize("name, box", [
    ("random", None), ("grid", (0.5, -1.0, 3.25, 4.0)), ("cocircular", Bbox2(-6, -6, 6, 6)),
    ("duplicates", None), ("collinear and one off", (-1, -1, 9, 17)), ("near circle", None),
])
def test_voronoi_cells_are_the_exact_cells_rounded_once(name, box):
    rows = SETS[name]
    t = Delaunay(rows)
    cells = t.voronoi_cells(box)
    pts = exact_rows(rows)
    if box is None:
        low, high = rows.min(axis=0), rows.max(axis=0)
        margin = 0.1 * max(high - low)
        box = (low[0] - margin, low[1] - margin, high[0] + margin, high[1] + margin)
    elif isinstance(box, Bbox2):
        box = (box.xmin, box.ymin, box.xmax, box.ymax)
    assert len(cells) == len(rows)
    for i, cell in enumerate(cells):
        expected = brute_cell(pts, i, box)
        assert cell.dtype == np.float64 and cell.shape == expected.shape
        assert cell.tobytes() == expected.tobytes(), i


@pytest.mark.parametrize("rows, box, expected", [
    ([[1.0, 2.0]], (0, 0, 4, 4), [[[0, 0], [4, 0], [4, 4], [0, 4]]]),
    ([[1.0, 1.0], [1.0, 1.0]], None, [[[0, 0], [2, 0], [2, 2], [0, 2]]] * 2),
    ([[0.0, 0.0], [2.0, 0.0], [4.0, 0.0]], (-1, -1, 5, 1),
     [[[-1, -1], [1, -1], [1, 1], [-1, 1]], [[1, -1], [3, -1], [3, 1], [1, 1]], [[3, -1], [5, -1], [5, 1], [3, 1]]]),
    ([[0.0, 0.0], [10.0, 0.0]], (0, 0, 4, 4), [[[0, 0], [4, 0], [4, 4], [0, 4]], []]),
], ids=["one point: the box", "duplicates: the first's cell", "collinear: strips", "outside the box: empty"])
def test_cells_of_degenerate_sets(rows, box, expected):
    cells = Delaunay(rows).voronoi_cells(box)
    assert [cell.tolist() for cell in cells] == [[list(map(float, v)) for v in cell] for cell in expected]


def test_regular_triangulation_hides_points_with_empty_power_cells():
    rows = np.column_stack((RNG.random((50, 2)), RNG.uniform(-0.01, 0.03, 50)))
    rows = np.concatenate([rows, rows[:3], [[0.5, 0.5, 0.0], [0.5, 0.5, 0.2], [0.5, 0.5, 0.0]]])
    t = RegularTriangulation(rows)
    check_triangulation(t, rows)
    pts = exact_rows(rows)
    far = (-1e3, -1e3, 1e3, 1e3)
    for i in range(len(rows)):
        assert t.hidden[i] == (len(brute_cell(pts, t.first_index[i], far)) == 0), i
    assert t.first_index[50:].tolist() == [0, 1, 2, 53, 54, 53]
    assert t.hidden[[53, 55]].all() and not t.hidden[54]
    assert set(t.triangles.ravel()) == set(np.flatnonzero(~t.hidden)) - set(np.flatnonzero(t.first_index != np.arange(len(rows))))
    for i, cell in enumerate(t.power_cells((0, 0, 1, 1))):
        assert cell.tobytes() == (np.empty((0, 2)) if t.hidden[i] else brute_cell(pts, i, (0, 0, 1, 1))).tobytes(), i
    queries = RNG.random((30, 2))
    tpts = exact_rows(rows)
    for q, answer in zip(queries, t.locate(queries)):
        found = holding(t, tpts, (F(q[0]), F(q[1])))
        assert answer == (min(found) if found else -1)


def test_zero_weights_give_the_delaunay_triangulation():
    rows = SETS["random"]
    regular = RegularTriangulation([WeightedPoint2(Point2(x, y), 0.0) for x, y in rows])
    delaunay = Delaunay(rows)
    assert {tuple(sorted(x)) for x in regular.triangles.tolist()} == {tuple(sorted(x)) for x in delaunay.triangles.tolist()}
    assert regular.points.shape == (len(rows), 3) and not regular.hidden.any()
    assert [c.tobytes() for c in regular.power_cells()] == [c.tobytes() for c in delaunay.voronoi_cells()]


# ---- bad input -------------------------------------------------------------

@pytest.mark.parametrize("make, error, message", [
    (lambda: Delaunay([[0, 0], [1, 0], [np.nan, 2]]), ValueError, r"^points\[2\]: "),
    (lambda: Delaunay(np.array([[0, 0], [np.inf, 0]])), ValueError, r"^points\[1\]: "),
    (lambda: Delaunay(np.zeros((3, 3))), ValueError, r"^points: "),
    (lambda: Delaunay(np.zeros((2, 3, 2))), ValueError, r"^points: "),
    (lambda: Delaunay(np.array(["a", "b"])), TypeError, r"^points: "),
    (lambda: Delaunay([Point2(0, 0), (1, 2)]), TypeError, r"^points\[1\]: "),
    (lambda: Delaunay(None), TypeError, r"^points: "),
    (lambda: Delaunay([[0, 0]]).locate([[0, 0], [1, np.nan]]), ValueError, r"^queries\[1\]: "),
    (lambda: Delaunay([[0, 0]]).nearest(np.full((2, 3, 2), np.inf)), ValueError, r"^queries\[0, 0\]: "),
    (lambda: Delaunay([[0, 0]]).locate(np.zeros(3)), ValueError, r"^queries: "),
    (lambda: Delaunay([[0, 0]]).insert([[0, 1], [np.nan, 0]]), ValueError, r"^points\[1\]: "),
    (lambda: Delaunay([[0, 0]]).voronoi_cells((0, 0, 0, 1)), ValueError, r"^bbox: "),
    (lambda: Delaunay([[0, 0]]).voronoi_cells((0, 0, np.nan, 1)), ValueError, r"^bbox: "),
    (lambda: Delaunay([[0, 0]]).voronoi_cells("box"), TypeError, r"^bbox: "),
    (lambda: Delaunay([[0, 0]]).voronoi_cells((0, 1)), ValueError, r"^bbox: "),
    (lambda: RegularTriangulation([[0, 0, 1], [1, 1, np.nan]]), ValueError, r"^weighted_points\[1\]: "),
    (lambda: RegularTriangulation(np.zeros((3, 2))), ValueError, r"^weighted_points: "),
    (lambda: RegularTriangulation([Point2(0, 0)]), TypeError, r"^weighted_points: "),
], ids=lambda x: "")
def test_bad_input_is_refused_naming_the_argument_and_row(make, error, message):
    with pytest.raises(error, match=message):
        make()


def test_a_refused_insert_changes_nothing():
    t = Delaunay([[0, 0], [1, 0], [0, 1]])
    with pytest.raises(ValueError):
        t.insert([[2, 2], [np.nan, 0]])
    assert len(t) == 3 and t.points.shape == (3, 2) and len(t.triangles) == 1 and t.first_index.tolist() == [0, 1, 2]


def test_native_objects_refuse_pickling():
    import pickle
    with pytest.raises(TypeError):
        pickle.dumps(Delaunay([[0, 0]])._native)


def test_the_default_box_stays_finite_near_the_largest_doubles():
    cells = Delaunay([[-1.7e308, 0.0], [1.7e308, 0.0]]).voronoi_cells()
    largest = np.finfo(np.float64).max
    assert [cell.tolist() for cell in cells] == [[[-largest, -largest], [0.0, -largest], [0.0, largest],
                                                  [-largest, largest]],
                                                 [[0.0, -largest], [largest, -largest], [largest, largest],
                                                  [0.0, largest]]]
