"""The module as a whole: import, documentation, registered names, re-import."""

import importlib
import shutil
import subprocess
import sys

import pytest
import tarvelo_core

CLASSES = [
    "Point2", "Vector2", "OrientationResult", "Bbox2", "Direction2", "Line2", "Segment2",
    "Ray2", "Triangle2", "Circle2", "IsoRectangle2", "WeightedPoint2", "AffTransformation2",
]


def test_module_doc_has_the_em_dash():
    assert tarvelo_core.__doc__ == "CGAL Python bindings \u2014 call CGAL C++ functions from Python"


def test_module_names_are_the_classes_and_two_functions():
    own = {name for name in dir(tarvelo_core) if not name.startswith("__")}
    assert own == set(CLASSES) | {"squared_distance", "orientation"}


@pytest.mark.parametrize("name", CLASSES)
def test_classes_live_in_the_module(name):
    cls = getattr(tarvelo_core, name)
    assert cls.__module__ == "tarvelo_core"
    assert cls.__qualname__ == name
    assert cls.__doc__ is None


def test_reimport_returns_the_same_module_and_classes():
    point_class = tarvelo_core.Point2
    del sys.modules["tarvelo_core"]
    try:
        again = importlib.import_module("tarvelo_core")
        assert again is tarvelo_core
        assert again.Point2 is point_class
    finally:
        sys.modules["tarvelo_core"] = tarvelo_core


def test_class_without_constructor():
    with pytest.raises(TypeError, match=r": No constructor defined!$"):
        tarvelo_core.OrientationResult()


def test_functions_are_documented_only_where_they_should_be():
    assert tarvelo_core.squared_distance.__doc__.strip().count("\n") == 0
    assert tarvelo_core.orientation.__doc__.strip().endswith("Returns orientation of three Point2 objects")


@pytest.mark.skipif(shutil.which("nm") is None, reason="needs binutils' nm")
def test_only_the_entry_point_is_exported():
    out = subprocess.run(
        ["nm", "-D", "--defined-only", tarvelo_core.__file__], capture_output=True, text=True, check=True
    ).stdout
    assert [line.split()[-1] for line in out.splitlines()] == ["PyInit_tarvelo_core"]


@pytest.mark.skipif(shutil.which("readelf") is None, reason="needs binutils' readelf")
def test_links_no_multiprecision_library():
    # The double kernel uses no GMP or MPFR symbol, whatever CGAL's build
    # configuration lists; a library linked anyway becomes a run-time need.
    out = subprocess.run(
        ["readelf", "-d", "-W", tarvelo_core.__file__], capture_output=True, text=True, check=True
    ).stdout
    needed = [line.split("[")[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]
    assert "libstdc++.so.6" in needed
    assert not [name for name in needed if name.startswith(("libgmp", "libmpfr"))]


def test_import_in_a_fresh_interpreter():
    out = subprocess.run(
        [sys.executable, "-c", "import tarvelo_core; print(tarvelo_core.Point2(1, 2))"],
        capture_output=True, text=True, check=True,
    ).stdout
    assert out == "Point2(1.000000, 2.000000)\n"
