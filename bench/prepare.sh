#!/usr/bin/env bash
# What the benchmark needs besides the module and its .venv: valgrind (Debian
# package, for the instruction counts), shapely (bench/requirements.txt) and
# the baseline module with the callgrind probe, built into build/bench-baseline
# with the project's pybind11, build type and numeric flags.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v valgrind >/dev/null || [ ! -e /usr/include/valgrind/callgrind.h ]; then
    echo "Installing the Debian package valgrind"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root (or sudo) to install valgrind" >&2; exit 1; }
        sudo=(sudo -n)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq valgrind
fi

if [ ! -e .venv/.bench-tools ] || [ bench/requirements.txt -nt .venv/.bench-tools ]; then
    .venv/bin/python -m pip install -q -r bench/requirements.txt
    touch .venv/.bench-tools
fi

export PATH="$PWD/.venv/bin:$PATH"
cmake -S bench/baseline -B build/bench-baseline -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPython_EXECUTABLE="$PWD/.venv/bin/python" -Dpybind11_DIR="$(python -m pybind11 --cmakedir)" \
    --log-level=WARNING
cmake --build build/bench-baseline
