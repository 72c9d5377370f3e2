#!/usr/bin/env bash
# Builds the binary wheel a user installs without a compiler or the Debian dev
# packages: `pip wheel .` into build/wheel/raw, then auditwheel repairs it to
# the manylinux tag this machine's glibc allows, into build/wheel/dist. Every
# extension module in the wheel may need only libc, libm, libstdc++ and libgcc
# at run time, or libraries that auditwheel put into the wheel. Needs
# `make setup`.
#
# By default the wheel is built in the set-up's build directory (build/module,
# with .venv's pinned build tools, the versions pyproject.toml requires), so
# only what changed since the last set-up is compiled, and nothing at all is
# done while the repaired wheel is newer than the set-up's build. With
# --from-scratch it is built as a user's `pip wheel .` builds it: in an
# isolated build environment and an empty build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/wheel
# The pinned cmake and ninja of .venv serve the build.
export PATH="$root/.venv/bin:$PATH"

if [ ! -e .venv/.wheel-tools ] || [ requirements-wheel.txt -nt .venv/.wheel-tools ]; then
    .venv/bin/python -m pip install -q -r requirements-wheel.txt
    touch .venv/.wheel-tools
fi

if [ "${1-}" = --from-scratch ]; then
    rm -rf "$out"
    echo "Building the wheel from scratch"
    build=(-C build-dir="$out/cmake-build")
else
    wheel=$(echo "$out"/dist/tarvelo_core-*manylinux*.whl)
    if [ -f "$wheel" ] && [ "$wheel" -nt .venv/.tarvelo_core ] && [ "$wheel" -nt .venv/.wheel-tools ]; then
        echo "Up to date: $wheel"
        exit 0
    fi
    rm -rf "$out"
    echo "Building the wheel in build/module"
    build=(--no-build-isolation -C build-dir=build/module)
fi
start=$(date +%s)
NINJA_STATUS="  [%f/%t %es] " .venv/bin/python -m pip wheel -v --no-deps -w "$out/raw" "${build[@]}" . 2>&1 \
    | tee build/wheel.log | tools/build_steps.sh || { cat build/wheel.log >&2; exit 1; }
raw=$(echo "$out"/raw/tarvelo_core-*.whl)
echo "Built $(basename "$raw") in $(( $(date +%s) - start )) s"

.venv/bin/auditwheel show "$raw" | tee "$out/auditwheel-show.txt"
.venv/bin/auditwheel repair -w "$out/dist" "$raw"
wheel=$(echo "$out"/dist/tarvelo_core-*manylinux*.whl)
echo "Repaired: $(basename "$wheel")"

.venv/bin/python - "$wheel" <<'PY'
"""What the wheel holds, and what its extension modules need at run time."""
import io
import sys
import zipfile

from elftools.elf.dynamic import DynamicSection
from elftools.elf.elffile import ELFFile

SYSTEM = {"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1", "ld-linux-x86-64.so.2"}

wheel = zipfile.ZipFile(sys.argv[1])
names = wheel.namelist()
for wanted in ("tarvelo_core-stubs/__init__.pyi", "tarvelo_core.cpython-313-x86_64-linux-gnu.so",
               "tarvelo/__init__.py", "tarvelo/__init__.pyi", "tarvelo/py.typed",
               "tarvelo/_arrays.cpython-313-x86_64-linux-gnu.so",
               "tarvelo/_exact.cpython-313-x86_64-linux-gnu.so", "tarvelo/exact.py", "tarvelo/exact.pyi",
               "tarvelo/_polygons.cpython-313-x86_64-linux-gnu.so", "tarvelo/_polygons.pyi", "tarvelo/plot.py",
               "tarvelo/_triangulations.cpython-313-x86_64-linux-gnu.so", "tarvelo/_triangulations.pyi",
               "tarvelo/_spatial.cpython-313-x86_64-linux-gnu.so", "tarvelo/_spatial.pyi", "tarvelo/spatial.py",
               "tarvelo/spatial.pyi",
               "tarvelo/_overlay.cpython-313-x86_64-linux-gnu.so", "tarvelo/_overlay.pyi"):
    if wanted not in names:
        sys.exit(f"{wanted} is missing from the wheel")
vendored = {name.rsplit("/", 1)[-1] for name in names if ".libs/" in name}
faults = []
for name in names:
    if not name.endswith(".so") and ".so." not in name:
        continue
    elf = ELFFile(io.BytesIO(wheel.read(name)))
    needed = {tag.needed for section in elf.iter_sections() if isinstance(section, DynamicSection)
              for tag in section.iter_tags() if tag.entry.d_tag == "DT_NEEDED"}
    print(f"{name} needs {', '.join(sorted(needed))}")
    faults += [f"{name} needs {lib}" for lib in sorted(needed - SYSTEM - vendored)]
if faults:
    sys.exit("Run-time needs beyond libc, libm, libstdc++ and libgcc:\n" + "\n".join(faults))
print("The wheel holds:", ", ".join(sorted(n for n in names if ".dist-info/" not in n)))
PY
