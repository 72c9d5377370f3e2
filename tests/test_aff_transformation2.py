"""Affine transformations: the five kinds, their images of points, vectors,
directions and lines, products, inverses, parity, entries and equality."""


import pytest
from bits import DEFAULT_NAN, INF, NAN, same, xy
from tarvelo_core import AffTransformation2, Direction2, Line2, Point2, Vector2


def entries(t):
    return tuple(t.cartesian(i, j) for i in range(2) for j in range(3))


# One transformation of each kind, with small dyadic numbers so that products,
# inverses and images are exact. Built on demand: a reflection needs a Line2.
KINDS = {
    "identity": (lambda: AffTransformation2(), "general", True, (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)),
    "translation": (lambda: AffTransformation2(Vector2(1, -3)), "translation", True, (1.0, 0.0, 1.0, 0.0, 1.0, -3.0)),
    "scaling": (lambda: AffTransformation2(2), "scaling", True, (2.0, 0.0, 0.0, 0.0, 2.0, 0.0)),
    # A quarter turn: sine 1, cosine 0.
    "rotation": (lambda: AffTransformation2(1, 0), "rotation", True, (0.0, -1.0, 0.0, 1.0, 0.0, 0.0)),
    # In the line x + y = 2: (x, y) goes to (2 - y, 2 - x).
    "reflection": (lambda: AffTransformation2(Line2(1, 1, -2)), "reflection", False, (0.0, -1.0, 2.0, -1.0, -0.0, 2.0)),
    "matrix": (lambda: AffTransformation2(2, 1, 3, 1, 1, -1), "general", True, (2.0, 1.0, 3.0, 1.0, 1.0, -1.0)),
    "linear": (lambda: AffTransformation2(1, 2, 3, 4), "general", False, (1.0, 2.0, 0.0, 3.0, 4.0, 0.0)),
}
KIND_PREDICATES = ("translation", "scaling", "rotation", "reflection")


def build(name):
    return KINDS[name][0]()


@pytest.mark.parametrize("name", KINDS)
def test_kind_parity_and_entries(name):
    _, kind, even, expected = KINDS[name]
    t = build(name)
    assert {k: getattr(t, "is_" + k)() for k in KIND_PREDICATES} == {k: k == kind for k in KIND_PREDICATES}
    assert (t.is_even(), t.is_odd()) == (even, not even)
    assert same(entries(t), expected)
    assert same([t.cartesian(2, j) for j in range(3)], (0.0, 0.0, 1.0))
    assert all(same([t.homogeneous(i, j)], [t.cartesian(i, j)]) for i in range(-1, 4) for j in range(-1, 4))


@pytest.mark.parametrize(
    "name, i, j, expected",
    [
        # A general matrix answers other columns of rows 0 and 1 with the translation entry.
        ("matrix", 0, 5, 3.0),
        ("matrix", 0, -1, 3.0),
        ("matrix", 1, 7, -1.0),
        ("matrix", 2, 4, 1.0),
        ("matrix", 2, -1, 1.0),
        ("matrix", 3, 0, 0.0),
        ("matrix", -1, 2, 0.0),
        # Rotations and reflections answer them with 0.
        ("rotation", 0, 3, 0.0),
        ("rotation", 1, -1, 0.0),
        ("rotation", 2, 5, 1.0),
        ("rotation", 4, 4, 0.0),
        ("reflection", 1, 3, 0.0),
        ("reflection", 2, 9, 1.0),
        ("reflection", 9, 1, 0.0),
        # A translation: 1 on the whole diagonal, vy for every row but 0 in column 2.
        ("translation", 5, 5, 1.0),
        ("translation", -1, -1, 1.0),
        ("translation", 7, 2, -3.0),
        ("translation", -1, 2, -3.0),
        ("translation", 0, 3, 0.0),
        ("translation", 2, 0, 0.0),
        # A scaling: s on the whole diagonal except (2, 2).
        ("scaling", 5, 5, 2.0),
        ("scaling", -1, -1, 2.0),
        ("scaling", 3, 4, 0.0),
    ],
)
def test_entries_outside_the_matrix(name, i, j, expected):
    t = build(name)
    assert same([t.cartesian(i, j), t.homogeneous(i, j)], [expected, expected])


@pytest.mark.parametrize(
    "name, p, expected",
    [
        ("identity", (1, 2), (1.0, 2.0)),
        ("translation", (1, 2), (2.0, -1.0)),
        ("scaling", (1, -2), (2.0, -4.0)),
        ("rotation", (1, 2), (-2.0, 1.0)),
        ("reflection", (5, 1), (1.0, -3.0)),
        ("reflection", (0, 0), (2.0, 2.0)),
        ("matrix", (1, 2), (7.0, 2.0)),
        ("linear", (1, 1), (3.0, 7.0)),
    ],
)
def test_point_images(name, p, expected):
    t = build(name)
    assert same(xy(t.transform_point(Point2(*p))), expected)
    assert same(xy(t(Point2(*p))), expected)


@pytest.mark.parametrize(
    "t, matrix, p, expected, expected_by_matrix",
    [
        # A translation only adds, a scaling only multiplies, a rotation adds no
        # translation term: no 0·inf, no -0.0 + 0.0.
        (AffTransformation2(Vector2(1, -3)), (1, 0, 1, 0, 1, -3), (INF, 1), (INF, -2.0), (INF, DEFAULT_NAN)),
        (AffTransformation2(2), (2, 0, 0, 0, 2, 0), (-0.0, INF), (-0.0, INF), (DEFAULT_NAN, INF)),
        (AffTransformation2(0, 1), (1, 0, 0, 0, 1, 0), (-0.0, -0.0), (0.0, -0.0), (0.0, 0.0)),
    ],
)
def test_each_kind_applies_its_own_formula(t, matrix, p, expected, expected_by_matrix):
    assert same(xy(t(Point2(*p))), expected)
    assert same(xy(AffTransformation2(*matrix)(Point2(*p))), expected_by_matrix)


def reflected(line, x, y):
    """The reflection's point image, in its order of operations."""
    a, b, c = line
    d = a * a + b * b
    sigma = (-2 * a) * b / d
    kappa = 2 * (b * b / d) - 1
    qx, qy = (-c / a, -0.0) if a != 0 else (-0.0, -c / b)
    return (
        x * kappa + y * sigma - qx * kappa - qy * sigma + qx,
        x * sigma - y * kappa - qx * sigma + qy * kappa + qy,
    )


@pytest.mark.parametrize("line", [(3, 4, 5), (0.3, -0.7, 1.1), (0, 2.5, -0.1)])
@pytest.mark.parametrize("p", [(0.1, 0.2), (1e3, -7.3), (-0.0, 0.0)])
def test_reflection_maps_points_about_its_base_point(line, p):
    t = AffTransformation2(Line2(*line))
    assert same(xy(t(Point2(*p))), reflected(line, *p))


def test_reflection_parameters_and_entries():
    # The line y = 1: sigma -0.0, kappa 1, base point (-0.0, 1).
    t = AffTransformation2(Line2(0, 1, -1))
    assert same(entries(t), (1.0, -0.0, 0.0, -0.0, -1.0, 2.0))
    assert same(xy(t(Point2(0, 0))), (0.0, 2.0))
    assert same(xy(t.transform_vector(Vector2(0, 1))), (0.0, -1.0))
    assert t != AffTransformation2(Line2(0, 1, 0))
    assert same(xy(AffTransformation2(Line2(0, 1, 0))(Point2(1, 2))), (1.0, -2.0))


@pytest.mark.parametrize(
    "name, v, expected",
    [
        ("identity", (3, -1), (3.0, -1.0)),
        ("translation", (INF, -0.0), (INF, -0.0)),
        ("scaling", (3, -1), (6.0, -2.0)),
        ("rotation", (1, 2), (-2.0, 1.0)),
        # No translation part: the reflection's linear part alone.
        ("reflection", (1, 0), (0.0, -1.0)),
        ("reflection", (0, 0), (0.0, -0.0)),
        ("matrix", (1, 2), (4.0, 3.0)),
    ],
)
def test_vector_images(name, v, expected):
    assert same(xy(build(name).transform_vector(Vector2(*v))), expected)


def dxdy(d):
    return d.dx, d.dy


@pytest.mark.parametrize(
    "name, d, expected",
    [
        ("translation", (3, 4), (3.0, 4.0)),
        ("scaling", (3, 4), (3.0, 4.0)),  # not scaled
        ("rotation", (1, 2), (-2.0, 1.0)),
        ("reflection", (1, 0), (0.0, -1.0)),
        ("matrix", (1, 2), (4.0, 3.0)),  # not normalised
    ],
)
def test_direction_images(name, d, expected):
    assert same(dxdy(build(name).transform_direction(Direction2(*d))), expected)


@pytest.mark.parametrize(
    "s, d, expected",
    [
        # A negative factor gives the opposite direction, components negated.
        (-2, (3, 4), (-3.0, -4.0)),
        (-1, (1, 0), (-1.0, -0.0)),
        (-INF, (1, 0), (-1.0, -0.0)),
        (-1e-300, (1e-300, 1e-300), (-1e-300, -1e-300)),
        # A zero factor gives the null direction, a NaN factor NaN: the vector image.
        (0, (3, -4), (0.0, -0.0)),
        (-0.0, (3, 4), (-0.0, -0.0)),
        (NAN, (3, 4), (NAN, NAN)),
        (INF, (1, 0), (1.0, 0.0)),
    ],
)
def test_direction_image_under_scaling(s, d, expected):
    assert same(dxdy(AffTransformation2(s).transform_direction(Direction2(*d))), expected)


def abc(line):
    return line.a, line.b, line.c


@pytest.mark.parametrize(
    "t, line, expected",
    [
        # The line y = 1 reflected in the x-axis: y = -1, still directed along (1, 0).
        (lambda: AffTransformation2(Line2(0, 1, 0)), (0, 1, -1), (-0.0, 1.0, 1.0)),
        (lambda: AffTransformation2(Vector2(1, 2)), (1, -1, 0), (1.0, -1.0, 1.0)),
        # A vertical line goes through its point with y = 1.
        (lambda: AffTransformation2(1, 0), (1, 0, -2), (-0.0, 1.0, -2.0)),
        # The point reflection turns the direction around: y = 1 along (1, 0)
        # becomes y = -1 along (-1, 0).
        (lambda: AffTransformation2(-1), (0, 1, -1), (-0.0, -1.0, -1.0)),
        (lambda: AffTransformation2(2), (0, 1, -1), (0.0, 1.0, -2.0)),
        (lambda: AffTransformation2(2, 1, 3, 1, 1, -1), (1, -1, 0), (2.0, -3.0, -9.0)),
    ],
)
def test_line_images(t, line, expected):
    assert same(abc(t().transform_line(Line2(*line))), expected)


def test_line_image_keeps_the_products_with_zero():
    # The line's point is taken with its 0·a term: an infinite a gives NaN.
    image = AffTransformation2().transform_line(Line2(INF, 1, 0))
    assert image.c != image.c


def test_reflection_swaps_the_sides_of_a_line():
    t = AffTransformation2(Line2(0, 1, 0))
    line = Line2(0, 1, -1)
    above = Point2(3, 5)
    assert line.oriented_side(above) == 1
    assert t.transform_line(line).oriented_side(t(above)) == -1


KIND_PRESERVING = {"translation", "rotation", "scaling"}


@pytest.mark.parametrize("second", KINDS)
@pytest.mark.parametrize("first", KINDS)
def test_products_apply_the_right_factor_first(first, second):
    a, b = build(first), build(second)
    product = a * b
    kind = KINDS[first][1] if first == second and first in KIND_PRESERVING else "general"
    assert {k: getattr(product, "is_" + k)() for k in KIND_PREDICATES} == {k: k == kind for k in KIND_PREDICATES}
    for p in [Point2(1, 2), Point2(-3, 0.5)]:
        assert xy(product(p)) == xy(a(b(p)))


def test_product_examples():
    t, s = AffTransformation2(Vector2(1, 0)), AffTransformation2(2)
    assert same(xy((t * s)(Point2(1, 1))), (3.0, 2.0))
    assert same(xy((s * t)(Point2(1, 1))), (4.0, 2.0))
    r = AffTransformation2(Line2(0, 1, -1))
    assert same(entries(r * s), (2.0, -0.0, 0.0, -0.0, -2.0, 2.0))
    assert same(xy((r * s)(Point2(0, 0))), (0.0, 2.0))
    assert same(xy((r * s)(Point2(1, 1))), (2.0, 0.0))


@pytest.mark.parametrize(
    "a, b, expected",
    [
        # Kind-preserving products, from the factors' own numbers.
        (AffTransformation2(Vector2(1, 2)), AffTransformation2(Vector2(0.5, -2)), (1.0, 0.0, 1.5, 0.0, 1.0, 0.0)),
        (AffTransformation2(3), AffTransformation2(-0.5), (-1.5, 0.0, 0.0, 0.0, -1.5, 0.0)),
        (AffTransformation2(0.6, 0.8), AffTransformation2(0.8, 0.6), (0.8 * 0.6 - 0.6 * 0.8, -(0.6 * 0.6 + 0.8 * 0.8), 0.0, 0.6 * 0.6 + 0.8 * 0.8, 0.8 * 0.6 - 0.6 * 0.8, 0.0)),
        # Constant zero entries are left out: no 0·inf, and the sign of -0.0 kept.
        (AffTransformation2(INF), AffTransformation2(Vector2(1, 2)), (INF, 0.0, INF, 0.0, INF, INF)),
        (AffTransformation2(Vector2(1, 2)), AffTransformation2(INF), (INF, 0.0, 1.0, 0.0, INF, 2.0)),
        (AffTransformation2(1, 0), AffTransformation2(Vector2(-0.0, 0.0)), (0.0, -1.0, -0.0, 1.0, 0.0, 0.0)),
        # A general matrix's own zeros are numbers like any other.
        (AffTransformation2(), AffTransformation2(INF), (INF, DEFAULT_NAN, 0.0, DEFAULT_NAN, INF, 0.0)),
    ],
)
def test_product_entries(a, b, expected):
    assert same(entries(a * b), expected)


@pytest.mark.parametrize(
    "name, kind",
    [
        ("identity", "general"),
        ("translation", "translation"),
        ("scaling", "scaling"),
        ("rotation", "rotation"),
        ("reflection", "general"),
        ("matrix", "general"),
        ("linear", "general"),
    ],
)
def test_inverse_brings_points_back(name, kind):
    t = build(name)
    inverse = t.inverse()
    assert {k: getattr(inverse, "is_" + k)() for k in KIND_PREDICATES} == {k: k == kind for k in KIND_PREDICATES}
    for p in [Point2(1, 2), Point2(-3, 0.5)]:
        assert xy(inverse(t(p))) == xy(p)
        assert xy((t * inverse)(p)) == xy(p)


def test_inverse_of_a_general_matrix():
    m00, m01, m02, m10, m11, m12 = 0.1, 0.2, 0.3, 0.4, 0.5, 0.6
    g = 1 / (m00 * m11 - m01 * m10)
    expected = (m11 * g, -m01 * g, (m01 * m12 - m11 * m02) * g, -m10 * g, m00 * g, (m10 * m02 - m12 * m00) * g)
    assert same(entries(AffTransformation2(m00, m01, m02, m10, m11, m12).inverse()), expected)


def test_reflection_is_its_own_inverse():
    r = AffTransformation2(Line2(0, 1, -1))
    assert same(entries(r.inverse()), entries(r))
    assert same(xy(r.inverse()(Point2(0, 2))), (0.0, 0.0))
    assert r.inverse() == r


def test_rotation_with_numbers_off_the_unit_circle():
    t = AffTransformation2(0, 2)
    assert t.is_rotation()
    assert same(xy(t(Point2(1, 1))), (2.0, 2.0))
    assert same(xy(t.inverse()(Point2(2, 2))), (4.0, 4.0))
    assert same(xy(AffTransformation2(0.6, 0.8)(Point2(1, 0))), (0.8, 0.6))


def test_scaling_by_zero():
    t = AffTransformation2(0)
    assert t.is_even()
    assert same(xy(t(Point2(-1, 2))), (-0.0, 0.0))
    inverse = t.inverse()
    assert inverse.is_scaling()
    assert same([inverse.cartesian(0, 0), inverse.cartesian(1, 1)], [INF, INF])
    assert same(xy(inverse(Point2(1, 0))), (INF, DEFAULT_NAN))


def test_singular_matrix():
    t = AffTransformation2(1, 2, 2, 4)
    assert t.is_odd()
    assert same(entries(t.inverse()), (INF, -INF, DEFAULT_NAN, -INF, INF, DEFAULT_NAN))


def test_reflection_in_a_degenerate_line():
    t = AffTransformation2(Line2(0, 0, 1))
    assert t.is_reflection() and t.is_odd()
    assert all(e != e for e in entries(t))
    assert all(c != c for c in xy(t(Point2(1, 2))))
    assert t != t


@pytest.mark.parametrize(
    "a, b, equal",
    [
        (lambda: AffTransformation2(1, 0, 0, 1), lambda: AffTransformation2(), True),
        (lambda: AffTransformation2(Vector2(1, 2)), lambda: AffTransformation2(1, 0, 1, 0, 1, 2), True),
        (lambda: AffTransformation2(2), lambda: AffTransformation2(2, 0, 0, 2), True),
        (lambda: AffTransformation2(0, 1), lambda: AffTransformation2(), True),  # -0.0 == 0.0
        (lambda: AffTransformation2(Vector2(1, 2)), lambda: AffTransformation2(), False),
        (lambda: AffTransformation2(Line2(0, 1, -1)), lambda: AffTransformation2(Line2(0, 1, 0)), False),
        (lambda: AffTransformation2(Line2(0, 1, 1)), lambda: AffTransformation2(Line2(0, 2, 2)), True),
        (lambda: AffTransformation2(1, 2, 3, NAN), lambda: AffTransformation2(1, 2, 3, NAN), False),
    ],
)
def test_equality_compares_entries(a, b, equal):
    a, b = a(), b()
    assert (a == b, a != b) == (equal, not equal)


def test_equality_details():
    t = AffTransformation2(NAN)
    assert not (t == t) and t != t
    assert "__ne__" not in AffTransformation2.__dict__
    with pytest.raises(TypeError):
        hash(AffTransformation2())
    with pytest.raises(TypeError):
        AffTransformation2() == 1


@pytest.mark.parametrize(
    "t, text",
    [
        (AffTransformation2(), "AffTransformation2(m00=1.000000, m01=0.000000, m10=0.000000, m11=1.000000)"),
        (AffTransformation2(Vector2(5, 7)), "AffTransformation2(m00=1.000000, m01=0.000000, m10=0.000000, m11=1.000000)"),
        (AffTransformation2(0, 1), "AffTransformation2(m00=1.000000, m01=-0.000000, m10=0.000000, m11=1.000000)"),
        (AffTransformation2(2.5), "AffTransformation2(m00=2.500000, m01=0.000000, m10=0.000000, m11=2.500000)"),
        (AffTransformation2(1, 2, 3, 4, 5, 6), "AffTransformation2(m00=1.000000, m01=2.000000, m10=4.000000, m11=5.000000)"),
    ],
)
def test_text_form(t, text):
    assert repr(t) == text


@pytest.mark.parametrize(
    "make, kind, expected",
    [
        (lambda: AffTransformation2(s=2), "scaling", (2.0, 0.0, 0.0, 0.0, 2.0, 0.0)),
        (lambda: AffTransformation2(True), "scaling", (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)),
        (lambda: AffTransformation2(0, 1), "rotation", (1.0, -0.0, 0.0, 0.0, 1.0, 0.0)),
        (lambda: AffTransformation2(cosine=0, sine=1), "rotation", (0.0, -1.0, 0.0, 1.0, 0.0, 0.0)),
        (lambda: AffTransformation2(v=Vector2(1, 2)), "translation", (1.0, 0.0, 1.0, 0.0, 1.0, 2.0)),
        (lambda: AffTransformation2(l=Line2(0, 1, 0)), "reflection", (1.0, -0.0, 0.0, -0.0, -1.0, -0.0)),
        (lambda: AffTransformation2(1, 2, 3, 4), "general", (1.0, 2.0, 0.0, 3.0, 4.0, 0.0)),
        (lambda: AffTransformation2(m00=1, m01=2, m10=3, m11=4), "general", (1.0, 2.0, 0.0, 3.0, 4.0, 0.0)),
        (lambda: AffTransformation2(m12=6, m11=5, m10=4, m02=3, m01=2, m00=1), "general", (1.0, 2.0, 3.0, 4.0, 5.0, 6.0)),
    ],
)
def test_constructors(make, kind, expected):
    t = make()
    assert {k: getattr(t, "is_" + k)() for k in KIND_PREDICATES} == {k: k == kind for k in KIND_PREDICATES}
    assert same(entries(t), expected)


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((1, 2, 3), {}),
        ((1, 2, 3, 4, 5), {}),
        ((1, 2, 3, 4, 5, 6, 7), {}),
        (("2",), {}),
        ((Point2(0, 0),), {}),
        ((None,), {}),
        ((), {"x": 1}),
        ((2,), {"s": 2}),
    ],
)
def test_constructor_refuses_other_arguments(args, kwargs):
    with pytest.raises(TypeError):
        AffTransformation2(*args, **kwargs)


@pytest.mark.parametrize(
    "call",
    [
        lambda t: t * Point2(0, 0),
        lambda t: t * 2,
        lambda t: t(Vector2(1, 0)),
        lambda t: t(),
        lambda t: t.transform_point(Vector2(1, 0)),
        lambda t: t.transform_vector(Point2(1, 0)),
        lambda t: t.transform_direction(Vector2(1, 0)),
        lambda t: t.transform_line(Point2(1, 0)),
        lambda t: t.cartesian(0, 2**31),
        lambda t: t.cartesian(0.0, 1),
        lambda t: t.inverse(t),
    ],
)
def test_operations_refuse_other_arguments(call):
    with pytest.raises(TypeError):
        call(AffTransformation2(Vector2(1, 2)))


def test_named_parameters():
    t = AffTransformation2(Vector2(1, 2))
    assert same(xy(t.transform_point(p=Point2(0, 0))), (1.0, 2.0))
    assert same(xy(t(p=Point2(0, 0))), (1.0, 2.0))
    assert same(xy(t.transform_vector(v=Vector2(3, 4))), (3.0, 4.0))
    assert t.cartesian(j=2, i=1) == 2.0


def test_operands_stay_unchanged():
    t, s = AffTransformation2(Vector2(1, 2)), AffTransformation2(3)
    p = Point2(1, 1)
    t * s
    t.inverse()
    t(p)
    assert same(entries(t) + entries(s) + xy(p), (1.0, 0.0, 1.0, 0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 0.0, 3.0, 0.0, 1.0, 1.0))
