"""Legal but odd Python moves that would reach C++ values that are not there,
for all thirteen classes: instances whose __init__ never ran, class assignment
(through the attribute and through the interpreter's own setter), pickling and
copying."""

import copy
import itertools
import pickle
import subprocess
import sys

import pytest
from surface import ASSIGNMENTS, CLASSES, OPERATIONS, SUBCLASSES, argument, canonical

NAMES = [cls.__name__ for cls in CLASSES]
BLANK = r"^'(tarvelo_core\.)?(My)?{}' object has no value: its __init__ never ran$"


def calls_taking(name):
    """(operation, arguments, position) for every overload parameter of the named class."""
    for op in OPERATIONS:
        for overload in op.overloads:
            for position, kind in enumerate(overload.params):
                if kind == name:
                    yield op, [argument(k, "plain") for k in overload.params], position


@pytest.mark.parametrize("name", NAMES)
@pytest.mark.parametrize("blank_class", ["class", "subclass"])
def test_an_instance_whose_init_never_ran_is_refused_by_every_operation(name, blank_class):
    cls = CLASSES[NAMES.index(name)] if blank_class == "class" else SUBCLASSES[name]
    calls = list(calls_taking(name))
    assert calls
    for op, args, position in calls:
        args[position] = cls.__new__(cls)
        with pytest.raises(TypeError, match=BLANK.format(name)):
            op.target(*args)
    with pytest.raises(TypeError, match=BLANK.format(name)):
        repr(cls.__new__(cls))


CONSTRUCTORS = [op for op in OPERATIONS if op.kind == "constructor" and op.overloads]


@pytest.mark.parametrize("op", CONSTRUCTORS, ids=lambda op: op.owner)
def test_a_blank_instance_becomes_whole_when_its_init_runs_late(op):
    for overload in op.overloads:
        args = [argument(kind, "plain") for kind in overload.params]
        blank = op.target.__new__(op.target)
        blank.__init__(*args)
        assert repr(blank) == repr(op.target(*args))
        # A second __init__, here with other numbers, is ignored by the binding layer.
        blank.__init__(*[argument(kind, "converted") for kind in overload.params])
        assert repr(blank) == repr(op.target(*args))


def test_refusing_a_blank_instance_needs_little_stack():
    # The refusal must not print the instance through another refusal, and so
    # on down to the interpreter's recursion limit: on a thread's small stack
    # that ends in a segmentation fault rather than an exception.
    script = """
import threading, tarvelo_core as t
threading.stack_size(256 * 1024)
blank = t.AffTransformation2.__new__(t.AffTransformation2)
def refuse():
    for call in (lambda: repr(blank), lambda: t.Point2(0, 0).transform(blank), lambda: blank * blank):
        try:
            call()
        except TypeError as error:
            print(error)
thread = threading.Thread(target=refuse)
thread.start()
thread.join()
"""
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True).stdout
    assert out == "'tarvelo_core.AffTransformation2' object has no value: its __init__ never ran\n" * 3


@pytest.mark.parametrize("assign", ASSIGNMENTS, ids=["attribute", "interpreter's own setter"])
@pytest.mark.parametrize("name", NAMES)
def test_class_assignment_never_crosses_between_classes(name, assign):
    for subclass in (False, True):
        if subclass and name == "OrientationResult":
            continue  # no constructor, so no subclass instance with a value
        obj = canonical(name, subclass=subclass)
        before = type(obj), repr(obj)
        for other in CLASSES + list(SUBCLASSES.values()):
            if other is not type(obj):
                with pytest.raises(TypeError):
                    assign(obj, other)
                assert (type(obj), repr(obj)) == before


@pytest.mark.parametrize("name", [n for n in NAMES if n != "OrientationResult"])
def test_class_assignment_between_subclasses_of_one_class_keeps_the_value(name):
    obj = canonical(name, subclass=True)
    sibling = type(f"Sibling{name}", (CLASSES[NAMES.index(name)],), {})
    text = repr(obj)
    obj.__class__ = sibling
    assert type(obj) is sibling and repr(obj) == text


@pytest.mark.parametrize("name, protocol", list(itertools.product(NAMES, range(pickle.HIGHEST_PROTOCOL + 1))))
def test_pickling_and_copying_every_class_fail_cleanly(name, protocol):
    obj = canonical(name)
    message = f"cannot pickle 'tarvelo_core.{name}' object"
    with pytest.raises(TypeError, match=message):
        pickle.dumps(obj, protocol)
    for make_copy in (copy.copy, copy.deepcopy):
        with pytest.raises(TypeError, match=message):
            make_copy(obj)


TWO_BOUND_BASES = r"^class '{}' cannot derive from both 'tarvelo_core\.{}' and 'tarvelo_core\.{}': each of its objects holds the value of one class$"


def bound_base(cls):
    return next(base for base in cls.__mro__ if base in CLASSES)


@pytest.mark.parametrize("bases", [
    ("Point2", "AffTransformation2"), ("AffTransformation2", "Point2"), ("MySegment2", "Triangle2"),
    ("Bbox2", "MyVector2"), ("MyCircle2", "MyLine2"),
])
def test_a_class_cannot_derive_from_two_bound_classes(bases):
    # Its objects would hold two values, and an object moved in from a
    # one-value class (same free function as the first base) would be read as
    # both.
    known = {**dict(zip(NAMES, CLASSES)), **{f"My{n}": SUBCLASSES[n] for n in NAMES}}
    first, second = (known[name] for name in bases)
    expected = TWO_BOUND_BASES.format("B", bound_base(first).__name__, bound_base(second).__name__)
    with pytest.raises(TypeError, match=expected):
        type("B", (first, second), {})


@pytest.mark.parametrize("name", [n for n in NAMES if n != "OrientationResult"])
def test_rebasing_a_subclass_onto_a_second_bound_class_is_refused(name):
    cls = CLASSES[NAMES.index(name)]
    other = CLASSES[NAMES.index("Point2" if name != "Point2" else "AffTransformation2")]
    sub = type(f"Rebased{name}", (cls,), {})
    obj = canonical(name, subclass=True)
    obj.__class__ = sub
    text = repr(obj)
    with pytest.raises(TypeError, match=TWO_BOUND_BASES.format(sub.__name__, name, other.__name__)):
        sub.__bases__ = (cls, other)
    assert sub.__bases__ == (cls,) and sub.__mro__[1] is cls and repr(obj) == text
    # A plain Python mixin is no second value: allowed, and the object keeps working.
    mixin = type("Mixin", (), {"extra": lambda self: 1})
    sub.__bases__ = (cls, mixin)
    assert obj.extra() == 1 and repr(obj) == text


def test_the_crashing_moves_of_two_bound_bases_never_get_a_class():
    # Each of these ended in reading one class's value as another's.
    script = """
import tarvelo_core as tc
A = type("A", (tc.Point2,), {})
p = A(1.0, 2.0)
for bases in [(tc.Point2, tc.AffTransformation2), (tc.AffTransformation2, tc.Point2), (A, tc.AffTransformation2)]:
    try:
        type("B", bases, {})
    except TypeError as error:
        print("refused")
try:
    A.__bases__ = (tc.Point2, tc.AffTransformation2)
except TypeError:
    print("refused")
print(tc.Point2(0, 0).transform(tc.AffTransformation2(tc.Vector2(1, 0))), p)
"""
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True).stdout
    assert out.splitlines() == ["refused"] * 4 + ["Point2(1.000000, 0.000000) Point2(1.000000, 2.000000)"]
