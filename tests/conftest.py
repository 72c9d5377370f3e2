"""Hypothesis profiles: a small fixed run in the suite, a long random one for
`pytest --hypothesis-profile=fuzz` (FUZZ_EXAMPLES examples per test). The
small native libraries of tests/native, compiled once (into
build/test-extensions) with the compiler ($CXX) and binding layer the module
is built with."""

import hashlib
import os
import shlex
import subprocess
import sysconfig
from pathlib import Path

import pybind11
import pytest
from hypothesis import HealthCheck, settings

settings.register_profile(
    "suite", max_examples=40, derandomize=True, database=None, deadline=None,
    suppress_health_check=[HealthCheck.too_slow],
)
settings.register_profile(
    "fuzz", max_examples=int(os.environ.get("FUZZ_EXAMPLES", 1000)), deadline=None, print_blob=True,
    suppress_health_check=[HealthCheck.too_slow],
)
settings.load_profile("suite")

ROOT = Path(__file__).resolve().parent.parent
NATIVE = ROOT / "tests" / "native"
# Each source and the name of the shared object it becomes.
NATIVE_TARGETS = {
    "foreign_geometry": "foreign_geometry" + sysconfig.get_config_var("EXT_SUFFIX"),
    "core_client": "core_client" + sysconfig.get_config_var("EXT_SUFFIX"),
    "failing_new": "libfailing_new.so",
    "failing_malloc": "libfailing_malloc.so",
    "gmp_neighbour": "gmp_neighbour" + sysconfig.get_config_var("EXT_SUFFIX"),
}
# Libraries a target links beyond the interpreter's.
NATIVE_LIBRARIES = {"gmp_neighbour": ["-lgmp"]}


COMPILE = [
    *shlex.split(os.environ.get("CXX", "c++")), "-std=c++17", "-O1", "-shared", "-fPIC", "-fvisibility=hidden",
    "-frounding-math", "-ffp-contract=off", "-DCGAL_NDEBUG", "-Wall", "-Wextra", "-Werror",
    "-isystem", sysconfig.get_paths()["include"], "-isystem", pybind11.get_include(), f"-I{ROOT / 'src'}",
]


def compile_native(name, out_dir):
    done = subprocess.run([*COMPILE, str(NATIVE / f"{name}.cpp"), "-o", str(out_dir / NATIVE_TARGETS[name]),
                           *NATIVE_LIBRARIES.get(name, [])], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr


@pytest.fixture(scope="session")
def extensions():
    """The directory holding the compiled test libraries."""
    key = hashlib.sha256(" ".join(COMPILE).encode())
    for path in sorted([*NATIVE.iterdir(), *(ROOT / "src" / "common").iterdir()]):
        key.update(path.read_bytes())
    out_dir = ROOT / "build" / "test-extensions" / key.hexdigest()[:16]
    if not out_dir.exists():
        building = out_dir.with_name(out_dir.name + f".{os.getpid()}")
        building.mkdir(parents=True)
        for name in NATIVE_TARGETS:
            compile_native(name, building)
        building.rename(out_dir)
    return out_dir
