"""Hypothesis profiles: a small fixed run in the suite, a long random one for
`pytest --hypothesis-profile=fuzz` (FUZZ_EXAMPLES examples per test). The
small native libraries of tests/native, built by CMake with the module's
flags into build/tests/native-modules (`make native-test`), or into the
directory TARVELO_NATIVE_MODULES names."""

import os
import sys
import sysconfig
from pathlib import Path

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
NATIVE_MODULES = Path(os.environ.get("TARVELO_NATIVE_MODULES", ROOT / "build" / "tests" / "native-modules"))
NATIVE_FILES = ["foreign_geometry" + sysconfig.get_config_var("EXT_SUFFIX"),
                "core_client" + sysconfig.get_config_var("EXT_SUFFIX"),
                "kernel_reference" + sysconfig.get_config_var("EXT_SUFFIX"), "libfailing_new.so", "libfailing_malloc.so",
                "gmp_neighbour" + sysconfig.get_config_var("EXT_SUFFIX"),
                "tarvelo_baseline" + sysconfig.get_config_var("EXT_SUFFIX")]


@pytest.fixture(scope="session")
def extensions():
    """The directory holding the built test libraries."""
    missing = [name for name in NATIVE_FILES if not (NATIVE_MODULES / name).exists()]
    if missing:
        pytest.fail(f"{', '.join(missing)} not in {NATIVE_MODULES}: build them with `make native-test`")
    return NATIVE_MODULES


@pytest.fixture(scope="session")
def kernel(extensions):
    """The test module that calls CGAL's double kernel directly: the
    reference of the array distances and intersections."""
    sys.path.insert(0, str(extensions))
    try:
        import kernel_reference
    finally:
        sys.path.remove(str(extensions))
    return kernel_reference
