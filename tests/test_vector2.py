import pytest
from bits import INF, NAN, same, xy
from tarvelo_core import Vector2


def test_construction_and_text_form():
    v = Vector2(2, -3)
    assert same(xy(v), (2.0, -3.0))
    assert repr(v) == "Vector2(2.000000, -3.000000)"
    for args in [(), (1,), ("1", 2)]:
        with pytest.raises(TypeError):
            Vector2(*args)


@pytest.mark.parametrize(
    "v, w, expected",
    [((1, 2), (3, 4), (4.0, 6.0)), ((-0.0, 0.0), (-0.0, -0.0), (-0.0, 0.0)), ((0.1, INF), (0.2, -INF), (0.1 + 0.2, -NAN))],
)
def test_addition(v, w, expected):
    assert same(xy(Vector2(*v) + Vector2(*w)), expected)


@pytest.mark.parametrize(
    "v, s, expected",
    [
        ((1, 2), 3, (3.0, 6.0)),
        ((1, -2), -0.0, (-0.0, 0.0)),
        ((1, 2), True, (1.0, 2.0)),
        ((INF, 1), 0, (-NAN, 0.0)),
        ((1, 2), NAN, (NAN, NAN)),
        ((0.1, 3), 3, (0.1 * 3, 9.0)),
        ((1e200, 1), 1e200, (INF, 1e200)),
    ],
)
def test_scaling_from_either_side(v, s, expected):
    assert same(xy(Vector2(*v) * s), expected)
    assert same(xy(s * Vector2(*v)), expected)
    assert same(xy(Vector2(*v).__rmul__(s)), expected)


def test_zero_scaling_prints_signed_zeros():
    assert repr(Vector2(1, -2) * -0.0) == "Vector2(-0.000000, 0.000000)"


@pytest.mark.parametrize("s", [10**400, "2", None, 1 + 1j])
def test_scaling_refuses_non_doubles(s):
    with pytest.raises(TypeError):
        Vector2(1, 2) * s
    with pytest.raises(TypeError):
        s * Vector2(1, 2)
