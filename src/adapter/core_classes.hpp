// For this project's other native extensions: take tarvelo_core's classes as
// arguments and return them as results with the same casters as its own
// bindings. The classes are private to tarvelo_core (module-local), so the
// binding layer of another extension cannot find them by C++ type; each
// class carries its binding record on its type object instead, under the
// binding layer's module-local key, and adopt_core_classes() takes it from
// there. That key names the binding layer's version, compiler and ABI, so a
// tarvelo_core built another way is refused rather than misread.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <typeinfo>

#include "adapter/class_list.hpp"
#include "adapter/type_record.hpp"

template <class T>
void adopt_core_class(const py::module_ &core, const char *name) {
    const py::object cls = core.attr(name);
    if (!py::hasattr(cls, PYBIND11_MODULE_LOCAL_ID))
        throw py::import_error(std::string("tarvelo_core.") + name +
                               " was built with another version of the binding layer");
    const auto *info = static_cast<const py::detail::type_info *>(
        py::reinterpret_borrow<py::capsule>(cls.attr(PYBIND11_MODULE_LOCAL_ID)).get_pointer());
    if (!py::detail::same_type(*info->cpptype, typeid(T)))
        throw py::import_error(std::string("tarvelo_core.") + name + " wraps another C++ type");
    registration<T>::info = info;
}

inline void adopt_core_classes() {
    const py::module_ core = py::module_::import("tarvelo_core");
#define TARVELO_ADOPT(name) adopt_core_class<name>(core, #name);
    TARVELO_FOR_EACH_CLASS(TARVELO_ADOPT)
#undef TARVELO_ADOPT
}
