import itertools
import random

import pytest
from bits import INF, NAN, bits
from tarvelo_core import Bbox2, Point2, Triangle2


def xy(p):
    return (bits(p.x), bits(p.y))


def tri(*coords):
    return Triangle2(*(Point2(x, y) for x, y in coords))


@pytest.fixture
def ccw():
    return tri((0, 0), (1, 0), (0, 1))


VERTICES = [(0, 0), (1, 0), (0, 1)]


@pytest.mark.parametrize(
    "i, expected",
    [(0, 0), (1, 1), (2, 2), (3, 0), (4, 1), (5, 2), (-1, 2), (-2, 1), (-3, 0), (-4, 2), (-5, 1), (-6, 0),
     (2**31 - 1, 1), (-(2**31), 1)],
)
def test_every_index_names_a_vertex_with_period_three(ccw, i, expected):
    x, y = VERTICES[expected]
    for p in (ccw.vertex(i), ccw[i], ccw.vertex(i=i)):
        assert (p.x, p.y) == (x, y)


def test_iteration_walks_the_three_vertices_once(ccw):
    # islice keeps a fallback iteration over indices from running forever.
    assert [(p.x, p.y) for p in itertools.islice(ccw, 4)] == VERTICES
    a, b, c = ccw
    assert (c.x, c.y) == (0, 1)
    # Points compare by identity, so a membership test runs through the
    # vertices and ends without a match.
    assert Point2(0, 0) not in ccw


def test_keyword_construction_keeps_the_vertex_order():
    t = Triangle2(r=Point2(5, 6), p=Point2(1, 2), q=Point2(3, 4))
    assert [(p.x, p.y) for p in t] == [(1, 2), (3, 4), (5, 6)]


@pytest.mark.parametrize(
    "coords, orientation, area",
    [
        (((0, 0), (1, 0), (0, 1)), 1, 0.5),
        (((0, 0), (0, 1), (1, 0)), -1, -0.5),
        (((0, 0), (1, 1), (2, 2)), 0, 0.0),
        (((1, 2), (1, 2), (1, 2)), 0, 0.0),
        (((0, 0), (1e200, 0), (0, 1e200)), 1, INF),
        (((0, 0), (1e200, 0), (0, -1e200)), -1, -INF),
    ],
)
def test_orientation_area_and_degeneracy(coords, orientation, area):
    t = tri(*coords)
    assert t.orientation() == orientation
    assert t.is_degenerate() == (orientation == 0)
    assert bits(t.area()) == bits(area)


def test_area_is_evaluated_in_the_stated_order():
    rng = random.Random(5)
    for _ in range(2000):
        (x0, y0), (x1, y1), (x2, y2) = [(rng.uniform(-1e3, 1e3), rng.uniform(-1e3, 1e3)) for _ in range(3)]
        expected = ((x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0)) * 0.5
        assert bits(tri((x0, y0), (x1, y1), (x2, y2)).area()) == bits(expected)


# Points against the counterclockwise triangle (0, 0), (1, 0), (0, 1) and
# their bounded side; the oriented side is the same for it.
SIDES = [
    ((0.25, 0.25), 1),
    ((0.5, 0.5), 0),   # on the edge V1V2
    ((0.5, 0), 0),     # on the edge V0V1
    ((0, 0.5), 0),     # on the edge V2V0
    ((0, 0), 0),
    ((1, 0), 0),
    ((0, 1), 0),
    ((1, 1), -1),
    ((2, 0), -1),      # collinear with V0V1, beyond V1
    ((-1, 0), -1),     # collinear with V0V1, before V0
    ((0, 2), -1),      # collinear with V2V0, beyond V2
    ((2, -1), -1),     # collinear with V1V2, beyond V1
    ((-1, 2), -1),     # collinear with V1V2, beyond V2
]


@pytest.mark.parametrize("point, side", SIDES)
def test_sides_of_a_counterclockwise_triangle(ccw, point, side):
    p = Point2(*point)
    assert ccw.bounded_side(p) == side
    assert ccw.oriented_side(p) == side
    assert ccw.has_on_bounded_side(p) == (side == 1)
    assert ccw.has_on_boundary(p) == (side == 0)
    assert ccw.has_on_unbounded_side(p) == (side == -1)
    assert ccw.has_on_positive_side(p) == (side == 1)
    assert ccw.has_on_negative_side(p) == (side == -1)


@pytest.mark.parametrize("point, side", SIDES)
def test_a_clockwise_triangle_reverses_only_the_oriented_side(ccw, point, side):
    cw = ccw.opposite()
    p = Point2(*point)
    assert cw.bounded_side(p) == side
    assert cw.oriented_side(p) == -side
    assert cw.has_on_positive_side(p) == (side == -1)
    assert cw.has_on_negative_side(p) == (side == 1)


@pytest.mark.parametrize(
    "coords, point, bounded, oriented",
    [
        # Collinear vertices: a point on their line is inside wherever it
        # lies; elsewhere it is outside, and the oriented side is always 0.
        (((0, 0), (1, 1), (2, 2)), (5, 5), 1, 0),
        (((0, 0), (1, 1), (2, 2)), (1, 1), 1, 0),
        (((0, 0), (1, 1), (2, 2)), (1, 0), -1, 0),
        (((0, 0), (1, 1), (2, 2)), (-3, 7), -1, 0),
        # Three equal vertices: every point is inside.
        (((1, 2), (1, 2), (1, 2)), (5, -3), 1, 0),
        # A NaN point makes all three edge tests collinear.
        (((0, 0), (1, 0), (0, 1)), (NAN, 0), 1, 0),
        (((0, 0), (1, 0), (0, 1)), (NAN, NAN), 1, 0),
    ],
)
def test_sides_of_degenerate_triangles_and_nan_points(coords, point, bounded, oriented):
    t = tri(*coords)
    p = Point2(*point)
    assert t.bounded_side(p) == bounded
    assert t.oriented_side(p) == oriented
    assert t.has_on_boundary(p) == (bounded == 0)
    assert not t.has_on_positive_side(p)
    assert not t.has_on_negative_side(p)


def test_boundary_predicate_follows_the_bounded_side():
    # The vertex (1, 1) of a degenerate triangle is on its bounded side, so
    # it is not on the boundary although its oriented side is 0.
    t = tri((0, 0), (1, 1), (2, 2))
    assert t.oriented_side(Point2(1, 1)) == 0
    assert not t.has_on_boundary(Point2(1, 1))
    assert t.has_on_bounded_side(Point2(1, 1))


def test_opposite_swaps_vertices_one_and_two():
    t = tri((1, 2), (3, 4), (5, 6))
    assert [(p.x, p.y) for p in t.opposite()] == [(1, 2), (5, 6), (3, 4)]
    assert [(p.x, p.y) for p in t] == [(1, 2), (3, 4), (5, 6)]


@pytest.mark.parametrize(
    "coords, box",
    [
        (((0, 0), (3, 1), (1, 5)), (0, 0, 3, 5)),
        (((3, 1), (0, 5), (1, 0)), (0, 0, 3, 5)),
        # On a tie the earlier vertex's value stays: +0.0 before -0.0.
        (((0.0, -0.0), (-0.0, 0.0), (-0.0, 1)), (0.0, -0.0, 0.0, 1)),
        (((-0.0, 0.0), (0.0, -0.0), (1, -0.0)), (-0.0, 0.0, 1, 0.0)),
        # A NaN of vertex 1 or 2 is skipped; one of vertex 0 sticks.
        (((0, 0), (NAN, 1), (2, NAN)), (0, 0, 2, 1)),
        (((NAN, 0), (1, 1), (2, 2)), (NAN, 0, NAN, 2)),
    ],
)
def test_bbox_folds_the_vertex_boxes_in_vertex_order(coords, box):
    b = tri(*coords).bbox()
    assert isinstance(b, Bbox2)
    assert [bits(v) for v in (b.xmin, b.ymin, b.xmax, b.ymax)] == [bits(float(v)) for v in box]


@pytest.mark.parametrize(
    "other, equal",
    [
        (((0, 0), (1, 0), (0, 1)), True),
        (((1, 0), (0, 1), (0, 0)), True),
        (((0, 1), (0, 0), (1, 0)), True),
        (((0, 0), (0, 1), (1, 0)), False),   # the opposite
        (((1, 0), (0, 0), (0, 1)), False),
        (((-0.0, 0), (1, -0.0), (0, 1)), True),
        (((0, 0), (1, 0), (0, 2)), False),
    ],
)
def test_equality_up_to_rotation(ccw, other, equal):
    assert (ccw == tri(*other)) is equal
    assert (ccw != tri(*other)) is (not equal)


def test_equality_with_repeated_vertices_uses_the_first_match():
    a, b = (1, 2), (3, 4)
    assert not tri(a, b, a) == tri(a, a, b)
    assert tri(a, b, a) != tri(a, a, b)
    # The first match in tri(a, a, b) against itself is found at once.
    assert tri(a, a, b) == tri(a, a, b)


def test_a_triangle_with_nan_is_not_equal_to_itself():
    t = tri((0, 0), (NAN, 0), (0, 1))
    assert not t == t
    assert t != t


def test_repr():
    assert repr(tri((0, 0), (1, 0), (0, 1))) == (
        "Triangle2((0.000000, 0.000000), (1.000000, 0.000000), (0.000000, 1.000000))"
    )
    assert repr(tri((-0.0, 2.5), (INF, NAN), (1e-7, -1e-7))) == (
        "Triangle2((-0.000000, 2.500000), (inf, nan), (0.000000, -0.000000))"
    )


@pytest.mark.parametrize(
    "call",
    [
        lambda t: t.vertex(2**31),
        lambda t: t.vertex(-(2**31) - 1),
        lambda t: t.vertex(1.0),
        lambda t: t[1.0],
        lambda t: t == 5,
        lambda t: 5 == t,
        lambda t: t != Point2(0, 0),
        lambda t: hash(t),
        lambda t: t.bounded_side((0, 0)),
        lambda t: t.oriented_side(None),
        lambda t: t.vertex(j=1),
        lambda t: Triangle2(Point2(0, 0), Point2(1, 0)),
        lambda t: Triangle2(Point2(0, 0), Point2(1, 0), (0, 1)),
    ],
)
def test_bad_arguments_raise_type_error(ccw, call):
    with pytest.raises(TypeError):
        call(ccw)

