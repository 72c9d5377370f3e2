// tarvelo._triangulations: CGAL's 2D triangulations over the
// exact-predicates kernel, for the triangulation classes of tarvelo, which
// check and convert the arguments first. Every coordinate must be finite:
// the kernel's exact fallback cannot represent NaN or infinity. Long work
// runs without the GIL, looks for signals, and is a computation of GMP's
// memory (rows/gmp_memory.hpp): out of memory, it raises MemoryError.
#include <pybind11/pybind11.h>

#include "rows/gmp_memory.hpp"
#include "rows/row_errors.hpp"
#include "triangulations/registry.hpp"

PYBIND11_MODULE(_triangulations, m) {
    gmp_memory::use_installed();
    m.doc() = "Triangulations of tarvelo; use them through its classes, which check the arguments.";
    rows::register_bad_row(m, "tarvelo._triangulations.BadRow");
    register_point_triangulations(m);
    register_constrained(m);
}
