// The union of two boxes: each bound takes the other box's value
// only when it lies strictly beyond this box's, so a NaN in `other` is ignored,
// a NaN in `self` stays, and on a tie (+0 against -0 included) `self` wins.
// Used by Bbox2's + and +=, and by the bounding boxes built from points.
#pragma once

#include "common/wrappers.hpp"

inline CGAL::Bbox_2 box_union(const CGAL::Bbox_2 &self, const CGAL::Bbox_2 &other) {
    return CGAL::Bbox_2(other.xmin() < self.xmin() ? other.xmin() : self.xmin(),
                        other.ymin() < self.ymin() ? other.ymin() : self.ymin(),
                        other.xmax() > self.xmax() ? other.xmax() : self.xmax(),
                        other.ymax() > self.ymax() ? other.ymax() : self.ymax());
}

// The box of a single point: both bounds on each axis are its coordinate.
inline CGAL::Bbox_2 point_box(const Kernel::Point_2 &p) { return CGAL::Bbox_2(p.x(), p.y(), p.x(), p.y()); }
