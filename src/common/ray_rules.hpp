// Rules of the half-line from a source through a stored second point. Only
// the two points are kept; the direction is always recomputed as
// second - source.
#pragma once

#include "common/direction_equality.hpp"
#include "common/wrappers.hpp"

// The ray from p through p + (dx, dy).
inline Kernel::Ray_2 ray_from_point_and_step(const Kernel::Point_2 &p, double dx, double dy) {
    return Kernel::Ray_2(p, Kernel::Point_2(p.x() + dx, p.y() + dy));
}

inline double ray_step_x(const Kernel::Ray_2 &r) { return r.second_point().x() - r.source().x(); }
inline double ray_step_y(const Kernel::Ray_2 &r) { return r.second_point().y() - r.source().y(); }

// The ray's point for parameter i: the stored points for 0 and 1, otherwise
// i * step + source.
inline Kernel::Point_2 ray_point(const Kernel::Ray_2 &r, double i) {
    const Kernel::Point_2 &s = r.source();
    if (i == 0) return s;
    if (i == 1) return r.second_point();
    return {i * ray_step_x(r) + s.x(), i * ray_step_y(r) + s.y()};
}

// The ray from the same source with the step negated.
inline Kernel::Ray_2 ray_opposite(const Kernel::Ray_2 &r) {
    const Kernel::Point_2 &s = r.source();
    return Kernel::Ray_2(s, Kernel::Point_2(s.x() - ray_step_x(r), s.y() - ray_step_y(r)));
}

// p lies on the ray: p is the source, or p - s points the same way as q - s by
// the direction-equality rule (no identity shortcut).
inline bool ray_has_on(const Kernel::Ray_2 &r, const Kernel::Point_2 &p) {
    const Kernel::Point_2 &s = r.source();
    if (p.x() == s.x() && p.y() == s.y()) return true;
    return same_direction(p.x() - s.x(), p.y() - s.y(), ray_step_x(r), ray_step_y(r));
}

// For p known to lie on the supporting line: p is not behind the source. The
// direction is read from the two points; a degenerate ray (or NaN) takes all.
inline bool ray_collinear_has_on(const Kernel::Ray_2 &r, const Kernel::Point_2 &p) {
    const Kernel::Point_2 &s = r.source(), &q = r.second_point();
    if (s.x() < q.x()) return !(p.x() < s.x());
    if (q.x() < s.x()) return !(p.x() > s.x());
    if (s.y() < q.y()) return !(p.y() < s.y());
    if (q.y() < s.y()) return !(p.y() > s.y());
    return true;
}

// Same source (x, then y, by ==) and the same direction; no identity shortcut.
inline bool rays_equal(const Kernel::Ray_2 &r1, const Kernel::Ray_2 &r2) {
    return r1.source().x() == r2.source().x() && r1.source().y() == r2.source().y() &&
           same_direction(ray_step_x(r1), ray_step_y(r1), ray_step_x(r2), ray_step_y(r2));
}
