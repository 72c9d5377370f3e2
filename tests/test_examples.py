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
