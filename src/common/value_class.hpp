// Class creation shared by every registration, and the guards that keep two
// legal but odd Python moves from reaching C++ values that are not there:
//
// - Pickling and copying are refused with the interpreter's own TypeError for
//   every protocol. Without the guard, protocols 0 and 1 (and a direct
//   __reduce__) reach copyreg._reduce_ex, which calls the binding layer's base
//   class with the instance and aborts the interpreter.
// - An instance made by Cls.__new__(Cls) has storage but no value, since its
//   __init__ never ran; the argument caster below refuses it with a TypeError
//   of its own instead of reading that storage. Not as an argument mismatch:
//   the mismatch message prints every argument, and printing this one would
//   be refused as a mismatch again, a recursion as deep as the interpreter's
//   limit that overflows a thread's smaller stack.
// - obj.__class__ = Other is allowed by Python between any two of the module's
//   classes (they share one object layout), after which one wrapper's bytes
//   would be read as another's. Assignment is only allowed within the family
//   of the class that holds the value (its Python subclasses). The interpreter's
//   own setter, reachable as object.__dict__["__class__"].__set__, bypasses
//   that check; it refuses types whose instances are freed by different
//   functions, so each class gets a free function of its own.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "common/wrappers.hpp"

namespace py = pybind11;

template <class T>
class initialized_caster : public py::detail::type_caster_base<T> {
public:
    bool load(py::handle src, bool convert) {
        return this->template load_impl<initialized_caster>(src, convert);
    }

    void load_value(py::detail::value_and_holder &&v_h) {
        if (!v_h.holder_constructed())
            throw py::type_error(std::string("'") + Py_TYPE(reinterpret_cast<PyObject *>(v_h.inst))->tp_name +
                                 "' object has no value: its __init__ never ran");
        this->value = v_h.value_ptr();
    }
};

#define TARVELO_INITIALIZED_CASTER(T)                                                            \
    template <>                                                                                  \
    class pybind11::detail::type_caster<T> : public initialized_caster<T> {};

TARVELO_INITIALIZED_CASTER(Point2)
TARVELO_INITIALIZED_CASTER(Vector2)
TARVELO_INITIALIZED_CASTER(OrientationResult)
TARVELO_INITIALIZED_CASTER(Bbox2)
TARVELO_INITIALIZED_CASTER(Direction2)
TARVELO_INITIALIZED_CASTER(Line2)
TARVELO_INITIALIZED_CASTER(Segment2)
TARVELO_INITIALIZED_CASTER(Ray2)
TARVELO_INITIALIZED_CASTER(Triangle2)
TARVELO_INITIALIZED_CASTER(Circle2)
TARVELO_INITIALIZED_CASTER(IsoRectangle2)
TARVELO_INITIALIZED_CASTER(WeightedPoint2)
TARVELO_INITIALIZED_CASTER(AffTransformation2)

#undef TARVELO_INITIALIZED_CASTER

[[noreturn]] inline void refuse_pickling(py::handle self) {
    throw py::type_error(std::string("cannot pickle '") + Py_TYPE(self.ptr())->tp_name + "' object");
}

inline void set_class_within_family(py::handle self, py::handle new_class, py::handle family) {
    if (!PyType_Check(new_class.ptr()) ||
        !PyType_IsSubtype(reinterpret_cast<PyTypeObject *>(new_class.ptr()),
                          reinterpret_cast<PyTypeObject *>(family.ptr())))
        throw py::type_error(std::string("__class__ of a '") + Py_TYPE(self.ptr())->tp_name +
                             "' object can only be set to " +
                             reinterpret_cast<PyTypeObject *>(family.ptr())->tp_name + " or a subclass of it");
    // The interpreter's own setter still checks that the layouts match.
    py::module_::import("builtins").attr("object").attr("__dict__")["__class__"].attr("__set__")(self, new_class);
}

// Frees like the binding layer's base class does; a distinct function (and
// saved pointer) per class.
template <class T>
struct instance_free {
    static inline freefunc base = nullptr;
    static void free(void *self) { base(self); }
};

template <class T>
py::class_<T> value_class(py::module_ &m, const char *name) {
    py::class_<T> cls(m, name);
    auto *type = reinterpret_cast<PyTypeObject *>(cls.ptr());
    instance_free<T>::base = type->tp_free;
    type->tp_free = &instance_free<T>::free;
    cls.def("__reduce__", [](py::handle self) { refuse_pickling(self); })
        .def("__reduce_ex__", [](py::handle self, py::handle) { refuse_pickling(self); });
    // Stored in the class dictionary directly: setting the attribute on the
    // class would try to change the class's own type instead.
    const py::handle family = cls;
    const py::object class_property = py::module_::import("builtins").attr("property")(
        py::cpp_function([](py::handle self) {
            return py::handle(reinterpret_cast<PyObject *>(Py_TYPE(self.ptr())));
        }),
        py::cpp_function([family](py::handle self, py::handle new_class) {
            set_class_within_family(self, new_class, family);
        }));
    if (PyDict_SetItemString(type->tp_dict, "__class__", class_property.ptr()) != 0)
        throw py::error_already_set();
    PyType_Modified(type);
    return cls;
}
