// How every extension of this project takes tarvelo_core's classes as
// arguments, returns them as results and makes their objects, safely:
//
// - Arguments are accepted only as instances of tarvelo_core's own classes or
//   their Python subclasses: never as a same-named class of another module,
//   whose objects hold other bytes.
// - An instance made by Cls.__new__(Cls) has storage but no value, since its
//   __init__ never ran; the argument caster below refuses it with a TypeError
//   of its own instead of reading that storage. Not as an argument mismatch:
//   the mismatch message prints every argument, and printing this one would
//   be refused as a mismatch again, a recursion as deep as the interpreter's
//   limit that overflows a thread's smaller stack.
// - Running out of memory while an object is made raises MemoryError. The
//   binding layer makes every object with make_new_instance, which uses the
//   result of the type's tp_alloc without checking it for NULL (its
//   version 3.0.4). The classes' objects are made in two places only, each
//   with new_instance below, which checks it: the class's tp_new (a call
//   Point2(...), Point2.__new__(Point2), and a Python subclass, which inherits
//   it) and the result caster (every object a function returns).
//
// Each class also keeps its binding record at hand (registration<T>), so that
// converting arguments and results and creating objects cost no lookup. The
// guards that only the core module's own classes need are in
// module/class_guards.hpp.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "adapter/class_list.hpp"
#include "adapter/wrappers.hpp"

namespace py = pybind11;

// The binding layer's record of each class, kept by the class itself. The
// binding layer finds it for every class-typed argument, every result and
// every new object by hashing the C++ type name in a table, and walks that
// name's bucket, rehashing each name it passes; the cost depends on which
// other names share the bucket. value_class() (module/class_guards.hpp) sets
// the pointer when it registers the class (anew in each interpreter that
// imports the module), and the caster and init_instance below use it. Another
// extension of this project sets it with adopt_core_classes()
// (core_classes.hpp).
template <class T>
struct registration {
    static inline const py::detail::type_info *info = nullptr;
};

// f(tag<T>{}) for the first class T of the list that `type` is or derives
// from; false, with f not called, when it is none of them.
template <class... T, class F>
bool with_class_of(PyTypeObject *type, class_list<T...>, F &&f) {
    return ((PyType_IsSubtype(type, registration<T>::info->type) ? (f(tag<T>{}), true) : false) || ...);
}

// A new object of a bound class, or of a Python subclass of one, with room
// for its value and no value yet, as the binding layer's make_new_instance
// makes it; nullptr with the interpreter's error set (MemoryError) when it
// cannot be made.
inline PyObject *new_instance(PyTypeObject *type) noexcept {
    PyObject *self = type->tp_alloc(type, 0);
    if (self == nullptr) return nullptr;
    try {
        // The classes have one value and a holder of one pointer, which fit in
        // the object: no allocation, except the binding layer's note of a
        // Python subclass's bound bases at its first object.
        reinterpret_cast<py::detail::instance *>(self)->allocate_layout();
    } catch (...) {
        py::detail::translate_exception(std::current_exception());
        // An object without its layout is freed as the binding layer's
        // deallocation frees one, less the layout's parts, which it would read.
        if (PyType_IS_GC(type)) PyObject_GC_UnTrack(self);
        type->tp_free(self);
        Py_DECREF(type);
        return nullptr;
    }
    return self;
}

// The classes' tp_new: the binding layer's, with the check above.
extern "C" inline PyObject *new_value_object(PyTypeObject *type, PyObject *, PyObject *) {
    return new_instance(type);
}

// The binding layer's argument and result conversion for a class, with the
// record taken from registration<T> rather than looked up, accepting only the
// class and its Python subclasses, and refusing instances whose value was
// never constructed.
template <class T>
class initialized_caster : public py::detail::type_caster_generic {
public:
    static constexpr auto name = py::detail::const_name<T>();

    initialized_caster() : type_caster_generic(registration<T>::info) {}

    // Anything else fails here, before the binding layer's fallbacks, which
    // would take another module's class registered under the same C++ name.
    bool load(py::handle src, bool convert) {
        if (!PyType_IsSubtype(Py_TYPE(src.ptr()), registration<T>::info->type)) return false;
        return load_impl<initialized_caster>(src, convert);
    }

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

    // The binding layer's type_caster_generic::cast for this class, with the
    // object made by new_instance: an object that cannot be made is a
    // MemoryError, and one whose value cannot be made is freed as it goes.
    static py::handle cast(const T *src, py::return_value_policy policy, py::handle parent) {
        if (src == nullptr) return py::none().release();
        const py::detail::type_info *info = registration<T>::info;
        void *address = const_cast<T *>(src);
        if (py::handle existing = py::detail::find_registered_python_instance(address, info)) return existing;
        auto made = py::reinterpret_steal<py::object>(new_instance(info->type));
        if (!made) throw py::error_already_set();
        auto *inst = reinterpret_cast<py::detail::instance *>(made.ptr());
        void *&value_slot = py::detail::values_and_holders(inst).begin()->value_ptr();
        inst->owned = true;
        switch (policy) {
            case py::return_value_policy::automatic:
            case py::return_value_policy::take_ownership:
                value_slot = address;
                break;
            case py::return_value_policy::copy:
                value_slot = new T(*src);
                break;
            case py::return_value_policy::move:
                value_slot = new T(std::move(*static_cast<T *>(address)));
                break;
            case py::return_value_policy::automatic_reference:
            case py::return_value_policy::reference:
                value_slot = address;
                inst->owned = false;
                break;
            case py::return_value_policy::reference_internal:
                value_slot = address;
                inst->owned = false;
                py::detail::keep_alive_impl(made, parent);
                break;
            default:
                throw py::cast_error("unhandled return_value_policy");
        }
        info->init_instance(inst, nullptr);
        return made.release();
    }
};

// What the binding layer runs for every new object of a class once its value
// is in place (class_<T>::init_instance, which looks the record up by name):
// give it a holder that owns the value, then register the instance. In that
// order, an allocation failure while registering leaves the value owned by
// the object, which frees it as it goes.
template <class T>
void init_instance(py::detail::instance *inst, const void *holder_ptr) {
    using Holder = typename py::class_<T>::holder_type;
    static_assert(std::is_same_v<Holder, std::unique_ptr<T>>, "written for the default holder");
    py::detail::value_and_holder v_h = inst->get_value_and_holder(registration<T>::info);
    if (holder_ptr != nullptr) {
        new (std::addressof(v_h.holder<Holder>()))
            Holder(std::move(*const_cast<Holder *>(static_cast<const Holder *>(holder_ptr))));
        v_h.set_holder_constructed();
    } else if (inst->owned) {
        new (std::addressof(v_h.holder<Holder>())) Holder(v_h.value_ptr<T>());
        v_h.set_holder_constructed();
    }
    if (!v_h.instance_registered()) {
        py::detail::register_instance(inst, v_h.value_ptr(), v_h.type);
        v_h.set_instance_registered();
    }
}

// A constructor from a function that returns the new value. The binding
// layer's own py::init(f) moves the value into the object and only then,
// outside its exception handling, registers the instance, so running out of
// memory there aborts the interpreter. Handing it the value in a holder makes
// it register the instance within the call, where an exception becomes
// MemoryError. The parameters are the function's own, so the generated
// signature is the same.
template <class F, class R, class... Args>
auto holder_init(F make, R (F::*)(Args...) const) {
    return py::init([make](Args... args) { return std::make_unique<R>(make(std::forward<Args>(args)...)); });
}

template <class F>
auto value_init(F make) {
    return holder_init(make, &F::operator());
}

#define TARVELO_INITIALIZED_CASTER(T)                                                            \
    template <>                                                                                  \
    class pybind11::detail::type_caster<T> : public initialized_caster<T> {};
TARVELO_FOR_EACH_CLASS(TARVELO_INITIALIZED_CASTER)
#undef TARVELO_INITIALIZED_CASTER
