// do_intersect, intersection and the overlap area of pairs of rows by the
// double kernel's own functions (intersections.cpp), registered in
// tarvelo._arrays.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

void register_intersections(py::module_ &m);
