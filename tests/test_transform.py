"""The transform methods of the geometric classes."""


import pytest
from bits import INF, NAN, same, xy
from tarvelo_core import (
    AffTransformation2,
    Bbox2,
    Circle2,
    Direction2,
    IsoRectangle2,
    Line2,
    Point2,
    Ray2,
    Segment2,
    Triangle2,
    Vector2,
    WeightedPoint2,
)

TRANSFORMATIONS = [
    lambda: AffTransformation2(),
    lambda: AffTransformation2(Vector2(1, 2)),
    lambda: AffTransformation2(-0.5),
    lambda: AffTransformation2(0.6, 0.8),
    lambda: AffTransformation2(Line2(0.3, -0.7, 1.1)),
    lambda: AffTransformation2(0.1, 0.2, 0.3, 0.4, 0.5, 0.6),
]
COORDINATES = [(0.7, -1.3), (-0.0, 0.0), (INF, 1.0)]


@pytest.mark.parametrize("make", TRANSFORMATIONS)
def test_points_and_vectors_map_as_the_transformation_maps_them(make):
    t = make()
    for c in COORDINATES:
        p, v = Point2(*c), Vector2(*c)
        assert same(xy(p.transform(t)), xy(t.transform_point(p)))
        assert same(xy(v.transform(t)), xy(t.transform_vector(v)))


def test_translation_moves_points_but_not_vectors():
    t = AffTransformation2(Vector2(1, 2))
    p, v = Point2(0, 0), Vector2(3, 4)
    moved, kept = p.transform(t), v.transform(t=t)
    assert type(moved) is Point2 and type(kept) is Vector2
    assert same(xy(moved), (1.0, 2.0))
    assert same(xy(kept), (3.0, 4.0))
    assert kept is not v
    assert same(xy(p) + xy(v), (0.0, 0.0, 3.0, 4.0))


def test_scaling_and_rotation():
    assert same(xy(Point2(1, -2).transform(AffTransformation2(3))), (3.0, -6.0))
    assert same(xy(Vector2(1, -2).transform(AffTransformation2(3))), (3.0, -6.0))
    assert same(xy(Vector2(1, 0).transform(AffTransformation2(1, 0))), (0.0, 1.0))


def test_subclass_instances_are_accepted():
    class P(Point2):
        pass

    class T(AffTransformation2):
        pass

    image = P(1, 1).transform(T(Vector2(1, 0)))
    assert type(image) is Point2
    assert same(xy(image), (2.0, 1.0))


@pytest.mark.parametrize(
    "call",
    [
        lambda: Point2(0, 0).transform(Vector2(1, 0)),
        lambda: Point2(0, 0).transform(),
        lambda: Point2(0, 0).transform(AffTransformation2(), AffTransformation2()),
        lambda: Point2(0, 0).transform(None),
        lambda: Point2(0, 0).transform(s=AffTransformation2()),
        lambda: Vector2(1, 0).transform(Point2(0, 0)),
        lambda: Vector2(1, 0).transform(2),
    ],
)
def test_transform_needs_one_transformation(call):
    with pytest.raises(TypeError):
        call()


TRANSFORMED = [(Point2, "transform"), (Vector2, "transform"), (Direction2, "transform"), (Line2, "transform"),
               (Segment2, "transform"), (Triangle2, "transform"), (Circle2, "orthogonal_transform"),
               (IsoRectangle2, "transform"), (WeightedPoint2, "transform")]


@pytest.mark.parametrize("cls, name", TRANSFORMED)
def test_transform_is_registered_last_and_names_its_parameter(cls, name):
    assert list(cls.__dict__)[-1] == name
    # registered before AffTransformation2 exists, so its signature names the bare type
    assert f"{name}(self: tarvelo_core.{cls.__name__}, t: AffTransformation2) -> tarvelo_core.{cls.__name__}" in (
        getattr(cls, name).__doc__)


def point_list(points):
    return [c for p in points for c in xy(p)]


@pytest.mark.parametrize("make", TRANSFORMATIONS)
def test_every_class_maps_its_points_with_the_point_map(make):
    t = make()
    a, b, c = Point2(0.7, -1.3), Point2(-0.0, 2.5), Point2(3.1, 0.2)
    s = Segment2(a, b).transform(t)
    assert type(s) is Segment2
    assert same(point_list([s.source(), s.target()]), point_list([t(a), t(b)]))
    tri = Triangle2(a, b, c).transform(t=t)
    assert type(tri) is Triangle2
    assert same(point_list(tri), point_list([t(a), t(b), t(c)]))
    w = WeightedPoint2(a, -7.5).transform(t)
    assert type(w) is WeightedPoint2
    assert same([w.x(), w.y(), w.weight()], [*xy(t(a)), -7.5])
    d = Direction2(0.3, -0.4)
    assert same([d.transform(t).dx, d.transform(t).dy],
                [t.transform_direction(d).dx, t.transform_direction(d).dy])
    line = Line2(0.3, -0.7, 1.1)
    image = line.transform(t)
    expected = t.transform_line(line)
    assert type(image) is Line2 and same([image.a, image.b, image.c], [expected.a, expected.b, expected.c])


def test_translation_moves_points_but_keeps_directions_and_weights():
    t = AffTransformation2(Vector2(1, 2))
    d = Direction2(3, 4).transform(t)
    assert same([d.dx, d.dy], [3.0, 4.0])
    s = Segment2(Point2(0, 0), Point2(1, 1)).transform(t)
    assert same(point_list([s.source(), s.target()]), [1.0, 2.0, 2.0, 3.0])
    tri = Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1)).transform(t)
    assert same(point_list(tri), [1.0, 2.0, 2.0, 2.0, 1.0, 3.0])
    assert WeightedPoint2(Point2(0, 0), 5).transform(t).weight() == 5.0


def circle_parts(c):
    return [*xy(c.center()), c.squared_radius(), c.orientation()]


@pytest.mark.parametrize(
    "t, circle, expected",
    [
        (AffTransformation2(3), Circle2(Point2(1, 0), 4.0), [3.0, 0.0, 36.0, 1]),
        # reflection in the x axis: same size, turning the other way
        (AffTransformation2(Line2(0, 1, 0)), Circle2(Point2(1, 2), 4.0), [1.0, -2.0, 4.0, -1]),
        (AffTransformation2(Line2(0, 1, 0)), Circle2(Point2(1, 2), 4.0, -1), [1.0, -2.0, 4.0, 1]),
        # reflection in y = 1
        (AffTransformation2(Line2(0, 1, -1)), Circle2(Point2(0, 3), 2.5), [0.0, -1.0, 2.5, -1]),
        (AffTransformation2(1, 0), Circle2(Point2(1, 0), 4.0), [0.0, 1.0, 4.0, 1]),  # a quarter turn
        (AffTransformation2(Vector2(1, 2)), Circle2(Point2(1, 0), 4.0), [2.0, 2.0, 4.0, 1]),
        # not a similarity: the same three steps, with the squared length of the image of (1, 0)
        (AffTransformation2(2, 0, 0, 5), Circle2(Point2(1, 1), 1.0), [2.0, 5.0, 4.0, 1]),
        (AffTransformation2(-1), Circle2(Point2(1, 1), NAN), [-1.0, -1.0, NAN, 1]),
    ],
)
def test_circle_orthogonal_transform(t, circle, expected):
    image = circle.orthogonal_transform(t)
    assert type(image) is Circle2
    assert same(circle_parts(image)[:3], expected[:3]) and image.orientation() == expected[3]


def test_reflection_reverses_triangles_and_line_sides():
    t = AffTransformation2(Line2(0, 1, 0))
    tri = Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1))
    assert tri.orientation() == 1 and tri.transform(t).orientation() == -1
    y_is_1 = Line2(0, 1, -1)
    image = y_is_1.transform(t)
    assert same([image.a, image.b, image.c], [-0.0, 1.0, 1.0])
    above = Point2(3, 2)
    assert y_is_1.oriented_side(above) == 1
    assert image.oriented_side(above.transform(t)) == -1
    assert same(xy(Vector2(0, 1).transform(AffTransformation2(Line2(0, 1, -1)))), (0.0, -1.0))


def test_point_reflection_keeps_lines_oriented_consistently():
    t = AffTransformation2(-1)
    line = Line2(0, 1, -1)  # y = 1 heading +x
    image = line.transform(t)
    assert same([image.a, image.b, image.c], [-0.0, -1.0, -1.0])  # y = -1 heading -x
    p = Point2(5, 3)  # left of the line, so on its positive side
    assert line.oriented_side(p) == 1 and image.oriented_side(p.transform(t)) == 1


def rect_bounds(r):
    return [r.xmin(), r.ymin(), r.xmax(), r.ymax()]


@pytest.mark.parametrize(
    "t, expected",
    [
        (AffTransformation2(1, 0), [-1.0, 0.0, 0.0, 2.0]),  # a quarter turn: the image rectangle
        # 45 degrees: only the two stored corners are mapped, not the rotated rectangle's box
        (AffTransformation2(0.7071067811865476, 0.7071067811865476),
         [0.0, 0.0, 2 * 0.7071067811865476 - 1 * 0.7071067811865476, 2 * 0.7071067811865476 + 1 * 0.7071067811865476]),
        (AffTransformation2(-2), [-4.0, -2.0, -0.0, -0.0]),
        (AffTransformation2(Vector2(0.5, -1)), [0.5, -1.0, 2.5, 0.0]),
    ],
)
def test_rectangle_spanned_by_the_images_of_its_two_corners(t, expected):
    image = IsoRectangle2(Point2(0, 0), Point2(2, 1)).transform(t)
    assert type(image) is IsoRectangle2
    assert same(rect_bounds(image), expected)


def test_rectangle_with_nan_image_takes_the_maximum_corner_as_minimum():
    t = AffTransformation2(NAN, 0, 0, 1)
    image = IsoRectangle2(Point2(0, 0), Point2(2, 1)).transform(t)
    assert same(rect_bounds(image)[1::2], [0.0, 1.0])
    assert all(v != v for v in rect_bounds(image)[0::2])


@pytest.mark.parametrize("cls, name", TRANSFORMED[2:])
def test_transform_refuses_anything_but_a_transformation(cls, name):
    obj = {Direction2: lambda: Direction2(1, 0), Line2: lambda: Line2(1, 2, 3),
           Segment2: lambda: Segment2(Point2(0, 0), Point2(1, 1)),
           Triangle2: lambda: Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1)),
           Circle2: lambda: Circle2(Point2(0, 0), 1.0), IsoRectangle2: lambda: IsoRectangle2(0, 0, 1, 1),
           WeightedPoint2: lambda: WeightedPoint2(1, 2)}[cls]()
    method = getattr(obj, name)
    for args in [(), (Vector2(1, 0),), (None,), (AffTransformation2(), AffTransformation2())]:
        with pytest.raises(TypeError, match="incompatible function arguments"):
            method(*args)


def test_rays_and_boxes_are_not_transformed():
    assert not hasattr(Ray2, "transform")
    assert not hasattr(Bbox2, "transform")
