// One registration function per family of tarvelo._spatial; the module body
// calls them.
#pragma once

#include <pybind11/pybind11.h>

namespace spatial {

void register_pairs(pybind11::module_ &m);
void register_crossings(pybind11::module_ &m);
void register_point_index(pybind11::module_ &m);

}  // namespace spatial
