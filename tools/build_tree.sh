#!/usr/bin/env bash
# tools/build_tree.sh DIR OPTION TARGET [VENV]
#
# Builds TARGET of the project configured in DIR with the CMake option OPTION
# on (TARVELO_TESTS: native_tests; TARVELO_BENCH: bench_baseline), with the
# Python, pybind11, cmake and ninja of the virtual environment VENV (.venv by
# default). The directory is configured once; later runs are incremental
# (CMake configures again by itself when a CMakeLists.txt changed). Each build
# step is shown as it ends; the whole output is kept in DIR/build.log, shown
# when the build fails, and its warnings shown when a compiler warned.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 option=$2 target=$3
venv=$(cd "${4:-.venv}" && pwd)
export PATH="$venv/bin:$PATH"
log=$build/build.log

if [ ! -f "$build/build.ninja" ]; then
    mkdir -p "$build"
    if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -D"$option"=ON \
            -DPython_EXECUTABLE="$venv/bin/python" -Dpybind11_DIR="$(python -m pybind11 --cmakedir)" \
            > "$build/configure.log" 2>&1; then
        cat "$build/configure.log" >&2
        rm -f "$build/build.ninja"
        echo "Configuring $build failed (log: $build/configure.log)" >&2
        exit 1
    fi
    echo "Building $target in $build with $(cat "$build/cgal-found.txt")"
fi
status=0
NINJA_STATUS="  [%f/%t %es] " cmake --build "$build" --target "$target" 2>&1 | tee "$log" | tools/build_steps.sh \
    || status=$?
if [ $status -ne 0 ]; then
    cat "$log" >&2
    echo "Building $target failed (log: $log)" >&2
    exit 1
fi
if grep -q 'warning:' "$log"; then
    cat "$log" >&2
    echo "The compiler warned (log: $log)" >&2
fi
