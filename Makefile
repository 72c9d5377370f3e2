.PHONY: setup demo test native-test bench wheel wheel-test test-cgal6 sanitize fuzz clean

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

# C++ rules checked against a reference implementation (CTest).
native-test: setup
	@$(VENV_PATH) cmake -S tests/cpp -B build/native-tests -G Ninja -DCMAKE_BUILD_TYPE=Release --log-level=WARNING
	@$(VENV_PATH) cmake --build build/native-tests
	@$(VENV_PATH) ctest --test-dir build/native-tests --output-on-failure

# Speed against a plain pybind11 binding, pure Python and shapely: times and
# instruction counts (valgrind), written to build/bench/results.json; then the
# array operations on 10**6 rows against Python loops, numpy, shapely and a
# memory floor, written to build/bench/arrays.json; then tarvelo.exact against
# the double formulas and shapely, written to build/bench/exact.json; then
# convex hulls, polygon point location and exact polygon areas against shapely
# and numpy, written to build/bench/polygons.json. Slow, so
# not part of test.
bench: setup
	@bench/prepare.sh
	.venv/bin/python bench/run.py
	.venv/bin/python bench/arrays.py
	.venv/bin/python bench/exact.py
	.venv/bin/python bench/polygons.py

# The binary wheel, built from scratch and repaired by auditwheel to a
# manylinux tag, in build/wheel/dist (not part of `make test`).
wheel: setup
	@tools/wheel.sh

# That wheel installed into a fresh virtual environment and tested there.
wheel-test: wheel
	@tools/wheel_test.sh

# The C++ checks and the suite against Debian 13's CGAL 6, fetched into
# build/cgal6 (not part of `make test`).
test-cgal6: setup
	@tools/cgal6_test.sh

# The whole suite against a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/sanitize (.venv's build stays as it is).
sanitize: setup
	@tools/sanitize.sh

# A long random run of the fuzz tests; the suite runs a small fixed one.
fuzz: setup
	.venv/bin/python -m pytest tests/test_fuzz.py --hypothesis-profile=fuzz

clean:
	rm -rf build .venv
