"""Regions and their exact Boolean operations: what they are built from and
exported to, the refusals of bad input, the operations' answers on
degenerate and near-degenerate cases checked against exact references, and
what exporting the exact vertices to doubles guarantees."""

import math
import operator
from fractions import Fraction

import numpy as np
import pytest
import tarvelo
from tarvelo import Polygon2, PolygonWithHoles2, Region
from tarvelo_core import AffTransformation2, Bbox2, Point2, Vector2

SQUARE = np.array([(0.0, 0.0), (4.0, 0.0), (4.0, 4.0), (0.0, 4.0)])
HOLE = np.array([(1.0, 1.0), (2.0, 1.0), (2.0, 2.0), (1.0, 2.0)])
BOWTIE = np.array([(0.0, 0.0), (4.0, 4.0), (4.0, 0.0), (0.0, 4.0)])


def box(x0, y0, x1, y1):
    return np.array([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], dtype=float)


def exact_area(ring):
    """The shoelace area of a ring of doubles, as an exact fraction."""
    xs = [Fraction(x) for x in ring[:, 0]]
    ys = [Fraction(y) for y in ring[:, 1]]
    n = len(xs)
    return sum(xs[i] * ys[(i + 1) % n] - xs[(i + 1) % n] * ys[i] for i in range(n)) / 2


def exported_area(region):
    """The exact area of the exported rings (holes clockwise count negative)."""
    return sum(exact_area(ring) for rings in region.rings() for ring in rings)


def assert_valid_export(region):
    """The exported rings make a region of their own: each ring simple, each
    hole inside its outer ring and apart from the other holes (rebuilding
    refuses anything else), outer rings counterclockwise and holes
    clockwise."""
    rings = region.rings()
    Region(region.polygons())
    for polygon in rings:
        assert exact_area(polygon[0]) > 0
        assert all(exact_area(h) < 0 for h in polygon[1:])
    return rings


# -- built from and exported to ------------------------------------------------

@pytest.mark.parametrize("value", [
    SQUARE, SQUARE.tolist(), [tuple(p) for p in SQUARE], Polygon2(SQUARE), np.vstack((SQUARE, SQUARE[:1])),
    SQUARE[::-1], {"type": "Polygon", "coordinates": [SQUARE.tolist() + [SQUARE[0].tolist()]]},
    {"type": "MultiPolygon", "coordinates": [[SQUARE.tolist()]]}, PolygonWithHoles2(SQUARE),
], ids=["array", "list", "tuples", "Polygon2", "closed", "clockwise", "geojson", "multi", "with-holes"])
def test_one_square_from_every_form_is_the_same_region(value):
    region = Region(value)
    assert region == Region(SQUARE) and region.area() == 16.0
    (rings,) = region.rings()
    assert len(rings) == 1 and exact_area(rings[0]) == 16
    assert {tuple(p) for p in rings[0]} == {tuple(p) for p in SQUARE}


def test_exports_hold_the_rings_each_way():
    p = PolygonWithHoles2(SQUARE, [HOLE])
    region = Region(p)
    assert region.area() == p.area() == 15.0
    (polygon,) = region.polygons()
    assert exact_area(polygon.outer) == 16 and exact_area(polygon.holes[0]) == -1
    geo = region.__geo_interface__
    assert geo["type"] == "MultiPolygon" and len(geo["coordinates"]) == 1
    outer, hole = geo["coordinates"][0]
    assert outer[0] == outer[-1] and hole[0] == hole[-1] and len(outer) == 5
    assert Region(geo) == region == Region(p.__geo_interface__)
    assert PolygonWithHoles2(SQUARE, [HOLE]) == p and PolygonWithHoles2(SQUARE) != p


def test_polygons_of_a_list_may_overlap_and_are_joined():
    region = Region([box(0, 0, 2, 2), box(1, 1, 3, 3), Polygon2(box(10, 10, 11, 11))])
    assert region.area() == 8.0 and len(region.rings()) == 2
    stacked = Region(np.stack((box(0, 0, 2, 2), box(1, 1, 3, 3))))
    assert stacked == Region([box(0, 0, 2, 2), box(1, 1, 3, 3)])


def test_empty_inputs_give_the_empty_region():
    for empty in (Region(), Region([]), Region({"type": "MultiPolygon", "coordinates": []}),
                  Region({"type": "Polygon", "coordinates": []})):
        assert empty.is_empty() and empty.area() == 0.0
        assert empty.rings() == [] and empty.polygons() == []
        assert empty.__geo_interface__ == {"type": "MultiPolygon", "coordinates": ()}
        assert empty.locate(np.empty((0, 2))).shape == (0,)
        assert repr(empty.bbox()) == repr(Bbox2())
    assert tarvelo.union_all([]).is_empty() and tarvelo.regions([]) == []
    assert tarvelo.overlay_pairs([], []) == []


def test_a_hole_touching_the_outer_ring_is_exported_as_its_own_ring():
    # The library's face boundary passes the touching vertex twice; the
    # export cuts it there into an outer ring and a hole.
    triangle_hole = np.array([(0.0, 0.0), (2.0, 1.0), (1.0, 2.0)])
    region = Region(PolygonWithHoles2(SQUARE, [triangle_hole]))
    (rings,) = assert_valid_export(region)
    assert len(rings) == 2 and exact_area(rings[1]) == -Fraction(3, 2)
    assert region.area() == 14.5
    # Two holes touching at a vertex are two holes.
    two = Region(PolygonWithHoles2(SQUARE, [box(1, 1, 2, 2), box(2, 2, 3, 3)]))
    assert [len(r) for r in assert_valid_export(two)] == [3] and two.area() == 14.0


# -- refusals ------------------------------------------------------------------

NAN_RING = np.array([(0.0, 0.0), (1.0, np.nan), (1.0, 1.0)])


@pytest.mark.parametrize("make, error, text", [
    (lambda: Region([[(0, 0), (1, 1), (1, 0), (0, 1)]]), ValueError,
     r"polygons\[0\]: the outer ring is not simple"),
    (lambda: Region(NAN_RING), ValueError, r"polygons: vertex 1 is not finite"),
    (lambda: Region([box(0, 0, 1, 1), np.array([(0, 0), (np.inf, 0), (1, 1)])]), ValueError,
     r"polygons\[1\]: vertex 1 is not finite"),
    (lambda: Region([(0, 0), (1, 1)]), ValueError, r"polygons: a ring needs at least 3 vertices, got 2"),
    (lambda: Region([(0, 0), (1, 0), (1, 0), (0, 0)]), ValueError, r"has 2 distinct vertices"),
    (lambda: Region(np.zeros((3, 3))), ValueError, r"polygons: expected a ring, an array \(k, 2\)"),
    (lambda: Region(np.stack((np.zeros((3, 2)), [(0, 0), (np.nan, 1), (1, 1)]))), ValueError,
     r"polygons\[1\]: vertex 1 is not finite"),
    (lambda: Region(np.stack((SQUARE, [(0, 0), (1, 1), (1, 0), (0, 1)]))), ValueError,
     r"polygons\[1\]: the outer ring is not simple"),
    (lambda: Region(np.zeros((2, 3, 2))), ValueError, r"polygons\[0\]: the outer ring has 1 distinct vertices"),
    (lambda: Region([["a", "b"], ["c", "d"], ["e", "f"]]), TypeError, r"polygons: expected a ring of numbers"),
    (lambda: Region("square"), TypeError, r"polygons: expected a polygon"),
    (lambda: Region([box(0, 0, 1, 1), Point2(0, 0)]), TypeError, r"polygons\[1\]: expected a polygon"),
    (lambda: Region({"type": "Point", "coordinates": [0, 0]}), ValueError,
     r"polygons: expected a Polygon or MultiPolygon geometry, got type 'Point'"),
    (lambda: Region({"coordinates": []}), ValueError, r"polygons: a geometry mapping needs 'type' and 'coordinates'"),
    (lambda: Region({"type": "Polygon", "coordinates": 5}), ValueError, r"a Polygon's coordinates are a sequence"),
    (lambda: Region({"type": "Polygon", "coordinates": [[(0, 0), (1, 0)]]}), ValueError,
     r"polygons ring 0: a ring needs at least 3"),
    (lambda: Region({"type": "MultiPolygon", "coordinates": [[box(0, 0, 1, 1)], [[(0, 0), (1, np.nan), (1, 1)]]]}),
     ValueError, r"polygons polygon 1 ring 0: vertex 1 is not finite"),
    (lambda: PolygonWithHoles2(SQUARE, [HOLE, box(1.5, 1.5, 3, 3)]), ValueError,
     r"PolygonWithHoles2: hole 1 \(holes\[1\]\) overlaps hole 0"),
    (lambda: PolygonWithHoles2(SQUARE, [box(3, 3, 5, 5)]), ValueError,
     r"hole 0 \(holes\[0\]\) is not inside the outer ring"),
    (lambda: PolygonWithHoles2(SQUARE, [box(5, 5, 6, 6)]), ValueError, r"hole 0 .* is not inside the outer ring"),
    (lambda: PolygonWithHoles2(SQUARE, [[(1, 1), (2, 2), (2, 1), (1, 2)]]), ValueError,
     r"hole 0 \(holes\[0\]\) is not simple"),
    (lambda: PolygonWithHoles2(SQUARE, HOLE[0]), ValueError, r"holes\[0\]: expected a ring"),
    (lambda: PolygonWithHoles2(SQUARE, 5), TypeError, r"holes: expected a sequence of rings"),
    (lambda: PolygonWithHoles2(None), TypeError, r"outer: expected a ring"),
    (lambda: Region(SQUARE).complement((0, 0, np.nan, 1)), ValueError, r"box: its bounds must be finite"),
    (lambda: Region(SQUARE).complement("box"), TypeError, r"box: expected a Bbox2"),
    (lambda: Region(SQUARE).complement([0, [1, 2], 3, 4]), ValueError, r"box: expected \(xmin, ymin, xmax, ymax\)"),
    (lambda: Region(SQUARE).locate([[0.0, np.nan]]), ValueError, r"points: row \(0,\) is not finite"),
    (lambda: Region(SQUARE).locate([1.0, 2.0, 3.0]), ValueError, r"points: expected points"),
    (lambda: Region(SQUARE).transform(2.0), TypeError, r"t: expected an AffTransformation2"),
    (lambda: Region(SQUARE) & "x", TypeError, r"unsupported operand"),
    (lambda: Region(SQUARE).intersection(5), ValueError, r"other: expected an array of vertices|other"),
    (lambda: tarvelo.overlay_pairs([SQUARE], [SQUARE, SQUARE]), ValueError, r"b: expected a sequence as long as a \(1\), got 2"),
    (lambda: tarvelo.overlay_pairs([SQUARE], [SQUARE], "join"), ValueError, r"operation: expected one of"),
    # Packed columns: each pair's operands are made in the native loop, and
    # a ring refused there is named in its own column.
    (lambda: tarvelo.overlay_pairs([SQUARE, SQUARE], [SQUARE, BOWTIE]), ValueError,
     r"b\[1\]: the outer ring is not simple"),
    (lambda: tarvelo.overlay_pairs(np.stack([SQUARE, BOWTIE]), Region(SQUARE)), ValueError,
     r"a\[1\]: the outer ring is not simple"),
    (lambda: tarvelo.overlay_pairs([Region(SQUARE), BOWTIE], np.stack([SQUARE, SQUARE])), ValueError,
     r"a\[1\]: the outer ring is not simple"),
    (lambda: tarvelo.to_ragged_array([SQUARE]), TypeError, r"regions\[0\]: expected a Region"),
    (lambda: tarvelo.from_ragged_array(1, SQUARE, (np.array([0, 4]),)), ValueError, r"geometry_type: expected 3"),
    (lambda: tarvelo.from_ragged_array(3, SQUARE, (np.array([0, 3]), np.array([0, 1]))), ValueError,
     r"offsets\[0\]: expected offsets rising from 0 to 4"),
    (lambda: tarvelo.from_ragged_array(3, np.vstack((SQUARE[:2], [[1, 2], [3, 0]])),
                                       (np.array([0, 4]), np.array([0, 1]))), ValueError,
     r"geometry 0: polygon 0, the outer ring is not simple"),
])
def test_bad_input_is_refused_naming_it(make, error, text):
    with pytest.raises(error, match=text):
        make()


def test_pickling_keeps_polygons_and_refuses_exact_regions():
    import pickle
    p = PolygonWithHoles2(SQUARE, [HOLE])
    assert pickle.loads(pickle.dumps(p)) == p
    with pytest.raises(TypeError, match="cannot be pickled"):
        pickle.dumps(Region(SQUARE))


# -- the operations --------------------------------------------------------------

@pytest.mark.parametrize("op, method, area", [
    (operator.and_, "intersection", 1.0), (operator.or_, "union", 7.0), (operator.sub, "difference", 3.0),
    (operator.xor, "symmetric_difference", 6.0)])
def test_operators_methods_and_mixed_operands_agree(op, method, area):
    a, b = Region(box(0, 0, 2, 2)), Region(box(1, 1, 3, 3))
    pa, pb = Polygon2(box(0, 0, 2, 2)), PolygonWithHoles2(box(1, 1, 3, 3))
    result = op(a, b)
    assert result.area() == area
    assert getattr(a, method)(box(1, 1, 3, 3)) == result == getattr(a, method)(pb)
    # Polygons on either side are taken as regions.
    assert op(a, pb) == op(pa, b) == op(pa, pb.to_region()) == result and op(pb, pa) == op(b, a)
    assert a == pa and a != b and pb == PolygonWithHoles2(box(1, 1, 3, 3))


@pytest.mark.parametrize("empty_first", [True, False])
def test_operations_with_the_empty_region(empty_first):
    a, empty = Region(box(0, 0, 1, 1)), Region()
    left, right = (empty, a) if empty_first else (a, empty)
    assert (left & right).is_empty()
    assert (left | right) == a and (left ^ right) == a
    assert (left - right) == (empty if empty_first else a)
    assert tarvelo.overlay_pairs([left, left], [right, a], "union") == [a, a]
    assert empty.complement((0, 0, 1, 1)) == a and (empty == empty) and not empty.do_intersect(a)


def test_complement_do_intersect_and_the_regularised_touch():
    a, b = Region(box(0, 0, 1, 1)), Region(box(1, 0, 2, 1))
    assert (a & b).is_empty() and not a.do_intersect(b)
    assert (a | b) == Region(box(0, 0, 2, 1)) and len((a | b).rings()) == 1
    corner = Region(box(1, 1, 2, 2))
    assert (a & corner).is_empty() and not a.do_intersect(corner) and len((a | corner).rings()) == 2
    assert a.do_intersect(box(0.5, 0.5, 3, 3))
    c = a.complement(Bbox2(-1, -1, 2, 2))
    assert c.area() == 8.0 and c == a.complement((-1, -1, 2, 2))
    assert (c & a).is_empty() and (c | a) == Region(box(-1, -1, 2, 2))
    assert a.complement((0, 0, 0, 5)).is_empty()


def test_locate_is_exact_on_the_boundary_and_takes_any_shape():
    region = Region(PolygonWithHoles2(SQUARE, [HOLE]))
    points = np.array([(0.5, 0.5), (1.5, 1.5), (1.0, 1.5), (4.0, 2.0), (5.0, 5.0), (2.0, 2.0), (0.5, 0.5),
                       (3.0, 3.0 + 2**-50), (4.0, math.nextafter(4.0, 5.0))])
    expected = [1, -1, 0, 0, -1, 0, 1, 1, -1]
    assert region.locate(points).tolist() == expected
    assert region.locate(points.reshape(3, 3, 2)).tolist() == np.reshape(expected, (3, 3)).tolist()
    assert region.locate(Point2(1.5, 1.5)) == -1 and isinstance(region.locate(Point2(0, 0)), int)
    assert region.locate(points[0]).dtype == np.int8


def test_bbox_is_the_smallest_box_of_doubles_holding_the_exact_region():
    # y = 8x meets x + y = 3 at (1/3, 8/3), no double: the box's ymax is the
    # double just above 8/3, and after a half turn its ymin the one below.
    triangle = Region(np.array([(0.0, 0.0), (3.0, 0.0), (0.0, 3.0)]))
    cut = triangle & Region(np.array([(0.0, 0.0), (3.0, 0.0), (1.0, 8.0)]))
    b = cut.bbox()
    assert (b.xmin, b.ymin, b.xmax) == (0.0, 0.0, 3.0)
    assert Fraction(math.nextafter(b.ymax, 0)) < Fraction(8, 3) <= Fraction(b.ymax)
    turned = cut.transform(AffTransformation2(-1.0, 0.0, 0.0, 0.0, -1.0, 0.0)).bbox()
    assert Fraction(turned.ymin) <= Fraction(-8, 3) < Fraction(math.nextafter(turned.ymin, 0))
    assert turned.ymax == 0.0 and turned.xmin == -3.0


def test_transform_is_exact_and_keeps_orientation():
    region = Region(PolygonWithHoles2(SQUARE, [HOLE]))
    moved = region.transform(AffTransformation2(Vector2(0.1, 0.2)))
    # Moved by 0.1 and back by 0.1 exactly: the same region, though x + 0.1
    # is not a double for most x.
    assert moved.transform(AffTransformation2(Vector2(-0.1, -0.2))) == region
    mirrored = region.transform(AffTransformation2(-1.0, 0.0, 0.0, 0.0, 1.0, 0.0))
    assert mirrored.area() == 15.0
    assert_valid_export(mirrored)
    assert region.transform(AffTransformation2(1.0, 1.0, 0.0, 1.0, 1.0, 0.0)).is_empty()
    assert region.transform(AffTransformation2(3.0)).area() == 135.0


# -- hard cases: exact answers where floating-point overlays struggle ---------

ULP = np.spacing(1.0)


def boundary_side(sides_a, sides_b, operation):
    """The side a point must have in a op b given its sides in a and b
    (exact), or None where both answers are possible (a point on both
    boundaries)."""
    table = {
        "intersection": lambda a, b: -1 if -1 in (a, b) else (1 if a == b == 1 else (0 if 1 in (a, b) else None)),
        "union": lambda a, b: 1 if 1 in (a, b) else (-1 if a == b == -1 else (0 if -1 in (a, b) else None)),
        "difference": lambda a, b: -1 if a == -1 or b == 1 else (1 if a == 1 and b == -1 else
                                                                (0 if (a, b) in ((0, -1), (1, 0)) else None)),
    }
    return [table[operation](a, b) for a, b in zip(sides_a, sides_b)]


HARD_PAIRS = {
    "shared edge": (box(0, 0, 1, 1), box(1, 0, 2, 1)),
    "shared vertex": (box(0, 0, 1, 1), box(1, 1, 2, 2)),
    "same square": (box(0, 0, 1, 1), box(0, 0, 1, 1)),
    "edges an ulp apart": (box(0, 0, 1, 1), box(1 + ULP, 0, 2, 1)),
    "edges an ulp overlapping": (box(0, 0, 1, 1), box(1 - ULP / 2, 0, 2, 1)),
    "spike an ulp wide": (np.array([(0, 0), (2, 0), (2, 1), (1 + ULP, 1), (1, 5), (1, 1), (0, 1)]), box(0.5, 0.5, 3, 3)),
    "sliver an ulp wide": (np.array([(0, 0), (4, 1), (4, 1 + 4 * ULP)]), box(1, 0, 3, 1)),
    "touching at a point": (np.array([(0, 0), (1, 0), (0.5, 1)]), np.array([(0.5, 1), (1, 2), (0, 2)])),
    "near 1e15": (box(1e15, 1e15, 1e15 + 2, 1e15 + 2), np.array([(1e15 + 0.125, 1e15 + 2.0), (1e15 + 3, 1e15 + 1),
                                                                (1e15 + 1, 1e15 + 0.125)])),
    "tilted near-parallel": (np.array([(0, 0), (3, 1), (0, 1)]), np.array([(0, 1e-16), (3, 1 + 3e-16), (3, 5)])),
    "hole touching the outer ring": (PolygonWithHoles2(SQUARE, [np.array([(0.0, 0.0), (2.0, 1.0), (1.0, 2.0)])]),
                                     box(0, 0, 1.5, 1.5)),
}


def input_sides(value, points):
    """Each point's side of an input polygon, by the exact predicates of
    Polygon2 (outer ring, and holes)."""
    if isinstance(value, PolygonWithHoles2):
        outer = Polygon2(value.outer).bounded_side(points)
        sides = outer.copy()
        for hole in value.holes:
            h = Polygon2(hole).bounded_side(points)
            sides = np.where(h == 1, -1, np.where(h == 0, np.minimum(sides, 0), sides))
        return sides
    return Polygon2(value).bounded_side(points)


@pytest.mark.parametrize("case", HARD_PAIRS)
def test_hard_cases_are_exact(case):
    first, second = HARD_PAIRS[case]
    a, b = Region(first), Region(second)
    ops = {"intersection": a & b, "union": a | b, "difference": a - b, "symmetric_difference": a ^ b}
    # Exact set identities.
    assert ops["union"] == (ops["difference"] | (b - a) | ops["intersection"])
    assert ops["symmetric_difference"] == ops["union"] - ops["intersection"]
    assert (ops["intersection"] | ops["symmetric_difference"]) == ops["union"]
    # Point location against the inputs' exact predicates, at the inputs'
    # vertices (on their boundaries) and at points near them.
    vertices = np.concatenate([np.asarray(v if not isinstance(v, PolygonWithHoles2) else v.outer)
                               for v in (first, second)])
    rng = np.random.default_rng(0)
    nearby = vertices + rng.integers(-2, 3, vertices.shape) * np.spacing(np.abs(vertices) + 1)
    points = np.concatenate((vertices, nearby, (vertices[:-1] + vertices[1:]) / 2))
    sa, sb = input_sides(first, points), input_sides(second, points)
    for name in ("intersection", "union", "difference"):
        want = boundary_side(sa, sb, name)
        got = ops[name].locate(points)
        assert all(w is None or w == g for w, g in zip(want, got)), (name, case)
    for region in ops.values():
        assert_valid_export(region)


def test_areas_add_up_exactly_when_the_vertices_stay_doubles():
    # Axis-aligned boxes: every vertex of every result is a double, so the
    # exported rings' exact areas are the regions'.
    rng = np.random.default_rng(7)
    for _ in range(30):
        corners = np.sort(rng.integers(0, 40, (2, 2, 2)).astype(float) / 8, axis=1)
        boxes = [box(*c[0], *c[1]) for c in corners if (c[1] > c[0]).all()]
        if len(boxes) < 2:
            continue
        a, b = Region(boxes[0]), Region(boxes[1])
        assert exported_area(a | b) + exported_area(a & b) == exported_area(a) + exported_area(b)
        assert exported_area(a ^ b) == exported_area(a | b) - exported_area(a & b)
        assert (a | b).area() == float(exported_area(a | b))


def random_polygon(rng, n, centre):
    """A polygon of n vertices star-shaped around a centre (angles of less
    than half a turn apart)."""
    angles = (np.arange(n) + rng.uniform(0.1, 0.9, n)) * (2 * np.pi / n)
    radii = rng.uniform(0.3, 1.0, n)
    return np.column_stack((centre[0] + radii * np.cos(angles), centre[1] + radii * np.sin(angles)))


def test_random_overlays_agree_with_exact_references():
    rng = np.random.default_rng(3)
    for _ in range(25):
        first, second = random_polygon(rng, 12, (0, 0)), random_polygon(rng, 9, rng.uniform(-0.5, 0.5, 2))
        a, b = Region(first), Region(second)
        union, inter = a | b, a & b
        # Exact: the union is the disjoint union of the parts.
        assert union == (a - b) | inter | (b - a)
        assert (union - inter) == (a ^ b)
        # The area identity holds exactly; its rounded terms agree to a few ulps.
        total = union.area() + inter.area()
        assert abs(total - (a.area() + b.area())) <= 4 * np.spacing(total)
        assert a.area() == Polygon2(first).area() and b.area() == Polygon2(second).area()
        points = rng.uniform(-1.2, 1.2, (400, 2))
        points = np.concatenate((points, first, second))
        sa, sb = Polygon2(first).bounded_side(points), Polygon2(second).bounded_side(points)
        for name, region in (("union", union), ("intersection", inter), ("difference", a - b)):
            want = boundary_side(sa, sb, name)
            got = region.locate(points)
            assert all(w is None or w == g for w, g in zip(want, got)), name
        assert_valid_export(union), assert_valid_export(inter)


def test_chained_operations_stay_exact():
    # A crossing made by one operation (no double) is used by the next:
    # removing and adding back the same triangle gives the region again.
    a = Region(np.array([(0.0, 0.0), (3.0, 0.1), (0.1, 3.0)]))
    b = Region(np.array([(1.0, -1.0), (2.0, 2.0), (-1.0, 1.0)]))
    c = Region(np.array([(0.3, 0.2), (2.9, 0.7), (0.7, 2.9)]))
    piece = (a & b) - c
    assert (piece | ((a & b) & c)) == (a & b)
    assert ((a - b) | (a & b)) == a
    assert ((a ^ b) ^ b) == a


# -- exporting: nearest doubles, and snap rounding where they would cross ----

def test_exported_vertices_are_the_nearest_doubles():
    # The crossing of y = x/3 and x = 1 is (1, 1/3): exported as the double
    # nearest 1/3.
    a = Region(np.array([(0.0, 0.0), (3.0, 1.0), (0.0, 1.0)]))
    cut = a & Region(box(0.5, 0, 1, 2))
    assert not cut.was_snapped()
    (rings,) = cut.rings()
    assert {tuple(p) for p in rings[0]} == {(0.5, 0.5 / 3), (1.0, 1 / 3), (1.0, 1.0), (0.5, 1.0)}


def near_duplicate_slivers():
    """The symmetric difference of a triangle and a copy with its vertices
    moved by two or three units of 2**-52: four slivers whose crossings lie
    within rounding of the edges (found by a search over random triangles)."""
    base = np.array([(0.10973466400669674, 0.2032415440873966), (0.2838064889441311, 0.3141338956023022),
                     (0.3130478588199377, 0.576699716252952)])
    moved = base + np.array([(-3, 3), (3, 2), (-2, 2)]) * ULP
    return base, moved, Region(base) ^ Region(moved)


def test_rounding_that_would_cross_is_snap_rounded():
    base, moved, slivers = near_duplicate_slivers()
    assert slivers.was_snapped()
    rings = assert_valid_export(slivers)
    pixel = 2 * np.spacing(0.576699716252952)
    # Every exported vertex is within half a pixel per coordinate of a
    # point of the exact boundary, which lies on the two triangles' edges.
    edges = np.concatenate([np.stack((t, np.roll(t, -1, axis=0)), axis=1) for t in (base, moved)])
    for ring in (r for polygon in rings for r in polygon):
        for p in ring:
            d = edges[:, 1] - edges[:, 0]
            t = np.clip(((p - edges[:, 0]) * d).sum(axis=1) / (d * d).sum(axis=1), 0, 1)
            nearest = edges[:, 0] + t[:, None] * d
            assert np.min(np.max(np.abs(nearest - p), axis=1)) <= pixel
        assert all(x == x and (x / (pixel / 2)) % 1 == 0 for x in ring.ravel())
    # The exact region is kept: only its export is snapped.
    assert (slivers ^ Region(base)) == Region(moved)


def test_random_near_degenerate_exports_are_always_valid():
    rng = np.random.default_rng(1)
    snapped = 0
    for _ in range(150):
        base = rng.random((3, 2))
        a = Region(base)
        b = Region(base + rng.integers(-3, 4, (3, 2)) * ULP)
        c = Region(rng.random((3, 2)))
        for region in (a ^ b, (a ^ b) | c, (a ^ b) - c, (a | c) - b):
            assert_valid_export(region)
            snapped += region.was_snapped()
    assert snapped > 0


# -- many polygons at once ---------------------------------------------------------

def test_union_all_is_the_union_of_each_in_turn():
    rng = np.random.default_rng(5)
    centres = rng.uniform(0, 10, (150, 2))
    polygons = [random_polygon(rng, 6, c) for c in centres]
    expected = Region()
    for p in polygons:
        expected = expected | Region(p)
    assert tarvelo.union_all(polygons) == expected == Region(polygons)
    array = np.stack([random_polygon(rng, 5, c) for c in centres[:70]])
    assert tarvelo.union_all(array) == Region(list(array))
    assert tarvelo.union_all([Region(polygons[0]), PolygonWithHoles2(polygons[1])]) == Region(polygons[:2])


def test_overlay_pairs_is_each_pair_operated():
    rng = np.random.default_rng(6)
    a = [random_polygon(rng, 7, c) for c in rng.uniform(0, 1, (40, 2))]
    b = [random_polygon(rng, 5, c) for c in rng.uniform(0, 1, (40, 2))]
    for operation, op in (("intersection", "__and__"), ("union", "__or__"), ("difference", "__sub__"),
                          ("symmetric_difference", "__xor__")):
        results = tarvelo.overlay_pairs(a, b, operation)
        assert all(r == getattr(Region(x), op)(Region(y)) for r, x, y in zip(results, a, b))
    for rings in (a[:3], np.stack(a[:3])):
        single = tarvelo.overlay_pairs(rings, SQUARE)
        assert all(r == Region(x) & Region(SQUARE) for r, x in zip(single, a[:3]))
    assert [r.area() for r in tarvelo.regions(a[:4])] == [Polygon2(x).area() for x in a[:4]]
