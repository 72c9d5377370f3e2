// Kernel objects to rows and back (conversions.cpp).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "adapter/wrappers.hpp"

namespace py = pybind11;

// The rows of a kernel object, or of a sequence of objects of one class
// (`kind`, or the first object's class when kind is None).
py::array to_array(py::handle objects, py::handle kind);

// The objects of class `kind` that the rows of `rows` hold, in C order of
// its lead_ndim lead axes, as a flat list.
py::list objects_of(py::handle kind, const py::array &rows, int lead_ndim);

// The union of the point boxes in row order; no rows give the empty Bbox2().
Bbox2 points_box(const py::array &points, int lead_ndim);

// The row records (rows/records.hpp), for the Python side: for each class
// with a layout, (class, noun, core shape, whether tarvelo.exact reads it).
py::tuple row_records();

// Every class of tarvelo_core, in registration order.
py::tuple kernel_classes();

// The texts of the row refusals, by name.
py::dict refusals();
