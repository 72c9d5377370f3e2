// tarvelo._exact: exact predicates, intersections and squared distances of
// the kernel's objects and of rows of arrays. Called through tarvelo.exact,
// which checks and broadcasts the array arguments and turns a refused row
// (rows::BadRow: operand index, row index, reason) into a ValueError naming the
// argument and its row.
#include <pybind11/pybind11.h>

#include <mpfr.h>

#include "adapter/core_classes.hpp"
#include "exact/registry.hpp"
#include "exact/kernels.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "rows/gmp_memory.hpp"

PYBIND11_MODULE(_exact, m) {
    if (!mpfr_buildopt_tls_p())
        throw py::import_error("tarvelo._exact needs an MPFR built thread-safe: its rounding sets MPFR's exponent range");
    adopt_core_classes();
    // GMP's allocation functions, which let a computation out of memory
    // raise MemoryError (rows/gmp_memory.hpp), shared with tarvelo._polygons.
    gmp_memory::install();
    m.add_object("_gmp_thread_state", gmp_memory::shared_state());
    m.def("_gmp_reserve", [] {
        const gmp_memory::ReserveStatistics s = gmp_memory::reserve_statistics();
        return py::dict(py::arg("bytes") = s.bytes, py::arg("in_use") = s.in_use, py::arg("peak") = s.peak,
                        py::arg("served") = s.served);
    }, "The reserve of GMP's memory: its size, the bytes in use now and at most, and the blocks it has served.");
    m.doc() = "Exact predicates and correctly rounded constructions; call them through tarvelo.exact.";
    rows::register_bad_row(m, "tarvelo._exact.BadRow");
    exact_rules::register_predicates(m);
    exact_rules::register_do_intersect(m);
    exact_rules::register_intersection(m);
    exact_rules::register_distances(m);
}
