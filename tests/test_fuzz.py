"""Every operation of the module called with awkward arguments: numbers at the
edges of the double and 32-bit ranges, objects whose conversions raise, strings,
containers, instances of every class and of subclasses, blank instances and
objects that were refused another class. Whatever comes in, a call either
matches a signature and answers with a result of its declared type, or raises
TypeError (an argument mismatch, a blank instance, pickling); `Bbox2.dilate`
alone may also raise its stepping errors. No call changes an argument, other than the box that a
`Bbox2` method changes in place. The array functions of tarvelo, called with
arrays of every layout, shape and dtype and with all of the above, answer with
an array (or objects) or refuse with a TypeError or ValueError that names the
argument, and change no argument either."""

import itertools
import re
from operator import attrgetter

import numpy as np
import pytest
import tarvelo
from hypothesis import given
from hypothesis import strategies as st
from tarvelo_core import Bbox2, OrientationResult, Point2
from surface import (
    ARRAY_FUNCTIONS, ASSIGNMENTS, CLASS_BY_NAME, CLASSES, MIXED, MUTATING, OPERATIONS, SIBLINGS, SUBCLASSES,
    array_pool, make_pool, matches,
)

TEMPLATE = make_pool()  # the shape of every fresh pool: the same entries in the same order
FITS = [entry.fits for entry in TEMPLATE]
FITTING = {kind: [i for i, fits in enumerate(FITS) if kind in fits]
           for kind in {"float", "int"} | set(CLASS_BY_NAME)}
FITTING["object"] = list(range(len(TEMPLATE)))
KEYWORDS = ["p", "q", "x", "i", "t", "dist", "factor", "center", "orientation", "m00", "sine", "nonesuch"]

REFUSAL = re.compile(r"incompatible (function|constructor) arguments|object has no value: its __init__ never ran$"
                     r"|^cannot pickle '|: No constructor defined!$")
RESULT_TYPES = {"float": float, "int": int, "bool": bool, "str": str, "None": type(None), **CLASS_BY_NAME}


def fits(entry_index):
    return FITS[entry_index]


def snapshot(value):
    try:
        return type(value), repr(value)
    except TypeError:  # a blank instance has no value to print
        return type(value), None


def check_result(op, result, declared):
    if "collections.abc.Iterator" in declared:  # the parts of a segment, triangle, rectangle or weighted point
        parts = list(itertools.islice(result, 5))
        assert 2 <= len(parts) <= 4 and all(type(part) in (float, Point2) for part in parts)
        return
    if "object" in declared:
        return
    assert type(result) in {RESULT_TYPES[name] for name in declared}, (op.label, result, declared)
    repr(result)


def check_call(op, indices, keywords, pool):
    """Calls op with the pool entries at `indices` (and keyword entries) and
    checks what comes out against the signatures."""
    args = [pool[i].value for i in indices]
    kwargs = {name: pool[i].value for name, i in keywords.items()}
    matching = [o for o in op.overloads if matches(o, fits, indices)] if not keywords else None
    changed_in_place = args[0] if (op.owner, op.name) in MUTATING and args else None
    before = [snapshot(entry.value) for entry in pool]
    try:
        result = op.target(*args, **kwargs)
    except (ValueError, OverflowError):
        assert (op.owner, op.name) == ("Bbox2", "dilate"), op.label
    except TypeError as error:
        assert op.refused or not matching, f"{op.label} refused arguments that fit {matching}"
        assert REFUSAL.search(str(error)), (op.label, str(error))
    else:
        assert not op.refused, op.label
        if matching is not None and op.overloads:
            assert matching, f"{op.label} accepted arguments that fit none of its signatures"
        if op.kind == "constructor":
            assert type(result) is CLASS_BY_NAME[op.owner]
            repr(result)
        elif op.overloads:
            check_result(op, result, {o.returns for o in (matching or op.overloads)})
    after = [snapshot(entry.value) for entry in pool]
    for entry, old, new in zip(pool, before, after):
        if entry.value is not changed_in_place:
            assert old == new, f"{op.label} changed an argument: {old} -> {new}"


@st.composite
def calls(draw, op):
    """Argument positions into the pool: mostly shaped like one of op's
    signatures with each parameter filled by a value of its kind (sometimes by
    anything), otherwise any number of anything, with keywords now and then."""
    index = st.integers(0, len(TEMPLATE) - 1)
    keywords = {}
    if op.overloads and draw(st.integers(0, 3)):
        overload = draw(st.sampled_from(op.overloads))
        count = draw(st.integers(overload.required, len(overload.params)))
        indices = [draw(st.sampled_from(FITTING[kind]) if draw(st.integers(0, 5)) else index)
                   for kind in overload.params[:count]]
    else:
        indices = draw(st.lists(index, max_size=7))
        if draw(st.integers(0, 3)) == 0:
            keywords = draw(st.dictionaries(st.sampled_from(KEYWORDS), index, max_size=2))
    return indices, keywords


@pytest.mark.parametrize("op", OPERATIONS, ids=lambda op: op.label)
@given(data=st.data())
def test_every_operation_answers_or_refuses_cleanly(op, data):
    indices, keywords = data.draw(calls(op))
    # Nothing else changes an object, which check_call verifies, so the others share one pool.
    check_call(op, indices, keywords, make_pool() if (op.owner, op.name) in MUTATING else TEMPLATE)


OF_CLASS = {cls.__name__: [i for i, entry in enumerate(TEMPLATE) if isinstance(entry.value, cls)]
            for cls in CLASSES}  # blank instances included


@pytest.mark.parametrize("op", [op for op in OPERATIONS if op.kind == "property"], ids=lambda op: op.label)
@given(data=st.data())
def test_properties_cannot_be_set_or_deleted(op, data):
    pool = make_pool()
    obj = pool[data.draw(st.sampled_from(OF_CLASS[op.owner]))].value
    value = pool[data.draw(st.integers(0, len(TEMPLATE) - 1))].value
    before = snapshot(obj)
    with pytest.raises(AttributeError):
        setattr(obj, op.name, value)
    with pytest.raises(AttributeError):
        delattr(obj, op.name)
    assert snapshot(obj) == before


def family(cls):
    return next(base for base in cls.__mro__ if base in CLASSES)


CLASS_TARGETS = CLASSES + list(SUBCLASSES.values()) + list(SIBLINGS.values()) + list(MIXED.values()) + [int, object]


@given(holder=st.sampled_from(sorted(set().union(*OF_CLASS.values()))), target=st.sampled_from(CLASS_TARGETS),
       assign=st.sampled_from(ASSIGNMENTS), op=st.sampled_from(OPERATIONS), data=st.data())
def test_class_assignment_stays_in_the_family_and_the_object_keeps_working(holder, target, assign, op, data):
    pool = make_pool()
    obj = pool[holder].value
    old = snapshot(obj)
    try:
        assign(obj, target)
    except TypeError:
        assert snapshot(obj) == old
    else:
        # Only to its own class or between Python subclasses of one class.
        assert target is old[0] or target not in CLASSES and family(target) is family(old[0])
        assert snapshot(obj) == (target, old[1])
    # Whatever class it ended in, calls with it still answer or refuse cleanly.
    rest = data.draw(st.lists(st.integers(0, len(TEMPLATE) - 1), max_size=3))
    check_call(op, [holder] + rest, {}, pool)


# --- the array functions of tarvelo -------------------------------------------

ARRAY_POOL = array_pool()
ARRAY_RESULTS = (np.ndarray, list, tuple, float, int, type(None), OrientationResult, Bbox2,
                 tarvelo.ConstrainedDelaunay, tarvelo.Region) + tuple(CLASSES)
ARRAY_REFUSAL = re.compile(
    r"^(\w+(\[[\d, ]+\])*: |shapes do not broadcast: |kind must be one of )"  # tarvelo's own checks
    r"|object has no value: its __init__ never ran$|incompatible function arguments"
    r"|got multiple values for argument|got an unexpected keyword argument|missing \d+ required positional argument"
    r"|takes (from \d+ to )?\d+ positional argument")


def array_snapshot(value):
    if isinstance(value, np.ndarray):
        return value.dtype, value.shape, value.tobytes()
    if isinstance(value, list):
        return repr(value)
    return snapshot(value)


@pytest.mark.parametrize("name", ARRAY_FUNCTIONS + ["ConstrainedDelaunay"])
@given(data=st.data())
def test_every_array_function_answers_or_refuses_cleanly(name, data):
    index = st.integers(0, len(ARRAY_POOL) - 1)
    args = [ARRAY_POOL[i] for i in data.draw(st.lists(index, max_size=4))]
    kwargs = {"kind": ARRAY_POOL[data.draw(index)]} if data.draw(st.integers(0, 2)) == 0 else {}
    before = [array_snapshot(value) for value in ARRAY_POOL]
    try:
        result = attrgetter(name)(tarvelo)(*args, **kwargs)
    except (TypeError, ValueError) as error:
        assert ARRAY_REFUSAL.search(str(error)), (name, str(error))
    else:
        assert isinstance(result, ARRAY_RESULTS), (name, type(result))
        if isinstance(result, np.ndarray):
            assert result.dtype in (np.float64, np.int8, np.bool_)
    assert [array_snapshot(value) for value in ARRAY_POOL] == before, f"{name} changed an argument"


# The triangulations' constructors and methods, each with one argument from
# the pool.
TRIANGULATION_CALLS = {
    "Delaunay": lambda a: tarvelo.Delaunay(a),
    "RegularTriangulation": lambda a: tarvelo.RegularTriangulation(a),
    "Delaunay.locate": lambda a: tarvelo.Delaunay(np.arange(12.0).reshape(6, 2) % 5).locate(a),
    "Delaunay.nearest": lambda a: tarvelo.Delaunay(np.arange(12.0).reshape(6, 2) % 5).nearest(a),
    "Delaunay.insert": lambda a: tarvelo.Delaunay(np.zeros((1, 2))).insert(a),
    "Delaunay.voronoi_cells": lambda a: tarvelo.Delaunay(np.arange(8.0).reshape(4, 2) % 3).voronoi_cells(a),
    "RegularTriangulation.locate": lambda a: tarvelo.RegularTriangulation(np.ones((3, 3))).locate(a),
    "RegularTriangulation.power_cells": lambda a: tarvelo.RegularTriangulation(
        np.arange(9.0).reshape(3, 3) % 4).power_cells(a),
}


@pytest.mark.parametrize("name", TRIANGULATION_CALLS)
@given(data=st.data())
def test_triangulations_answer_or_refuse_cleanly(name, data):
    index = st.integers(0, len(ARRAY_POOL) - 1)
    argument = ARRAY_POOL[data.draw(index)]
    before = [array_snapshot(value) for value in ARRAY_POOL]
    try:
        result = TRIANGULATION_CALLS[name](argument)
    except (TypeError, ValueError) as error:
        assert ARRAY_REFUSAL.search(str(error)), (name, str(error))
    else:
        assert result is None or isinstance(result, (int, np.int64, list, np.ndarray, tarvelo.Delaunay,
                                                     tarvelo.RegularTriangulation)), (name, type(result))
        if isinstance(result, np.ndarray):
            assert result.dtype == np.int64
    assert [array_snapshot(value) for value in ARRAY_POOL] == before, f"{name} changed an argument"


# The many-against-many functions and the point index's queries, each with
# one argument from the pool.
SPATIAL_CALLS = {
    "intersecting_pairs": lambda a: tarvelo.intersecting_pairs(a),
    "intersecting_pairs(segments, b)": lambda a: tarvelo.intersecting_pairs(np.zeros((2, 2, 2)), a),
    "crossings": lambda a: tarvelo.crossings(a),
    "any_crossing": lambda a: tarvelo.any_crossing(a),
    "polyline_crossings": lambda a: tarvelo.polyline_crossings(a),
    "polyline_crossings of a list": lambda a: tarvelo.polyline_crossings([a]),
    "PointIndex": lambda a: tarvelo.PointIndex(a),
    "PointIndex.query": lambda a: tarvelo.PointIndex(np.arange(12.0).reshape(6, 2) % 5).query(a, 2),
    "PointIndex.query k": lambda a: tarvelo.PointIndex(np.arange(12.0).reshape(6, 2) % 5).query([0, 0], a),
    "PointIndex.within_distance": lambda a: tarvelo.PointIndex(np.arange(12.0).reshape(6, 2)).within_distance(a, 2),
    "PointIndex.within_distance r": lambda a: tarvelo.PointIndex(np.ones((3, 2))).within_distance([1, 1], a),
    "PointIndex.within_box": lambda a: tarvelo.PointIndex(np.arange(12.0).reshape(6, 2) % 5).within_box(a),
}


@pytest.mark.parametrize("name", SPATIAL_CALLS)
@given(data=st.data())
def test_spatial_queries_answer_or_refuse_cleanly(name, data):
    index = st.integers(0, len(ARRAY_POOL) - 1)
    argument = ARRAY_POOL[data.draw(index)]
    before = [array_snapshot(value) for value in ARRAY_POOL]
    try:
        result = SPATIAL_CALLS[name](argument)
    except (TypeError, ValueError) as error:
        assert ARRAY_REFUSAL.search(str(error)), (name, str(error))
    else:
        assert isinstance(result, (bool, np.ndarray, tuple, tarvelo.PointIndex)), (name, type(result))
        arrays = result if isinstance(result, tuple) else (result,) if isinstance(result, np.ndarray) else ()
        assert all(a.dtype in (np.float64, np.int64) for a in arrays), name
    assert [array_snapshot(value) for value in ARRAY_POOL] == before, f"{name} changed an argument"


# The regions' constructors, operations and conversions, each with one
# argument from the pool.
_SQUARE = np.array([(0.0, 0.0), (4.0, 0.0), (4.0, 4.0), (0.0, 4.0)])
REGION_CALLS = {
    "Region": lambda a: tarvelo.Region(a),
    "PolygonWithHoles2": lambda a: tarvelo.PolygonWithHoles2(_SQUARE, [a]),
    "Region.intersection": lambda a: tarvelo.Region(_SQUARE).intersection(a),
    "Region.locate": lambda a: tarvelo.Region(_SQUARE).locate(a),
    "Region.complement": lambda a: tarvelo.Region(_SQUARE).complement(a),
    "union_all": lambda a: tarvelo.union_all(a),
    "overlay_pairs": lambda a: tarvelo.overlay_pairs([_SQUARE], [a], "symmetric_difference"),
    "regions": lambda a: tarvelo.regions([a]),
}


@pytest.mark.parametrize("name", REGION_CALLS)
@given(data=st.data())
def test_regions_answer_or_refuse_cleanly(name, data):
    argument = ARRAY_POOL[data.draw(st.integers(0, len(ARRAY_POOL) - 1))]
    before = [array_snapshot(value) for value in ARRAY_POOL]
    try:
        result = REGION_CALLS[name](argument)
    except (TypeError, ValueError) as error:
        assert ARRAY_REFUSAL.search(str(error)), (name, str(error))
    else:
        regions = result if isinstance(result, list) else [result]
        if isinstance(result, int):  # one Point2
            assert result in (-1, 0, 1)
        elif isinstance(result, (np.ndarray, np.generic)):
            assert np.isin(result, (-1, 0, 1)).all() and result.dtype == np.int8
        else:
            assert all(isinstance(r, (tarvelo.Region, tarvelo.PolygonWithHoles2)) for r in regions), name
            for r in regions:
                region = r if isinstance(r, tarvelo.Region) else r.to_region()
                tarvelo.Region(region.polygons())  # its export is a valid region
    assert [array_snapshot(value) for value in ARRAY_POOL] == before, f"{name} changed an argument"
