// Rows refused: an argument (an object, as its one row) refused with a
// ValueError naming it, and a row refused inside a loop reported with its
// index, which the Python side turns into a ValueError naming the argument
// and its row.
#pragma once

#include <pybind11/pybind11.h>

#include <exception>
#include <string>

#include "rows/loops.hpp"
#include "rows/records.hpp"

namespace rows {

namespace py = pybind11;

// An operand refused (its index), with the reason (refusal::...).
struct Defect {
    int operand;
    const char *reason;
};

// An argument of class T as its row, refused with a ValueError naming it.
template <class T>
struct checked_row {
    double values[loops::width(row_record<T>::layout)];

    checked_row(const T &object, const char *name) {
        row_record<T>::write(object, values);
        if (const char *reason = defect<T>(values)) throw py::value_error(std::string(name) + ": " + reason);
    }
};

// A row refused inside an array loop: the defect and the row's index in C
// order of the broadcast lead shape.
struct BadRow {
    Defect defect;
    loops::index_t row;
};

// Gives an extension its BadRow exception, a ValueError carrying (operand,
// row, reason), and turns every BadRow its functions throw into it. Without
// the memory for its arguments the error is the MemoryError of the failed
// allocation.
inline void register_bad_row(py::module_ &m, const char *qualified_name) {
    static PyObject *bad_row_type = nullptr;
    bad_row_type = PyErr_NewException(qualified_name, PyExc_ValueError, nullptr);
    if (bad_row_type == nullptr) throw py::error_already_set();
    m.add_object("BadRow", py::reinterpret_steal<py::object>(bad_row_type));
    py::register_local_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const BadRow &bad) {
            PyObject *args = Py_BuildValue("(iLs)", bad.defect.operand, static_cast<long long>(bad.row),
                                           bad.defect.reason);
            if (args == nullptr) return;
            PyErr_SetObject(bad_row_type, args);
            Py_DECREF(args);
        }
    });
}

}  // namespace rows
