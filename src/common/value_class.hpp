// Class creation shared by every registration: default options, plus a guard
// that refuses pickling and copying with the interpreter's own TypeError for
// every protocol. Without it, protocols 0 and 1 (and a direct __reduce__) reach
// copyreg._reduce_ex, which calls the binding layer's base class with the
// instance and aborts the interpreter.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

[[noreturn]] inline void refuse_pickling(py::handle self) {
    throw py::type_error(std::string("cannot pickle '") + Py_TYPE(self.ptr())->tp_name + "' object");
}

template <class T>
py::class_<T> value_class(py::module_ &m, const char *name) {
    py::class_<T> cls(m, name);
    cls.def("__reduce__", [](py::handle self) { refuse_pickling(self); })
        .def("__reduce_ex__", [](py::handle self, py::handle) { refuse_pickling(self); });
    return cls;
}
