// Calls on two objects of any of a list of classes: the class of each
// argument found among the core classes (subclasses included), its row
// checked, and a function called with both classes as types.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <type_traits>

#include "adapter/type_record.hpp"
#include "exact/kernels.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"

namespace exact_rules {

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
    if (!with_class_of(Py_TYPE(object.ptr()), list, [&](auto tag) { result = f(tag); }))
        throw py::type_error(std::string(name) + ": expected one of " + class_names(list) + ", got " +
                             Py_TYPE(object.ptr())->tp_name);
    return result;
}

template <class T>
constexpr bool is_rectangle = std::is_same_v<T, IsoRectangle2> || std::is_same_v<T, Bbox2>;

// f(tag<U>{}, row') (f answering one type for every U) for what the object of class T in `row` is as a point
// set, read against an object of class Other: a segment whose endpoints
// coincide is that point, a degenerate triangle the segment between its
// extreme vertices (or its one point), a rectangle of zero width or height
// the segment between its corners (or its one point). CGAL's intersection
// and distance code divides by a segment's extent or asserts on collinear
// vertices for the first two, and a rectangle meets a triangle through its
// two halves, which need its width and height (intersection.cpp); given as
// what they are, the answer (the set, the distance) is the same. Two
// exceptions keep the class's own rules: a rectangle against a rectangle
// (their intersection is a rectangle, degenerate or not), and a segment or
// rectangle against a circle (do_intersect's rule for the class, a disk
// against a segment and a curve against a rectangle, holds for every extent
// in CGAL's code).
template <class T, class Other, class F>
auto as_proper(const double *row, F &&f) {
    constexpr bool against_circle = std::is_same_v<Other, Circle2>;
    if constexpr (std::is_same_v<T, Segment2> && !against_circle) {
        if (row[0] == row[2] && row[1] == row[3]) return f(tag<Point2>{}, row);
    } else if constexpr (std::is_same_v<T, Triangle2>) {
        const auto t = row_record<Triangle2>::in<Epick>(row);
        if (Epick().orientation_2_object()(t.vertex(0), t.vertex(1), t.vertex(2)) == CGAL::COLLINEAR) {
            const auto lexicographic = [&](int i, int j) {
                return row[2 * i] < row[2 * j] || (row[2 * i] == row[2 * j] && row[2 * i + 1] < row[2 * j + 1]);
            };
            int lo = 0, hi = 0;
            for (int i = 1; i < 3; ++i) {
                if (lexicographic(i, lo)) lo = i;
                if (lexicographic(hi, i)) hi = i;
            }
            const double hull[4] = {row[2 * lo], row[2 * lo + 1], row[2 * hi], row[2 * hi + 1]};
            if (hull[0] == hull[2] && hull[1] == hull[3]) return f(tag<Point2>{}, hull);
            return f(tag<Segment2>{}, hull);
        }
    } else if constexpr (is_rectangle<T> && !is_rectangle<Other> && !against_circle) {
        // The row (xmin, ymin, xmax, ymax) read as a segment is the diagonal
        // from corner to corner, the whole rectangle when it is flat.
        if (row[0] == row[2] && row[1] == row[3]) return f(tag<Point2>{}, row);
        if (row[0] == row[2] || row[1] == row[3]) return f(tag<Segment2>{}, row);
    }
    return f(tag<T>{}, row);
}

// f(a, b) with the rows a of class A and b of class B read into kernel K as
// what they are as point sets (as_proper).
template <class K, class A, class B, class F>
auto with_proper_pair(const double *a, const double *b, F &&f) {
    return as_proper<A, B>(a, [&](auto a_set, const double *a_row) {
        return as_proper<B, A>(b, [&](auto b_set, const double *b_row) {
            return f(row_record<typename decltype(a_set)::type>::template in<K>(a_row),
                     row_record<typename decltype(b_set)::type>::template in<K>(b_row));
        });
    });
}

// f(a's row, b's row, tag<A>{}, tag<B>{}), both rows checked, as one
// computation of GMP's memory (rows/gmp_memory.hpp).
template <class List, class F>
py::object with_checked_pair(py::handle a, py::handle b, List list, F &&f) {
    const gmp_memory::Computation computation;
    py::object result = with_class(a, "a", list, [&](auto a_tag) {
        using A = typename decltype(a_tag)::type;
        const rows::checked_row<A> a_row(py::cast<const A &>(a), "a");
        return with_class(b, "b", list, [&](auto b_tag) {
            using B = typename decltype(b_tag)::type;
            const rows::checked_row<B> b_row(py::cast<const B &>(b), "b");
            return f(a_row.values, b_row.values, a_tag, b_tag);
        });
    });
    computation.done();
    return result;
}

}  // namespace exact_rules
