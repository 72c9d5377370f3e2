import itertools

import pytest
from bits import INF, NAN, bits
from tarvelo_core import Bbox2, IsoRectangle2, Point2


def bounds(r):
    return [bits(v) for v in (r.xmin(), r.ymin(), r.xmax(), r.ymax())]


def expected_bounds(*values):
    return [bits(float(v)) for v in values]


@pytest.fixture
def r():
    return IsoRectangle2(Point2(1, 2), Point2(3, 5))


@pytest.mark.parametrize(
    "make, box",
    [
        (lambda: IsoRectangle2(Point2(1, 2), Point2(3, 5)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(Point2(3, 5), Point2(1, 2)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(Point2(1, 5), Point2(3, 2)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(q=Point2(1, 5), p=Point2(3, 2)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(3.0, 5.0, 1.0, 2.0), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(0, 0, 2, 1), (0, 0, 2, 1)),
        (lambda: IsoRectangle2(min_x=3, min_y=5, max_x=1, max_y=2), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(Bbox2(1, 2, 3, 5)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(bbox=Bbox2(3, 5, 1, 2)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(Bbox2()), (-INF, -INF, INF, INF)),
        # On a tie the second value becomes the minimum, which shows in the
        # sign of zero.
        (lambda: IsoRectangle2(Point2(0.0, 1), Point2(-0.0, 1)), (-0.0, 1, 0.0, 1)),
        (lambda: IsoRectangle2(0.0, -0.0, -0.0, 0.0), (-0.0, 0.0, 0.0, -0.0)),
        (lambda: IsoRectangle2(Bbox2(-0.0, 0.0, 0.0, -0.0)), (0.0, -0.0, -0.0, 0.0)),
        # So does a NaN.
        (lambda: IsoRectangle2(NAN, 0, 1, 1), (1, 0, NAN, 1)),
        (lambda: IsoRectangle2(1, 0, NAN, 1), (NAN, 0, 1, 1)),
        # The four extreme points are taken as they are.
        (lambda: IsoRectangle2(Point2(1, 9), Point2(3, 9), Point2(9, 2), Point2(9, 5)), (1, 2, 3, 5)),
        (lambda: IsoRectangle2(left=Point2(3, 0), right=Point2(1, 0), bottom=Point2(0, 5), top=Point2(0, 2)),
         (3, 5, 1, 2)),
    ],
)
def test_constructors(make, box):
    rect = make()
    assert bounds(rect) == expected_bounds(*box)
    lo, hi = rect.min(), rect.max()
    assert [bits(v) for v in (lo.x, lo.y, hi.x, hi.y)] == expected_bounds(*box)


def test_no_matching_constructor_lists_all_four():
    with pytest.raises(TypeError) as info:
        IsoRectangle2(Point2(0, 0), Point2(1, 1), Point2(2, 2))
    assert all(f"{n}. " in str(info.value) for n in (1, 2, 3, 4))


CORNERS = [(1, 2), (3, 2), (3, 5), (1, 5)]


@pytest.mark.parametrize(
    "i, vertex",
    [(0, 0), (1, 1), (2, 2), (3, 3), (4, 0), (5, 1), (6, 2), (7, 3), (-1, 3), (-2, 3), (-3, 3), (-4, 0),
     (-5, 3), (-8, 0), (2**31 - 1, 3), (-(2**31), 0), (-(2**31) + 1, 3)],
)
def test_vertex_index_rule(r, i, vertex):
    for p in (r.vertex(i), r[i], r.vertex(i=i)):
        assert (p.x, p.y) == CORNERS[vertex]


def test_iteration_walks_the_four_vertices_counterclockwise(r):
    # islice keeps a fallback iteration over indices from running forever.
    assert [(p.x, p.y) for p in itertools.islice(r, 5)] == CORNERS
    lo, _, hi, _ = r
    assert (lo.x, lo.y, hi.x, hi.y) == (1, 2, 3, 5)
    assert Point2(1, 2) not in r


@pytest.mark.parametrize(
    "i, lo, hi", [(0, 1.0, 3.0), (1, 2.0, 5.0), (2, 2.0, 5.0), (7, 2.0, 5.0), (-1, 2.0, 5.0), (-(2**31), 2.0, 5.0)]
)
def test_min_and_max_coord(r, i, lo, hi):
    assert r.min_coord(i) == lo and r.min_coord(i=i) == lo
    assert r.max_coord(i) == hi and r.max_coord(i=i) == hi


def test_bounds_are_methods(r):
    assert (r.xmin(), r.ymin(), r.xmax(), r.ymax()) == (1.0, 2.0, 3.0, 5.0)
    assert all(type(v) is float for v in (r.xmin(), r.ymin(), r.xmax(), r.ymax()))


ORDERED = IsoRectangle2(Point2(1, 2), Point2(3, 5))
FLAT = IsoRectangle2(Point2(1, 2), Point2(1, 5))
INVERTED = IsoRectangle2(Point2(3, 0), Point2(1, 0), Point2(0, 5), Point2(0, 2))
EVERYTHING = IsoRectangle2(Bbox2())


@pytest.mark.parametrize(
    "rect, point, side",
    [
        (ORDERED, (2, 3), 1),
        (ORDERED, (1, 3), 0),
        (ORDERED, (3, 3), 0),
        (ORDERED, (2, 5), 0),
        (ORDERED, (2, 2), 0),
        (ORDERED, (1, 2), 0),
        (ORDERED, (3, 5), 0),
        (ORDERED, (0, 3), -1),
        (ORDERED, (3, 6), -1),
        (ORDERED, (1, 6), -1),
        (ORDERED, (2, NAN), -1),
        (ORDERED, (NAN, 3), -1),
        (ORDERED, (1, NAN), -1),
        # A degenerate rectangle has no inside.
        (FLAT, (1, 3), 0),
        (FLAT, (1, 2), 0),
        (FLAT, (1, 6), -1),
        # Nor has an inverted one; it touches points only by equality.
        (INVERTED, (2, 3), -1),
        (INVERTED, (3, 5), 0),
        (INVERTED, (1, 2), 0),
        (INVERTED, (3, 3), -1),
        (INVERTED, (2, 5), -1),
        (EVERYTHING, (0, 0), 1),
        (EVERYTHING, (-1e308, 1e308), 1),
        (EVERYTHING, (INF, 0), 0),
        (EVERYTHING, (INF, NAN), -1),
    ],
)
def test_bounded_side_and_predicates(rect, point, side):
    p = Point2(*point)
    assert rect.bounded_side(p) == side
    assert rect.has_on_bounded_side(p) == (side == 1)
    assert rect.has_on_boundary(p) == (side == 0)
    assert rect.has_on_unbounded_side(p) == (side == -1)


@pytest.mark.parametrize(
    "rect, area, degenerate",
    [
        (ORDERED, 6.0, False),
        (FLAT, 0.0, True),
        (IsoRectangle2(Point2(1, 2), Point2(3, 2)), 0.0, True),
        (IsoRectangle2(-0.0, 0, 0.0, 1), -0.0, True),  # stored xmin 0.0, xmax -0.0
        (INVERTED, 6.0, False),
        # One inverted axis makes the area negative.
        (IsoRectangle2(Point2(3, 0), Point2(1, 0), Point2(0, 2), Point2(0, 5)), -6.0, False),
        (EVERYTHING, INF, False),
        (IsoRectangle2(NAN, 0, 1, 1), NAN, False),
    ],
)
def test_area_and_degeneracy(rect, area, degenerate):
    assert bits(rect.area()) == bits(area)
    assert rect.is_degenerate() is degenerate


@pytest.mark.parametrize(
    "rect, box",
    [
        (ORDERED, (1, 2, 3, 5)),
        (INVERTED, (1, 2, 3, 5)),
        (EVERYTHING, (-INF, -INF, INF, INF)),
        # The union keeps the min corner's value on a tie: both bounds of the
        # box are the stored -0.0.
        (IsoRectangle2(Point2(0.0, 1), Point2(-0.0, 1)), (-0.0, 1, -0.0, 1)),
        # A NaN of the max corner is skipped.
        (IsoRectangle2(NAN, 0, 1, 1), (1, 0, 1, 1)),
    ],
)
def test_bbox_is_the_union_of_the_corner_boxes(rect, box):
    b = rect.bbox()
    assert isinstance(b, Bbox2)
    assert [bits(v) for v in (b.xmin, b.ymin, b.xmax, b.ymax)] == expected_bounds(*box)


@pytest.mark.parametrize(
    "other, equal",
    [
        (IsoRectangle2(Point2(3, 5), Point2(1, 2)), True),
        (IsoRectangle2(3.0, 5.0, 1.0, 2.0), True),
        (IsoRectangle2(Bbox2(1, 2, 3, 5)), True),
        (IsoRectangle2(Point2(1, 9), Point2(3, 9), Point2(9, 2), Point2(9, 5)), True),
        (INVERTED, False),
        (IsoRectangle2(1, 2, 3, 6), False),
        (IsoRectangle2(0, 2, 3, 5), False),
    ],
)
def test_equality(r, other, equal):
    assert (r == other) is equal
    assert (r != other) is (not equal)


def test_equality_details():
    assert IsoRectangle2(-0.0, 0, 1, 1) == IsoRectangle2(0.0, 0, 1, 1)
    nan = IsoRectangle2(0, 0, 1, NAN)
    assert not nan == nan
    assert nan != nan


def test_repr(r):
    text = "IsoRectangle2(xmin=1.000000, ymin=2.000000, xmax=3.000000, ymax=5.000000)"
    assert repr(r) == text
    assert repr(IsoRectangle2(Bbox2(3, 5, 1, 2))) == text
    assert repr(IsoRectangle2(Bbox2())) == "IsoRectangle2(xmin=-inf, ymin=-inf, xmax=inf, ymax=inf)"


@pytest.mark.parametrize(
    "call",
    [
        lambda r: r.vertex(2**31),
        lambda r: r[1.0],
        lambda r: r.min_coord(0.0),
        lambda r: r.max_coord(-(2**31) - 1),
        lambda r: r == 5,
        lambda r: r == Bbox2(1, 2, 3, 5),
        lambda r: hash(r),
        lambda r: r.bounded_side((2, 3)),
        lambda r: r.has_on_boundary(None),
        lambda r: IsoRectangle2(),
        lambda r: IsoRectangle2(1, 2, 3),
        lambda r: IsoRectangle2(Point2(0, 0)),
        lambda r: IsoRectangle2(xmin=0, ymin=0, xmax=1, ymax=1),
        lambda r: IsoRectangle2((0, 0), (1, 1)),
    ],
)
def test_bad_arguments_raise_type_error(r, call):
    with pytest.raises(TypeError):
        call(r)
