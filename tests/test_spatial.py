"""tarvelo.spatial: the pairs that meet, the crossings of segments and the
point index, each against a brute-force oracle over all pairs (the exact
do_intersect and intersection of tarvelo.exact, or rationals), on inputs
of small integers where touching, shared endpoints, overlaps and ties are
common, and on near ties that doubles get wrong."""

import itertools
from fractions import Fraction

import numpy as np
import pytest

import tarvelo
from tarvelo import (
    Bbox2, Circle2, IsoRectangle2, Point2, PointIndex, Segment2, Triangle2, any_crossing, crossings, exact,
    intersecting_pairs,
)

WIDTH = {Point2: (2,), Segment2: (2, 2), Triangle2: (3, 2), IsoRectangle2: (4,), Bbox2: (4,), Circle2: (4,)}


def grid_rows(cls, n, seed):
    """n rows of cls on a small integer grid: shapes that touch, share
    corners and overlap, degenerate ones included (zero-length segments,
    flat triangles, rectangles of no width, circles of radius 0)."""
    rng = np.random.default_rng(seed)
    if cls in (IsoRectangle2, Bbox2):
        lo = rng.integers(0, 6, size=(n, 2))
        return np.hstack([lo, lo + rng.integers(0, 3, size=(n, 2))]).astype(float)
    if cls is Circle2:
        return np.column_stack([rng.integers(0, 6, size=(n, 2)), rng.integers(0, 5, n) ** 2,
                                np.ones(n)]).astype(float)
    return rng.integers(0, 6, size=(n,) + WIDTH[cls]).astype(float)


def objects(cls, rows):
    return tarvelo.to_objects(rows, cls)


def brute_pairs(a_cls, a, b_cls, b, meet):
    a_objects = objects(a_cls, a)
    if b is None:
        return [[i, j] for i, j in itertools.combinations(range(len(a)), 2) if meet(a_objects[i], a_objects[j])]
    b_objects = objects(b_cls, b)
    return [[i, j] for i in range(len(a)) for j in range(len(b)) if meet(a_objects[i], b_objects[j])]


def box_rows(cls, rows):
    if cls in (IsoRectangle2, Bbox2):
        return rows
    vertices = rows.reshape(len(rows), -1, 2)
    return np.hstack([vertices.min(axis=1), vertices.max(axis=1)])


def box_pairs(a_cls, a, b_cls, b):
    """The pairs whose boxes meet, closed, by the bounds' comparisons."""
    x = box_rows(a_cls, a)
    y = x if b is None else box_rows(b_cls, b)
    meet = ((x[:, None, 0] <= y[None, :, 2]) & (y[None, :, 0] <= x[:, None, 2]) &
            (x[:, None, 1] <= y[None, :, 3]) & (y[None, :, 1] <= x[:, None, 3]))
    if b is None:
        meet &= np.triu(np.ones_like(meet), 1)
    return np.argwhere(meet).tolist()


CLASSES = list(WIDTH)


@pytest.mark.parametrize("a_cls", CLASSES, ids=lambda c: c.__name__)
@pytest.mark.parametrize("b_cls", [None] + CLASSES, ids=lambda c: getattr(c, "__name__", "self"))
def test_pairs_are_the_exact_do_intersect_of_all_pairs(a_cls, b_cls):
    a = grid_rows(a_cls, 25, 1)
    b = None if b_cls is None else grid_rows(b_cls, 20, 2)
    got = intersecting_pairs(a, b, kind=a_cls, kind_b=b_cls)
    assert got.dtype == np.int64 and got.shape[1:] == (2,)
    assert got.tolist() == brute_pairs(a_cls, a, b_cls, b, exact.do_intersect)
    boxes = intersecting_pairs(a, b, kind=a_cls, kind_b=b_cls, boxes_only=True)
    if a_cls is not Circle2 and b_cls is not Circle2:
        # A circle's box is rounded outward, so it may be larger than the
        # circle's bbox(); every other box is its object's.
        assert boxes.tolist() == box_pairs(a_cls, a, b_cls, b)
    assert {tuple(p) for p in got} <= {tuple(p) for p in boxes}


def test_pairs_of_random_segments_and_near_misses():
    rng = np.random.default_rng(5)
    p = rng.uniform(size=(300, 2))
    s = np.stack([p, p + rng.normal(scale=0.1, size=(300, 2))], axis=1)
    # Segments ending a rounding step short of another, or exactly on it.
    s[0] = [[0.1, 0.1], [0.7, 0.3]]
    s[1] = [[0.4, 0.2], [0.4, 0.9]]
    s[2] = [[0.4, np.nextafter(0.2, 1)], [0.5, 0.9]]
    got = intersecting_pairs(s)
    assert got.tolist() == brute_pairs(Segment2, s, None, None, exact.do_intersect)
    assert intersecting_pairs(s, s).tolist() == brute_pairs(Segment2, s, Segment2, s, exact.do_intersect)


def test_pairs_take_objects_and_infer_the_class():
    segments = [Segment2(Point2(0, 0), Point2(2, 2)), Segment2(Point2(0, 2), Point2(2, 0))]
    circles = [Circle2(Point2(1, 1), 0.0), Circle2(Point2(5, 5), 1.0)]
    assert intersecting_pairs(segments).tolist() == [[0, 1]]
    assert intersecting_pairs(segments, circles).tolist() == [[0, 0], [1, 0]]
    triangles = np.array([[[0, 0], [1, 0], [0, 1]]], dtype=float)
    assert intersecting_pairs(triangles, [[0.5, 0.5], [0.6, 0.6]]).tolist() == [[0, 0]]
    with pytest.raises(TypeError, match="kind="):
        intersecting_pairs(np.zeros((3, 4)))
    assert intersecting_pairs(np.zeros((3, 4)), kind=Bbox2).tolist() == [[0, 1], [0, 2], [1, 2]]


@pytest.mark.parametrize("call, error, message", [
    (lambda: intersecting_pairs(np.array([[[0, 0], [1, 1]], [[0, np.nan], [1, 1]]])), ValueError,
     r"^a\[1\]: NaN or infinite value$"),
    (lambda: intersecting_pairs(np.zeros((1, 2, 2)), np.array([[0, 0, 1, 1], [2, 0, 1, 1]]), kind_b=Bbox2),
     ValueError, r"^b\[1\]: inverted"),
    (lambda: intersecting_pairs(np.array([[0, 0, -1, 1.0]]), kind=Circle2), ValueError,
     r"^a\[0\]: negative squared radius"),
    (lambda: intersecting_pairs(np.array([[0, 0, 1, 0.0]]), kind=Circle2), ValueError, r"^a\[0\]: orientation"),
    (lambda: intersecting_pairs(np.zeros((3, 5))), ValueError, "a: expected"),
    (lambda: intersecting_pairs(np.zeros((2, 2, 2)), np.zeros((2, 5))), ValueError, "b: expected"),
    (lambda: intersecting_pairs(np.zeros((2, 2, 2)), np.zeros(4), kind_b=Bbox2), ValueError, "b: expected"),
    (lambda: intersecting_pairs(np.zeros((3, 2, 2), dtype=complex)), TypeError, "a: expected"),
    (lambda: intersecting_pairs("ab"), ValueError, "a: expected"),
    (lambda: intersecting_pairs(np.zeros((3, 2, 2)), boxes_only=1), TypeError, "boxes_only"),
    (lambda: intersecting_pairs(np.zeros((3, 2, 2)), kind_b=Segment2), TypeError, "kind_b"),
    (lambda: intersecting_pairs([Segment2(Point2(0, 0), Point2(1, 1)), Point2(0, 0)]), TypeError, r"a\[1\]"),
    (lambda: intersecting_pairs(np.zeros((3, 2)), kind=tarvelo.Line2), TypeError, "a: expected one of"),
])
def test_pairs_refuse_bad_input(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_empty_pairs():
    for a, b in [(np.empty((0, 2, 2)), None), (np.empty((0, 2, 2)), np.zeros((3, 3, 2))), ([], None),
                 (np.zeros((2, 2, 2)), [])]:
        got = intersecting_pairs(a, b)
        assert got.shape == (0, 2) and got.dtype == np.int64


# ---- crossings ----------------------------------------------------------


def crossing_oracle(s):
    """Per pair i < j, tarvelo.exact.intersection's answer."""
    i, j = np.triu_indices(len(s), 1)
    points, kinds = exact.intersection(s[i], s[j])
    return i, j, points, kinds


def check_crossings(s):
    got = crossings(s)
    i, j, points, kinds = crossing_oracle(s)
    one = kinds == 1
    assert got.pairs.tolist() == np.column_stack([i[one], j[one]]).tolist()
    # The same bits as the pairwise intersection.
    assert got.points[got.pair_points].tobytes() == points[one].tobytes()
    assert np.unique(got.points, axis=0).tobytes() == got.points.tobytes()
    assert set(got.pair_points.tolist()) == set(range(len(got.points)))
    two = kinds == 2
    assert got.overlap_pairs.tolist() == np.column_stack([i[two], j[two]]).tolist()
    segments = s.tolist()
    for (a, b), ends in zip(got.overlap_pairs, got.overlaps):
        meet = exact.intersection(Segment2(*map(lambda p: Point2(*p), segments[a])),
                                  Segment2(*map(lambda p: Point2(*p), segments[b])))
        assert tarvelo.to_array(meet).tolist() == ends.tolist()
    return got


def test_crossings_on_a_grid_are_the_pairwise_intersections():
    # Shared endpoints, T-junctions, collinear overlaps, zero-length segments
    # and several segments through one point.
    got = check_crossings(grid_rows(Segment2, 60, 3))
    assert len(got.overlaps) > 0 and np.bincount(got.pair_points).max() > 2


def test_crossings_of_random_segments():
    rng = np.random.default_rng(4)
    p = rng.uniform(size=(400, 2))
    got = check_crossings(np.stack([p, p + rng.normal(scale=0.1, size=(400, 2))], axis=1))
    assert len(got.pairs) > 100


def test_crossings_rounded_points_that_coincide_are_one():
    # Three segments through (1/3, 1/3) exactly: three pairs, one point.
    s = np.array([[[0, 0], [1, 1]], [[0, 0.5], [1, 0]], [[0, 1], [0.5, 0]]])
    got = check_crossings(s)
    assert len(got.points) == 1 and got.pair_points.tolist() == [0, 0, 0]


def test_crossings_empty_and_bad():
    got = crossings(np.empty((0, 2, 2)))
    assert [a.shape for a in got] == [(0, 2), (0, 2), (0,), (0, 2, 2), (0, 2)]
    assert crossings([Segment2(Point2(0, 0), Point2(1, 1))]).pairs.shape == (0, 2)
    with pytest.raises(ValueError, match=r"^segments\[2\]: NaN or infinite value$"):
        crossings(np.array([[[0, 0], [1, 1]]] * 2 + [[[0, 0], [np.inf, 1]]]))
    with pytest.raises(ValueError, match="segments: expected"):
        crossings(np.zeros((3, 2)))


@pytest.mark.parametrize("segments, answer", [
    ([], False),
    ([[[0, 0], [1, 1]]], False),
    ([[[0, 0], [1, 0]], [[1, 0], [1, 1]], [[1, 1], [0, 1]], [[0, 1], [0, 0]]], False),  # a square's edges
    ([[[0, 0], [1, 1]], [[1, 1], [1, 0]], [[1, 0], [0, 1]], [[0, 1], [0, 0]]], True),  # a bow tie
    ([[[0, 0], [2, 0]], [[1, 0], [1, 1]]], True),  # one ends inside the other
    ([[[0, 0], [2, 0]], [[1, 0], [3, 0]]], True),  # overlap
    ([[[0, 0], [1, 0]], [[1, 0], [2, 0]]], False),  # collinear, touching at their ends
    ([[[0, 0], [1, 0]], [[0, 0], [1, 0]]], True),  # the same segment twice
    ([[[0, 0], [1, 1e-300]], [[0.5, 0], [1, 0]]], False),  # nearly touching
    ([[[0, 0], [1, 2e-300]], [[0.5, 1e-300], [1, 0]]], True),  # through its source exactly
])
def test_any_crossing(segments, answer):
    assert any_crossing(np.array(segments, dtype=float).reshape(-1, 2, 2)) is answer


def test_any_crossing_agrees_with_crossings():
    for seed in range(6):
        s = grid_rows(Segment2, 12, 10 + seed)
        s = s[(s[:, 0] != s[:, 1]).any(axis=1)]
        got = crossings(s)
        ends = [{tuple(e) for e in s[k]} for k in range(len(s))]
        interior = any(tuple(got.points[t]) not in ends[a] or tuple(got.points[t]) not in ends[b]
                       for (a, b), t in zip(got.pairs, got.pair_points))
        assert any_crossing(s) is (interior or len(got.overlaps) > 0)


def test_any_crossing_refuses():
    with pytest.raises(ValueError, match=r"^segments\[1\]: zero-length segment"):
        any_crossing(np.array([[[0, 0], [1, 1]], [[2, 2], [2, 2]]], dtype=float))
    with pytest.raises(ValueError, match=r"^segments\[0\]: NaN"):
        any_crossing(np.array([[[0, np.nan], [1, 1]]]))


# ---- the point index -------------------------------------------------------


def exact_order(points, q):
    """The indices by exact squared distance from q, ties by index."""
    qx, qy = map(Fraction, q)
    key = [((Fraction(x) - qx) ** 2 + (Fraction(y) - qy) ** 2, i) for i, (x, y) in enumerate(points.tolist())]
    return [i for _, i in sorted(key)]


def double_distance(points, q, indices):
    d = q - points[indices]
    with np.errstate(over="ignore"):  # the distance of 1e300 overflows, as the index's does
        return np.sqrt(d[..., 0] * d[..., 0] + d[..., 1] * d[..., 1])


@pytest.mark.parametrize("points", [
    np.random.default_rng(7).uniform(size=(300, 2)),
    np.random.default_rng(8).integers(0, 5, size=(200, 2)).astype(float),  # duplicates and ties everywhere
    np.array([[1, 2.0 ** -30], [1, 0], [0, 1], [-1, -2.0 ** -29]]),  # ties in doubles, not exactly
    np.array([[1e-170, 0], [0, 1.5e-170], [2e-170, 1e-170], [1e200, 1e200], [-1e300, 1e300]]),
])
def test_query_is_the_exact_order(points):
    index = PointIndex(points)
    queries = np.vstack([np.random.default_rng(9).uniform(-1, 6, size=(40, 2)), points[:5], [[0, 0]]])
    for k in (1, 3, len(points)):
        distances, indices = index.query(queries, k)
        assert distances.shape == indices.shape == (len(queries), k)
        for q, d, i in zip(queries, distances, indices):
            assert i.tolist() == exact_order(points, q)[:k]
            assert d.tobytes() == double_distance(points, q, i).tobytes()


def test_query_matches_scipy_and_fills_past_n():
    spatial = pytest.importorskip("scipy.spatial")
    rng = np.random.default_rng(11)
    points, queries = rng.uniform(size=(2000, 2)), rng.uniform(size=(500, 2))
    distances, indices = PointIndex(points).query(queries, 8)
    theirs = spatial.cKDTree(points).query(queries, 8)
    assert np.array_equal(indices, theirs[1]) and distances.tobytes() == theirs[0].tobytes()
    d, i = PointIndex(points[:3]).query(queries[0], 5)
    assert i.tolist()[3:] == [3, 3] and np.isinf(d[3:]).all() and np.isfinite(d[:3]).all()
    d, i = PointIndex(np.empty((0, 2))).query(queries[:2], 2)
    assert i.tolist() == [[0, 0], [0, 0]] and np.isinf(d).all()


def test_query_forms():
    index = PointIndex([Point2(0, 0), Point2(3, 0), Point2(0, 1)])
    assert len(index) == 3 and index.points.tolist() == [[0, 0], [3, 0], [0, 1]]
    assert not index.points.flags.writeable
    d, i = index.query(Point2(2, 0), 2)
    assert i.tolist() == [1, 0] and d.tolist() == [1.0, 2.0]
    d, i = index.query([[2, 0]], 1)
    assert i.shape == (1, 1)
    d, i = index.query(np.empty((0, 2)), 4)
    assert d.shape == i.shape == (0, 4)


def within_oracle(points, queries, radii):
    return [[q, i] for q, ((qx, qy), r) in enumerate(zip(queries.tolist(), radii))
            for i, (x, y) in enumerate(points.tolist())
            if (Fraction(x) - Fraction(qx)) ** 2 + (Fraction(y) - Fraction(qy)) ** 2 <= Fraction(r) ** 2]


def test_within_distance_is_exact_and_closed():
    rng = np.random.default_rng(12)
    points = np.vstack([rng.integers(-6, 7, size=(150, 2)), [[1, 2.0 ** -30], [1e-170, 0]]]).astype(float)
    queries = np.vstack([rng.integers(-3, 4, size=(30, 2)), [[0, 0]]]).astype(float)
    radii = np.concatenate([rng.integers(0, 6, 30).astype(float), [1.0]])
    index = PointIndex(points)
    got = index.within_distance(queries, radii)
    assert got.tolist() == within_oracle(points, queries, radii)
    # (1, 2**-30) is at distance 1 in doubles but farther exactly; (1e-170, 0) within 1e-170.
    origin = np.zeros((1, 2))
    assert 150 not in index.within_distance(origin[0], 1.0).tolist()
    assert 151 in index.within_distance(origin, 1e-170)[:, 1].tolist()
    assert index.within_distance(origin, 1e-170).tolist() == within_oracle(points, origin, [1e-170])
    assert index.within_distance(queries, 2.5).tolist() == within_oracle(points, queries, [2.5] * len(queries))


def test_within_box_is_closed():
    points = np.array([[0, 0], [1, 1], [2, 2], [1, 2.5], [np.nextafter(2, 3), 1]])
    index = PointIndex(points)
    assert index.within_box([[1, 1, 2, 2], [0, 0, 0, 0], [5, 5, 6, 6]]).tolist() == [[0, 1], [0, 2], [1, 0]]
    assert index.within_box(Bbox2(0, 0, 2, 3)).tolist() == [0, 1, 2, 3]
    assert index.within_box(IsoRectangle2(Point2(1, 0), Point2(3, 1))).tolist() == [1, 4]
    assert index.within_box(np.empty((0, 4))).shape == (0, 2)


@pytest.mark.parametrize("call, error, message", [
    (lambda: PointIndex([[0, 0], [np.nan, 1]]), ValueError, r"^points\[1\]: NaN or infinite value$"),
    (lambda: PointIndex(np.zeros((3, 3))), ValueError, "points: expected"),
    (lambda: PointIndex(np.zeros((2, 2))).query([[0, 0], [0, np.inf]]), ValueError, r"^points\[1\]: NaN"),
    (lambda: PointIndex(np.zeros((2, 2))).query([0, 0], 0), ValueError, "k: expected at least 1"),
    (lambda: PointIndex(np.zeros((2, 2))).query([0, 0], 1.5), TypeError, "k: expected an int"),
    (lambda: PointIndex(np.zeros((2, 2))).query([0, 0], True), TypeError, "k: expected an int"),
    (lambda: PointIndex(np.zeros((2, 2))).within_distance([0, 0], -1.0), ValueError, "^r: negative radius"),
    (lambda: PointIndex(np.zeros((2, 2))).within_distance([[0, 0]] * 2, [1, np.nan]), ValueError,
     r"^r\[1\]: NaN or infinite radius"),
    (lambda: PointIndex(np.zeros((2, 2))).within_distance([[0, 0]] * 2, [1, 2, 3]), ValueError, "r: expected one"),
    (lambda: PointIndex(np.zeros((2, 2))).within_distance([0, 0], "1"), TypeError, "r: expected a number"),
    (lambda: PointIndex(np.zeros((2, 2))).within_box([[0, 0, 1, 1], [1, 0, 0, 1]]), ValueError,
     r"^boxes\[1\]: inverted"),
    (lambda: PointIndex(np.zeros((2, 2))).within_box([[0, 0, 1, np.nan]]), ValueError, r"^boxes\[0\]: NaN"),
])
def test_point_index_refuses_bad_input(call, error, message):
    with pytest.raises(error, match=message):
        call()


@pytest.mark.parametrize("call, error, message", [
    (lambda: intersecting_pairs([[[0, 0], [1, 1]], [[0, 0]]]), ValueError, "^a: expected"),
    (lambda: intersecting_pairs([], kind=[1]), TypeError, "^kind: expected a class"),
    (lambda: intersecting_pairs(np.zeros((2, 2)), [], kind_b="Segment2"), TypeError, "^kind_b: expected a class"),
])
def test_pairs_refuse_ragged_rows_and_kinds_that_are_no_class(call, error, message):
    with pytest.raises(error, match=message):
        call()


@pytest.mark.parametrize("polylines, pairs, overlap_pairs", [
    ([[[0, 0], [2, 0], [2, 2], [0, 2], [0, 0]]], [], []),  # a closed ring: its corners are no crossings
    ([[[0, 0], [2, 2], [2, 0], [0, 2], [0, 0]]], [[0, 2]], []),  # a bow tie
    ([[[0, 0], [2, 0], [2, 2], [1, 0], [1, -1]]], [[0, 2], [0, 3]], []),  # through a point of its own again
    ([[[0, 0], [2, 0], [1, 0]]], [], [[0, 1]]),  # doubling back: an overlap
    ([[[0, 0], [2, 0], [2, 2]], [[1, -1], [1, 3]], [[5, 5]]], [[0, 2]], []),  # two polylines, and a lone point
    ([], [], []),
])
def test_polyline_crossings(polylines, pairs, overlap_pairs):
    got = tarvelo.polyline_crossings([np.array(line, dtype=float) for line in polylines])
    assert got.pairs.tolist() == pairs and got.overlap_pairs.tolist() == overlap_pairs
    assert sorted(set(got.pair_points.tolist())) == list(range(len(got.points)))


def test_polyline_crossings_are_the_segments_crossings_less_the_shared_vertices():
    rng = np.random.default_rng(13)
    lines = [rng.integers(0, 6, size=(n, 2)).astype(float) for n in (7, 5, 9, 2)]
    segments = np.concatenate([np.stack((line[:-1], line[1:]), axis=1) for line in lines])
    whole = crossings(segments)
    got = tarvelo.polyline_crossings(lines)
    ends = np.cumsum([len(line) - 1 for line in lines]) - 1
    expected = [(p, whole.points[t].tolist()) for p, t in zip(whole.pairs.tolist(), whole.pair_points)
                if not (p[1] == p[0] + 1 and p[0] not in ends
                        and whole.points[t].tolist() == segments[p[1], 0].tolist())]
    assert [(p, got.points[t].tolist()) for p, t in zip(got.pairs.tolist(), got.pair_points)] == expected
    assert got.overlap_pairs.tolist() == whole.overlap_pairs.tolist()
    assert tarvelo.polyline_crossings(lines[0]).pairs.tolist() == tarvelo.polyline_crossings(lines[:1]).pairs.tolist()
    with pytest.raises(ValueError, match=r"^polylines\[1\]\[2\]: NaN or infinite value$"):
        tarvelo.polyline_crossings([lines[0], [[0, 0], [1, 1], [np.nan, 2]]])
    with pytest.raises(TypeError, match="^polylines: expected"):
        tarvelo.polyline_crossings(3)
