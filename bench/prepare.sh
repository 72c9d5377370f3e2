#!/usr/bin/env bash
# What the benchmark needs besides the module and its .venv: valgrind (Debian
# package, for the instruction counts), shapely (bench/requirements.txt) and
# the baseline module with the callgrind probe, built into build/bench-baseline
# by the project's CMake (TARVELO_BENCH), with the module's pybind11, build
# type and flags.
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

tools/build_tree.sh build/bench-baseline TARVELO_BENCH bench_baseline
