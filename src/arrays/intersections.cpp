// do_intersect, intersection and the overlap area of pairs of rows, by the
// double kernel's own functions (CGAL's Intersections_2 on
// Simple_cartesian<double>), for the pairs met in bulk: triangle-triangle,
// segment-triangle, segment-rectangle and box-box. Rows with a NaN or
// infinite value, inverted rectangles and boxes, and, for two triangles,
// degenerate ones (the kernel's precondition) are refused by row.
#include "arrays/intersections.hpp"

#include <pybind11/numpy.h>

#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/intersections.h>
// Not included by the header above; it needs that header's optional first.
#include <CGAL/Intersections_2/Bbox_2_Bbox_2.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "exact/answers.hpp"
#include "rows/loops.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "rules/sign_rules.hpp"

namespace {

// The refusal of operand k of class T in row i, or nothing.
template <class T>
void refuse_defect(const double *row, int k, loops::index_t i) {
    if (const char *reason = rows::defect<T>(row)) throw rows::BadRow{{k, reason}, i};
}

// Both operands read and checked; two triangles must not be degenerate.
template <class A, class B>
struct RowPair {
    static constexpr std::array<loops::Layout, 2> operands{row_record<A>::layout, row_record<B>::layout};
    static auto read(const double *const row[], loops::index_t i) {
        refuse_defect<A>(row[0], 0, i);
        refuse_defect<B>(row[1], 1, i);
        if constexpr (std::is_same_v<A, Triangle2> && std::is_same_v<B, Triangle2>)
            for (int k = 0; k < 2; ++k) {
                const double *v = row[k];
                if (orientation_of(v[0], v[1], v[2], v[3], v[4], v[5]) == 0)
                    throw rows::BadRow{{k, rows::refusal::degenerate_triangle}, i};
            }
        return std::make_pair(row_record<A>::read(row[0]).value, row_record<B>::read(row[1]).value);
    }
};

template <class A, class B>
struct Meet : RowPair<A, B> {
    static constexpr loops::Layout result = loops::scalar;
    using Result = bool;
    void operator()(const double *const row[], Result *out, loops::index_t i) const {
        const auto [a, b] = RowPair<A, B>::read(row, i);
        *out = CGAL::do_intersect(a, b);
    }
};

// The intersection as up to `most` points (x, y) in the order the kernel
// gives them, NaN after the last, then a row (count, NaN): 0 when the
// operands do not meet, 1 for a point, 2 for a segment (source, target), 3
// for a triangle, more for a polygon's corners. Two boxes give their common
// box, as (xmin, ymin), (xmax, ymax), (1, NaN).
template <class A, class B, int most>
struct Intersection : RowPair<A, B> {
    static constexpr loops::Layout result{most + 1, 2};
    using Result = double;
    void operator()(const double *const row[], Result *out, loops::index_t i) const {
        const auto [a, b] = RowPair<A, B>::read(row, i);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int k = 0; k < 2 * (most + 1); ++k) out[k] = nan;
        int count = 0;
        const auto put = [&](const Kernel::Point_2 &p) {
            out[2 * count] = p.x();
            out[2 * count + 1] = p.y();
            ++count;
        };
        if (const auto answer = CGAL::intersection(a, b)) {
            exact_rules::visit_answer(
                [&](const auto &shape) {
                    using Shape = std::decay_t<decltype(shape)>;
                    if constexpr (std::is_same_v<Shape, Kernel::Point_2>) {
                        put(shape);
                    } else if constexpr (std::is_same_v<Shape, Kernel::Segment_2>) {
                        put(shape.source());
                        put(shape.target());
                    } else if constexpr (std::is_same_v<Shape, Kernel::Triangle_2>) {
                        for (int k = 0; k < 3; ++k) put(shape.vertex(k));
                    } else if constexpr (std::is_same_v<Shape, CGAL::Bbox_2>) {
                        put(Kernel::Point_2(shape.xmin(), shape.ymin()));
                        put(Kernel::Point_2(shape.xmax(), shape.ymax()));
                        count = 1;
                    } else {
                        for (const Kernel::Point_2 &p : shape)
                            if (count < most) put(p);
                    }
                },
                *answer);
        }
        out[2 * most] = count;
    }
};

// The area of the intersection of two triangles: 0 when it is empty, a
// point or a segment; else the absolute value of the kernel's area of the
// intersection it gives, Triangle_2::area for a triangle and polygon_area_2
// (a fan of triangles from the first corner) for a polygon, in doubles.
struct TriangleOverlapArea : RowPair<Triangle2, Triangle2> {
    static constexpr loops::Layout result = loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out, loops::index_t i) const {
        const auto [a, b] = read(row, i);
        double area = 0.0;
        if (const auto answer = CGAL::intersection(a, b)) {
            exact_rules::visit_answer(
                [&](const auto &shape) {
                    using Shape = std::decay_t<decltype(shape)>;
                    if constexpr (std::is_same_v<Shape, Kernel::Triangle_2>)
                        area = std::fabs(shape.area());
                    else if constexpr (std::is_same_v<Shape, std::vector<Kernel::Point_2>>)
                        area = std::fabs(CGAL::polygon_area_2(shape.begin(), shape.end(), Kernel()));
                },
                *answer);
        }
        *out = area;
    }
};

// One pair's function over the rows a and b of lead_ndim lead axes.
template <class Op>
void def_pair(py::module_ &m, const char *name) {
    m.def(name, [](int n, const py::array &a, const py::array &b) { return loops::apply(Op{}, n, a, b); },
          py::arg("lead_ndim"), py::arg("a"), py::arg("b"));
}

}  // namespace

void register_intersections(py::module_ &m) {
    def_pair<Meet<Triangle2, Triangle2>>(m, "triangles_do_intersect");
    def_pair<Meet<Segment2, Triangle2>>(m, "segment_triangle_do_intersect");
    def_pair<Meet<Segment2, IsoRectangle2>>(m, "segment_rectangle_do_intersect");
    def_pair<Meet<Bbox2, Bbox2>>(m, "boxes_do_intersect");
    def_pair<Intersection<Triangle2, Triangle2, 6>>(m, "triangles_intersection");
    def_pair<Intersection<Segment2, Triangle2, 2>>(m, "segment_triangle_intersection");
    def_pair<Intersection<Segment2, IsoRectangle2, 2>>(m, "segment_rectangle_intersection");
    def_pair<Intersection<Bbox2, Bbox2, 2>>(m, "boxes_intersection");
    def_pair<TriangleOverlapArea>(m, "triangle_overlap_area");
}
