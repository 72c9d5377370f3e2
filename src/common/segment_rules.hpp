// Rules of the directed closed segment from a source to a target.
#pragma once

#include "common/ordering.hpp"
#include "common/wrappers.hpp"

// Lexicographic order by x, then y; on a tie (or NaN) the target counts as
// the smaller end.
inline bool segment_source_is_smaller(const Kernel::Segment_2 &s) {
    const Kernel::Point_2 &p = s.source(), &q = s.target();
    if (p.x() < q.x()) return true;
    if (q.x() < p.x()) return false;
    return p.y() < q.y();
}

// Endpoint by endpoint with ==, so a NaN makes a segment unequal to itself.
inline bool segments_equal(const Kernel::Segment_2 &s, const Kernel::Segment_2 &t) {
    return s.source().x() == t.source().x() && s.source().y() == t.source().y() &&
           s.target().x() == t.target().x() && s.target().y() == t.target().y();
}

// Differences source - target, squares, sum, x first.
inline double segment_squared_length(const Kernel::Segment_2 &s) {
    const double dx = s.source().x() - s.target().x();
    const double dy = s.source().y() - s.target().y();
    return dx * dx + dy * dy;
}

// p is collinear with the endpoints (the two products of the cross product
// do not differ; a NaN product passes) and lies between them.
inline bool segment_has_on(const Kernel::Segment_2 &s, const Kernel::Point_2 &p) {
    const Kernel::Point_2 &a = s.source(), &b = s.target();
    const double u = (b.x() - a.x()) * (p.y() - a.y());
    const double w = (b.y() - a.y()) * (p.x() - a.x());
    if (u < w || w < u) return false;
    return collinear_between(a, p, b);
}

// For p known to lie on the supporting line: p lies between the endpoints.
inline bool segment_collinear_has_on(const Kernel::Segment_2 &s, const Kernel::Point_2 &p) {
    return collinear_between(s.source(), p, s.target());
}
