#!/usr/bin/env bash
# Prepares everything the demo and the tests need, from a clean clone: the
# Debian packages, a CPython 3.13 virtual environment in .venv, and
# tarvelo_core built and installed into it. Each step is skipped when its
# result is already there and up to date, so running it again is quick. With
# --tools-only it stops before the module's build (for builds of their own,
# such as tools/cgal6_test.sh, which need the compiler and a CPython 3.13).
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build

cxx=${CXX:-c++}
debian_packages=(g++ make libcgal-dev libboost-dev libgmp-dev libmpfr-dev)
[[ "$cxx" == *clang* ]] && debian_packages+=(clang)

# Whether the compiler finds CGAL >= 5.5, Boost, GMP and MPFR, however they were
# installed. A CGAL from CGAL_DIR is left to CMake, which checks its version.
libraries_found() {
    local cgal='#include <CGAL/version.h>
#if CGAL_VERSION_NR < 1050500000
#error CGAL older than 5.5
#endif'
    [ -n "${CGAL_DIR-}" ] && cgal=
    # $cxx may carry options (CXX="ccache g++"), so it is split into words.
    # shellcheck disable=SC2086
    $cxx -std=c++17 -x c++ - -o build/libraries-probe -lmpfr -lgmp > build/libraries-probe.log 2>&1 <<CXX
$cgal
#include <boost/version.hpp>
#include <gmp.h>
#include <mpfr.h>
int main() { return 0; }
CXX
}

install_debian_packages() {
    local missing=()
    for pkg in "${debian_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    libraries_found && return
    if ! command -v apt-get >/dev/null; then
        echo "not a Debian system: install CGAL ≥ 5.5, Boost, GMP and MPFR, then run again" >&2
        echo "(checked with the C++17 compiler \$CXX, here $cxx; its answer is in build/libraries-probe.log)" >&2
        exit 1
    fi
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo -n)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# What the build depends on besides the sources: the compiler and where the
# libraries are taken from.
build_settings() {
    local compiler=${cxx%% *}
    echo "compiler: $(readlink -f "$(command -v "$compiler")") $("$compiler" --version | head -n 1)"
    local var
    for var in CXX CXXFLAGS LDFLAGS CGAL_DIR Boost_ROOT BOOST_ROOT CMAKE_PREFIX_PATH CPATH LIBRARY_PATH; do
        echo "$var=${!var-}"
    done
}

is_python313() {
    "$1" -c 'import sys; sys.exit(sys.version_info[:2] != (3, 13))' >/dev/null 2>&1
}

find_python313() {
    if is_python313 python3.13; then command -v python3.13; return; fi
    local root candidate
    root=$(pyenv root 2>/dev/null || echo "$HOME/.pyenv")
    for candidate in "$root"/versions/3.13.*/bin/python3.13 /usr/local/bin/python3.13 /usr/bin/python3.13; do
        if [ -x "$candidate" ] && is_python313 "$candidate"; then echo "$candidate"; return; fi
    done
    cat >&2 <<'MSG'
No CPython 3.13 found. tarvelo_core builds and runs with CPython 3.13 only.
Install it, for example with `pyenv install 3.13` or Debian's python3.13 and
python3.13-venv packages, so that `python3.13` runs it, then run this again.
MSG
    exit 1
}

newer_than() {  # newer_than STAMP PATH...: is any file under PATH newer than STAMP?
    local stamp=$1; shift
    [ ! -e "$stamp" ] && return 0
    [ -n "$(find "$@" -newer "$stamp" -print -quit)" ]
}

install_debian_packages

if [ ! -x .venv/bin/python ] || ! is_python313 .venv/bin/python; then
    python=$(find_python313)
    echo "Creating .venv with $python"
    rm -rf .venv
    "$python" -m venv .venv
fi

if newer_than .venv/.dev-tools requirements-dev.txt; then
    echo "Installing the build and test tools of requirements-dev.txt into .venv"
    .venv/bin/python -m pip install -q --upgrade pip
    .venv/bin/python -m pip install -q -r requirements-dev.txt
    touch .venv/.dev-tools
fi

[ "${1-}" = --tools-only ] && exit 0

# CMake's cache keeps the compiler and the library locations of its first run,
# so other settings start the module's, the native tests' and the benchmark
# baseline's builds from empty build directories.
settings=$(build_settings)
module_build=build/module
if [ "$settings" != "$(cat .venv/.tarvelo_core 2>/dev/null)" ]; then
    rm -rf "$module_build" build/tests build/bench-baseline .venv/.tarvelo_core
fi
if newer_than .venv/.tarvelo_core src python stubs cmake CMakeLists.txt pyproject.toml .venv/.dev-tools; then
    echo "Building tarvelo_core with ${settings%%$'\n'*}"
    start=$(date +%s)
    # The build's whole output goes to a log: shown in full when the build
    # fails, and from the compile steps on when a compiler warned. Each build
    # step is shown as it ends, with the seconds since the build began.
    log=build/module.log
    status=0
    NINJA_STATUS="  [%f/%t %es] " .venv/bin/python -m pip install -v --no-build-isolation --no-deps \
        -C build-dir="$module_build" . 2>&1 | tee "$log" | tools/build_steps.sh || status=$?
    if [ $status -ne 0 ]; then
        cat "$log" >&2
        echo "Building tarvelo_core failed (log: $log)" >&2
        exit 1
    fi
    if grep -q 'warning:' "$log"; then
        sed -n '/^ *\[[0-9]*\/[0-9]* /,/\*\*\* Installing/p' "$log" >&2
        echo "The compiler warned (log: $log)" >&2
    fi
    echo "Built and installed tarvelo_core in $(( $(date +%s) - start )) s, $(cat "$module_build/cgal-found.txt")"
    echo "$settings" > .venv/.tarvelo_core
fi
