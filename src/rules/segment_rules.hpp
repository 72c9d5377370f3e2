// Rules of the directed closed segment from a source to a target: the
// kernel's own.
#pragma once

#include "adapter/wrappers.hpp"

// Endpoint by endpoint with ==, no identity shortcut, so a NaN makes a
// segment unequal to itself.
inline bool segments_equal(const Kernel::Segment_2 &s, const Kernel::Segment_2 &t) { return s == t; }

// Differences source - target, squares, sum, x first.
inline double segment_squared_length(const Kernel::Segment_2 &s) { return s.squared_length(); }

// p is collinear with the endpoints (the two products of the orientation test
// do not differ; a NaN product passes) and lies between them.
inline bool segment_has_on(const Kernel::Segment_2 &s, const Kernel::Point_2 &p) { return s.has_on(p); }

// For p known to lie on the supporting line: p lies between the endpoints.
inline bool segment_collinear_has_on(const Kernel::Segment_2 &s, const Kernel::Point_2 &p) {
    return s.collinear_has_on(p);
}
