// tarvelo._exact: exact predicates, intersections and squared distances of
// the kernel's objects and of rows of arrays. Called through tarvelo.exact,
// which checks and broadcasts the array arguments and turns a refused row
// (BadRow: operand index, row index, reason) into a ValueError naming the
// argument and its row.
#include <pybind11/pybind11.h>

#include <mpfr.h>

#include <exception>

#include "common/core_classes.hpp"
#include "exact/registry.hpp"
#include "exact/shapes.hpp"

namespace {

PyObject *bad_row_type = nullptr;

}  // namespace

PYBIND11_MODULE(_exact, m) {
    if (!mpfr_buildopt_tls_p())
        throw py::import_error("tarvelo._exact needs an MPFR built thread-safe: its rounding sets MPFR's exponent range");
    adopt_core_classes();
    m.doc() = "Exact predicates and correctly rounded constructions; call them through tarvelo.exact.";
    bad_row_type = PyErr_NewException("tarvelo._exact.BadRow", PyExc_ValueError, nullptr);
    if (bad_row_type == nullptr) throw py::error_already_set();
    m.add_object("BadRow", py::reinterpret_steal<py::object>(bad_row_type));
    py::register_local_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const exact_rules::BadRow &bad) {
            PyErr_SetObject(bad_row_type, py::make_tuple(bad.defect.operand, bad.row, bad.defect.reason).ptr());
        }
    });
    exact_rules::register_predicates(m);
    exact_rules::register_do_intersect(m);
    exact_rules::register_intersection(m);
    exact_rules::register_distances(m);
}
