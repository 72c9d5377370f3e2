import pytest
from bits import INF, NAN, same, xy
from tarvelo_core import Point2, Vector2


@pytest.mark.parametrize(
    "args, expected", [((1, 2), (1.0, 2.0)), ((True, 2.5), (1.0, 2.5)), ((-0.0, NAN), (-0.0, NAN)), ((INF, -INF), (INF, -INF))]
)
def test_construction_keeps_the_coordinates(args, expected):
    assert same(xy(Point2(*args)), expected)


@pytest.mark.parametrize("args", [(), (1,), (1, 2, 3)])
def test_construction_needs_two_numbers(args):
    with pytest.raises(TypeError):
        Point2(*args)


@pytest.mark.parametrize(
    "p, q, expected",
    [
        ((3, 4), (1, 1), (2.0, 3.0)),
        ((0.0, 0.0), (0.0, 0.0), (0.0, 0.0)),
        ((-0.0, 0.0), (0.0, -0.0), (-0.0, 0.0)),
        ((0.3, 0.1), (0.1, 0.3), (0.3 - 0.1, 0.1 - 0.3)),
        ((INF, 0), (INF, 0), (-NAN, 0.0)),  # inf - inf is the x86-64 default NaN, sign bit set
        ((1e308, 0), (-1e308, 0), (INF, 0.0)),
    ],
)
def test_point_minus_point_is_the_vector_from_the_argument(p, q, expected):
    v = Point2(*p) - Point2(*q)
    assert type(v) is Vector2
    assert same(xy(v), expected)


def test_nan_from_infinities_prints_with_its_sign():
    assert repr(Point2(INF, 0) - Point2(INF, 0)) == "Vector2(-nan, 0.000000)"


@pytest.mark.parametrize(
    "p, v, expected",
    [((1, 1), (2, 3), (3.0, 4.0)), ((0.1, -0.0), (0.2, -0.0), (0.1 + 0.2, -0.0)), ((INF, 1), (-INF, NAN), (-NAN, NAN))],
)
def test_point_plus_vector(p, v, expected):
    moved = Point2(*p) + Vector2(*v)
    assert type(moved) is Point2
    assert same(xy(moved), expected)


def test_text_form():
    assert repr(Point2(1, 2.5)) == "Point2(1.000000, 2.500000)"
    assert repr(Point2(-0.0, 1e-9)) == "Point2(-0.000000, 0.000000)"


def test_results_are_new_objects():
    p = Point2(1, 2)
    v = Vector2(0, 0)
    assert (p + v) is not p
    assert (p - p) is not v
