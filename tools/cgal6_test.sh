#!/usr/bin/env bash
# Builds tarvelo_core against CGAL 6 and runs the C++ checks and the test
# suite with it (the test files or pytest arguments given, the whole suite
# without). Debian 13's libcgal-dev (CGAL 6.0.x, headers and CMake files
# only) is fetched with a private apt configuration under build/cgal6/apt,
# so the system's package sources and state stay as they are, and unpacked
# into build/cgal6/root. The module is built through CGAL_DIR into a virtual
# environment of its own, build/cgal6/venv (.venv's build stays as it is).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/cgal6
apt=$work/apt
command -v apt-get >/dev/null || { echo "Fetching CGAL 6 needs apt-get (a Debian system)" >&2; exit 1; }

mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$apt/preferences.d"
cat > "$apt/sources.list" <<'LIST'
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian trixie main
LIST
touch "$apt/status"
apt_options=(
    -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Dir::Etc::Preferences="$apt/preferences" -o Dir::Etc::PreferencesParts="$apt/preferences.d"
    -o Dir::State::Lists="$apt/lists" -o Dir::State::Status="$apt/status" -o Dir::Cache="$apt/cache"
    -o APT::Sandbox::User=root
)
deb=$(echo "$work"/libcgal-dev_6.*.deb)
if [ ! -f "$deb" ]; then
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" download libcgal-dev)
    deb=$(echo "$work"/libcgal-dev_*.deb)
    [[ "$(basename "$deb")" == libcgal-dev_6.* ]] || { echo "Expected CGAL 6, fetched $(basename "$deb")" >&2; exit 1; }
    rm -rf "$work/root"
fi
[ -d "$work/root" ] || dpkg-deb -x "$deb" "$work/root"
export CGAL_DIR=$work/root/usr/lib/x86_64-linux-gnu/cmake/CGAL

venv=$work/venv
if [ ! -x "$venv/bin/python" ] || [ requirements-dev.txt -nt "$venv/.dev-tools" ]; then
    rm -rf "$venv"
    # venv run by a venv's interpreter makes a new environment on the base CPython 3.13.
    .venv/bin/python -m venv "$venv"
    "$venv/bin/python" -m pip install -q -r requirements-dev.txt
    touch "$venv/.dev-tools"
fi
export PATH="$venv/bin:$PATH"
# A build directory for each compiler, since CMake's cache keeps the first one.
compiler=${CXX:-c++}
build=$work/build-$(basename "${compiler%% *}")
echo "Building tarvelo_core with $compiler against $(basename "$deb")"
mkdir -p "$build"
status=0
NINJA_STATUS="  [%f/%t %es] " "$venv/bin/python" -m pip install -v --no-build-isolation --no-deps \
    -C build-dir="$build/module" . 2>&1 | tee "$build/module.log" | tools/build_steps.sh || status=$?
if [ $status -ne 0 ]; then
    cat "$build/module.log" >&2
    echo "Building tarvelo_core failed (log: $build/module.log)" >&2
    exit 1
fi
echo "Built with $(cat "$build/module/cgal-found.txt")"

tools/build_tree.sh "$build/tests" TARVELO_TESTS native_tests "$venv"
ctest --test-dir "$build/tests" --output-on-failure
export TARVELO_NATIVE_MODULES=$build/tests/native-modules
"$venv/bin/python" -m pytest -p no:cacheprovider "$@"
