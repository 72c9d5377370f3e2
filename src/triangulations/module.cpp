// tarvelo._triangulations: CGAL's 2D triangulations over the exact-predicates
// kernel, for the tarvelo classes and functions that check the arguments.
#include <pybind11/pybind11.h>

#include "rows/gmp_memory.hpp"
#include "rows/row_errors.hpp"
#include "triangulations/registry.hpp"

PYBIND11_MODULE(_triangulations, m) {
    gmp_memory::use_installed();
    m.doc() = "Triangulations of tarvelo; use them through tarvelo.ConstrainedDelaunay, "
              "tarvelo.triangulate_polygon and tarvelo.mesh, which check the arguments.";
    rows::register_bad_row(m, "tarvelo._triangulations.BadRow");
    triangulations::register_constrained(m);
}
