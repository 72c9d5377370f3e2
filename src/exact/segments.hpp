// Whether two segments meet, exactly: the filtered kernel's Do_intersect_2,
// after a test of their boxes that answers most pairs far apart with four
// comparisons of coordinates (boxes that do not overlap hold segments that
// do not meet). Used by the segment rows of do_intersect and intersection.
#pragma once

#include <CGAL/intersections.h>

#include <algorithm>

#include "exact/kernels.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"

namespace exact_rules {

// The four comparisons are combined without a branch each: on pairs in
// random positions every one of them is as likely to go either way.
inline bool segment_boxes_overlap(const Epick::Segment_2 &a, const Epick::Segment_2 &b) {
    const auto [ax0, ax1] = std::minmax(a.source().x(), a.target().x());
    const auto [bx0, bx1] = std::minmax(b.source().x(), b.target().x());
    const auto [ay0, ay1] = std::minmax(a.source().y(), a.target().y());
    const auto [by0, by1] = std::minmax(b.source().y(), b.target().y());
    return static_cast<bool>((bx0 <= ax1) & (ax0 <= bx1) & (by0 <= ay1) & (ay0 <= by1));
}

struct SegmentsMeet {
    using OperandKernel = Epick;
    using Result = bool;
    static bool eval(const Epick::Segment_2 &a, const Epick::Segment_2 &b) {
        return segment_boxes_overlap(a, b) && Epick().do_intersect_2_object()(a, b);
    }
};

}  // namespace exact_rules
