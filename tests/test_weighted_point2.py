import itertools

import pytest
from bits import INF, NAN, bits
from tarvelo_core import Bbox2, Point2, WeightedPoint2


@pytest.mark.parametrize(
    "make, x, y, weight",
    [
        (lambda: WeightedPoint2(), 0.0, 0.0, 0.0),
        (lambda: WeightedPoint2(Point2(1, 2)), 1.0, 2.0, 0.0),
        (lambda: WeightedPoint2(p=Point2(1, 2)), 1.0, 2.0, 0.0),
        (lambda: WeightedPoint2(Point2(1, 2), 3), 1.0, 2.0, 3.0),
        (lambda: WeightedPoint2(Point2(1, 2), -3.5), 1.0, 2.0, -3.5),
        (lambda: WeightedPoint2(w=0.5, p=Point2(-0.0, 2)), -0.0, 2.0, 0.5),
        (lambda: WeightedPoint2(Point2(1, 2), NAN), 1.0, 2.0, NAN),
        (lambda: WeightedPoint2(1, 2), 1.0, 2.0, 0.0),
        (lambda: WeightedPoint2(y=2, x=-0.0), -0.0, 2.0, 0.0),
        (lambda: WeightedPoint2(INF, NAN), INF, NAN, 0.0),
    ],
)
def test_constructors_and_accessors(make, x, y, weight):
    wp = make()
    assert [bits(v) for v in (wp.x(), wp.y(), wp.weight())] == [bits(x), bits(y), bits(weight)]
    assert [bits(v) for v in (wp.hx(), wp.hy(), wp.hw())] == [bits(x), bits(y), bits(1.0)]
    p = wp.point()
    assert isinstance(p, Point2)
    assert (bits(p.x), bits(p.y)) == (bits(x), bits(y))
    assert wp.dimension() == 2


def test_accessors_are_methods():
    wp = WeightedPoint2(3, 4)
    assert callable(wp.x) and not isinstance(wp.x, float)
    with pytest.raises(AttributeError):
        wp.x = 1.0


@pytest.mark.parametrize(
    "i, cartesian, homogeneous",
    [(0, 3.0, 3.0), (1, 4.0, 4.0), (2, 4.0, 1.0), (3, 4.0, 1.0), (5, 4.0, 1.0), (-1, 4.0, 1.0),
     (2**31 - 1, 4.0, 1.0), (-(2**31), 4.0, 1.0)],
)
def test_index_rules(i, cartesian, homogeneous):
    wp = WeightedPoint2(Point2(3, 4), 9)
    assert wp.cartesian(i) == cartesian and wp.cartesian(i=i) == cartesian
    assert wp[i] == cartesian
    assert wp.homogeneous(i) == homogeneous and wp.homogeneous(i=i) == homogeneous


def test_iteration_gives_x_and_y():
    wp = WeightedPoint2(Point2(3, 4), 9)
    # islice keeps a fallback iteration over indices from running forever.
    assert list(itertools.islice(wp, 3)) == [3.0, 4.0]
    x, y = wp
    assert (x, y) == (3.0, 4.0)
    assert 4.0 in wp
    assert 9.0 not in wp
    assert all(type(v) is float for v in wp)


@pytest.mark.parametrize(
    "wp, box",
    [
        (WeightedPoint2(Point2(3, 4), 100), (3, 4, 3, 4)),
        (WeightedPoint2(Point2(-0.0, 4), NAN), (-0.0, 4, -0.0, 4)),
        (WeightedPoint2(NAN, -INF), (NAN, -INF, NAN, -INF)),
    ],
)
def test_bbox_is_the_point_box(wp, box):
    b = wp.bbox()
    assert isinstance(b, Bbox2)
    assert [bits(v) for v in (b.xmin, b.ymin, b.xmax, b.ymax)] == [bits(float(v)) for v in box]


@pytest.mark.parametrize(
    "a, b, equal",
    [
        (WeightedPoint2(), WeightedPoint2(Point2(0, 0)), True),
        (WeightedPoint2(), WeightedPoint2(0, 0), True),
        (WeightedPoint2(), WeightedPoint2(Point2(0, 0), 7), True),
        (WeightedPoint2(Point2(1, 2), 5), WeightedPoint2(1, 2), True),
        (WeightedPoint2(-0.0, 2), WeightedPoint2(0.0, 2), True),
        (WeightedPoint2(1, 2), WeightedPoint2(2, 1), False),
        (WeightedPoint2(1, 2), WeightedPoint2(1, 2.5), False),
        (WeightedPoint2(NAN, 2), WeightedPoint2(NAN, 2), False),
    ],
)
def test_equality_ignores_the_weight(a, b, equal):
    assert (a == b) is equal
    assert (b == a) is equal
    assert (a != b) is (not equal)


def test_a_weighted_point_with_nan_is_not_equal_to_itself():
    wp = WeightedPoint2(1, NAN)
    assert not wp == wp
    assert wp != wp


@pytest.mark.parametrize(
    "wp, text",
    [
        (WeightedPoint2(Point2(1, 2), 0.5), "WeightedPoint2(point=(1.000000, 2.000000), weight=0.500000)"),
        (WeightedPoint2(), "WeightedPoint2(point=(0.000000, 0.000000), weight=0.000000)"),
        (WeightedPoint2(Point2(-0.0, INF), NAN), "WeightedPoint2(point=(-0.000000, inf), weight=nan)"),
    ],
)
def test_repr(wp, text):
    assert repr(wp) == text


@pytest.mark.parametrize(
    "call",
    [
        lambda wp: wp == Point2(1, 2),
        lambda wp: Point2(1, 2) == wp,
        lambda wp: wp != 5,
        lambda wp: hash(wp),
        lambda wp: wp.homogeneous(2**31),
        lambda wp: wp.cartesian(1.0),
        lambda wp: wp[-(2**31) - 1],
        lambda wp: WeightedPoint2(1),
        lambda wp: WeightedPoint2(Point2(1, 2), "3"),
        lambda wp: WeightedPoint2(wp),
        lambda wp: WeightedPoint2((1, 2)),
        lambda wp: WeightedPoint2(p=Point2(1, 2), weight=3),
        lambda wp: WeightedPoint2(1, 2, 3),
    ],
)
def test_bad_arguments_raise_type_error(call):
    wp = WeightedPoint2(Point2(1, 2), 3)
    with pytest.raises(TypeError):
        call(wp)

