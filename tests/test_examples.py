"""The example gallery: each program runs, draws what it computed as a
well-formed SVG picture, and writes into the source tree only when asked to;
its geometry is checked against exact rational arithmetic."""

import importlib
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
    """Runs the example into a fresh file; the parsed picture, its shape counts and the printed line."""
    path = tmp_path / f"{name}.svg"
    out = run_example(name, path)
    root = ET.parse(path).getroot()
    assert root.tag == f"{SVG}svg"
    shapes = Counter((element.tag.removeprefix(SVG), element.get("class")) for element in root.iter())
    return root, shapes, out


def cross(o, a, b):
    """The exact cross product (a - o) x (b - o) of the doubles' rational values."""
    ox, oy, ax, ay, bx, by = (Fraction(v) for v in (o.x, o.y, a.x, a.y, b.x, b.y))
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox)


def test_convex_hull_is_convex_and_holds_every_point(example):
    gallery = example("convex_hull")
    points = gallery.scattered_points(40, seed=2026)
    hull = gallery.convex_hull(points)
    assert all(any(corner is p for p in points) for corner in hull)
    for i, corner in enumerate(hull):
        following = hull[(i + 1) % len(hull)]
        assert cross(hull[i - 1], corner, following) > 0  # a strict left turn at every corner
        assert all(cross(corner, following, p) >= 0 for p in points)  # nothing right of an edge


def test_convex_hull_of_collinear_points_keeps_the_ends(example):
    gallery = example("convex_hull")
    from tarvelo_core import Point2

    points = [Point2(i, 2 * i) for i in (3, 0, 2, 1)]
    assert [(p.x, p.y) for p in gallery.convex_hull(points)] == [(0, 0), (3, 6)]


def test_convex_hull_picture(example, tmp_path):
    gallery = example("convex_hull")
    corners = len(gallery.convex_hull(gallery.scattered_points(40, seed=2026)))
    root, shapes, out = draw("convex_hull", tmp_path)
    assert shapes[("polygon", "hull")] == 1
    assert len(root.find(f"{SVG}polygon").get("points").split()) == corners
    assert (shapes[("circle", "corner")], shapes[("circle", "inner")]) == (corners, 40 - corners)
    assert out.startswith(f"{corners} of 40 points are corners")


def test_readme_picture_is_the_hull_example_output(tmp_path):
    run_example("convex_hull", tmp_path / "hull.svg")
    assert (tmp_path / "hull.svg").read_bytes() == (ROOT / "docs" / "hull.svg").read_bytes()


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
    root, shapes, out = draw("point_location", tmp_path)
    expected = Counter(exact_location(x, y) for y in range(15) for x in range(19))
    assert expected["boundary"] > 10  # the example shows points found exactly on the outlines
    assert shapes[("polygon", "triangle")] == 1 and shapes[("circle", "disc")] == 1
    assert {where: shapes[("circle", where)] for where in expected} == dict(expected)
    assert out.startswith(f"{expected['inside']} inside, {expected['boundary']} boundary, "
                          f"{expected['outside']} outside")


def test_empty_circles_give_a_triangulation(example):
    sites = example("convex_hull").scattered_points(12, seed=7)
    corners = len(example("convex_hull").convex_hull(sites))
    triangles = example("circumcircles").empty_circle_triangles(sites)
    # Euler's formula: a triangulation of n points in general position, h of them
    # on the hull, has 2n - 2 - h triangles.
    assert len(triangles) == 2 * len(sites) - 2 - corners
    assert all(triangle.orientation() == 1 for triangle, _ in triangles)


def test_circumcircles_picture(tmp_path):
    root, shapes, out = draw("circumcircles", tmp_path)
    count = int(out.split()[0])
    assert count > 0
    assert shapes[("circle", "circumcircle")] == shapes[("polygon", "triangle")] == count
    assert shapes[("circle", "site")] == 12


def test_transformations_picture(tmp_path):
    root, shapes, out = draw("transformations", tmp_path)
    assert shapes[("polygon", "stage")] == 5 and shapes[("line", "mirror")] == 1
    captions = [element.text for element in root.iter(f"{SVG}text")][1:]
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
