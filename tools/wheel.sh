#!/usr/bin/env bash
# Builds the binary wheel a user installs without a compiler or the Debian dev
# packages: `pip wheel .` from scratch (isolated build environment, empty build
# directory) into build/wheel/raw, then auditwheel repairs it to the manylinux
# tag this machine's glibc allows, into build/wheel/dist. Every extension
# module in the wheel may need only libc, libm, libstdc++ and libgcc at run
# time, or libraries that auditwheel put into the wheel. Needs `make setup`.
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

rm -rf "$out"
echo "Building the wheel"
start=$(date +%s)
.venv/bin/python -m pip wheel -q --no-deps -w "$out/raw" -C build-dir="$out/cmake-build" .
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
               "tarvelo/_polygons.cpython-313-x86_64-linux-gnu.so", "tarvelo/_polygons.pyi", "tarvelo/plot.py"):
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
