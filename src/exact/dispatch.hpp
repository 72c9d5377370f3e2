// Calls on two objects of any of a list of classes: the class of each
// argument found among the core classes (subclasses included), its row
// checked, and a function called with both classes as types.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "common/value_class.hpp"
#include "exact/shapes.hpp"

namespace exact {

template <class... T>
struct class_list {};

template <class T>
struct tag {
    using type = T;
};

template <class T>
bool is_instance(py::handle h) {
    return PyObject_TypeCheck(h.ptr(), registration<T>::info->type) != 0;
}

template <class... T>
std::string class_names(class_list<T...>) {
    std::string names;
    ((names += (names.empty() ? "" : ", ") + std::string(registration<T>::info->type->tp_name)), ...);
    return names;
}

// f(tag<T>{}) for the class T of `object` among the list's.
template <class... T, class F>
py::object with_class(py::handle object, const char *name, class_list<T...> list, F &&f) {
    py::object result;
    const bool found = ((is_instance<T>(object) ? (result = f(tag<T>{}), true) : false) || ...);
    if (!found)
        throw py::type_error(std::string(name) + ": expected one of " + class_names(list) + ", got " +
                             Py_TYPE(object.ptr())->tp_name);
    return result;
}

// f(a's row, b's row, tag<A>{}, tag<B>{}), both rows checked.
template <class List, class F>
py::object with_checked_pair(py::handle a, py::handle b, List list, F &&f) {
    return with_class(a, "a", list, [&](auto a_tag) {
        using A = typename decltype(a_tag)::type;
        const checked_row<A> a_row(py::cast<const A &>(a), "a");
        return with_class(b, "b", list, [&](auto b_tag) {
            using B = typename decltype(b_tag)::type;
            const checked_row<B> b_row(py::cast<const B &>(b), "b");
            return f(a_row.values, b_row.values, a_tag, b_tag);
        });
    });
}

}  // namespace exact
