"""Regions moved between shapely 2 and tarvelo: single geometries through
__geo_interface__, whole arrays through shapely's ragged arrays, and the
results valid in shapely's own terms."""

import numpy as np
import pytest
import shapely
import tarvelo
from shapely.geometry import MultiPolygon, Polygon, shape
from tarvelo import PolygonWithHoles2, Region

SQUARE = [(0.0, 0.0), (4.0, 0.0), (4.0, 4.0), (0.0, 4.0)]
HOLE = [(1.0, 1.0), (2.0, 1.0), (2.0, 2.0), (1.0, 2.0)]


def test_shapely_polygons_come_in_and_go_out_through_geo_interface():
    donut = Polygon(SQUARE, [HOLE])
    region = Region(donut)
    assert region.area() == donut.area == 15.0
    back = shape(region)
    assert isinstance(back, MultiPolygon) and back.is_valid
    assert shapely.equals(back, donut)
    multi = MultiPolygon([donut, Polygon([(10, 10), (11, 10), (11, 11)])])
    assert Region(multi).area() == multi.area and shapely.equals(shape(Region(multi)), multi)
    assert shapely.equals(shape(PolygonWithHoles2(SQUARE, [HOLE])), donut)
    assert Region(Polygon()).is_empty() and shape(Region()).is_empty


def test_a_column_of_shapely_polygons_overlays_and_returns():
    rng = np.random.default_rng(2)
    centres = rng.uniform(0, 10, (60, 2))
    left = shapely.buffer(shapely.points(centres), 1.0, quad_segs=4)
    right = shapely.buffer(shapely.points(centres + rng.normal(0, 0.7, centres.shape)), 0.8, quad_segs=3)
    right[5] = Polygon()  # an empty geometry in the column
    a = tarvelo.from_ragged_array(*shapely.to_ragged_array(left))
    b = tarvelo.from_ragged_array(*shapely.to_ragged_array(right))
    assert [r.area() for r in a] == pytest.approx(shapely.area(left), rel=1e-15)
    assert b[5].is_empty() and tarvelo.regions(list(left[:3])) == a[:3]
    results = tarvelo.overlay_pairs(a, b, "intersection")
    out = shapely.from_ragged_array(*tarvelo.to_ragged_array(results))
    assert len(out) == len(left) and shapely.is_valid(out).all()
    expected = shapely.intersection(left, right)
    assert shapely.area(out) == pytest.approx(shapely.area(expected), rel=1e-12, abs=1e-12)
    assert shapely.area(shapely.symmetric_difference(out, expected)).max() < 1e-12
    united = tarvelo.union_all(a)
    assert shape(united).area == pytest.approx(shapely.union_all(left).area, rel=1e-12)


def test_near_degenerate_results_are_valid_shapely_geometries():
    # Triangles and copies moved by a few ulps: the slivers between them
    # are the cases where floating-point overlays snap or fail.
    rng = np.random.default_rng(8)
    ulp = np.spacing(1.0)
    regions = []
    for _ in range(60):
        base = rng.random((3, 2))
        a, b, c = Region(base), Region(base + rng.integers(-3, 4, (3, 2)) * ulp), Region(rng.random((3, 2)))
        regions += [a ^ b, (a ^ b) | c, (a | c) - b]
    out = shapely.from_ragged_array(*tarvelo.to_ragged_array(regions))
    assert shapely.is_valid(out).all()
    assert all(shapely.is_valid(shape(r)) for r in regions[:30])
