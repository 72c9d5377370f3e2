import pytest
from bits import INF, NAN, same
from tarvelo_core import OrientationResult, Point2, orientation, squared_distance


@pytest.mark.parametrize(
    "args, expected",
    [
        ((0, 0, 3, 4), 25.0),
        ((1, 1, 1, 1), 0.0),
        ((-0.0, 0.0, 0.0, -0.0), 0.0),
        ((0, 0, 1e200, 0), INF),
        ((INF, 0, INF, 0), -NAN),  # inf - inf is the default NaN, sign bit set
        ((-INF, 0, 0, 0), INF),
        ((0.1, 0.2, 0.3, 0.4), (0.1 - 0.3) * (0.1 - 0.3) + (0.2 - 0.4) * (0.2 - 0.4)),
    ],
)
def test_squared_distance(args, expected):
    assert same([squared_distance(*args)], [expected])


def test_squared_distance_takes_numbers_not_points():
    with pytest.raises(TypeError):
        squared_distance(Point2(0, 0), Point2(3, 4))
    with pytest.raises(TypeError):
        squared_distance(0, 0, 3)


LEFT, RIGHT, COLLINEAR = "Left turn", "Right turn", "Collinear"


@pytest.mark.parametrize(
    "pts, word",
    [
        (((0, 0), (1, 0), (0, 1)), LEFT),
        (((0, 0), (0, 1), (1, 0)), RIGHT),
        (((0, 0), (1, 1), (2, 2)), COLLINEAR),
        (((5, 5), (5, 5), (5, 5)), COLLINEAR),
        (((0, 0), (NAN, 0), (0, 1)), COLLINEAR),
        (((0, 0), (1, 0), (INF, 1)), COLLINEAR),  # inf * 0 is NaN, so neither product wins
        (((0, 0), (1, 0), (1, INF)), LEFT),
        (((-0.0, 0.0), (1, 0), (0, -1e-300)), RIGHT),
        # Decided by the rounded products, not the exact determinant: the exact
        # cross product is positive, the two rounded products are equal.
        (((0, 0), (0.30000000000000004, 0.1), (1.5, 0.5)), COLLINEAR),
    ],
)
def test_orientation(pts, word):
    result = orientation(*(Point2(*p) for p in pts))
    assert type(result) is OrientationResult
    assert repr(result) == str(result) == word
    assert [result.left_turn(), result.right_turn(), result.collinear()] == [
        word == LEFT, word == RIGHT, word == COLLINEAR]


def products_rule(p1, p2, p3):
    c = (p3[0] - p1[0]) * (p2[1] - p1[1])
    a = (p3[1] - p1[1]) * (p2[0] - p1[0])
    return RIGHT if c > a else LEFT if a > c else COLLINEAR


def test_orientation_follows_the_rounded_products():
    import random

    rng = random.Random(20261215)
    for _ in range(2000):
        pts = [(rng.choice([0.1, 0.2, 0.3, 1 / 3, 1e-300, -0.7]) * rng.randint(-3, 3),
                rng.choice([0.1, 0.2, 0.3, 1 / 3, 1e-300, -0.7]) * rng.randint(-3, 3)) for _ in range(3)]
        assert repr(orientation(*(Point2(*p) for p in pts))) == products_rule(*pts)


def test_swapping_the_last_two_points_flips_the_turn():
    a, b, c = Point2(0.1, 0.7), Point2(3.3, -1.1), Point2(2.2, 5.5)
    assert orientation(a, b, c).left_turn() and orientation(a, c, b).right_turn()


def test_results_are_distinct_truthy_objects():
    a, b, c = Point2(0, 0), Point2(1, 1), Point2(2, 2)
    first, second = orientation(a, b, c), orientation(a, b, c)
    assert first != second and first is not second
    assert bool(first) and callable(first.left_turn)
