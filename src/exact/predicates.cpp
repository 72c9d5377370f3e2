// The exact predicates: each answer is the sign of the exact expression for
// the double inputs, from the filtered kernel's own functors (interval
// arithmetic first, rational arithmetic when the intervals cannot decide).
// The kernel's member functions are not used: some of them (Ray_2::has_on)
// build rounded vectors outside the filter.
#include "exact/registry.hpp"
#include "exact/rules.hpp"

namespace exact_rules {
namespace {

using P = Epick::Point_2;

constexpr Epick kernel{};

struct Orientation {
    using Kernel = Epick;
    using Result = std::int8_t;
    static CGAL::Orientation eval(const P &p, const P &q, const P &r) { return kernel.orientation_2_object()(p, q, r); }
    static OrientationResult object(CGAL::Orientation o) { return OrientationResult{o}; }
};

// Collinear p, q, r give the kernel's documented answer: the side of the
// line they span, taken as a degenerate circle.
struct SideOfOrientedCircle {
    using Kernel = Epick;
    using Result = std::int8_t;
    static CGAL::Oriented_side eval(const P &p, const P &q, const P &r, const P &s) {
        return kernel.side_of_oriented_circle_2_object()(p, q, r, s);
    }
};

// The kernel requires p, q, r not collinear (it would answer "on the
// boundary" for every s).
struct SideOfBoundedCircle {
    using Kernel = Epick;
    using Result = std::int8_t;
    static CGAL::Bounded_side eval(const P &p, const P &q, const P &r, const P &s) {
        if (kernel.collinear_2_object()(p, q, r))
            throw Defect{2, "collinear with p and q: no circle passes through the three"};
        return kernel.side_of_bounded_circle_2_object()(p, q, r, s);
    }
};

struct AreOrderedAlongLine {
    using Kernel = Epick;
    using Result = bool;
    static bool eval(const P &p, const P &q, const P &r) { return kernel.are_ordered_along_line_2_object()(p, q, r); }
};

// The kernel requires p, q, r collinear (its answer is otherwise about
// their projections on an axis).
struct CollinearAreOrderedAlongLine {
    using Kernel = Epick;
    using Result = bool;
    static bool eval(const P &p, const P &q, const P &r) {
        if (!kernel.collinear_2_object()(p, q, r)) throw Defect{2, "not collinear with p and q"};
        return kernel.collinear_are_ordered_along_line_2_object()(p, q, r);
    }
};

struct CompareDistanceToPoint {
    using Kernel = Epick;
    using Result = std::int8_t;
    static CGAL::Comparison_result eval(const P &p, const P &q, const P &r) {
        return kernel.compare_distance_2_object()(p, q, r);
    }
};

// A degenerate triangle has no bounded side and no orientation, so neither
// side test has an answer for it (the kernel's precondition).
void require_proper(const Epick::Triangle_2 &t) {
    if (kernel.orientation_2_object()(t.vertex(0), t.vertex(1), t.vertex(2)) == CGAL::COLLINEAR)
        throw Defect{0, "degenerate triangle: its vertices are collinear"};
}

struct OrientedSide {
    using Kernel = Epick;
    using Result = std::int8_t;
    template <class Shape>
    static CGAL::Oriented_side eval(const Shape &shape, const P &p) {
        if constexpr (std::is_same_v<Shape, Epick::Triangle_2>) require_proper(shape);
        return kernel.oriented_side_2_object()(shape, p);
    }
};

struct BoundedSide {
    using Kernel = Epick;
    using Result = std::int8_t;
    template <class Shape>
    static CGAL::Bounded_side eval(const Shape &shape, const P &p) {
        if constexpr (std::is_same_v<Shape, Epick::Triangle_2>) require_proper(shape);
        return kernel.bounded_side_2_object()(shape, p);
    }
};

struct HasOn {
    using Kernel = Epick;
    using Result = bool;
    template <class Shape>
    static bool eval(const Shape &shape, const P &p) {
        return kernel.has_on_2_object()(shape, p);
    }
};

}  // namespace

void register_predicates(py::module_ &m) {
    def_rule<Orientation, Point2, Point2, Point2>(m, "orientation", "orientation_rows", {"p", "q", "r"});
    def_rule<SideOfOrientedCircle, Point2, Point2, Point2, Point2>(
        m, "side_of_oriented_circle", "side_of_oriented_circle_rows", {"p", "q", "r", "s"});
    def_rule<SideOfBoundedCircle, Point2, Point2, Point2, Point2>(
        m, "side_of_bounded_circle", "side_of_bounded_circle_rows", {"p", "q", "r", "s"});
    def_rule<AreOrderedAlongLine, Point2, Point2, Point2>(m, "are_ordered_along_line",
                                                          "are_ordered_along_line_rows", {"p", "q", "r"});
    def_rule<CollinearAreOrderedAlongLine, Point2, Point2, Point2>(
        m, "collinear_are_ordered_along_line", "collinear_are_ordered_along_line_rows", {"p", "q", "r"});
    def_rule<CompareDistanceToPoint, Point2, Point2, Point2>(m, "compare_distance_to_point",
                                                             "compare_distance_to_point_rows", {"p", "q", "r"});

    def_rule<OrientedSide, Line2, Point2>(m, "oriented_side", "line_oriented_side_rows", {"shape", "p"});
    def_rule<OrientedSide, Triangle2, Point2>(m, "oriented_side", "triangle_oriented_side_rows", {"shape", "p"});
    def_rule<OrientedSide, Circle2, Point2>(m, "oriented_side", "circle_oriented_side_rows", {"shape", "p"});

    def_rule<BoundedSide, Triangle2, Point2>(m, "bounded_side", "triangle_bounded_side_rows", {"shape", "p"});
    def_rule<BoundedSide, Circle2, Point2>(m, "bounded_side", "circle_bounded_side_rows", {"shape", "p"});
    def_rule<BoundedSide, IsoRectangle2, Point2>(m, "bounded_side", "iso_rectangle_bounded_side_rows",
                                                 {"shape", "p"});

    def_rule<HasOn, Line2, Point2>(m, "has_on", "line_has_on_rows", {"shape", "p"});
    def_rule<HasOn, Segment2, Point2>(m, "has_on", "segment_has_on_rows", {"shape", "p"});
    def_rule<HasOn, Ray2, Point2>(m, "has_on", "ray_has_on_rows", {"shape", "p"});
}

}  // namespace exact_rules
