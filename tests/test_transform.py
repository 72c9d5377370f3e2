"""The transform methods of the geometric classes."""


import pytest
from exact import INF, same, xy
from tarvelo_core import AffTransformation2, Bbox2, Line2, Point2, Ray2, Vector2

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


def test_transform_is_registered_last_and_names_its_parameter():
    for cls in (Point2, Vector2):
        assert list(cls.__dict__)[-1] == "transform"
        assert "t: AffTransformation2)" in cls.transform.__doc__


def test_rays_and_boxes_are_not_transformed():
    assert not hasattr(Ray2, "transform")
    assert not hasattr(Bbox2, "transform")
