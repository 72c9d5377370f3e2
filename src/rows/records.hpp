// One record per class that has an array layout: the class as a row of
// doubles, the kernel's own representation in the order of its fields, and
// everything the extensions and the Python side need to know of that row.
//
//     row_record<T>::layout       the row's shape (rows/loops.hpp)
//     row_record<T>::noun         what the Python side calls an array of them
//     row_record<T>::write/read   the object as its row and back, bit for bit,
//                                 so a round trip changes nothing
//     row_record<T>::form_defect  why a row of finite values has no exact
//                                 answer as a T, or nullptr
//     row_record<T>::in<K>        the row as kernel K's object (the filtered
//                                 or the rational kernel): every double
//                                 converts exactly
//
// The last two exist for the classes that the exact extensions read
// (exactly_read<T>). laid_out_classes lists every record: the conversions,
// the exact extensions and the Python side (tarvelo._arrays.row_records) all
// take their lists from it. A class with a layout is added by its binding,
// its record here, its entry in laid_out_classes and its stub.
#pragma once

#include <cstddef>
#include <type_traits>

#include "adapter/class_list.hpp"
#include "adapter/wrappers.hpp"
#include "rows/loops.hpp"
#include "rules/circle_rules.hpp"

template <class T>
struct row_record;

namespace rows {

// Why a row is refused, after the argument's name and a colon
// ("p: NaN or infinite value"). The Python side reads them from
// tarvelo._arrays.refusals, so its own checks say the same.
namespace refusal {
constexpr const char *non_finite = "NaN or infinite value";
constexpr const char *not_a_line = "not a line: a and b are both zero";
constexpr const char *no_direction = "no direction: its two points coincide";
constexpr const char *negative_squared_radius = "negative squared radius";
constexpr const char *no_orientation = "orientation other than 1 or -1";
constexpr const char *inverted = "inverted: a minimum exceeds its maximum";
constexpr const char *nan_point = "NaN coordinate: a point with a NaN lies on no side";
constexpr const char *degenerate_triangle = "degenerate triangle: its vertices are collinear";
}  // namespace refusal

template <class K>
typename K::Point_2 point_at(const double *row) {
    return typename K::Point_2(row[0], row[1]);
}

inline const char *inverted_box(const double *row) {
    return row[0] > row[2] || row[1] > row[3] ? refusal::inverted : nullptr;
}

}  // namespace rows

template <>
struct row_record<Point2> {
    static constexpr loops::Layout layout = loops::point;
    static constexpr const char *noun = "points";
    static void write(const Point2 &p, double *row) {
        row[0] = p.value.x();
        row[1] = p.value.y();
    }
    static Point2 read(const double *row) { return Point2{{row[0], row[1]}}; }
    static const char *form_defect(const double *) { return nullptr; }
    template <class K>
    static typename K::Point_2 in(const double *row) {
        return rows::point_at<K>(row);
    }
};

template <>
struct row_record<Vector2> {
    static constexpr loops::Layout layout = loops::point;
    static constexpr const char *noun = "vectors";
    static void write(const Vector2 &v, double *row) {
        row[0] = v.value.x();
        row[1] = v.value.y();
    }
    static Vector2 read(const double *row) { return Vector2{{row[0], row[1]}}; }
};

template <>
struct row_record<Direction2> {
    static constexpr loops::Layout layout = loops::point;
    static constexpr const char *noun = "directions";
    static void write(const Direction2 &d, double *row) {
        row[0] = d.value.dx();
        row[1] = d.value.dy();
    }
    static Direction2 read(const double *row) { return Direction2{{row[0], row[1]}}; }
};

// (a, b, c) of a·x + b·y + c = 0.
template <>
struct row_record<Line2> {
    static constexpr loops::Layout layout = loops::line;
    static constexpr const char *noun = "lines (a, b, c)";
    static void write(const Line2 &l, double *row) {
        row[0] = l.value.a();
        row[1] = l.value.b();
        row[2] = l.value.c();
    }
    static Line2 read(const double *row) { return Line2{{row[0], row[1], row[2]}}; }
    static const char *form_defect(const double *row) {
        return row[0] == 0 && row[1] == 0 ? rows::refusal::not_a_line : nullptr;
    }
    template <class K>
    static typename K::Line_2 in(const double *row) {
        return typename K::Line_2(row[0], row[1], row[2]);
    }
};

// (source, target). A segment whose endpoints coincide is a point; the
// kernel's functions handle it.
template <>
struct row_record<Segment2> {
    static constexpr loops::Layout layout = loops::segment;
    static constexpr const char *noun = "segments (source, target)";
    static void write(const Segment2 &s, double *row) {
        row[0] = s.value.source().x();
        row[1] = s.value.source().y();
        row[2] = s.value.target().x();
        row[3] = s.value.target().y();
    }
    static Segment2 read(const double *row) {
        return Segment2{{Kernel::Point_2(row[0], row[1]), Kernel::Point_2(row[2], row[3])}};
    }
    static const char *form_defect(const double *) { return nullptr; }
    template <class K>
    static typename K::Segment_2 in(const double *row) {
        return typename K::Segment_2(rows::point_at<K>(row), rows::point_at<K>(row + 2));
    }
};

// (source, second point), the two points a ray keeps.
template <>
struct row_record<Ray2> {
    static constexpr loops::Layout layout = loops::segment;
    static constexpr const char *noun = "rays (source, second point)";
    static void write(const Ray2 &r, double *row) {
        row[0] = r.value.source().x();
        row[1] = r.value.source().y();
        row[2] = r.value.second_point().x();
        row[3] = r.value.second_point().y();
    }
    static Ray2 read(const double *row) {
        return Ray2{{Kernel::Point_2(row[0], row[1]), Kernel::Point_2(row[2], row[3])}};
    }
    static const char *form_defect(const double *row) {
        return row[0] == row[2] && row[1] == row[3] ? rows::refusal::no_direction : nullptr;
    }
    template <class K>
    static typename K::Ray_2 in(const double *row) {
        return typename K::Ray_2(rows::point_at<K>(row), rows::point_at<K>(row + 2));
    }
};

// The three vertices. Degenerate triangles are accepted; the side tests,
// which have no answer for them, refuse them on their own.
template <>
struct row_record<Triangle2> {
    static constexpr loops::Layout layout = loops::triangle;
    static constexpr const char *noun = "triangles";
    static void write(const Triangle2 &t, double *row) {
        for (int i = 0; i < 3; ++i) {
            row[2 * i] = t.value.vertex(i).x();
            row[2 * i + 1] = t.value.vertex(i).y();
        }
    }
    static Triangle2 read(const double *row) {
        return Triangle2{{{row[0], row[1]}, {row[2], row[3]}, {row[4], row[5]}}};
    }
    static const char *form_defect(const double *) { return nullptr; }
    template <class K>
    static typename K::Triangle_2 in(const double *row) {
        return typename K::Triangle_2(rows::point_at<K>(row), rows::point_at<K>(row + 2), rows::point_at<K>(row + 4));
    }
};

// (cx, cy, squared radius, orientation): the orientation as -1.0, 0.0 or 1.0
// (0 for the circumcircle of collinear points); read back by its sign, NaN
// counting as 0. A circle of squared radius 0 is its centre.
template <>
struct row_record<Circle2> {
    static constexpr loops::Layout layout = loops::circle;
    static constexpr const char *noun = "circles (cx, cy, squared radius, orientation)";
    static void write(const Circle2 &c, double *row) {
        row[0] = c.value.center().x();
        row[1] = c.value.center().y();
        row[2] = c.value.squared_radius();
        row[3] = static_cast<double>(static_cast<int>(c.value.orientation()));
    }
    static Circle2 read(const double *row) {
        return Circle2{{{row[0], row[1]}, row[2], circle_orientation_from_row(row[3])}};
    }
    static const char *form_defect(const double *row) {
        if (row[2] < 0) return rows::refusal::negative_squared_radius;
        if (row[3] != 1 && row[3] != -1) return rows::refusal::no_orientation;
        return nullptr;
    }
    template <class K>
    static typename K::Circle_2 in(const double *row) {
        return typename K::Circle_2(rows::point_at<K>(row), row[2], circle_orientation_from_row(row[3]));
    }
};

// (xmin, ymin, xmax, ymax): the two stored corners, taken as they are, so a
// row whose minimum exceeds its maximum is an inverted rectangle like the
// one IsoRectangle2(left, right, bottom, top) builds; the exact extensions
// refuse it.
template <>
struct row_record<IsoRectangle2> {
    static constexpr loops::Layout layout = loops::box;
    static constexpr const char *noun = "iso-rectangles (xmin, ymin, xmax, ymax)";
    static void write(const IsoRectangle2 &r, double *row) {
        row[0] = r.value.xmin();
        row[1] = r.value.ymin();
        row[2] = r.value.xmax();
        row[3] = r.value.ymax();
    }
    static IsoRectangle2 read(const double *row) { return IsoRectangle2{{{row[0], row[1]}, {row[2], row[3]}, 0}}; }
    static const char *form_defect(const double *row) { return rows::inverted_box(row); }
    template <class K>
    static typename K::Iso_rectangle_2 in(const double *row) {
        return typename K::Iso_rectangle_2(rows::point_at<K>(row), rows::point_at<K>(row + 2), 0);
    }
};

// (xmin, ymin, xmax, ymax). Read into a kernel as the iso-rectangle with its
// bounds, which is what the library's own box functions do too; they do it
// outside the filtered kernel's predicates, which would then not be exact.
template <>
struct row_record<Bbox2> {
    static constexpr loops::Layout layout = loops::box;
    static constexpr const char *noun = "boxes (xmin, ymin, xmax, ymax)";
    static void write(const Bbox2 &b, double *row) {
        row[0] = b.value.xmin();
        row[1] = b.value.ymin();
        row[2] = b.value.xmax();
        row[3] = b.value.ymax();
    }
    static Bbox2 read(const double *row) { return Bbox2{{row[0], row[1], row[2], row[3]}}; }
    static const char *form_defect(const double *row) { return rows::inverted_box(row); }
    template <class K>
    static typename K::Iso_rectangle_2 in(const double *row) {
        return row_record<IsoRectangle2>::in<K>(row);
    }
};

// (x, y, weight).
template <>
struct row_record<WeightedPoint2> {
    static constexpr loops::Layout layout = loops::weighted_point;
    static constexpr const char *noun = "weighted points (x, y, weight)";
    static void write(const WeightedPoint2 &w, double *row) {
        row[0] = w.value.point().x();
        row[1] = w.value.point().y();
        row[2] = w.value.weight();
    }
    static WeightedPoint2 read(const double *row) { return WeightedPoint2{{{row[0], row[1]}, row[2]}}; }
};

// Every class with a record, in the order the Python side and the exact
// extensions' messages list them.
using laid_out_classes = class_list<Point2, Vector2, Direction2, Line2, Segment2, Ray2, Triangle2, IsoRectangle2,
                                    Bbox2, Circle2, WeightedPoint2>;

// Whether the exact extensions read rows of class T: its record says what
// makes a row refused and how a row reads into a kernel.
template <class T, class = void>
struct has_kernel_reading : std::false_type {};
template <class T>
struct has_kernel_reading<T, std::void_t<decltype(&row_record<T>::form_defect)>> : std::true_type {};
// The same with one parameter, as kept_t takes it.
template <class T>
struct exactly_read : has_kernel_reading<T> {};

using exactly_read_classes = kept_t<exactly_read, laid_out_classes>;

namespace rows {

// Zero when every value of the row is finite, NaN otherwise: v * 0 is a zero
// for every finite v and NaN for an infinity or a NaN. Summed over all the
// operands of a row, one comparison tests them all, with no branch per value.
inline double zero_unless_non_finite(const double *row, std::size_t n) {
    double zeros = 0;
    for (std::size_t i = 0; i < n; ++i) zeros += row[i] * 0.0;
    return zeros;
}

// The reason a row of class T is refused, or nullptr.
template <class T>
const char *defect(const double *row) {
    if (zero_unless_non_finite(row, loops::width(row_record<T>::layout)) != 0) return refusal::non_finite;
    return row_record<T>::form_defect(row);
}

}  // namespace rows
