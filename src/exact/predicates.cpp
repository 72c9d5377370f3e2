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

// Refuses the first of the points that is not finite, naming its position
// among the arguments, as the check of their rows would.
template <class... Points>
void require_finite(const Points &...points) {
    int operand = 0;
    const auto check = [&operand](const P &p) {
        const double row[2] = {p.x(), p.y()};
        if (const char *reason = rows::defect<Point2>(row)) throw rows::Defect{operand, reason};
        ++operand;
    };
    (check(points), ...);
}

// Orientation and in-circle run the kernel's own static filter (the one the
// filtered kernel puts first: the determinant in doubles against a bound on
// its rounding error) over a base that checks the points before the
// interval and exact stages, which must not see a NaN or an infinity. The
// filter is double arithmetic, safe on any input, and answers a sign only
// when |det| exceeds a finite bound: every coordinate enters a difference
// and every difference enters det and the largest difference the bound is
// taken from, so a NaN makes det NaN and an infinity makes that largest
// difference infinite, too large for the filter to try (or det NaN). A
// non-finite row is then answered 0 or passed on to the base, and the row
// loop checks only those rows (checks_undecided_rows in rules.hpp), not the
// others. CGAL's d-dimensional kernel reuses these filters over its own base
// the same way. The base calls the whole filtered predicate, whose static
// filter fails again on the row.
struct CheckedExactStages {
    using Point_2 = P;
    using Vector_2 = Epick::Vector_2;
    using Circle_2 = Epick::Circle_2;
    struct Orientation_2 {
        using result_type = CGAL::Orientation;
        result_type operator()(const P &p, const P &q, const P &r) const {
            require_finite(p, q, r);
            return kernel.orientation_2_object()(p, q, r);
        }
    };
    struct Side_of_oriented_circle_2 {
        using result_type = CGAL::Oriented_side;
        result_type operator()(const P &p, const P &q, const P &r, const P &s) const {
            require_finite(p, q, r, s);
            return kernel.side_of_oriented_circle_2_object()(p, q, r, s);
        }
    };
};

namespace static_filters = CGAL::internal::Static_filters_predicates;

struct Orientation {
    using OperandKernel = Epick;
    using Result = std::int8_t;
    static constexpr bool checks_undecided_rows = true;
    static CGAL::Orientation eval(const P &p, const P &q, const P &r) {
        return static_filters::Orientation_2<CheckedExactStages>()(p, q, r);
    }
    static OrientationResult object(CGAL::Orientation o) { return OrientationResult{o}; }
};

// Collinear p, q, r give the kernel's documented answer: the side of the
// line they span, taken as a degenerate circle.
struct SideOfOrientedCircle {
    using OperandKernel = Epick;
    using Result = std::int8_t;
    static constexpr bool checks_undecided_rows = true;
    static CGAL::Oriented_side eval(const P &p, const P &q, const P &r, const P &s) {
        return static_filters::Side_of_oriented_circle_2<CheckedExactStages>()(p, q, r, s);
    }
};

// The kernel requires p, q, r not collinear (it would answer "on the
// boundary" for every s).
struct SideOfBoundedCircle {
    using OperandKernel = Epick;
    using Result = std::int8_t;
    static CGAL::Bounded_side eval(const P &p, const P &q, const P &r, const P &s) {
        if (kernel.collinear_2_object()(p, q, r))
            throw rows::Defect{2, "collinear with p and q: no circle passes through the three"};
        return kernel.side_of_bounded_circle_2_object()(p, q, r, s);
    }
};

struct AreOrderedAlongLine {
    using OperandKernel = Epick;
    using Result = bool;
    static bool eval(const P &p, const P &q, const P &r) { return kernel.are_ordered_along_line_2_object()(p, q, r); }
};

// The kernel requires p, q, r collinear (its answer is otherwise about
// their projections on an axis).
struct CollinearAreOrderedAlongLine {
    using OperandKernel = Epick;
    using Result = bool;
    static bool eval(const P &p, const P &q, const P &r) {
        if (!kernel.collinear_2_object()(p, q, r)) throw rows::Defect{2, "not collinear with p and q"};
        return kernel.collinear_are_ordered_along_line_2_object()(p, q, r);
    }
};

struct CompareDistanceToPoint {
    using OperandKernel = Epick;
    using Result = std::int8_t;
    static CGAL::Comparison_result eval(const P &p, const P &q, const P &r) {
        return kernel.compare_distance_2_object()(p, q, r);
    }
};

// A degenerate triangle has no bounded side and no orientation, so neither
// side test has an answer for it (the kernel's precondition).
void require_proper(const Epick::Triangle_2 &t) {
    if (kernel.orientation_2_object()(t.vertex(0), t.vertex(1), t.vertex(2)) == CGAL::COLLINEAR)
        throw rows::Defect{0, "degenerate triangle: its vertices are collinear"};
}

struct OrientedSide {
    using OperandKernel = Epick;
    using Result = std::int8_t;
    template <class Shape>
    static CGAL::Oriented_side eval(const Shape &shape, const P &p) {
        if constexpr (std::is_same_v<Shape, Epick::Triangle_2>) require_proper(shape);
        return kernel.oriented_side_2_object()(shape, p);
    }
};

struct BoundedSide {
    using OperandKernel = Epick;
    using Result = std::int8_t;
    template <class Shape>
    static CGAL::Bounded_side eval(const Shape &shape, const P &p) {
        if constexpr (std::is_same_v<Shape, Epick::Triangle_2>) require_proper(shape);
        return kernel.bounded_side_2_object()(shape, p);
    }
};

struct HasOn {
    using OperandKernel = Epick;
    using Result = bool;
    template <class Shape>
    static bool eval(const Shape &shape, const P &p) {
        return kernel.has_on_2_object()(shape, p);
    }
};

}  // namespace

// The arguments are named as tarvelo.exact names them for arrays, so that a
// refusal names the same argument either way ("points: NaN or infinite
// value").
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

    def_rule<OrientedSide, Line2, Point2>(m, "oriented_side", "line_oriented_side_rows", {"shape", "points"});
    def_rule<OrientedSide, Triangle2, Point2>(m, "oriented_side", "triangle_oriented_side_rows", {"shape", "points"});
    def_rule<OrientedSide, Circle2, Point2>(m, "oriented_side", "circle_oriented_side_rows", {"shape", "points"});

    def_rule<BoundedSide, Triangle2, Point2>(m, "bounded_side", "triangle_bounded_side_rows", {"shape", "points"});
    def_rule<BoundedSide, Circle2, Point2>(m, "bounded_side", "circle_bounded_side_rows", {"shape", "points"});
    def_rule<BoundedSide, IsoRectangle2, Point2>(m, "bounded_side", "iso_rectangle_bounded_side_rows",
                                                 {"shape", "points"});

    def_rule<HasOn, Line2, Point2>(m, "has_on", "line_has_on_rows", {"shape", "points"});
    def_rule<HasOn, Segment2, Point2>(m, "has_on", "segment_has_on_rows", {"shape", "points"});
    def_rule<HasOn, Ray2, Point2>(m, "has_on", "ray_has_on_rows", {"shape", "points"});
}

}  // namespace exact_rules
