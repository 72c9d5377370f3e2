"""The type stubs shipped with the module: installed where type checkers look,
in agreement with the signatures the binding layer generates, and used by mypy."""

import ast
import re
import subprocess
import sys
from pathlib import Path

import pytest
import tarvelo_core

ROOT = Path(__file__).resolve().parent.parent
SOURCE_STUB = ROOT / "stubs" / "tarvelo_core-stubs" / "__init__.pyi"
INSTALLED_STUB = Path(tarvelo_core.__file__).parent / "tarvelo_core-stubs" / "__init__.pyi"
# What the binding layer adds to every class by itself: the cross-module
# conduit and the guards that refuse pickling.
# __new__ is the interpreter's wrapper of each class's own tp_new, which makes
# objects as the binding layer does but refuses with MemoryError when there is
# no memory for one (adapter/type_record.hpp).
BINDING_LAYER_ATTRIBUTES = {"_pybind11_conduit_v1_", "__reduce__", "__reduce_ex__", "__new__"}
# The binding layer marks each module-local class with its record under a key
# that names the binding layer's version and ABI.
MODULE_LOCAL_MARKER = "__pybind11_module_local_"
SIGNATURE = re.compile(r"^(?:\d+\. )?(?P<name>\w*)\((?P<params>.*)\) -> (?P<returns>.+)$")


def test_module_under_test_is_an_installed_one():
    # Not a stray build in the source tree: the tests check an installed module
    # (by pip, or the sanitizer build's install) with its stub package beside it.
    module_dir = Path(tarvelo_core.__file__).parent
    assert module_dir != ROOT and ROOT / "src" not in module_dir.parents
    assert INSTALLED_STUB.is_file()


def test_installed_stub_is_the_source_one():
    assert INSTALLED_STUB.read_text() == SOURCE_STUB.read_text()


def runtime_type(text):
    return text.replace("typing.", "").replace("tarvelo_core.", "").replace("collections.abc.", "")


def runtime_signatures(doc):
    """(positional-only flags, names, types, defaults, return) of each overload in a generated docstring."""
    signatures = []
    for line in doc.splitlines():
        match = SIGNATURE.match(line)
        if not match or match["params"] == "*args, **kwargs":
            continue
        params = []
        for param in match["params"].split(", ") if match["params"] else []:
            name, _, rest = param.partition(": ")
            annotation, _, default = rest.partition(" = ")
            if name == "self":
                continue
            params.append((bool(re.fullmatch(r"arg\d+", name)), name, runtime_type(annotation), default or None))
        signatures.append((params, runtime_type(match["returns"])))
    return signatures


def stub_signature(function):
    args = function.args
    positional = args.posonlyargs + args.args
    defaults = [None] * (len(positional) - len(args.defaults)) + [ast.unparse(d) for d in args.defaults]
    params = []
    for arg, default in zip(positional, defaults):
        if arg.arg == "self":
            continue
        annotation = re.sub(r"\[.*\]", "", ast.unparse(arg.annotation))
        params.append((arg in args.posonlyargs, arg.arg, annotation, default))
    return params, re.sub(r"\[.*\]", "", ast.unparse(function.returns))


def stub_tree():
    return ast.parse(INSTALLED_STUB.read_text())


def stub_classes():
    return {node.name: node for node in stub_tree().body if isinstance(node, ast.ClassDef)}


def functions_by_name(body):
    grouped = {}
    for node in body:
        if isinstance(node, ast.FunctionDef):
            grouped.setdefault(node.name, []).append(node)
    return grouped


def decorators(function):
    return {ast.unparse(d) for d in function.decorator_list}


def assert_agrees(stub_functions, doc):
    expected = runtime_signatures(doc)
    actual = [stub_signature(f) for f in stub_functions]
    assert len(actual) == len(expected)
    for (stub_params, stub_returns), (params, returns) in zip(actual, expected):
        assert stub_returns == returns
        assert len(stub_params) == len(params)
        for (stub_posonly, stub_name, stub_type, stub_default), (posonly, name, type_, default) in zip(
            stub_params, params
        ):
            assert stub_posonly == posonly
            if not posonly:
                assert stub_name == name
            assert stub_type == type_
            assert stub_default == default


def test_stub_declares_the_module_names():
    declared = {node.name for node in stub_tree().body if isinstance(node, (ast.ClassDef, ast.FunctionDef))}
    public = {name for name in declared if not name.startswith("_")}
    assert public == {name for name in dir(tarvelo_core) if not name.startswith("__")}


@pytest.mark.parametrize("name", ["squared_distance", "orientation"])
def test_function_stub_agrees_with_the_runtime(name):
    assert_agrees(functions_by_name(stub_tree().body)[name], getattr(tarvelo_core, name).__doc__)


def runtime_members(cls):
    return {
        name: value
        for name, value in vars(cls).items()
        if name not in BINDING_LAYER_ATTRIBUTES
        and not name.startswith(MODULE_LOCAL_MARKER)
        and name not in {"__doc__", "__module__", "__hash__"}
    }


@pytest.mark.parametrize("class_name", sorted(stub_classes().keys() - {"_BindingType"}))
def test_class_stub_agrees_with_the_runtime(class_name):
    cls = getattr(tarvelo_core, class_name)
    stub = stub_classes()[class_name]
    functions = functions_by_name(stub.body)
    members = runtime_members(cls)
    assert set(functions) == set(members)
    for name, value in members.items():
        if type(value).__name__ == "wrapper_descriptor":
            continue  # the base class's constructor that refuses (stubtest checks its parameters)
        if isinstance(value, property):
            (getter,) = functions[name]
            assert decorators(getter) == {"property"}
            assert_agrees([getter], name + value.fget.__doc__.replace("(arg0:", "(self:", 1))
        elif isinstance(value, staticmethod):
            (function,) = functions[name]
            assert decorators(function) == {"staticmethod"}
            assert_agrees([function], value.__func__.__doc__)
        else:
            overloads = functions[name]
            assert all(decorators(f) == ({"overload"} if len(overloads) > 1 else set()) for f in overloads)
            assert_agrees(overloads, value.__doc__)


@pytest.mark.parametrize("class_name", sorted(stub_classes().keys() - {"_BindingType"}))
def test_unhashable_exactly_where_the_runtime_is(class_name):
    declared = [
        node for node in stub_classes()[class_name].body
        if isinstance(node, ast.AnnAssign) and ast.unparse(node.target) == "__hash__"
    ]
    if getattr(tarvelo_core, class_name).__hash__ is None:
        assert [ast.unparse(node.annotation) for node in declared] == ["ClassVar[None]"]
    else:
        assert declared == []


@pytest.mark.parametrize(
    "obj, item_type",
    [
        (tarvelo_core.Segment2(tarvelo_core.Point2(0, 0), tarvelo_core.Point2(1, 1)), "Point2"),
        (tarvelo_core.Triangle2(tarvelo_core.Point2(0, 0), tarvelo_core.Point2(1, 0), tarvelo_core.Point2(0, 1)),
         "Point2"),
        (tarvelo_core.IsoRectangle2(0, 0, 1, 1), "Point2"),
        (tarvelo_core.WeightedPoint2(1, 2), "float"),
    ],
    ids=lambda value: type(value).__name__,
)
def test_iterators_yield_the_declared_type(obj, item_type):
    (iter_function,) = functions_by_name(stub_classes()[type(obj).__name__].body)["__iter__"]
    assert ast.unparse(iter_function.returns) == f"Iterator[{item_type}]"
    assert {type(item).__name__ for item in obj} == {item_type}


def test_every_class_and_function_has_a_one_line_docstring():
    for node in ast.walk(stub_tree()):
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            doc = ast.get_docstring(node)
            assert doc and "\n" not in doc, node.name


def run_mypy(*args):
    # mypy's cache under build/ spares a run the parse of numpy's and the
    # standard library's stubs, unchanged since the last one.
    return subprocess.run(
        [sys.executable, "-m", "mypy", "--cache-dir", str(ROOT / "build" / "mypy-cache"), *args],
        capture_output=True, text=True, cwd=ROOT,
    )


@pytest.mark.parametrize("module, options", [
    ("tarvelo_core", ["--allowlist", ROOT / "tests" / "stubtest_allowlist.txt"]),
    ("tarvelo", ["--allowlist", ROOT / "tests" / "stubtest_allowlist_tarvelo.txt"]),
])
def test_stubtest_finds_no_difference(tmp_path, module, options):
    # Run elsewhere: stubtest keeps its cache in the working directory.
    result = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", module, *options],
        capture_output=True, text=True, cwd=tmp_path,
    )
    assert result.returncode == 0, result.stdout + result.stderr


def test_examples_pass_strict_type_checking():
    result = run_mypy("--strict", str(ROOT / "examples"))
    assert result.returncode == 0, result.stdout + result.stderr


MISUSES = '''\
from tarvelo_core import Bbox2, Circle2, Direction2, Point2, Segment2, Vector2
p = Point2(1, 2)
v: Vector2 = p - p
q: Point2 = p + v
p + p  # error
Point2(x=1, y=2)  # error
p.x()  # error
Circle2(center=p, squared_radius=2, orientation=-1)
Circle2(p, "2")  # error
Direction2(1, 0) == Direction2(0, 1)
Bbox2() + Segment2(p, q)  # error
points: list[Point2] = list(Segment2(p, q))
Segment2(p, q).vertex("1")  # error
box = Bbox2()
box += Segment2(p, q).bbox()
box.dilate(1)
'''


ARRAY_MISUSES = '''\
import numpy as np
from numpy.typing import NDArray
import tarvelo
from tarvelo import AffTransformation2, Circle2, OrientationResult, Point2, Segment2, Triangle2, Vector2
pts = np.zeros((5, 2))
tri = Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1))
turns: NDArray[np.int8] = tarvelo.orientation(pts, pts[::-1], Point2(0, 0))
one: OrientationResult = tarvelo.orientation(Point2(0, 0), Point2(1, 0), Point2(0, 1))
wrong: OrientationResult = tarvelo.orientation(pts, pts, pts)  # error
d: NDArray[np.float64] = tarvelo.squared_distance(pts, Point2(1, 1))
s: float = tarvelo.squared_distance(0, 0, 1, 1)
inside: NDArray[np.int8] = tarvelo.bounded_side(tri, pts)
tarvelo.bounded_side(np.zeros((5, 3, 2)), pts, kind=Triangle2)
tarvelo.bounded_side(Segment2(Point2(0, 0), Point2(1, 1)), pts)  # error
tarvelo.has_on(np.zeros((5, 2, 2)), pts, kind=Circle2)  # error
moved: NDArray[np.float64] = tarvelo.transform(AffTransformation2(2.0), pts, kind=Vector2)
tarvelo.transform(pts, pts)  # error
objects: list[Point2] = tarvelo.points(pts)
tarvelo.to_array(objects)
flags: NDArray[np.bool_] = tarvelo.do_overlap(np.zeros(4), np.zeros((3, 4)))
tarvelo.bbox(pts).xmin
'''


REGION_MISUSES = '''\
import numpy as np
from numpy.typing import NDArray
import tarvelo
from tarvelo import AffTransformation2, Bbox2, Point2, Polygon2, PolygonWithHoles2, Region
square = np.array([(0.0, 0.0), (4.0, 0.0), (4.0, 4.0), (0.0, 4.0)])
p = PolygonWithHoles2(square, [square / 4 + 1])
r: Region = (Region(square) & p) - Polygon2(square / 2) | Region() ^ p
area: float = r.area()
box: Bbox2 = r.complement(Bbox2(0, 0, 1, 1)).bbox()
side: int = r.locate(Point2(1, 1))
sides: NDArray[np.int8] = r.locate(np.zeros((3, 2)))
wrong: int = r.locate(np.zeros((3, 2)))  # error
r.transform(2.0)  # error
r.intersection(square).is_empty() and r.do_intersect(p)
rings: list[list[NDArray[np.float64]]] = r.rings()
polygons: list[PolygonWithHoles2] = r.polygons()
r.polygons()[0].outer.shape
pieces: list[Region] = tarvelo.overlay_pairs([square], [p], "union")
tarvelo.overlay_pairs([square], [p], "join")  # error
whole: Region = tarvelo.union_all(tarvelo.regions([square, p]))
kind, coords, offsets = tarvelo.to_ragged_array(pieces)
tarvelo.from_ragged_array(kind, coords, offsets)
'''


@pytest.mark.parametrize("program", [MISUSES, ARRAY_MISUSES, REGION_MISUSES], ids=["tarvelo_core", "tarvelo",
                                                                                   "regions"])
def test_mypy_checks_calls_against_the_stub(tmp_path, program):
    path = tmp_path / "misuses.py"
    path.write_text(program)
    result = run_mypy("--strict", str(path))
    flagged = {int(line.split(":")[1]) for line in result.stdout.splitlines() if ": error:" in line}
    expected = {number for number, line in enumerate(program.splitlines(), 1) if line.endswith("# error")}
    assert flagged == expected, result.stdout
