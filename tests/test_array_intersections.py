"""do_intersect, intersection and overlap_area over arrays of the pairs met
in bulk (triangle-triangle, segment-triangle, segment-rectangle, box-box):
each row against the double kernel's own function, called directly by the
native test module kernel_reference, bit for bit; the overlap areas against
an exact clipping in rationals; the objects and segment arrays still
answered exactly; and the refusals."""

from fractions import Fraction

import numpy as np
import pytest
import tarvelo
from tarvelo import Bbox2, IsoRectangle2, Point2, Segment2, Triangle2

ROWS = 2049  # from 2048 rows on, the loops run without the GIL


def draw(cls, source, seed, count=ROWS):
    """Rows of a class: small integers (touching and overlapping pairs are
    common) or random numbers; triangles not degenerate, rectangles and boxes
    in order."""
    rng = np.random.default_rng(seed)
    shape = {Triangle2: (3, 2), Segment2: (2, 2), IsoRectangle2: (4,), Bbox2: (4,)}[cls]
    rows = (rng.integers(-2, 3, (count * 3,) + shape).astype(np.float64) if source == "grid"
            else rng.normal(size=(count * 3,) + shape))
    if cls is Triangle2:
        rows = rows[tarvelo.triangle_orientation(rows) != 0]
    if cls in (IsoRectangle2, Bbox2):
        rows = np.concatenate([np.minimum(rows[:, :2], rows[:, 2:]), np.maximum(rows[:, :2], rows[:, 2:])], axis=1)
    return rows[:count]


PAIRS = [(Triangle2, Triangle2), (Segment2, Triangle2), (Segment2, IsoRectangle2), (Bbox2, Bbox2)]


def same_points(actual, expected):
    """Rows of points equal to a list of (x, y) bit for bit, NaN after it."""
    flat = [v for p in expected for v in p]
    got = actual.ravel()
    head = got[:len(flat)]
    return (np.array(flat, dtype=np.float64).view(np.int64).tolist() == head.view(np.int64).tolist()
            and bool(np.isnan(got[len(flat):]).all()))


@pytest.mark.parametrize("source", ["grid", "random"])
@pytest.mark.parametrize("pair", PAIRS, ids=lambda p: f"{p[0].__name__}-{p[1].__name__}")
def test_each_row_is_the_kernels_answer(kernel, pair, source):
    a, b = draw(pair[0], source, 1), draw(pair[1], source, 2)
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    objects_a, objects_b = tarvelo.to_objects(a, pair[0]), tarvelo.to_objects(b, pair[1])
    meets = tarvelo.do_intersect(a, b)
    points, count = tarvelo.intersection(a, b)
    swapped_points, swapped_count = tarvelo.intersection(b, a)
    expected_meets, expected = [], []
    for x, y in zip(objects_a, objects_b):
        expected_meets.append(kernel.do_intersect(x, y))
        expected.append(kernel.intersection(x, y) or [])
    assert meets.tolist() == expected_meets
    assert tarvelo.do_intersect(b, a).tolist() == expected_meets
    if pair[0] is Bbox2:
        assert count.tolist() == [1 if e else 0 for e in expected]
        points = points.reshape(-1, 2, 2)
        swapped_points = swapped_points.reshape(-1, 2, 2)
    else:
        assert count.tolist() == [len(e) for e in expected]
    assert all(same_points(p, e) for p, e in zip(points, expected))
    if pair[0] is not pair[1]:  # the same kernel call with the arguments in either order
        assert swapped_count.tolist() == count.tolist()
        assert np.array_equal(swapped_points, points, equal_nan=True)
    # Both kinds of pairs that meet occur, and for triangles every count.
    assert 0 < sum(expected_meets) < n
    if pair == (Triangle2, Triangle2) and source == "grid":
        assert set(count.tolist()) >= {0, 1, 2, 3, 4, 5, 6}


def clipped_area(subject, clip):
    """The exact area of the intersection of two counterclockwise triangles,
    by clipping one with each edge of the other in rationals."""
    polygon = [tuple(map(Fraction, p)) for p in subject]
    clip = [tuple(map(Fraction, p)) for p in clip]
    for (ax, ay), (bx, by) in zip(clip, clip[1:] + clip[:1]):
        side = [(bx - ax) * (y - ay) - (by - ay) * (x - ax) for x, y in polygon]
        kept = []
        for i, p in enumerate(polygon):
            j = (i + 1) % len(polygon)
            if side[i] >= 0:
                kept.append(p)
            if (side[i] < 0) != (side[j] < 0) and side[i] != 0 and side[j] != 0:
                t = side[i] / (side[i] - side[j])
                q = polygon[j]
                kept.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
        polygon = kept
        if not polygon:
            return Fraction(0)
    twice = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]))
    return abs(twice) / 2


@pytest.mark.parametrize("source", ["grid", "random"])
def test_overlap_areas_are_the_exact_areas_to_rounding(source):
    a, b = draw(Triangle2, source, 3, 600), draw(Triangle2, source, 4, 600)
    areas = tarvelo.overlap_area(a, b)
    for x, y, area in zip(a, b, areas.tolist()):
        x = x if tarvelo.triangle_orientation(x) > 0 else x[::-1]
        y = y if tarvelo.triangle_orientation(y) > 0 else y[::-1]
        exact = clipped_area([tuple(p) for p in x.tolist()], [tuple(p) for p in y.tolist()])
        assert abs(Fraction(area) - exact) <= Fraction(1, 2**40) * (1 + exact)
    assert (areas > 0).any() and (areas == 0).any()


def test_overlap_area_cases():
    t = np.array([[0.0, 0.0], [2.0, 0.0], [0.0, 2.0]])
    cases = np.array([t, t[::-1], t + [2.0, 0.0], t + [5.0, 5.0], [[1.0, -1.0], [3.0, 1.0], [1.0, 1.0]],
                      [[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]]])
    # Itself, itself clockwise, a shared vertex, apart, a triangle of 0.5, inside.
    assert tarvelo.overlap_area(t, cases).tolist() == [2.0, 2.0, 0.0, 0.0, 0.5, 0.5]
    area = tarvelo.overlap_area(Triangle2(Point2(0, 0), Point2(2, 0), Point2(0, 2)), t)
    assert isinstance(area, np.float64) and area == 2.0


def test_objects_and_segment_arrays_stay_exact():
    s, t = Segment2(Point2(0, 0), Point2(1, 1)), Segment2(Point2(0, 1), Point2(1, 0))
    assert tarvelo.do_intersect(s, t) is tarvelo.exact.do_intersect(s, t)
    meet, exact_meet = tarvelo.intersection(s, t), tarvelo.exact.intersection(s, t)
    assert (meet.x, meet.y) == (exact_meet.x, exact_meet.y) == (0.5, 0.5)
    a, b = tarvelo.to_array([s]), tarvelo.to_array([t])
    points, kind = tarvelo.intersection(a, b)
    exact_points, exact_kind = tarvelo.exact.intersection(a, b)
    assert points.tolist() == exact_points.tolist() and kind.tolist() == exact_kind.tolist() == [1]


TRIANGLES = np.array([[[0.0, 0.0], [1.0, 0.0], [0.0, 1.0]]] * 3)
SEGMENTS = np.zeros((3, 2, 2))


@pytest.mark.parametrize("call, error, message", [
    (lambda: tarvelo.do_intersect(TRIANGLES, [[0, 0], [1, 1], [2, 2]]), ValueError,
     r"^b: degenerate triangle: its vertices are collinear$"),
    (lambda: tarvelo.overlap_area([[[0, 0], [1, 1], [2, 2]]] * 2, TRIANGLES[:2]), ValueError,
     r"^a\[0\]: degenerate triangle"),
    (lambda: tarvelo.intersection(TRIANGLES, [[0, 0], [1, np.nan], [0, 1]]), ValueError,
     r"^b: NaN or infinite value$"),
    (lambda: tarvelo.intersection([[0, 0], [np.inf, 1]], TRIANGLES), ValueError, r"^a: NaN or infinite value$"),
    (lambda: tarvelo.do_intersect(TRIANGLES, [[[0, 0], [1, 1]], [[0, 0], [1, np.nan]], [[0, 0], [1, 1]]]),
     ValueError, r"^b\[1\]: NaN or infinite value$"),
    (lambda: tarvelo.do_intersect(SEGMENTS, [1, 0, 0, 1]), ValueError, r"^b: inverted"),
    (lambda: tarvelo.intersection([[2, 2, 1, 1]], [0, 0, 1, 1]), ValueError, r"^a\[0\]: inverted"),
    (lambda: tarvelo.do_intersect(TRIANGLES, np.zeros((2, 3, 2))), ValueError, r"^shapes do not broadcast"),
    (lambda: tarvelo.overlap_area(TRIANGLES, SEGMENTS), ValueError, r"^b: expected triangles"),
    (lambda: tarvelo.overlap_area(TRIANGLES, Segment2(Point2(0, 0), Point2(1, 1))), TypeError,
     r"^b: expected triangles"),
])
def test_bad_rows_are_refused_with_their_name(call, error, message):
    with pytest.raises(error, match=message):
        call()


@pytest.mark.parametrize("pair", PAIRS, ids=lambda p: f"{p[0].__name__}-{p[1].__name__}")
def test_empty_arrays_give_empty_results(pair):
    a = np.empty((0,) + tarvelo._arguments.LAYOUTS[pair[0]].core)
    b = np.empty((0,) + tarvelo._arguments.LAYOUTS[pair[1]].core)
    assert tarvelo.do_intersect(a, b).shape == (0,)
    points, count = tarvelo.intersection(a, b)
    assert points.shape[0] == 0 and count.shape == (0,)
