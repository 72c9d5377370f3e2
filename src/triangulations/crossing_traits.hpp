// The geometric traits of the constrained triangulations: the
// exact-predicates kernel, except where two constraints cross. CGAL's
// Constrained_triangulation_2 (with Exact_predicates_tag) asks the traits'
// Intersect_2 for the crossing point, which the kernel computes in doubles
// (a few ulps off); here it is the exact crossing rounded once to the nearest
// double, as tarvelo.exact.intersection gives it (see DIFFERENCES.md).
#pragma once

// CGAL moves a computed crossing within 4 ulps of an endpoint of the two
// segments onto that endpoint, to absorb the error of its double
// construction. The point computed here has no such error: a crossing that
// rounds onto an endpoint is that endpoint already, and one that does not
// stays where it rounds.
#define CGAL_CDT_2_INTERSECTION_SNAPPING_ULP_DISTANCE 0

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <utility>

#include "exact/answers.hpp"
#include "exact/filtered_rounding.hpp"
#include "exact/kernels.hpp"
#include "exact/segments.hpp"
#include "rows/nearest_double.hpp"

namespace triangulations {

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;
using exact_rules::Rational;

struct CrossingTraits : Epick {
    struct Intersect_2 : Epick::Intersect_2 {
        using Epick::Intersect_2::operator();
        using SegmentsAnswer = decltype(std::declval<Epick::Intersect_2>()(std::declval<Epick::Segment_2>(),
                                                                            std::declval<Epick::Segment_2>()));

        // Two segments: no answer when they do not meet (the filtered
        // kernel's exact test); a single point rounded once from its exact
        // value, by the double-double filter of the exact extension or else
        // in rationals; an overlap as its segment, whose ends are endpoints of
        // the two and so already doubles.
        SegmentsAnswer operator()(const Epick::Segment_2 &a, const Epick::Segment_2 &b) const {
            if (!exact_rules::SegmentsMeet::eval(a, b)) return {};
            const double ra[4] = {a.source().x(), a.source().y(), a.target().x(), a.target().y()};
            const double rb[4] = {b.source().x(), b.source().y(), b.target().x(), b.target().y()};
            double x, y;
            {
                const exact_rules::filtered::Call round_to_nearest;
                if (exact_rules::filtered::segments_crossing(ra, rb, x, y)) return answer(Epick::Point_2(x, y));
            }
            const auto meet = CGAL::intersection(Rational::Segment_2({ra[0], ra[1]}, {ra[2], ra[3]}),
                                                 Rational::Segment_2({rb[0], rb[1]}, {rb[2], rb[3]}));
            if (!meet) return {};
            if (const Rational::Point_2 *p = exact_rules::answer_as<Rational::Point_2>(*meet)) return answer(rounded(*p));
            const Rational::Segment_2 &s = *exact_rules::answer_as<Rational::Segment_2>(*meet);
            if (s.is_degenerate()) return answer(rounded(s.source()));
            return answer(Epick::Segment_2(rounded(s.source()), rounded(s.target())));
        }

    private:
        template <class Shape>
        static SegmentsAnswer answer(const Shape &shape) {
            return SegmentsAnswer(typename SegmentsAnswer::value_type(shape));
        }

        static Epick::Point_2 rounded(const Rational::Point_2 &p) {
            return {rows::nearest_double(p.x()), rows::nearest_double(p.y())};
        }
    };

    Intersect_2 intersect_2_object() const { return {}; }
};

}  // namespace triangulations
