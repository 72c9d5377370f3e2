// intersection(a, b): the library's intersection computed in rational
// arithmetic, every coordinate of the result then rounded once to the
// nearest double. The segment rows first ask the filtered kernel whether the
// segments meet, so pairs that do not cost no rational arithmetic.
#include <CGAL/convex_hull_2.h>
#include <CGAL/intersections.h>

#include <boost/variant/static_visitor.hpp>

#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include "exact/answers.hpp"
#include "exact/dispatch.hpp"
#include "exact/filtered_rounding.hpp"
#include "exact/registry.hpp"
#include "exact/rules.hpp"
#include "exact/segment_meeting.hpp"
#include "exact/segments.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/nearest_double.hpp"

namespace exact_rules {
namespace {

// The pairs the library constructs an intersection for: a circle only with a
// point, a box neither with a line nor with a ray.
template <class A, class B>
constexpr bool constructed() {
    constexpr bool circle = std::is_same_v<A, Circle2> || std::is_same_v<B, Circle2>;
    constexpr bool point = std::is_same_v<A, Point2> || std::is_same_v<B, Point2>;
    constexpr bool box = std::is_same_v<A, Bbox2> || std::is_same_v<B, Bbox2>;
    constexpr bool unbounded = std::is_same_v<A, Line2> || std::is_same_v<B, Line2> || std::is_same_v<A, Ray2> ||
                               std::is_same_v<B, Ray2>;
    if (circle) return point;
    return !(box && unbounded);
}

Kernel::Point_2 rounded(const Rational::Point_2 &p) {
    return {rows::nearest_double(p.x()), rows::nearest_double(p.y())};
}

// Each kind of result as the core class holding its rounded coordinates. Two
// boxes meet in a box (the library's Bbox_2 result); every other rectangle is
// an IsoRectangle2.
struct ToPython : boost::static_visitor<py::object> {
    bool boxes;

    py::object operator()(const Rational::Point_2 &p) const { return py::cast(Point2{rounded(p)}); }
    py::object operator()(const Rational::Segment_2 &s) const {
        return py::cast(Segment2{{rounded(s.source()), rounded(s.target())}});
    }
    py::object operator()(const Rational::Ray_2 &r) const {
        return py::cast(Ray2{{rounded(r.source()), rounded(r.second_point())}});
    }
    py::object operator()(const Rational::Line_2 &l) const {
        return py::cast(
            Line2{{rows::nearest_double(l.a()), rows::nearest_double(l.b()), rows::nearest_double(l.c())}});
    }
    py::object operator()(const Rational::Triangle_2 &t) const {
        return py::cast(Triangle2{{rounded(t.vertex(0)), rounded(t.vertex(1)), rounded(t.vertex(2))}});
    }
    py::object operator()(const Rational::Iso_rectangle_2 &r) const {
        const Kernel::Point_2 lo = rounded(r.min()), hi = rounded(r.max());
        if (boxes) return py::cast(Bbox2{{lo.x(), lo.y(), hi.x(), hi.y()}});
        return py::cast(IsoRectangle2{{lo, hi, 0}});
    }
    py::object operator()(const std::vector<Rational::Point_2> &polygon) const {
        py::list points;
        for (const Rational::Point_2 &p : polygon) points.append(Point2{rounded(p)});
        return std::move(points);
    }
};

// The vertices of an intersection that is a point or a convex polygon.
struct Vertices : boost::static_visitor<void> {
    std::vector<Rational::Point_2> &into;

    void operator()(const Rational::Point_2 &p) const { into.push_back(p); }
    void operator()(const Rational::Segment_2 &s) const { into.insert(into.end(), {s.source(), s.target()}); }
    void operator()(const Rational::Triangle_2 &t) const {
        into.insert(into.end(), {t.vertex(0), t.vertex(1), t.vertex(2)});
    }
    void operator()(const std::vector<Rational::Point_2> &polygon) const {
        into.insert(into.end(), polygon.begin(), polygon.end());
    }
};

// CGAL's triangle-rectangle intersection (Iso_rectangle_2_Triangle_2)
// walks the triangle's edges around the rectangle's sides and keeps only
// the points where they cross: where an edge runs along a side or through a
// corner it repeats corners, adds the whole rectangle or loses the answer.
// The rectangle is the union of two triangles and the intersection is
// convex, so it is the convex hull of the library's two triangle-triangle
// intersections, which hold in every such case. The rectangle has width
// and height here (as_proper).
py::object triangle_rectangle_intersection(const Rational::Triangle_2 &t, const Rational::Iso_rectangle_2 &r,
                                           const ToPython &to_python) {
    std::vector<Rational::Point_2> vertices;
    for (const Rational::Triangle_2 &half : {Rational::Triangle_2(r.vertex(0), r.vertex(1), r.vertex(2)),
                                             Rational::Triangle_2(r.vertex(0), r.vertex(2), r.vertex(3))}) {
        if (const auto result = CGAL::intersection(t, half)) visit_answer(Vertices{{}, vertices}, *result);
    }
    std::vector<Rational::Point_2> hull;
    CGAL::convex_hull_2(vertices.begin(), vertices.end(), std::back_inserter(hull));
    switch (hull.size()) {
    case 0:
        return py::none();
    case 1:
        return to_python(hull[0]);
    case 2:
        return to_python(Rational::Segment_2(hull[0], hull[1]));
    case 3:
        return to_python(Rational::Triangle_2(hull[0], hull[1], hull[2]));
    default:
        return to_python(hull);
    }
}

// CGAL's ray-segment intersection (Ray_2_Segment_2), for a segment along
// the ray's line and a ray that points towards smaller x (or, for a steep
// segment, smaller y), returns the part of the segment behind the ray's
// source: it pairs the source with the segment's larger end where the
// smaller one is meant. Mirroring both shapes in the axes along which the
// ray points backwards, an exact change of sign, makes the ray point
// towards larger x and y, where the library is right; the answer is
// mirrored back.
struct Mirrored : boost::static_visitor<py::object> {
    const ToPython &to_python;
    const Rational::Aff_transformation_2 &mirror;

    template <class Answer>
    py::object operator()(const Answer &answer) const {
        return to_python(answer.transform(mirror));
    }
};

py::object ray_segment_intersection(const Rational::Ray_2 &r, const Rational::Segment_2 &s,
                                    const ToPython &to_python) {
    const Rational::Vector_2 d = r.to_vector();
    const Rational::Aff_transformation_2 mirror(d.x() < 0 ? -1 : 1, 0, 0, d.y() < 0 ? -1 : 1);
    const auto result = CGAL::intersection(r.transform(mirror), s.transform(mirror));
    if (!result) return py::none();
    return visit_answer(Mirrored{{}, to_python, mirror}, *result);
}

// The intersection of two point sets, with the workarounds above for the
// pairs where the library's construction is wrong.
template <class First, class Second, class A, class B>
constexpr bool is_pair = std::is_same_v<A, First> && std::is_same_v<B, Second>;

// The intersection of two point sets, with the workarounds above for the
// pairs whose construction in the library is wrong.
template <class A, class B>
py::object construct(const A &a, const B &b, const ToPython &to_python) {
    if constexpr (is_pair<Rational::Triangle_2, Rational::Iso_rectangle_2, A, B>) {
        return triangle_rectangle_intersection(a, b, to_python);
    } else if constexpr (is_pair<Rational::Ray_2, Rational::Segment_2, A, B>) {
        return ray_segment_intersection(a, b, to_python);
    } else if constexpr (is_pair<Rational::Triangle_2, Rational::Iso_rectangle_2, B, A> ||
                         is_pair<Rational::Ray_2, Rational::Segment_2, B, A>) {
        return construct(b, a, to_python);
    } else {
        const auto result = CGAL::intersection(a, b);
        if (!result) return py::none();
        return visit_answer(to_python, *result);
    }
}

template <class A, class B>
py::object intersection(const double *a, const double *b) {
    if constexpr (constructed<A, B>()) {
        const ToPython to_python{{}, std::is_same_v<A, Bbox2> && std::is_same_v<B, Bbox2>};
        return with_proper_pair<Rational, A, B>(
            a, b, [&](const auto &a_set, const auto &b_set) { return construct(a_set, b_set, to_python); });
    } else {
        throw py::type_error(std::string("intersection: the library constructs no intersection of ") +
                             registration<A>::info->type->tp_name + " and " + registration<B>::info->type->tp_name +
                             " (do_intersect tests whether they meet)");
    }
}

// Rows (x, y, kind): the intersection point and kind 1 when the segments
// meet in one point; NaN, NaN and kind 2 when they overlap in a segment,
// kind 0 when they do not meet.
struct SegmentIntersection {
    static constexpr std::array<loops::Layout, 2> operands{loops::segment, loops::segment};
    static constexpr loops::Layout result{3, 0};
    using Result = double;
    using Guard = gmp_memory::Computation;

    static void evaluate(const double *const rows[], double *out) {
        check_rows<Segment2, Segment2>(rows, std::index_sequence<0, 1>{});
        segments_meeting(rows[0], rows[1], out);
    }

    void operator()(const double *const rows[], Result *out, loops::index_t row) const {
        try {
            evaluate(rows, out);
        } catch (const rows::Defect &defect) {
            throw rows::BadRow{defect, row};
        }
    }
};

}  // namespace

void register_intersection(py::module_ &m) {
    m.def("intersection", [](py::handle a, py::handle b) {
        return with_checked_pair(a, b, exactly_read_classes{},
                                 [](const double *ra, const double *rb, auto a_tag, auto b_tag) {
            return intersection<typename decltype(a_tag)::type, typename decltype(b_tag)::type>(ra, rb);
        });
    }, py::arg("a"), py::arg("b"));
    m.def("segments_intersection_rows", [](int lead_ndim, const py::array &a, const py::array &b) {
        const filtered::Call call;
        return loops::apply(SegmentIntersection{}, lead_ndim, a, b);
    }, py::arg("lead_ndim"), py::arg("a"), py::arg("b"));
}

}  // namespace exact_rules
