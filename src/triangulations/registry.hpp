// The registrations of tarvelo._triangulations, one per source file, called
// by module.cpp.
#pragma once

#include <pybind11/pybind11.h>

// delaunay.cpp: tarvelo.Delaunay and tarvelo.RegularTriangulation.
void register_point_triangulations(pybind11::module_ &m);

// constrained.cpp: tarvelo.ConstrainedDelaunay, tarvelo.triangulate_polygon
// and tarvelo.mesh.
void register_constrained(pybind11::module_ &m);
