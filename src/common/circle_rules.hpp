// Rules of the oriented circle: a centre, a squared radius and an
// orientation, the bounded side on the left of a counterclockwise circle.
#pragma once

#include "common/rounding.hpp"
#include "common/wrappers.hpp"

// An int names a circle's orientation by its sign alone: negative is
// clockwise, zero and positive are counterclockwise.
inline CGAL::Orientation circle_orientation_from_int(int orientation) {
    return orientation < 0 ? CGAL::CLOCKWISE : CGAL::COUNTERCLOCKWISE;
}

// The circumcircle of p, q, r, oriented as they turn; three collinear points
// give a non-finite centre and the stored orientation 0.
inline Kernel::Circle_2 circumcircle(const Kernel::Point_2 &p, const Kernel::Point_2 &q,
                                     const Kernel::Point_2 &r) {
    return Kernel::Circle_2(p, q, r);
}

// Squared distance from the centre to p: differences, squares, sum, x first.
inline double circle_squared_distance_to_center(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    const double dx = c.center().x() - p.x();
    const double dy = c.center().y() - p.y();
    return dx * dx + dy * dy;
}

// A NaN on either side of the comparison counts as on the circle.
inline int circle_bounded_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    const double d = circle_squared_distance_to_center(c, p);
    if (d < c.squared_radius()) return CGAL::ON_BOUNDED_SIDE;
    if (d > c.squared_radius()) return CGAL::ON_UNBOUNDED_SIDE;
    return CGAL::ON_BOUNDARY;
}

inline int circle_oriented_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) * static_cast<int>(c.orientation());
}

// A circle with orientation 0 has its positive side outside, like a
// clockwise one.
inline bool circle_has_on_positive_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    const double d = circle_squared_distance_to_center(c, p);
    return c.orientation() == CGAL::COUNTERCLOCKWISE ? d < c.squared_radius() : d > c.squared_radius();
}

inline bool circle_has_on_negative_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    const double d = circle_squared_distance_to_center(c, p);
    return c.orientation() == CGAL::COUNTERCLOCKWISE ? d > c.squared_radius() : d < c.squared_radius();
}

inline bool circle_has_on_boundary(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    const double d = circle_squared_distance_to_center(c, p);
    return !(d < c.squared_radius()) && !(d > c.squared_radius());
}

inline bool circle_has_on_bounded_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_squared_distance_to_center(c, p) < c.squared_radius();
}

inline bool circle_has_on_unbounded_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_squared_distance_to_center(c, p) > c.squared_radius();
}

// A box that holds every point of the exact circle: the radius rounded up,
// then each bound rounded away from the centre. A negative squared radius
// has a NaN root and so NaN bounds.
inline CGAL::Bbox_2 circle_outward_box(const Kernel::Circle_2 &c) {
    const CallerRoundingMode caller_mode;
    const double cx = c.center().x(), cy = c.center().y();
    const double radius = sqrt_upward(c.squared_radius());
    const double xmin = difference_downward(cx, radius);
    const double ymin = difference_downward(cy, radius);
    const double xmax = sum_upward(cx, radius);
    const double ymax = sum_upward(cy, radius);
    return CGAL::Bbox_2(xmin, ymin, xmax, ymax);
}
