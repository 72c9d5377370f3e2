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
// - obj.__class__ = Other would be allowed by the interpreter between any two
//   of the module's classes (they share one object layout), after which one
//   wrapper's bytes would be read as another's. The interpreter refuses to
//   move an object between types whose instances are freed by different
//   functions, so each class gets a free function of its own; Python
//   subclasses inherit it, so a move within one class's family still works.
//
// Each class also keeps its binding record at hand (registration<T>), so that
// converting arguments and results and creating objects cost no lookup.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "common/wrappers.hpp"

namespace py = pybind11;

// The binding layer's record of each class, kept by the class itself. The
// binding layer finds it for every class-typed argument, every result and
// every new object by hashing the C++ type name in a table shared by all
// modules, and walks that name's bucket, rehashing each name it passes; the
// cost depends on which other names share the bucket. value_class() sets the
// pointer when it registers the class (anew in each interpreter that imports
// the module), and the caster and init_instance below use it.
template <class T>
struct registration {
    static inline const py::detail::type_info *info = nullptr;
};

// The binding layer's argument and result conversion for a class, with the
// record taken from registration<T> rather than looked up, and refusing
// instances whose value was never constructed.
template <class T>
class initialized_caster : public py::detail::type_caster_generic {
public:
    static constexpr auto name = py::detail::const_name<T>();

    initialized_caster() : type_caster_generic(registration<T>::info) {}

    bool load(py::handle src, bool convert) { return load_impl<initialized_caster>(src, convert); }

    void load_value(py::detail::value_and_holder &&v_h) {
        if (!v_h.holder_constructed())
            throw py::type_error(std::string("'") + Py_TYPE(reinterpret_cast<PyObject *>(v_h.inst))->tp_name +
                                 "' object has no value: its __init__ never ran");
        value = v_h.value_ptr();
    }

    template <typename U>
    using cast_op_type = py::detail::cast_op_type<U>;

    operator T *() { return static_cast<T *>(value); }
    operator T &() {
        if (value == nullptr) throw py::reference_cast_error();
        return *static_cast<T *>(value);
    }

    static py::handle cast(const T &src, py::return_value_policy policy, py::handle parent) {
        if (policy == py::return_value_policy::automatic || policy == py::return_value_policy::automatic_reference)
            policy = py::return_value_policy::copy;
        return cast(&src, policy, parent);
    }

    static py::handle cast(T &&src, py::return_value_policy, py::handle parent) {
        return cast(&src, py::return_value_policy::move, parent);
    }

    static py::handle cast(const T *src, py::return_value_policy policy, py::handle parent) {
        return type_caster_generic::cast(
            src, policy, parent, registration<T>::info,
            [](const void *from) -> void * { return new T(*static_cast<const T *>(from)); },
            [](const void *from) -> void * { return new T(std::move(*static_cast<T *>(const_cast<void *>(from)))); });
    }
};

// What the binding layer runs for every new object of a class once its value
// is in place (class_<T>::init_instance, which looks the record up by name):
// register the instance and give it a holder that owns the value.
template <class T>
void init_instance(py::detail::instance *inst, const void *holder_ptr) {
    using Holder = typename py::class_<T>::holder_type;
    static_assert(std::is_same_v<Holder, std::unique_ptr<T>>, "written for the default holder");
    py::detail::value_and_holder v_h = inst->get_value_and_holder(registration<T>::info);
    if (!v_h.instance_registered()) {
        py::detail::register_instance(inst, v_h.value_ptr(), v_h.type);
        v_h.set_instance_registered();
    }
    if (holder_ptr != nullptr) {
        new (std::addressof(v_h.holder<Holder>()))
            Holder(std::move(*const_cast<Holder *>(static_cast<const Holder *>(holder_ptr))));
        v_h.set_holder_constructed();
    } else if (inst->owned) {
        new (std::addressof(v_h.holder<Holder>())) Holder(v_h.value_ptr<T>());
        v_h.set_holder_constructed();
    }
}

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
    auto *info = py::detail::get_type_info(typeid(T));
    info->init_instance = init_instance<T>;
    registration<T>::info = info;
    auto *type = reinterpret_cast<PyTypeObject *>(cls.ptr());
    instance_free<T>::base = type->tp_free;
    type->tp_free = &instance_free<T>::free;
    cls.def("__reduce__", [](py::handle self) { refuse_pickling(self); })
        .def("__reduce_ex__", [](py::handle self, py::handle) { refuse_pickling(self); });
    return cls;
}
