// Where two segments meet, exactly, each coordinate rounded once to the
// nearest double: the rule of tarvelo.exact.intersection's segment rows,
// shared with the crossings of tarvelo._spatial, so that a crossing point
// has the same bits in both.
#pragma once

#include <CGAL/intersections.h>

#include <limits>

#include "exact/answers.hpp"
#include "exact/filtered_rounding.hpp"
#include "exact/kernels.hpp"
#include "exact/segments.hpp"
#include "rows/nearest_double.hpp"
#include "rows/records.hpp"

namespace exact_rules {

// out = (x, y, kind) for two finite segment rows: the point where they meet
// and kind 1 when they meet in one point; NaN, NaN and kind 2 when they
// overlap in a segment, whose endpoints (input endpoints, so doubles) go to
// `overlap` when it is given; kind 0 when they do not meet.
inline void segments_meeting(const double *a, const double *b, double *out, double *overlap = nullptr) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    out[0] = nan;
    out[1] = nan;
    out[2] = 0;
    if (!SegmentsMeet::eval(row_record<Segment2>::in<Epick>(a), row_record<Segment2>::in<Epick>(b))) return;
    // Segments that meet on lines that certainly cross meet in one point
    // (kind 1), which the filter rounds when it can
    // (exact/filtered_rounding.hpp); the other rows in rationals.
    double x, y;
    if (filtered::segments_crossing(a, b, x, y)) {
        out[0] = x;
        out[1] = y;
        out[2] = 1;
        return;
    }
    ++rational_rows;
    const auto meet = CGAL::intersection(row_record<Segment2>::in<Rational>(a), row_record<Segment2>::in<Rational>(b));
    const Rational::Point_2 *p = answer_as<Rational::Point_2>(*meet);
    const Rational::Segment_2 *s = answer_as<Rational::Segment_2>(*meet);
    // Segments of which one is a point meet in a zero-length segment: a single point.
    if (s != nullptr && s->is_degenerate()) p = &s->source();
    if (p != nullptr) {
        out[0] = rows::nearest_double(p->x());
        out[1] = rows::nearest_double(p->y());
        out[2] = 1;
        return;
    }
    out[2] = 2;
    if (overlap != nullptr) {
        overlap[0] = rows::nearest_double(s->source().x());
        overlap[1] = rows::nearest_double(s->source().y());
        overlap[2] = rows::nearest_double(s->target().x());
        overlap[3] = rows::nearest_double(s->target().y());
    }
}

}  // namespace exact_rules
