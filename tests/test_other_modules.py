"""tarvelo_core beside other extensions: a third-party one that binds a global
C++ type of the same name as one of its classes imports in either order, and
each module keeps to its own objects; an extension of this project's own kind
takes and returns tarvelo_core objects. Both test extensions come from the
`extensions` fixture of conftest.py."""

import os
import subprocess
import sys
import textwrap

import pytest


def run(extensions, script):
    env = {**os.environ, "PYTHONPATH": os.pathsep.join([str(extensions), os.environ.get("PYTHONPATH", "")])}
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(script)], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    return done.stdout.splitlines()


BOTH_WORK = """
import {first}, {second}
import tarvelo_core as tc, foreign_geometry as fg
print(fg.norm2(fg.Point2(3, 4)), fg.Point2(3, 4).weight, tc.Point2(3, 4) - tc.Point2(1, 1))
print(tc.Segment2.__init__.__doc__.splitlines()[0])
for call in (lambda: fg.norm2(tc.Point2(3, 4)), lambda: tc.Point2(0, 0) - fg.Point2(1, 1),
             lambda: tc.Segment2(fg.Point2(0, 0), tc.Point2(1, 1))):
    try:
        call()
    except TypeError:
        print("refused")
"""


@pytest.mark.parametrize("first, second", [("tarvelo_core", "foreign_geometry"), ("foreign_geometry", "tarvelo_core")])
def test_imports_beside_an_extension_binding_the_same_type_name(extensions, first, second):
    assert run(extensions, BOTH_WORK.format(first=first, second=second)) == [
        "25.0 1.0 Vector2(2.000000, 3.000000)",
        "__init__(self: tarvelo_core.Segment2, arg0: tarvelo_core.Point2, arg1: tarvelo_core.Point2) -> None",
        "refused", "refused", "refused",
    ]


def test_an_extension_of_the_project_takes_and_returns_the_classes(extensions):
    script = """
    import foreign_geometry as fg, core_client as cc, tarvelo_core as tc
    mid = cc.midpoint(tc.Segment2(tc.Point2(0, 0), tc.Point2(2, 5)))
    print(type(mid) is tc.Point2, mid, mid - tc.Point2(1, 1))
    print(cc.moved(type("P", (tc.Point2,), {})(1, 2), tc.AffTransformation2(tc.Vector2(1, -0.5))))
    blank = tc.Segment2.__new__(tc.Segment2)
    for arg in (blank, tc.Point2(0, 0), fg.Point2(0, 0)):
        try:
            cc.midpoint(arg)
        except TypeError as error:
            print(str(error).splitlines()[0])
    """
    assert run(extensions, script) == [
        "True Point2(1.000000, 2.500000) Vector2(0.000000, 1.500000)",
        "Point2(2.000000, 1.500000)",
        "'tarvelo_core.Segment2' object has no value: its __init__ never ran",
        "midpoint(): incompatible function arguments. The following argument types are supported:",
        "midpoint(): incompatible function arguments. The following argument types are supported:",
    ]


def test_a_class_cannot_derive_from_a_module_class_and_a_foreign_bound_class(extensions):
    script = """
    import foreign_geometry as fg, tarvelo_core as tc
    try:
        type("Both", (tc.Point2, fg.Point2), {})
    except TypeError as error:
        print(error)
    """
    assert run(extensions, script) == [
        "class 'Both' cannot derive from both 'tarvelo_core.Point2' and 'foreign_geometry.Point2': "
        "each of its objects holds the value of one class"
    ]
