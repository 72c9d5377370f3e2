"""The example gallery: each program runs, draws what it computed as a
well-formed SVG picture, and writes into the source tree only when asked to;
its geometry is checked against exact rational arithmetic."""

import importlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from collections import Counter
from fractions import Fraction
from pathlib import Path

import numpy as np
import pytest
import tarvelo

ROOT = Path(__file__).resolve().parent.parent
EXAMPLES = ROOT / "examples"
SVG = "{http://www.w3.org/2000/svg}"


@pytest.fixture
def example(monkeypatch):
    """Imports an example program as a module (its helpers sit beside it)."""
    monkeypatch.syspath_prepend(str(EXAMPLES))
    return importlib.import_module


def run_example(name, *args, cwd=None):
    result = subprocess.run([sys.executable, str(EXAMPLES / f"{name}.py"), *map(str, args)],
                            capture_output=True, text=True, cwd=cwd or ROOT)
    assert result.returncode == 0, result.stderr
    return result.stdout


def draw(name, tmp_path):
    """Runs the example into a fresh file; the parsed picture and the printed line."""
    path = tmp_path / f"{name}.svg"
    out = run_example(name, path)
    root = ET.parse(path).getroot()
    assert root.tag == f"{SVG}svg"
    return root, out


def cross(o, a, b):
    """The exact cross product (a - o) x (b - o) of the doubles' rational values."""
    ox, oy, ax, ay, bx, by = (Fraction(v) for v in (o.x, o.y, a.x, a.y, b.x, b.y))
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox)


def groups(root):
    """The picture's groups by id: matplotlib writes each artist given a gid
    (the gallery gives one to each thing it draws) as <g id=...>."""
    return {g.get("id"): g for g in root.iter(f"{SVG}g") if g.get("id")}


def markers(group):
    return len(group.findall(f".//{SVG}use"))


def outlines(group):
    """The paths of a group (drawn in place, or defined once and placed), each
    as the number of its corners (a closed path's return to its first corner
    not counted)."""
    paths = group.findall(f"{SVG}path") + group.findall(f"{SVG}defs/{SVG}path")
    counts = []
    for path in paths:
        corners = re.findall(r"[ML] (\S+) (\S+)", path.get("d"))
        counts.append(len(corners) - (len(corners) > 1 and corners[-1] == corners[0]))
    return counts


def test_convex_hull_holds_every_point_at_strict_corners(example):
    import tarvelo

    points = example("convex_hull").scattered_points(40, seed=2026)
    hull = [tarvelo.Point2(*row) for row in tarvelo.convex_hull(points).tolist()]
    for i, corner in enumerate(hull):
        following = hull[(i + 1) % len(hull)]
        assert cross(hull[i - 1], corner, following) > 0  # a strict left turn at every corner
        assert all(cross(corner, following, p) >= 0 for p in tarvelo.points(points))  # nothing right of an edge


def test_convex_hull_picture(example, tmp_path):
    import tarvelo

    corners = len(tarvelo.convex_hull(example("convex_hull").scattered_points(40, seed=2026)))
    root, out = draw("convex_hull", tmp_path)
    drawn = groups(root)
    assert outlines(drawn["hull"]) == [corners]
    assert (markers(drawn["corners"]), markers(drawn["inner"])) == (corners, 40 - corners)
    assert out.startswith(f"{corners} of 40 points are corners")


@pytest.mark.parametrize("picture", sorted((ROOT / "docs").glob("*.svg")), ids=lambda path: path.name)
def test_docs_picture_is_its_example_output(picture, tmp_path):
    run_example(picture.stem, tmp_path / picture.name)
    assert (tmp_path / picture.name).read_bytes() == picture.read_bytes()


def exact_location(x, y):
    """Where the integer point lies against the example's triangle (1, 1), (13, 4), (4, 11) and
    the circle of radius 5 about (12, 9), in integer arithmetic."""
    corners = [(1, 1), (13, 4), (4, 11)]
    sides = []
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        turn = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        between = min(ax, bx) <= x <= max(ax, bx) and min(ay, by) <= y <= max(ay, by)
        sides.append("edge" if turn == 0 and between else turn > 0)
    distance = (x - 12) ** 2 + (y - 9) ** 2
    if "edge" in sides or distance == 25:
        return "boundary"
    return "inside" if all(side is True for side in sides) or distance < 25 else "outside"


def test_point_location_picture(tmp_path):
    root, out = draw("point_location", tmp_path)
    expected = Counter(exact_location(x, y) for y in range(15) for x in range(19))
    assert expected["boundary"] > 10  # the example shows points found exactly on the outlines
    drawn = groups(root)
    assert outlines(drawn["triangle"]) == [3] and len(outlines(drawn["disc"])) == 1
    assert {where: markers(drawn[where]) for where in expected} == dict(expected)
    assert out.startswith(f"{expected['inside']} inside, {expected['boundary']} boundary, "
                          f"{expected['outside']} outside")


def test_empty_circles_give_a_triangulation(example):
    import tarvelo

    rows = example("convex_hull").scattered_points(12, seed=7)
    triangles = example("circumcircles").empty_circle_triangles(tarvelo.points(rows))
    # Euler's formula: a triangulation of n points in general position, h of them
    # on the hull, has 2n - 2 - h triangles.
    assert len(triangles) == 2 * len(rows) - 2 - len(tarvelo.convex_hull(rows))
    assert all(triangle.orientation() == 1 for triangle, _ in triangles)


def test_circumcircles_picture(tmp_path):
    root, out = draw("circumcircles", tmp_path)
    count = int(out.split()[0])
    drawn = groups(root)
    assert count > 0
    assert outlines(drawn["triangles"]) == [3] * count
    assert len(outlines(drawn["circumcircles"])) == count and markers(drawn["sites"]) == 12


def test_transformations_picture(tmp_path):
    root, out = draw("transformations", tmp_path)
    drawn = groups(root)
    assert [outlines(drawn[f"stage-{i}"]) for i in range(5)] == [[10]] * 5  # the F's ten corners
    assert outlines(drawn["mirror"]) == [2]
    captions = [drawn[f"caption-{i}"].find(f"{SVG}text").text for i in range(5)]
    assert [caption[-1] for caption in captions] == ["\u21ba"] * 4 + ["\u21bb"]  # the mirror turns it over
    assert out.startswith("The composed chain (odd) lands within ")


def test_default_picture_goes_to_the_build_directory(tmp_path):
    before = sorted(EXAMPLES.iterdir())
    out = run_example("transformations", cwd=tmp_path)
    path = Path(out.rsplit("picture: ", 1)[1].strip())
    assert path == ROOT / "build" / "gallery" / "transformations.svg"
    assert ET.parse(path).getroot().tag == f"{SVG}svg"
    assert sorted(EXAMPLES.iterdir()) == before and list(tmp_path.iterdir()) == []


def test_point_cloud_in_chunks_counts_what_one_call_counts(example):
    pytest.importorskip("dask")
    points, chunk = 250_000, 60_000
    cloud = example("point_cloud").cloud(points, chunk).compute()
    outside, boundary, inside = np.bincount(tarvelo.bounded_side(example("point_cloud").TRIANGLE, cloud) + 1,
                                            minlength=3)
    assert 0 < inside < points // 2  # the triangle holds a good part of the square, not most of it
    out = run_example("point_cloud", points, chunk)
    assert out.startswith(f"{points} points: {inside} inside, {boundary} on the boundary, {outside} outside; ")
    assert "speed-up" in out


def shoelace(ring):
    """Twice the signed area of a ring of doubles, exactly."""
    xy = [(Fraction(x), Fraction(y)) for x, y in ring.tolist()]
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(xy, xy[1:] + xy[:1]))


def in_circle(a, b, c, d):
    """The exact in-circle determinant: positive when d lies inside the circle
    through the counterclockwise a, b, c."""
    rows = [[Fraction(p[0]) - Fraction(d[0]), Fraction(p[1]) - Fraction(d[1])] for p in (a, b, c)]
    lifted = [x * x + y * y for x, y in rows]
    (ax, ay), (bx, by), (cx, cy) = rows
    return (ax * (by * lifted[2] - lifted[1] * cy) - ay * (bx * lifted[2] - lifted[1] * cx)
            + lifted[0] * (bx * cy - by * cx))


def test_voronoi_picture_and_its_delaunay_triangles(example, tmp_path):
    points = example("convex_hull").scattered_points(40, seed=2026)
    triangulation = tarvelo.Delaunay(points)
    rows = points.tolist()
    for triangle in triangulation.triangles.tolist():
        a, b, c = (rows[i] for i in triangle)
        assert shoelace(np.array([a, b, c])) > 0
        assert all(in_circle(a, b, c, rows[i]) <= 0 for i in range(len(rows)) if i not in triangle)
    assert len(triangulation.triangles) == 2 * len(rows) - 2 - len(tarvelo.convex_hull(points))
    root, out = draw("voronoi", tmp_path)
    drawn = groups(root)
    assert len(outlines(drawn["cells"])) == len(rows) and markers(drawn["sites"]) == len(rows)
    assert outlines(drawn["triangulation"]) == [2] * len(triangulation.edges)
    assert out.startswith(f"{len(triangulation.triangles)} triangles and {len(rows)} Voronoi cells of "
                          f"{len(rows)} points")


def test_voronoi_cells_are_nearest_to_their_own_point(example):
    points = example("convex_hull").scattered_points(40, seed=2026)
    cells = tarvelo.Delaunay(points).voronoi_cells(example("voronoi").BOX)
    for site, cell in zip(points, cells):
        distances = ((cell[:, None, :] - points[None, :, :]) ** 2).sum(axis=2)
        own = ((cell - site) ** 2).sum(axis=1)
        assert np.all(own <= distances.min(axis=1) * (1 + 1e-12) + 1e-12)  # vertices are rounded once
    box_area = Fraction(116) * Fraction(76)
    assert sum(shoelace(cell) for cell in cells) / 2 == pytest.approx(box_area, rel=1e-12)


def smallest_angle_at_least(corners, degrees):
    """Whether every angle of the triangle reaches `degrees`, tested exactly on
    the corners' values against cos^2 of the angle (a double, hence the
    slack of 1e-12)."""
    bound = Fraction(np.cos(np.radians(degrees)) ** 2) * (1 - Fraction(1, 10**12))
    xy = [(Fraction(x), Fraction(y)) for x, y in corners]
    for i in range(3):
        (ox, oy), (px, py), (qx, qy) = xy[i], xy[i - 1], xy[(i + 1) % 3]
        ux, uy, vx, vy = px - ox, py - oy, qx - ox, qy - oy
        dot = ux * vx + uy * vy
        if dot > 0 and dot * dot > bound * (ux * ux + uy * uy) * (vx * vx + vy * vy):
            return False
    return True


def test_polygon_mesh_picture_and_its_triangles(example, tmp_path):
    module = example("polygon_mesh")
    domain = abs(shoelace(module.OUTER)) - sum(abs(shoelace(hole)) for hole in module.HOLES)
    points, triangles = tarvelo.triangulate_polygon(module.OUTER, module.HOLES)
    vertices = len(module.OUTER) + sum(map(len, module.HOLES))
    assert len(points) == vertices and len(triangles) == vertices + 2 * len(module.HOLES) - 2
    areas = [shoelace(corners) for corners in points[triangles]]
    assert all(area > 0 for area in areas) and sum(areas) == domain  # they tile the domain
    mesh_points, mesh_triangles = tarvelo.mesh(module.OUTER, module.HOLES, min_angle=module.MIN_ANGLE,
                                               max_area=module.MAX_AREA)
    areas = [shoelace(corners) for corners in mesh_points[mesh_triangles]]
    assert all(0 < area <= 2 * Fraction(module.MAX_AREA) * (1 + Fraction(1, 10**12)) for area in areas)
    assert float(sum(areas)) == pytest.approx(float(domain), rel=1e-12)  # points on the rings are rounded
    assert all(smallest_angle_at_least(corners.tolist(), module.MIN_ANGLE) for corners in mesh_points[mesh_triangles])
    root, out = draw("polygon_mesh", tmp_path)
    drawn = groups(root)
    assert outlines(drawn["mesh-faces"]) == [3] * len(mesh_triangles)
    assert len(outlines(drawn["triangulation"])) == (3 * len(triangles) + vertices) // 2
    assert out.startswith(f"{len(triangles)} triangles without new points; the mesh: {len(mesh_points)} points, "
                          f"{len(mesh_triangles)} triangles")


def power(point, weighted):
    x, y, w = (Fraction(v) for v in weighted)
    return (Fraction(point[0]) - x) ** 2 + (Fraction(point[1]) - y) ** 2 - w


def test_power_cells_picture(example, tmp_path):
    module = example("power_cells")
    rows = module.weighted_points(30, seed=11)
    triangulation = tarvelo.RegularTriangulation(rows)
    cells = triangulation.power_cells(module.BOX)
    hidden = triangulation.hidden
    assert 0 < hidden.sum() < len(rows)  # the example shows hidden points
    assert [len(cell) == 0 for cell in cells] == hidden.tolist()
    # A cell's vertices are nearer, in power, to its own point than to any other.
    for own, cell in zip(rows, cells):
        for vertex in cell.tolist():
            powers = [power(vertex, other) for other in rows.tolist()]
            assert power(vertex, own) <= min(powers) + Fraction(1, 10**6)  # vertices are rounded once
    root, out = draw("power_cells", tmp_path)
    drawn = groups(root)
    assert len(outlines(drawn["cells"])) == len(rows) - hidden.sum()
    assert outlines(drawn["triangulation"]) == [2] * len(triangulation.edges)
    assert out.startswith(f"{len(triangulation.triangles)} triangles and {len(rows) - hidden.sum()} power cells "
                          f"of {len(rows)} weighted points, {hidden.sum()} hidden")


def exact_crossing(s, t):
    """Where the segments s and t meet in exactly one point, as rationals, or
    None (apart, or overlapping along a stretch)."""
    (ax, ay), (bx, by) = ((Fraction(x), Fraction(y)) for x, y in s)
    (cx, cy), (dx, dy) = ((Fraction(x), Fraction(y)) for x, y in t)
    denominator = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx)
    if denominator == 0:
        return None  # the scattered segments of the picture are never collinear
    u = ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / denominator
    v = ((cx - ax) * (by - ay) - (cy - ay) * (bx - ax)) / denominator
    return (ax + u * (bx - ax), ay + u * (by - ay)) if 0 <= u <= 1 and 0 <= v <= 1 else None


def test_crossings_picture_and_its_points(example, tmp_path):
    segments = example("crossings").scattered_segments(40, seed=2026)
    found = tarvelo.crossings(segments)
    rows = segments.tolist()
    expected = {}
    for i in range(len(rows)):
        for j in range(i + 1, len(rows)):
            if (point := exact_crossing(rows[i], rows[j])) is not None:
                expected[(i, j)] = [float(point[0]), float(point[1])]  # rounded once, to nearest
    assert {(i, j): found.points[t].tolist() for (i, j), t in zip(found.pairs.tolist(), found.pair_points)} == expected
    assert len(found.overlaps) == 0 and found.points.tolist() == sorted(map(list, set(map(tuple, expected.values()))))
    through = np.bincount(found.pair_points)
    assert found.points[through > 1].tolist() == [[50.0, 30.0]]
    root, out = draw("crossings", tmp_path)
    drawn = groups(root)
    assert outlines(drawn["segments"]) == [2] * len(rows)
    assert markers(drawn["crossings"]) == len(found.points) - 1 and markers(drawn["shared"]) == 1
    assert out.startswith(f"{len(found.points)} crossing points of {len(rows)} segments, {len(found.pairs)} ")


def test_overlay_picture_draws_the_exported_polygons(example, tmp_path):
    region = example("overlay").overlay(36)
    rings = region.rings()
    tarvelo.Region(region.polygons())  # the exported polygons make a valid region
    # The apex is cut away by the disc; every rim vertex is in the region,
    # on its boundary, or (a vertex moved an ulp outwards, into its
    # neighbour) inside it, decided exactly.
    rims = example("overlay").fan(36)[:, 1:].reshape(-1, 2)
    sides = region.locate(rims)
    assert region.locate([0.0, 0.0]) == -1 and (sides >= 0).all() and 0 < (sides == 1).sum() < len(rims) // 2
    root, out = draw("overlay", tmp_path)
    path = groups(root)["region"].find(f".//{SVG}path").get("d")
    assert path.count("M") == sum(len(polygon) for polygon in rings)
    assert out.startswith(f"{len(rings)} polygons with {sum(len(p) - 1 for p in rings)} holes exported")
