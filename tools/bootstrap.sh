#!/usr/bin/env bash
# Prepares everything the demo and the tests need, from a clean clone: the
# Debian packages, a CPython 3.13 virtual environment in .venv, and
# tarvelo_core built and installed into it. Each step is skipped when its
# result is already there and up to date, so running it again is quick.
set -euo pipefail
cd "$(dirname "$0")/.."

debian_packages=(g++ make libcgal-dev libboost-dev libgmp-dev libmpfr-dev)

install_debian_packages() {
    local missing=()
    for pkg in "${debian_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo -n)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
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
    .venv/bin/python -m pip install -q --upgrade pip
    .venv/bin/python -m pip install -q -r requirements-dev.txt
    touch .venv/.dev-tools
fi

if newer_than .venv/.tarvelo_core src python stubs cmake CMakeLists.txt pyproject.toml .venv/.dev-tools; then
    echo "Building tarvelo_core"
    start=$(date +%s)
    .venv/bin/python -m pip install -q --no-build-isolation --no-deps .
    echo "Built and installed tarvelo_core in $(( $(date +%s) - start )) s"
    touch .venv/.tarvelo_core
fi
