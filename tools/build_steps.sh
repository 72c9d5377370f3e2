#!/usr/bin/env bash
# Filters a build's output (pip, CMake and ninja, read on standard input) down
# to ninja's step lines, shown as they come: "[done/total seconds] Building
# CXX object ...". Reads to the end, so that a log written beside it by tee is
# complete, and succeeds when no step ran (nothing was out of date).
grep --line-buffered -E '^ *\[[1-9][0-9]*/[0-9]+( |\])' | sed -u -E 's/^ *\[/  [/'
exit 0
