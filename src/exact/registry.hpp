// One registration function per family of tarvelo._exact; the module body
// calls them.
#pragma once

#include <pybind11/pybind11.h>

namespace exact_rules {

void register_predicates(pybind11::module_ &m);
void register_do_intersect(pybind11::module_ &m);
void register_intersection(pybind11::module_ &m);
void register_distances(pybind11::module_ &m);

}  // namespace exact_rules
