// Rules of the axis-parallel rectangle, held as its min and max corners: the
// kernel's own (its box is in rules/box_rules.hpp).
#pragma once

#include "adapter/wrappers.hpp"

// The rectangle with opposite corners a and b, each axis put in order; on a
// tie or a NaN the value from b becomes the minimum: the kernel's two-point
// constructor, also used for four numbers and for a box, which the kernel
// takes as given.
inline Kernel::Iso_rectangle_2 rectangle_spanned_by(double ax, double ay, double bx, double by) {
    return Kernel::Iso_rectangle_2(Kernel::Point_2(ax, ay), Kernel::Point_2(bx, by));
}

// The four extreme points are taken as they are: a left point right of the
// right point gives an inverted rectangle.
inline Kernel::Iso_rectangle_2 rectangle_from_extremes(const Kernel::Point_2 &left, const Kernel::Point_2 &right,
                                                      const Kernel::Point_2 &bottom, const Kernel::Point_2 &top) {
    return Kernel::Iso_rectangle_2(Kernel::Point_2(left.x(), bottom.y()), Kernel::Point_2(right.x(), top.y()), 0);
}

// Strictly between the bounds on both axes is inside; the sides, corners
// included, are the boundary. Comparisons with NaN are false.
inline int rectangle_bounded_side(const Kernel::Iso_rectangle_2 &r, const Kernel::Point_2 &p) {
    return static_cast<int>(r.bounded_side(p));
}

inline bool rectangle_has_on_boundary(const Kernel::Iso_rectangle_2 &r, const Kernel::Point_2 &p) {
    return r.bounded_side(p) == CGAL::ON_BOUNDARY;
}

inline bool rectangle_has_on_bounded_side(const Kernel::Iso_rectangle_2 &r, const Kernel::Point_2 &p) {
    return r.bounded_side(p) == CGAL::ON_BOUNDED_SIDE;
}

inline bool rectangle_has_on_unbounded_side(const Kernel::Iso_rectangle_2 &r, const Kernel::Point_2 &p) {
    return r.bounded_side(p) == CGAL::ON_UNBOUNDED_SIDE;
}

// Signed side lengths: an inverted rectangle can have a negative area.
inline double rectangle_area(const Kernel::Iso_rectangle_2 &r) { return r.area(); }
