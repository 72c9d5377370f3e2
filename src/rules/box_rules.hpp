// Boxes: the boxes of the shapes made of points, overlap, and the in-place
// dilation and scaling of Bbox2.
#pragma once

#include <cstdint>

#include "adapter/wrappers.hpp"
#include "rules/box_union.hpp"
#include "rules/float_steps.hpp"

// The union of the two endpoint boxes.
inline CGAL::Bbox_2 segment_box(const Kernel::Segment_2 &s) { return s.bbox(); }

// The union of the three vertex boxes, folded in vertex order.
inline CGAL::Bbox_2 triangle_box(const Kernel::Triangle_2 &t) { return t.bbox(); }

// The union of the two corner boxes, so an inverted rectangle gets ordered
// bounds.
inline CGAL::Bbox_2 rectangle_box(const Kernel::Iso_rectangle_2 &r) { return r.bbox(); }

// Intersecting boxes: neither lies wholly beyond the other on an axis,
// boundaries included; a comparison with NaN is false, so NaN bounds never
// rule overlap out. CGAL::do_overlap, written out with its four comparisons
// counted, not chained: the kernel's early returns are branches that random boxes
// mispredict.
inline bool boxes_overlap(const CGAL::Bbox_2 &self, const CGAL::Bbox_2 &other) {
    return (self.xmax() < other.xmin()) + (other.xmax() < self.xmin()) + (self.ymax() < other.ymin()) +
               (other.ymax() < self.ymin()) ==
           0;
}

// Bbox_2::dilate, written out in constant time (rules/float_steps.hpp) and
// with the negation in 64 bits. Bound by bound, each result stored before the
// next bound is advanced, so
// the bounds already replaced stay replaced when a later one throws. The
// lower bounds move by -dist, computed in 64 bits: dilate(INT_MIN) moves every
// bound by 2^31 steps, the lower ones up and the upper ones down.
inline void dilate_box(CGAL::Bbox_2 &b, int dist) {
    const std::int64_t up = dist, down = -up;
    b = CGAL::Bbox_2(float_steps::advance(b.xmin(), down), b.ymin(), b.xmax(), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), float_steps::advance(b.ymin(), down), b.xmax(), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), b.ymin(), float_steps::advance(b.xmax(), up), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), b.ymin(), b.xmax(), float_steps::advance(b.ymax(), up));
}

// Scaling about the centre: per axis centre = (lo + hi) * 0.5,
// half = (hi - lo) * 0.5 * factor, then centre -+ half. Written out: CGAL
// 5.5 has no Bbox_2::scale, and 6.0's rounds differently (centre lo + half).
inline void scale_box(CGAL::Bbox_2 &b, double factor) {
    const double cx = (b.xmin() + b.xmax()) * 0.5, hx = (b.xmax() - b.xmin()) * 0.5 * factor;
    const double cy = (b.ymin() + b.ymax()) * 0.5, hy = (b.ymax() - b.ymin()) * 0.5 * factor;
    b = CGAL::Bbox_2(cx - hx, cy - hy, cx + hx, cy + hy);
}
