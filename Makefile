.PHONY: setup demo test check docs native-build native-test bench wheel wheel-scratch wheel-test test-cgal6 check-cgal6 \
        sanitize fuzz clean

VENV_PATH := PATH="$(CURDIR)/.venv/bin:$$PATH"

# Debian packages, .venv with CPython 3.13, tarvelo_core built and installed.
# CXX picks the compiler; CGAL_DIR, Boost_ROOT and CMAKE_PREFIX_PATH point the
# build at libraries installed elsewhere.
setup:
	@tools/bootstrap.sh

demo: setup
	.venv/bin/python examples/tour.py

test: setup native-test
	.venv/bin/python -m pytest

# The quick run after a change: the suite without the four test files that
# take three quarters of its time (the fuzz tests, the type checks, the leak
# loops and the example gallery) and without the C++ checks.
CHECK_SKIPS := --ignore=tests/test_fuzz.py --ignore=tests/test_stubs.py --ignore=tests/test_leaks.py \
               --ignore=tests/test_examples.py
check: setup native-build
	.venv/bin/python -m pytest -q $(CHECK_SKIPS)

# The reference pages of docs/ as a site in build/docs (mkdocs.yml), in strict
# mode: a link to a missing page or heading fails the build. It needs the
# virtual environment's tools, not the module's build.
docs:
	@tools/bootstrap.sh --tools-only
	.venv/bin/python -m mkdocs build

# The C++ rule tests and the native modules the Python tests load, built in
# build/tests (incrementally) with the module's flags.
native-build: setup
	@tools/build_tree.sh build/tests TARVELO_TESTS native_tests

# C++ rules checked against a reference implementation (CTest).
native-test: native-build
	@$(VENV_PATH) ctest --test-dir build/tests --output-on-failure

# Speed against a plain pybind11 binding, pure Python and shapely: times and
# instruction counts (valgrind), written to build/bench/results.json; then the
# array operations on 10**6 rows against Python loops, numpy, shapely and a
# memory floor, written to build/bench/arrays.json; then tarvelo.exact against
# the double formulas and shapely, written to build/bench/exact.json; then
# convex hulls, polygon point location and exact polygon areas against shapely
# and numpy, written to build/bench/polygons.json; then the triangulations and
# meshes against scipy.spatial, Triangle and shapely, written to
# build/bench/triangulations.json; then the many-against-many queries
# against shapely's STRtree and scipy's cKDTree, written to
# build/bench/spatial.json; then the exact polygon overlay against
# shapely, written to build/bench/overlay.json. Slow, so not part of test.
bench: setup
	@bench/prepare.sh
	.venv/bin/python bench/run.py
	.venv/bin/python bench/arrays.py
	.venv/bin/python bench/exact.py
	.venv/bin/python bench/polygons.py
	.venv/bin/python bench/triangulations.py
	.venv/bin/python bench/spatial.py
	.venv/bin/python bench/overlay.py

# The binary wheel, repaired by auditwheel to a manylinux tag, in
# build/wheel/dist (not part of `make test`): built in the set-up's build
# directory, so only what changed since is compiled; wheel-scratch builds it
# from scratch in an isolated build environment, as a user's `pip wheel .`.
wheel: setup
	@tools/wheel.sh

wheel-scratch: setup
	@tools/wheel.sh --from-scratch

# That wheel installed into a fresh virtual environment and tested there.
wheel-test: wheel native-build
	@tools/wheel_test.sh

# The C++ checks and the suite against Debian 13's CGAL 6, fetched into
# build/cgal6 (not part of `make test`).
test-cgal6:
	@tools/bootstrap.sh --tools-only
	@tools/cgal6_test.sh

# The same build against CGAL 6 with the C++ checks and the test files of
# `make check` only.
check-cgal6:
	@tools/bootstrap.sh --tools-only
	@tools/cgal6_test.sh -q $(CHECK_SKIPS)

# The whole suite against a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/sanitize (.venv's build stays as it is).
sanitize: setup native-build
	@tools/sanitize.sh

# A long random run of the fuzz tests; the suite runs a small fixed one.
fuzz: setup
	.venv/bin/python -m pytest tests/test_fuzz.py --hypothesis-profile=fuzz

clean:
	rm -rf build .venv
