#!/usr/bin/env bash
# Builds a wheel from scratch with `pip wheel .` (isolated build environment,
# empty build directory), installs it into a fresh CPython 3.13 virtual
# environment and runs the test suite there, from outside the source tree, so
# that the tests exercise the installed wheel. Needs the .venv of `make setup`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
wheel_dir=$root/build/wheel
venv=$root/build/wheel-venv
# The pinned cmake and ninja of .venv serve the build.
export PATH="$root/.venv/bin:$PATH"

rm -rf "$wheel_dir" "$venv"
echo "Building the wheel"
start=$(date +%s)
.venv/bin/python -m pip wheel -q --no-deps -w "$wheel_dir" -C build-dir="$wheel_dir/cmake-build" .
wheel=$(echo "$wheel_dir"/tarvelo_core-*.whl)
echo "Built $(basename "$wheel") in $(( $(date +%s) - start )) s"
.venv/bin/python - "$wheel" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
for wanted in ("tarvelo_core-stubs/__init__.pyi", "tarvelo_core.cpython-313-x86_64-linux-gnu.so",
               "tarvelo/__init__.py", "tarvelo/__init__.pyi", "tarvelo/py.typed",
               "tarvelo/_arrays.cpython-313-x86_64-linux-gnu.so",
               "tarvelo/_polygons.cpython-313-x86_64-linux-gnu.so", "tarvelo/_polygons.pyi", "tarvelo/plot.py"):
    if wanted not in names:
        sys.exit(f"{wanted} is missing from the wheel")
print("The wheel holds:", ", ".join(sorted(n for n in names if ".dist-info/" not in n)))
PY

# venv run by a venv's interpreter makes a new environment on the base CPython 3.13.
.venv/bin/python -m venv "$venv"
"$venv/bin/python" -m pip install -q "$wheel"
grep -E '^(pybind11|pytest|mypy|hypothesis|dask\[array\]|matplotlib)==' requirements-dev.txt > "$venv/test-tools.txt"
"$venv/bin/python" -m pip install -q -r "$venv/test-tools.txt"
cd "$venv"
"$venv/bin/python" -c 'import tarvelo, tarvelo_core; print("Testing", tarvelo_core.__file__, tarvelo.__file__)'
"$venv/bin/python" -m pytest -p no:cacheprovider "$root/tests"
