// The kernel objects of tarvelo.exact, read from the rows of the array
// layouts (rows/records.hpp): an object argument is first written as its
// one row, so objects and arrays go through the same checks and the same
// conversions. Every double converts exactly into the kernel it is read into:
// the filtered kernel for predicates, the rational kernel for constructions.
//
// A row the exact answer cannot be defined for is refused before any kernel
// code sees it: the rational kernel cannot represent NaN or infinity (GMP
// stops the process on them), and a line with a = b = 0, a ray whose two
// points coincide, a circle with a negative squared radius or no orientation,
// or a rectangle whose minimum exceeds its maximum is not the shape the
// kernel's functions are written for.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Gmpq.h>
#include <CGAL/Simple_cartesian.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

#include "adapter/wrappers.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/loops.hpp"
#include "rows/records.hpp"

namespace exact_rules {

namespace py = pybind11;

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;
using Rational = CGAL::Simple_cartesian<CGAL::Gmpq>;

// An operand refused (its index), with the reason, which follows the
// argument's name and a colon ("p: NaN or infinite value").
struct Defect {
    int operand;
    const char *reason;
};

// Zero when every value of the row is finite, NaN otherwise: v * 0 is a zero
// for every finite v and NaN for an infinity or a NaN. Summed over all the
// operands of a row, one comparison tests them all, with no branch per value.
inline double zero_unless_non_finite(const double *row, std::size_t n) {
    double zeros = 0;
    for (std::size_t i = 0; i < n; ++i) zeros += row[i] * 0.0;
    return zeros;
}

// shape<T>: for the core class T, its row layout, the reason a row of finite
// values is refused (nullptr when it is not) and the kernel object a valid
// row is in kernel K.
template <class T>
struct shape;

constexpr const char *non_finite = "NaN or infinite value";

// The reason a row of class T is refused, or nullptr.
template <class T>
const char *defect(const double *row) {
    if (zero_unless_non_finite(row, loops::width(shape<T>::layout)) != 0) return non_finite;
    return shape<T>::form_defect(row);
}

template <class K>
typename K::Point_2 point_at(const double *row) {
    return typename K::Point_2(row[0], row[1]);
}

template <>
struct shape<Point2> {
    static constexpr loops::Layout layout = loops::point;
    static const char *form_defect(const double *) { return nullptr; }
    template <class K>
    static typename K::Point_2 in(const double *row) {
        return point_at<K>(row);
    }
};

template <>
struct shape<Line2> {
    static constexpr loops::Layout layout = loops::line;
    static const char *form_defect(const double *row) {
        return row[0] == 0 && row[1] == 0 ? "not a line: a and b are both zero" : nullptr;
    }
    template <class K>
    static typename K::Line_2 in(const double *row) {
        return typename K::Line_2(row[0], row[1], row[2]);
    }
};

// A segment whose endpoints coincide is a point; the kernel's functions
// handle it.
template <>
struct shape<Segment2> {
    static constexpr loops::Layout layout = loops::segment;
    static const char *form_defect(const double *) { return nullptr; }
    template <class K>
    static typename K::Segment_2 in(const double *row) {
        return typename K::Segment_2(point_at<K>(row), point_at<K>(row + 2));
    }
};

template <>
struct shape<Ray2> {
    static constexpr loops::Layout layout = loops::segment;
    static const char *form_defect(const double *row) {
        return row[0] == row[2] && row[1] == row[3] ? "no direction: its two points coincide" : nullptr;
    }
    template <class K>
    static typename K::Ray_2 in(const double *row) {
        return typename K::Ray_2(point_at<K>(row), point_at<K>(row + 2));
    }
};

// Degenerate triangles are accepted here; the side tests, which have no
// answer for them, refuse them on their own.
template <>
struct shape<Triangle2> {
    static constexpr loops::Layout layout = loops::triangle;
    static const char *form_defect(const double *) { return nullptr; }
    template <class K>
    static typename K::Triangle_2 in(const double *row) {
        return typename K::Triangle_2(point_at<K>(row), point_at<K>(row + 2), point_at<K>(row + 4));
    }
};

// A circle of squared radius 0 is its centre.
template <>
struct shape<Circle2> {
    static constexpr loops::Layout layout = loops::circle;
    static const char *form_defect(const double *row) {
        if (row[2] < 0) return "negative squared radius";
        if (row[3] != 1 && row[3] != -1) return "orientation other than 1 or -1";
        return nullptr;
    }
    template <class K>
    static typename K::Circle_2 in(const double *row) {
        return typename K::Circle_2(point_at<K>(row), row[2], circle_orientation_from_row(row[3]));
    }
};

inline const char *inverted_box(const double *row) {
    return row[0] > row[2] || row[1] > row[3] ? "inverted: a minimum exceeds its maximum" : nullptr;
}

template <>
struct shape<IsoRectangle2> {
    static constexpr loops::Layout layout = loops::box;
    static const char *form_defect(const double *row) { return inverted_box(row); }
    template <class K>
    static typename K::Iso_rectangle_2 in(const double *row) {
        return typename K::Iso_rectangle_2(point_at<K>(row), point_at<K>(row + 2), 0);
    }
};

// A box is read as the kernel's iso-rectangle with its bounds, which is what
// the library's own box functions do too; they do it outside the filtered
// kernel's predicates, which would then not be exact.
template <>
struct shape<Bbox2> {
    static constexpr loops::Layout layout = loops::box;
    static const char *form_defect(const double *row) { return inverted_box(row); }
    template <class K>
    static typename K::Iso_rectangle_2 in(const double *row) {
        return shape<IsoRectangle2>::in<K>(row);
    }
};

// An argument of class T as its row, refused with a ValueError naming it.
template <class T>
struct checked_row {
    double values[loops::width(shape<T>::layout)];

    checked_row(const T &object, const char *name) {
        row_record<T>::write(object, values);
        if (const char *reason = defect<T>(values)) throw py::value_error(std::string(name) + ": " + reason);
    }
};

// A row refused inside an array loop: the defect and the row's index in C
// order of the broadcast lead shape. The tarvelo.exact side turns it into a
// ValueError naming the argument and its row.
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

}  // namespace exact_rules
