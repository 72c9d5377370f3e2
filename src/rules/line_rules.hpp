// Rules of the oriented line a*x + b*y + c = 0, directed along (b, -a), its
// positive side on the left: the kernel's own functions, except the
// projection (below).
#pragma once

#include "adapter/wrappers.hpp"

// The sign of (a*px + b*py) + c, a NaN counting as 0.
inline int line_oriented_side(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return static_cast<int>(l.oriented_side(p));
}

inline bool line_has_on(const Kernel::Line_2 &l, const Kernel::Point_2 &p) { return l.has_on(p); }

inline bool line_has_on_positive_side(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return l.has_on_positive_side(p);
}

inline bool line_has_on_negative_side(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return l.has_on_negative_side(p);
}

// The line's point for parameter i: line_get_pointC2.
inline Kernel::Point_2 line_point(const Kernel::Line_2 &l, double i) { return l.point(i); }

// The foot of the perpendicular from p, horizontal and vertical lines by the
// exact shortcut. Mirrors line_project_pointC2, written out because the
// kernel negates a before multiplying by b where this negates the product
// a*b: the same numbers, but a NaN from b comes out with the other sign.
inline Kernel::Point_2 line_projection(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    const double a = l.a(), b = l.b(), c = l.c();
    const double px = p.x(), py = p.y();
    if (a == 0) return {px, -c / b};
    if (b == 0) return {-c / a, py};
    const double a2 = a * a, b2 = b * b, d = a2 + b2;
    const double ab = a * b;
    return {(b2 * px - ab * py - a * c) / d, (-ab * px + a2 * py - b * c) / d};
}

inline double line_x_at_y(const Kernel::Line_2 &l, double y) { return l.x_at_y(y); }

inline double line_y_at_x(const Kernel::Line_2 &l, double x) { return l.y_at_x(x); }

// The line through p perpendicular to l, turned counterclockwise from it:
// perpendicular_through_pointC2.
inline Kernel::Line_2 line_perpendicular(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return l.perpendicular(p);
}
