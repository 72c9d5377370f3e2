// The registrations of tarvelo._triangulations, one per source, called by
// module.cpp.
#pragma once

#include <pybind11/pybind11.h>

namespace triangulations {

void register_constrained(pybind11::module_ &m);

}  // namespace triangulations
