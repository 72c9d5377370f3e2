// The union of two boxes, the kernel's Bbox_2 +: each bound takes the other
// box's value only when it lies strictly beyond this box's (std::min and
// std::max), so a NaN in `other` is ignored, a NaN in `self` stays, and on a
// tie (+0 against -0 included) `self` wins. Used by Bbox2's + and +=, and by
// the bounding boxes built from points.
#pragma once

#include "adapter/wrappers.hpp"

inline CGAL::Bbox_2 box_union(const CGAL::Bbox_2 &self, const CGAL::Bbox_2 &other) { return self + other; }

// The box of a single point: both bounds on each axis are its coordinate.
inline CGAL::Bbox_2 point_box(const Kernel::Point_2 &p) { return p.bbox(); }
