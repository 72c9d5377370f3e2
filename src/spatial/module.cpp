// tarvelo._spatial: many-against-many queries, called through the functions
// and the PointIndex class of tarvelo, which check and convert the
// arguments first: the pairs of objects that meet, the crossings of
// segments, and nearest and range queries among points. Long work runs
// without the GIL, looks for signals, and is a computation of GMP's memory
// (rows/gmp_memory.hpp): out of memory, it raises MemoryError. A row refused
// is a BadRow (operand, row, reason), which the Python side names.
#include <pybind11/pybind11.h>

#include "adapter/core_classes.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/row_errors.hpp"
#include "spatial/registry.hpp"

PYBIND11_MODULE(_spatial, m) {
    adopt_core_classes();
    gmp_memory::use_installed();
    m.doc() = "Many-against-many queries of tarvelo; use them through its functions, which check the arguments.";
    rows::register_bad_row(m, "tarvelo._spatial.BadRow");
    spatial::register_pairs(m);
    spatial::register_crossings(m);
    spatial::register_point_index(m);
}
