"""Benchmark of tarvelo_core against the cost of the binding layer alone
(tarvelo_baseline, a plain pybind11 binding of the same signatures doing the
same arithmetic), against the same formulas in pure Python (pure_python.py)
and against shapely 2's nearest equivalents, when shapely is installed.

Two measures per operation:
- the median time per call, the implementations interleaved round by round in
  this one process so that drift of the machine hits them all alike;
- the instructions per call under callgrind, which repeat exactly on a noisy
  machine, counted in one valgrind process per implementation.
Both are the loop running the operation minus the same loop, with the same
set-up, running nothing. Results go to build/bench/results.json.

Run by `make bench`, which builds tarvelo_baseline and the callgrind probe
into build/bench-baseline first.
"""

import argparse
import functools
import importlib
import itertools
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import textwrap
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD_DIR = ROOT / "build" / "bench-baseline"
RESULTS = ROOT / "build" / "bench" / "results.json"
sys.path[:0] = [str(Path(__file__).resolve().parent), str(BUILD_DIR)]

IMPLEMENTATIONS = ("module", "baseline", "python", "shapely")
IMPORTS = {"module": "tarvelo_core", "baseline": "tarvelo_baseline", "python": "pure_python", "shapely": "shapely"}

# A general matrix (a rotation by about 37 degrees and a translation) and a
# second one, for the transformation rows.
MATRIX_A = "0.8, -0.6, 1.5, 0.6, 0.8, -2.0"
MATRIX_B = "1.25, 0.5, -0.75, -0.25, 2.0, 3.0"


@dataclass
class Op:
    """One measured operation: `stmt` after `setup`, both run with the
    implementation's module bound to M (and shapely to S). `variants` replaces
    setup and statement for an implementation whose spelling differs; an
    implementation in neither `impls` nor `variants` has no such operation."""

    name: str
    setup: str
    stmt: str
    impls: tuple = ("module", "baseline", "python")
    variants: dict = field(default_factory=dict)

    def code(self, impl):
        if impl in self.variants:
            return self.variants[impl]
        return (self.setup, self.stmt) if impl in self.impls else None


OPS = [
    Op("Point2(x, y)", "P = M.Point2; x = 1.5; y = -2.25", "P(x, y)",
       variants={"shapely": ("P = S.Point; x = 1.5; y = -2.25", "P(x, y)")}),
    Op("p.x", "p = M.Point2(1.5, -2.25)", "p.x",
       variants={"shapely": ("p = S.Point(1.5, -2.25)", "p.x")}),
    Op("p - q", "p = M.Point2(1.5, -2.25); q = M.Point2(0.5, 4.0)", "p - q"),
    Op("v * 2.0", "v = M.Vector2(1.5, -2.25)", "v * 2.0"),
    Op("orientation(a, b, c)",
       "f = M.orientation; a = M.Point2(0.0, 0.0); b = M.Point2(1.0, 0.25); c = M.Point2(0.5, 1.0)",
       "f(a, b, c)"),
    Op("Line2(p, q)", "L = M.Line2; p = M.Point2(1.5, -2.25); q = M.Point2(0.5, 4.0)", "L(p, q)",
       variants={
           "python": ("L = M.Line2; p = M.Point2(1.5, -2.25); q = M.Point2(0.5, 4.0)", "L.through(p, q)"),
           "shapely": ("L = S.LineString; p = S.Point(1.5, -2.25); q = S.Point(0.5, 4.0)", "L([p, q])"),
       }),
    Op("Segment2.has_on", "s = M.Segment2(M.Point2(0.0, 0.0), M.Point2(4.0, 2.0)); p = M.Point2(2.0, 1.0)",
       "s.has_on(p)",
       variants={"shapely": ("s = S.LineString([(0.0, 0.0), (4.0, 2.0)]); S.prepare(s); p = S.Point(2.0, 1.0)",
                             "s.covers(p)")}),
    Op("Direction2 <", "d = M.Direction2(1.0, 0.5); e = M.Direction2(0.5, 1.0)", "d < e"),
    Op("Triangle2.bounded_side",
       "t = M.Triangle2(M.Point2(0.0, 0.0), M.Point2(4.0, 0.0), M.Point2(0.0, 3.0)); p = M.Point2(1.0, 1.0)",
       "t.bounded_side(p)",
       variants={"shapely": ("t = S.Polygon([(0.0, 0.0), (4.0, 0.0), (0.0, 3.0)]); S.prepare(t); "
                             "p = S.Point(1.0, 1.0)", "t.covers(p)")}),
    Op("Circle2(p, q, r)", "C = M.Circle2; p = M.Point2(0.1, 0.2); q = M.Point2(3.3, 0.7); r = M.Point2(1.1, 2.9)",
       "C(p, q, r)",
       variants={"python": ("C = M.Circle2; p = M.Point2(0.1, 0.2); q = M.Point2(3.3, 0.7); "
                            "r = M.Point2(1.1, 2.9)", "C.through(p, q, r)")}),
    Op("Circle2.bbox", "c = M.Circle2(M.Point2(0.1, 0.2), M.Point2(3.3, 0.7), M.Point2(1.1, 2.9))", "c.bbox()",
       variants={
           "python": ("c = M.Circle2.through(M.Point2(0.1, 0.2), M.Point2(3.3, 0.7), M.Point2(1.1, 2.9))",
                      "c.bbox()"),
           "shapely": ("c = S.Point(1.5, 1.25).buffer(2.0)", "c.bounds"),
       }),
    Op("Bbox2 + Bbox2", "a = M.Bbox2(0.0, 0.0, 2.0, 1.0); b = M.Bbox2(1.0, -1.0, 3.0, 0.5)", "a + b",
       variants={"shapely": ("import numpy; f = S.total_bounds; "
                             "boxes = numpy.array([S.box(0.0, 0.0, 2.0, 1.0), S.box(1.0, -1.0, 3.0, 0.5)])",
                             "f(boxes)")}),
    Op("AffTransformation2 * AffTransformation2",
       f"a = M.AffTransformation2({MATRIX_A}); b = M.AffTransformation2({MATRIX_B})", "a * b"),
    Op("t(p)", f"t = M.AffTransformation2({MATRIX_A}); p = M.Point2(1.5, -2.25)", "t(p)",
       variants={"shapely": ("f = S.affinity.affine_transform; m = [0.8, -0.6, 0.6, 0.8, 1.5, -2.0]; "
                             "p = S.Point(1.5, -2.25)", "f(p, m)")}),
    Op("Point2.transform(t)", f"t = M.AffTransformation2({MATRIX_A}); p = M.Point2(1.5, -2.25)", "p.transform(t)",
       variants={"shapely": ("f = S.affinity.affine_transform; m = [0.8, -0.6, 0.6, 0.8, 1.5, -2.0]; "
                             "p = S.Point(1.5, -2.25)", "f(p, m)")}),
    Op("repr(Line2)", "l = M.Line2(0.8, -0.6, 1.5)", "repr(l)",
       variants={"shapely": ("l = S.LineString([(0.0, 0.0), (1.0, 2.0)])", "l.wkt")}),
    # A box with bounds at zero: a stepping dilation walks every subnormal.
    Op("Bbox2.dilate(1)", "b = M.Bbox2(0.0, 0.0, 1.0, 1.0)", "b.dilate(1)", impls=("module",)),
    Op("Bbox2.dilate(2**31 - 1)", "b = M.Bbox2(0.0, 0.0, 1.0, 1.0)", "b.dilate(2147483647)", impls=("module",)),
]

TEMPLATE = """
def sample(M, S, _n, _repeat, _clock, _before, _after):
{setup}
    _before()
    _t0 = _clock()
    for _ in _repeat(None, _n):
        {stmt}
    _t1 = _clock()
    _after()
    return _t1 - _t0
"""


def compile_loop(setup, stmt):
    """A function running `stmt` n times after `setup`, returning the seconds
    the loop took; setup names are local variables, as in timeit."""
    source = TEMPLATE.format(setup=textwrap.indent(setup.replace("; ", "\n"), "    "), stmt=stmt)
    namespace = {}
    exec(compile(source, "<bench>", "exec"), namespace)
    return namespace["sample"]


def nothing():
    pass


def load(impl):
    try:
        module = importlib.import_module(IMPORTS[impl])
    except ImportError:
        return None
    if impl == "shapely":
        importlib.import_module("shapely.affinity")
    return module


@dataclass
class Loops:
    """The operation's loop and the same loop running nothing, both after the
    operation's set-up."""

    op: Op
    impl: str
    run: object
    empty: object
    args: tuple

    def __call__(self, n, empty=False, before=nothing, after=nothing):
        fn = self.empty if empty else self.run
        return fn(*self.args, n, itertools.repeat, time.perf_counter, before, after)


def make_loops(impl, modules):
    loops = []
    for op in OPS:
        code = op.code(impl)
        if code is None or modules.get(impl) is None:
            continue
        setup, stmt = code
        loops.append(Loops(op, impl, compile_loop(setup, stmt), compile_loop(setup, "pass"),
                           (modules[impl], modules.get("shapely"))))
    return loops


def calibrate(loop, target):
    """Iterations that take about `target` seconds."""
    n = 16
    while True:
        elapsed = loop(n)
        if elapsed >= target / 4:
            return max(16, int(n * target / elapsed))
        n *= 4


def measure_times(modules, rounds, target):
    """Median ns per call of every operation and implementation, the loop of
    nothing subtracted, all sampled in turn in each round."""
    loops = [loop for impl in IMPLEMENTATIONS for loop in make_loops(impl, modules)]
    counts = {(l.op.name, l.impl): calibrate(l, target) for l in loops}
    samples = {key: [] for key in counts}
    by_op = {op.name: [l for l in loops if l.op is op] for op in OPS}
    for round_index in range(rounds):
        for op in OPS:
            group = by_op[op.name]
            shift = round_index % len(group) if group else 0
            for loop in group[shift:] + group[:shift]:
                n = counts[(op.name, loop.impl)]
                busy = loop(n)
                idle = loop(n, empty=True)
                samples[(op.name, loop.impl)].append((busy - idle) / n * 1e9)
    return {key: statistics.median(values) for key, values in samples.items()}


# Instruction counts: one valgrind process per implementation, collecting only
# between the probe's zero and dump around each loop.
COUNT_ITERATIONS = 5000


def count_worker(impl, iterations):
    import callgrind_probe

    modules = {impl: load(impl)}
    if impl != "shapely":
        modules["shapely"] = None
    loops = make_loops(impl, modules)
    for loop in loops:  # warm the interpreter's specialisations first
        loop(200)
        loop(200, empty=True)
    callgrind_probe.start()
    for index, loop in enumerate(loops):
        for empty in (False, True):
            name = f"{index}:{'empty' if empty else 'op'}"
            loop(iterations, empty=empty, before=callgrind_probe.zero,
                 after=functools.partial(callgrind_probe.dump, name))


def count_instructions(impls, iterations):
    """Instructions per call of every operation: (op loop - empty loop) / n."""
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        print("valgrind not found: no instruction counts (make bench installs it)", file=sys.stderr)
        return {}
    counts = {}
    with tempfile.TemporaryDirectory() as tmp:
        for impl in impls:
            out = Path(tmp) / impl
            subprocess.run(
                [valgrind, "--tool=callgrind", "--instr-atstart=no", f"--callgrind-out-file={out}.%p",
                 sys.executable, __file__, "--count-worker", impl, "--iterations", str(iterations)],
                check=True, env={**os.environ, "PYTHONHASHSEED": "0"},
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            totals = {}
            for dump in Path(tmp).glob(f"{impl}.*.*"):
                text = dump.read_text()
                name = re.search(r"^desc: Trigger: Client Request: (\S+)$", text, re.M)
                if name:
                    totals[name.group(1)] = int(re.search(r"^summary: (\d+)$", text, re.M).group(1))
            names = [op.name for op in OPS if op.code(impl) is not None]
            for index, name in enumerate(names):
                counts[(name, impl)] = (totals[f"{index}:op"] - totals[f"{index}:empty"]) / iterations
    return counts


# Extras: import time, extension size, memory per point.

def import_time_ms(module_name, runs=15):
    code = ("import sys, time; sys.path[:0] = [%r]; t = time.perf_counter(); import %s; "
            "print(time.perf_counter() - t)" % (str(BUILD_DIR), module_name))
    times = [float(subprocess.run([sys.executable, "-c", code], check=True, capture_output=True,
                                  text=True).stdout) for _ in range(runs)]
    return statistics.median(times) * 1e3


BYTES_PER_OBJECT = """
import gc, sys
sys.path[:0] = {path!r}
n = 200000
make = {make}
def resident():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * {page}
keep = [None] * n
gc.collect()
before = resident()
for i in range(n):
    keep[i] = make(float(i), i + 0.5)
print((resident() - before) / n, sys.getsizeof(keep[0]))
"""


def bytes_per_object(make):
    code = BYTES_PER_OBJECT.format(path=[str(Path(__file__).resolve().parent), str(BUILD_DIR)], make=make,
                                   page=os.sysconf("SC_PAGE_SIZE"))
    rss, size = subprocess.run([sys.executable, "-c", code], check=True, capture_output=True,
                               text=True).stdout.split()
    return {"resident_bytes": round(float(rss), 1), "getsizeof": int(size)}


def extras(modules):
    result = {"import_ms": {}, "extension_bytes": {}}
    for impl in ("module", "baseline"):
        if modules.get(impl) is not None:
            result["import_ms"][impl] = round(import_time_ms(IMPORTS[impl]), 3)
            result["extension_bytes"][impl] = os.path.getsize(modules[impl].__file__)
    result["bytes_per_point"] = {
        "tarvelo_core.Point2": bytes_per_object("__import__('tarvelo_core').Point2"),
        "tarvelo_baseline.Point2": bytes_per_object("__import__('tarvelo_baseline').Point2"),
        "pure_python.Point2": bytes_per_object("__import__('pure_python').Point2"),
        "tuple of two floats": bytes_per_object("lambda x, y: (x, y)"),
    }
    return result


# Report.

def ratio(a, b):
    return a / b if a is not None and b not in (None, 0) else None


def build_rows(times, instructions):
    rows = []
    for op in OPS:
        row = {"operation": op.name, "ns": {}, "instructions": {}}
        for impl in IMPLEMENTATIONS:
            if (op.name, impl) in times:
                row["ns"][impl] = round(times[(op.name, impl)], 1)
            if (op.name, impl) in instructions:
                row["instructions"][impl] = round(instructions[(op.name, impl)], 1)
        ns, ins = row["ns"], row["instructions"]
        row["ratios"] = {
            "module/baseline ns": ratio(ns.get("module"), ns.get("baseline")),
            "module/baseline instructions": ratio(ins.get("module"), ins.get("baseline")),
            "python/module ns": ratio(ns.get("python"), ns.get("module")),
            "shapely/module ns": ratio(ns.get("shapely"), ns.get("module")),
        }
        rows.append(row)
    return rows


TARGETS = {
    "module/baseline ns": ("<=", 1.10),
    "module/baseline instructions": ("<=", 1.05),
    "shapely/module ns": (">=", 5.0),
}
FASTER_THAN_PYTHON = ("Triangle2.bounded_side", "Circle2(p, q, r)", "AffTransformation2 * AffTransformation2")


def misses(rows, extra):
    found = []
    for row in rows:
        for key, (sense, limit) in TARGETS.items():
            value = row["ratios"][key]
            if value is not None and not (value <= limit if sense == "<=" else value >= limit):
                found.append(f"{row['operation']}: {key} = {value:.2f} (target {sense} {limit})")
        value = row["ratios"]["python/module ns"]
        if row["operation"] in FASTER_THAN_PYTHON and value is not None and value <= 1.0:
            found.append(f"{row['operation']}: not faster than pure Python ({value:.2f})")
    dilate = extra.get("dilate_ratio_ns")
    if dilate is not None and dilate > 2.0:
        found.append(f"Bbox2.dilate(2**31 - 1) / dilate(1) = {dilate:.2f} (target <= 2)")
    return found


def fmt(value, digits=0):
    return "-" if value is None else f"{value:.{digits}f}"


def print_table(rows, extra, found):
    impls = [i for i in IMPLEMENTATIONS if any(i in r["ns"] for r in rows)]
    counted = any(r["instructions"] for r in rows)
    width = max(len(r["operation"]) for r in rows)
    head = f"{'operation':<{width}}  " + "".join(f"{i + ' ns':>12}" for i in impls)
    head += f"{'mod/base':>9}{'py/mod':>8}{'shp/mod':>8}"
    if counted:
        head += "  " + "".join(f"{i + ' Ir':>12}" for i in impls) + f"{'mod/base':>9}"
    print(head)
    for r in rows:
        line = f"{r['operation']:<{width}}  " + "".join(f"{fmt(r['ns'].get(i), 1):>12}" for i in impls)
        q = r["ratios"]
        line += (f"{fmt(q['module/baseline ns'], 3):>9}{fmt(q['python/module ns'], 2):>8}"
                 f"{fmt(q['shapely/module ns'], 1):>8}")
        if counted:
            line += "  " + "".join(f"{fmt(r['instructions'].get(i)):>12}" for i in impls)
            line += f"{fmt(q['module/baseline instructions'], 3):>9}"
        print(line)
    print()
    print("ns: median time per call over interleaved rounds, minus the same loop running nothing;")
    print("Ir: instructions per call under callgrind, minus the empty loop.")
    print(f"Bbox2.dilate(2**31 - 1) / dilate(1): {fmt(extra.get('dilate_ratio_ns'), 2)} in time, "
          f"{fmt(extra.get('dilate_ratio_instructions'), 3)} in instructions")
    for impl, ms in extra["import_ms"].items():
        print(f"import time in a fresh interpreter, {IMPORTS[impl]}: {ms:.2f} ms "
              f"(extension {extra['extension_bytes'][impl] / 1024:.0f} KiB)")
    for name, sizes in extra["bytes_per_point"].items():
        print(f"bytes per object, {name}: {sizes['resident_bytes']:.1f} resident "
              f"(sys.getsizeof {sizes['getsizeof']})")
    print()
    if found:
        print("Targets missed:")
        for line in found:
            print("  " + line)
    else:
        print("All targets met.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=41, help="interleaved timing rounds")
    parser.add_argument("--target", type=float, default=0.002, help="seconds per timing sample")
    parser.add_argument("--iterations", type=int, default=COUNT_ITERATIONS, help="loop length under callgrind")
    parser.add_argument("--no-callgrind", action="store_true", help="skip the instruction counts")
    parser.add_argument("--output", type=Path, default=RESULTS)
    parser.add_argument("--count-worker", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.count_worker:
        count_worker(args.count_worker, args.iterations)
        return

    modules = {impl: load(impl) for impl in IMPLEMENTATIONS}
    for impl in ("module", "baseline"):
        if modules[impl] is None:
            sys.exit(f"cannot import {IMPORTS[impl]}: run `make bench`, which builds it")
    if modules["shapely"] is None:
        print("shapely not installed: its columns are left out (pip install -r bench/requirements.txt)")

    times = measure_times(modules, args.rounds, args.target)
    instructions = {} if args.no_callgrind else count_instructions(
        [impl for impl in IMPLEMENTATIONS if modules[impl] is not None], args.iterations)
    rows = build_rows(times, instructions)
    extra = extras(modules)
    by_name = {r["operation"]: r for r in rows}
    one, far = by_name["Bbox2.dilate(1)"], by_name["Bbox2.dilate(2**31 - 1)"]
    extra["dilate_ratio_ns"] = ratio(far["ns"].get("module"), one["ns"].get("module"))
    extra["dilate_ratio_instructions"] = ratio(far["instructions"].get("module"), one["instructions"].get("module"))
    found = misses(rows, extra)
    print_table(rows, extra, found)

    args.output.parent.mkdir(parents=True, exist_ok=True)
    versions = {"shapely": modules["shapely"].__version__} if modules["shapely"] else {}
    args.output.write_text(json.dumps({
        "python": sys.version, "machine": platform.machine(), "processor": platform.processor(),
        "rounds": args.rounds, "callgrind_iterations": None if args.no_callgrind else args.iterations,
        "versions": versions, "rows": rows, "extras": extra, "targets_missed": found,
    }, indent=2) + "\n")
    print(f"\nwritten to {args.output}")


if __name__ == "__main__":
    main()
