#!/usr/bin/env bash
# Installs the repaired wheel of `make wheel` (build/wheel/dist) into a fresh
# CPython 3.13 virtual environment and runs the test suite there, from outside
# the source tree, so that the tests exercise the installed wheel.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
venv=$root/build/wheel-venv
wheel=$(echo "$root"/build/wheel/dist/tarvelo_core-*manylinux*.whl)
[ -f "$wheel" ] || { echo "No repaired wheel in build/wheel/dist: run make wheel" >&2; exit 1; }

rm -rf "$venv"
# venv run by a venv's interpreter makes a new environment on the base CPython 3.13.
.venv/bin/python -m venv "$venv"
"$venv/bin/python" -m pip install -q "$wheel"
grep -E '^(pybind11|pytest|mypy|hypothesis|dask\[array\]|matplotlib)==' requirements-dev.txt > "$venv/test-tools.txt"
"$venv/bin/python" -m pip install -q -r "$venv/test-tools.txt"
cd "$venv"
"$venv/bin/python" -c 'import tarvelo, tarvelo_core; print("Testing", tarvelo_core.__file__, tarvelo.__file__)'
"$venv/bin/python" -m pytest -p no:cacheprovider "$root/tests"
