// The operations of tarvelo._arrays, each a row operation of rows/loops.hpp
// that applies one rule of src/rules (or the kernel function the scalar
// method calls) to a row, so each row gives the scalar method's bits.
#pragma once

#include <CGAL/Bbox_2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "adapter/wrappers.hpp"
#include "rows/loops.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "rules/affine.hpp"
#include "rules/box_rules.hpp"
#include "rules/circle_rules.hpp"
#include "rules/distance_rules.hpp"
#include "rules/sign_rules.hpp"
#include "rules/triangle_rules.hpp"
#include "rules/xy.hpp"

namespace array_operations {

using loops::Layout;
using Point = Kernel::Point_2;

struct Orientation {
    static constexpr std::array<Layout, 3> operands{loops::point, loops::point, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = std::int8_t;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        store(out, 1, orientation_of(row[0][0], row[0][1], row[1][0], row[1][1], row[2][0], row[2][1]));
    }
};

struct SquaredDistance {
    static constexpr std::array<Layout, 2> operands{loops::point, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        *out = CGAL::squared_distanceC2(row[0][0], row[0][1], row[1][0], row[1][1]);
    }
};

// The squared distance from each point (operand 0) to a shape of class
// Shape (operand 1), by the pair's rule of rules/distance_rules.hpp.
template <class Shape, auto rule>
struct PointAndShapeDistance {
    static constexpr std::array<Layout, 2> operands{loops::point, row_record<Shape>::layout};
    static constexpr Layout result = loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        *out = rule(rows::point_at<Kernel>(row[0]), row_record<Shape>::read(row[1]).value);
    }
};

// The image of each point or vector (Value: Kernel::Point_2 or
// Kernel::Vector_2), as its transform method gives it.
template <class Value>
struct Image {
    static constexpr std::array<Layout, 1> operands{loops::point};
    static constexpr Layout result = loops::point;
    using Result = double;
    AffTransformation2 t;
    void operator()(const double *const row[], Result *out) const {
        const Value image = affine::image(t, Value(row[0][0], row[0][1]));
        out[0] = image.x();
        out[1] = image.y();
    }
};

// The orientation of a triangle's vertices, as Triangle2.orientation gives it.
struct TriangleOrientation {
    static constexpr std::array<Layout, 1> operands{loops::triangle};
    static constexpr Layout result = loops::scalar;
    using Result = std::int8_t;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        const C *v = row[0];
        store(out, 1, orientation_of(v[0], v[1], v[2], v[3], v[4], v[5]));
    }
};

// The three-point Circle2 constructor, as (centre, squared radius,
// orientation) rows, or the centres alone.
template <bool centers_only>
struct Circumcircle {
    static constexpr std::array<Layout, 1> operands{loops::triangle};
    static constexpr Layout result = centers_only ? loops::point : loops::circle;
    using Result = double;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        const C *v = row[0];
        const auto c = circumcircle(row_point(v, 0), row_point(v, 1), row_point(v, 2));
        constexpr std::size_t stride = loops::width(result);
        store(out, stride, c.center.x);
        store(out + 1, stride, c.center.y);
        if constexpr (!centers_only) {
            store(out + 2, stride, c.squared_radius);
            store(out + 3, stride, c.orientation);
        }
    }
};

// A rule of a shape against a point, as the shape's method applies it: the
// shape of row[0] in its class's layout, the point of row[1].
template <class Shape, auto rule>
struct ShapeAndPoint {
    static constexpr std::array<Layout, 2> operands{row_record<Shape>::layout, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = loops::element_of<decltype(rule(std::declval<const decltype(Shape::value) &>(),
                                                   std::declval<const Point &>()))>;
    void operator()(const double *const row[], Result *out) const {
        *out = static_cast<Result>(rule(row_record<Shape>::read(row[0]).value, rows::point_at<Kernel>(row[1])));
    }
};

// A side test of a triangle against a point, the oriented or the bounded
// one of rules/triangle_rules.hpp, for either coordinate type.
template <bool oriented>
struct TriangleAndPoint {
    static constexpr std::array<Layout, 2> operands{loops::triangle, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = std::int8_t;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        const xy<C> v0 = row_point(row[0], 0), v1 = row_point(row[0], 1), v2 = row_point(row[0], 2),
                    p = row_point(row[1], 0);
        if constexpr (oriented)
            store(out, 1, triangle_oriented_side(v0, v1, v2, p));
        else
            store(out, 1, triangle_bounded_side(v0, v1, v2, p));
    }
};

// A side test that refuses a point with a NaN coordinate (operand 1), as
// tarvelo.exact and the polygons do. Each comparison with a NaN is false, so
// the kernel's answer for such a point is no side at all, only what the
// rule's branches make of false: inside a triangle, outside a rectangle, on
// a circle. The scalar methods keep that answer; the array functions say
// which row has no answer.
template <class Op>
struct RefusingNaNPoints : Op {
    template <class C>
    void operator()(const C *const row[], typename Op::Result *out, loops::index_t i) const {
        const auto nan = either_nan(row[1][0], row[1][1]);
        if (!none(nan)) throw rows::BadRow{{1, rows::refusal::nan_point}, i + first_true(nan)};
        Op::operator()(row, out);
    }
};

// A measure of each shape: a number, or a box (xmin, ymin, xmax, ymax) when
// the rule gives one.
template <class Shape, auto rule>
struct Measure {
    using Value = decltype(rule(std::declval<const decltype(Shape::value) &>()));
    static constexpr bool gives_box = std::is_same_v<Value, CGAL::Bbox_2>;
    static constexpr std::array<Layout, 1> operands{row_record<Shape>::layout};
    static constexpr Layout result = gives_box ? loops::box : loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        const Value value = rule(row_record<Shape>::read(row[0]).value);
        if constexpr (gives_box)
            row_record<Bbox2>::write(Bbox2{value}, out);
        else
            *out = value;
    }
};

struct BoxesOverlap {
    static constexpr std::array<Layout, 2> operands{loops::box, loops::box};
    static constexpr Layout result = loops::scalar;
    using Result = bool;
    void operator()(const double *const row[], Result *out) const {
        *out = boxes_overlap(row_record<Bbox2>::read(row[0]).value, row_record<Bbox2>::read(row[1]).value);
    }
};

}  // namespace array_operations
