// Rules of the oriented line a*x + b*y + c = 0, directed along (b, -a), its
// positive side on the left. Every formula is evaluated in the same order of
// operations as the kernel's, so signed zeros and NaN come out as the kernel
// gives them.
#pragma once

#include "common/signs.hpp"
#include "common/wrappers.hpp"

// The line through p along the direction (dx, dy).
inline Kernel::Line_2 line_through_point_along(const Kernel::Point_2 &p, double dx, double dy) {
    return Kernel::Line_2(-dy, dx, p.x() * dy - p.y() * dx);
}

// (a*px + b*py) + c: the two products, their sum, then c.
inline double line_side_value(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return (l.a() * p.x() + l.b() * p.y()) + l.c();
}

inline int line_oriented_side(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    const double v = line_side_value(l, p);
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A NaN side value counts as on the line.
inline bool line_has_on(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    const double v = line_side_value(l, p);
    return !(v < 0) && !(v > 0);
}

inline bool line_has_on_positive_side(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return line_side_value(l, p) > 0;
}

inline bool line_has_on_negative_side(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    return line_side_value(l, p) < 0;
}

// Equality of oriented lines: parallel, and the same orientation and offset
// by the first non-zero coefficient of `self`. Not symmetric for degenerate or
// NaN lines: that is the kernel's rule. The identity shortcut (an object is
// equal to itself) is the caller's.
inline bool lines_equal(const Kernel::Line_2 &self, const Kernel::Line_2 &other) {
    const double a1 = self.a(), b1 = self.b(), c1 = self.c();
    const double a2 = other.a(), b2 = other.b(), c2 = other.c();
    if (!do_not_differ(a1 * b2, a2 * b1)) return false;
    if (sign_of(a1) != 0) return sign_of(a2) == sign_of(a1) && do_not_differ(a1 * c2, a2 * c1);
    return sign_of(b2) == sign_of(b1) && do_not_differ(b1 * c2, b2 * c1);
}

// The line's point for parameter i.
inline Kernel::Point_2 line_point(const Kernel::Line_2 &l, double i) {
    const double a = l.a(), b = l.b(), c = l.c();
    if (b == 0) return {-c / a, 1 - i * a};
    return {1 + i * b, -(a + c) / b - i * a};
}

// The foot of the perpendicular from p; horizontal and vertical lines take
// the exact shortcut.
inline Kernel::Point_2 line_projection(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    const double a = l.a(), b = l.b(), c = l.c();
    const double px = p.x(), py = p.y();
    if (a == 0) return {px, -c / b};
    if (b == 0) return {-c / a, py};
    const double a2 = a * a, b2 = b * b, d = a2 + b2;
    const double ab = a * b;
    return {(b2 * px - ab * py - a * c) / d, (-ab * px + a2 * py - b * c) / d};
}

inline double line_x_at_y(const Kernel::Line_2 &l, double y) { return (-l.b() * y - l.c()) / l.a(); }

inline double line_y_at_x(const Kernel::Line_2 &l, double x) { return (-l.a() * x - l.c()) / l.b(); }

// The line through p perpendicular to l, turned counterclockwise from it.
inline Kernel::Line_2 line_perpendicular(const Kernel::Line_2 &l, const Kernel::Point_2 &p) {
    const double a = l.a(), b = l.b();
    return Kernel::Line_2(-b, a, b * p.x() - a * p.y());
}
