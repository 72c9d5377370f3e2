// Class creation for tarvelo_core's own classes, and the guards that keep
// legal but odd Python moves from reaching C++ values that are not there:
//
// - The classes are private to this module (module-local), so another
//   extension that binds C++ types of the same names imports beside it in
//   either order.
// - Pickling and copying are refused with the interpreter's own TypeError for
//   every protocol. Without the guard, protocols 0 and 1 (and a direct
//   __reduce__) reach copyreg._reduce_ex, which calls the binding layer's base
//   class with the instance and aborts the interpreter.
// - obj.__class__ = Other would be allowed by the interpreter between any two
//   of the module's classes (they share one object layout), after which one
//   wrapper's bytes would be read as another's. The interpreter refuses to
//   move an object between types whose instances are freed by different
//   functions, so each class gets a free function of its own. A Python
//   subclass inherits the free function of its first base, so moves within
//   one class's family of single-base subclasses still work, and the
//   metaclass below refuses any class (made, or re-based through __bases__)
//   that derives from two of the binding layer's classes: its objects would
//   hold two values, and a move into or out of it would read one as the other.
//
// Objects are made, converted and checked by adapter/type_record.hpp, which
// every extension shares.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "adapter/type_record.hpp"

[[noreturn]] inline void refuse_pickling(py::handle self) {
    throw py::type_error(std::string("cannot pickle '") + Py_TYPE(self.ptr())->tp_name + "' object");
}

// Frees like the binding layer's base class does; a distinct function (and
// saved pointer) per class.
template <class T>
struct instance_free {
    static inline freefunc base = nullptr;
    static void free(void *self) { base(self); }
};

// Whether a class is one that the binding layer created for a C++ type, as
// opposed to a Python subclass of one.
inline bool is_bound_class(py::handle cls) {
    const auto &bound = py::detail::get_internals().registered_types_py;
    const auto found = bound.find(reinterpret_cast<PyTypeObject *>(cls.ptr()));
    return found != bound.end() && found->second.size() == 1 &&
           reinterpret_cast<PyObject *>(found->second.front()->type) == cls.ptr();
}

// The method resolution order of a class, refused when it holds more than one
// bound class. The interpreter asks for it when a class is made and when its
// __bases__ are reassigned, and undoes either when this raises.
inline py::object single_bound_base_mro(py::handle cls) {
    py::object order = py::handle(reinterpret_cast<PyObject *>(&PyType_Type)).attr("mro")(cls);
    py::handle first;
    for (py::handle base : order) {
        if (base.is(cls) || !is_bound_class(base)) continue;
        if (!first) {
            first = base;
            continue;
        }
        throw py::type_error("class '" + py::str(cls.attr("__qualname__")).cast<std::string>() +
                             "' cannot derive from both '" + reinterpret_cast<PyTypeObject *>(first.ptr())->tp_name +
                             "' and '" + reinterpret_cast<PyTypeObject *>(base.ptr())->tp_name +
                             "': each of its objects holds the value of one class");
    }
    return order;
}

// The metaclass of the module's classes, and so of their Python subclasses:
// the binding layer's own, with the check above as its mro(). Made once, when
// the module is first imported, and kept for the life of the process.
inline py::handle value_class_metaclass() {
    static const py::handle metaclass = [] {
        py::handle base(reinterpret_cast<PyObject *>(py::detail::get_internals().default_metaclass));
        py::object made = py::type::of(base)(base.attr("__name__"), py::make_tuple(base),
                                             py::dict(py::arg("__module__") = "tarvelo_core"));
        made.attr("mro") = py::cpp_function(&single_bound_base_mro, py::name("mro"), py::is_method(made));
        return made.release();
    }();
    return metaclass;
}

// Another module's loader for a module-local class would hand this class's
// value to any extension that binds a C++ type of the same name, whatever
// bytes that type holds. No other module loads through it: this project's
// other extensions adopt the binding records instead (core_classes.hpp).
inline void *refuse_foreign_load(PyObject *, const py::detail::type_info *) { return nullptr; }

template <class T>
py::class_<T> value_class(py::module_ &m, const char *name) {
    // tp_new is set before the type is readied, so that the interpreter gives
    // the class a __new__ of its own (Point2.__new__(Point2) is then checked
    // as safe against this tp_new, not the binding layer's base class's).
    py::class_<T> cls(m, name, py::module_local(), py::metaclass(value_class_metaclass()),
                      py::custom_type_setup([](PyHeapTypeObject *type) { type->ht_type.tp_new = new_value_object; }));
    auto *info = py::detail::get_type_info(typeid(T));
    info->init_instance = init_instance<T>;
    info->module_local_load = refuse_foreign_load;
    registration<T>::info = info;
    auto *type = reinterpret_cast<PyTypeObject *>(cls.ptr());
    instance_free<T>::base = type->tp_free;
    type->tp_free = &instance_free<T>::free;
    cls.def("__reduce__", [](py::handle self) { refuse_pickling(self); })
        .def("__reduce_ex__", [](py::handle self, py::handle) { refuse_pickling(self); });
    return cls;
}
