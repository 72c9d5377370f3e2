// One registration function per module function or class; the module body
// calls them in registration order.
#pragma once

#include <pybind11/pybind11.h>

namespace py = pybind11;

void register_squared_distance(py::module_ &m);
void register_Point2(py::module_ &m);
void register_Vector2(py::module_ &m);
void register_OrientationResult(py::module_ &m);
void register_orientation(py::module_ &m);
void register_Bbox2(py::module_ &m);
void register_Direction2(py::module_ &m);
void register_Line2(py::module_ &m);
void register_Segment2(py::module_ &m);
void register_Ray2(py::module_ &m);
void register_Triangle2(py::module_ &m);
void register_Circle2(py::module_ &m);
void register_IsoRectangle2(py::module_ &m);
void register_WeightedPoint2(py::module_ &m);
void register_AffTransformation2(py::module_ &m);
