#!/usr/bin/env bash
# Builds tarvelo_core with AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize (apart from .venv's normal build) and runs the whole pytest
# suite against it. Any sanitizer report ends the run with an error.
#
# CPython is not built with ASan, so its runtime is preloaded, and Python's own
# small-object allocator is switched off so that ASan watches every object.
# Leak detection is off: the interpreter keeps much of what it allocates until
# the process ends. Extra pytest arguments are passed on. Needs `make setup`.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/sanitize
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
.venv/bin/cmake -S . -B "$build" -G Ninja -Wno-author -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_MAKE_PROGRAM="$PWD/.venv/bin/ninja" \
    -DPython_EXECUTABLE="$PWD/.venv/bin/python" \
    -Dpybind11_DIR="$(.venv/bin/python -m pybind11 --cmakedir)" \
    -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DCMAKE_INSTALL_PREFIX="$PWD/$build/site" --log-level=WARNING
.venv/bin/cmake --build "$build"
.venv/bin/cmake --install "$build" > /dev/null

# libstdc++ is preloaded too: ASan intercepts exception throwing and must find
# the real one when it starts. Reports go to files, since pytest captures the
# tests' standard error (and a subprocess's reports would be lost with it).
reports="$PWD/$build/reports"
rm -rf "$reports" && mkdir -p "$reports"
export PYTHONPATH="$PWD/$build/site"
export LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)"
export PYTHONMALLOC=malloc
# A request larger than ASan's limit gets NULL, as malloc answers it without
# ASan: the tests ask for lists and arrays no machine can hold and expect
# MemoryError.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=1:allocator_may_return_null=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
for module in $(.venv/bin/python -c 'import tarvelo_core, tarvelo._arrays as a, tarvelo._exact as e, tarvelo._polygons as g, tarvelo._triangulations as t, tarvelo._spatial as s, tarvelo._overlay as o; print(tarvelo_core.__file__, a.__file__, e.__file__, g.__file__, t.__file__, s.__file__, o.__file__)'); do
    [[ "$module" == "$PYTHONPATH"/* ]] || { echo "tests would import $module, not the sanitized build" >&2; exit 1; }
done
status=0
.venv/bin/python -m pytest "$@" || status=$?
# With allocator_may_return_null, ASan notes each refused request in its
# log; a report is anything else.
if grep -qv "WARNING: AddressSanitizer failed to allocate" "$reports"/* 2>/dev/null; then
    cat "$reports"/* >&2
    echo "Sanitizer reports above (also in $reports)" >&2
    exit 1
fi
exit $status
