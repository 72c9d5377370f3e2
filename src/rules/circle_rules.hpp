// Rules of the oriented circle: a centre, a squared radius and an
// orientation, the bounded side on the left of a counterclockwise circle. The
// kernel's own, except the box.
#pragma once

#include "adapter/wrappers.hpp"
#include "rules/rounding.hpp"
#include "rules/sign_rules.hpp"
#include "rules/xy.hpp"

// An int names a circle's orientation by its sign alone: negative is
// clockwise, zero and positive are counterclockwise.
inline CGAL::Orientation circle_orientation_from_int(int orientation) {
    return orientation < 0 ? CGAL::CLOCKWISE : CGAL::COUNTERCLOCKWISE;
}

// A row of the array layout holds a circle's orientation as -1.0, 0.0 or 1.0
// (0 for the circumcircle of collinear points), read back by its sign, NaN
// counting as 0. Unlike an int argument, 0 stays 0: a row written from a
// circle reads back as that circle.
inline CGAL::Orientation circle_orientation_from_row(double orientation) { return CGAL::sign(orientation); }

// The circumcircle of p, q, r, oriented as they turn; three collinear points
// give a non-finite centre and the orientation 0. The kernel's
// Construct_circle_2 written out in its order of operations, so that the
// array loops can take two rows at once: the centre by circumcenterC2
// (circumcenter_translateC2 on the differences from p, then p added back),
// the squared radius as the squared distance from p to the centre, the
// orientation by orientationC2.
template <class C>
struct circle_through {
    xy<C> center;
    C squared_radius;
    decltype(orientation_of(C{}, C{}, C{}, C{}, C{}, C{})) orientation;
};

template <class C>
inline circle_through<C> circumcircle(const xy<C> &p, const xy<C> &q, const xy<C> &r) {
    const C dqx = q.x - p.x, dqy = q.y - p.y, drx = r.x - p.x, dry = r.y - p.y;
    const C r2 = drx * drx + dry * dry;
    const C q2 = dqx * dqx + dqy * dqy;
    const C den = 2 * (dqx * dry - drx * dqy);
    const xy<C> center{(dry * q2 - r2 * dqy) / den + p.x, -(drx * q2 - r2 * dqx) / den + p.y};
    const C dx = p.x - center.x, dy = p.y - center.y;
    return {center, dx * dx + dy * dy, orientation_of(p, q, r)};
}

inline Kernel::Circle_2 circumcircle(const Kernel::Point_2 &p, const Kernel::Point_2 &q,
                                     const Kernel::Point_2 &r) {
    const circle_through<double> c = circumcircle(coordinates(p), coordinates(q), coordinates(r));
    return Kernel::Circle_2({c.center.x, c.center.y}, c.squared_radius, static_cast<CGAL::Orientation>(c.orientation));
}

// By the squared distance from the centre to p (differences, squares, sum,
// x first) against the squared radius; a NaN on either side counts as on the
// circle. Circle_2::bounded_side, written out with the branch-free
// comparison of rules/sign_rules.hpp: points all around a circle mispredict
// the kernel's compare.
inline int circle_bounded_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    const double dx = c.center().x() - p.x(), dy = c.center().y() - p.y();
    return sign_of_difference(c.squared_radius(), dx * dx + dy * dy);
}

// The bounded side times the orientation: Circle_2::oriented_side.
inline int circle_oriented_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) * static_cast<int>(c.orientation());
}

// A circle with orientation 0 has its positive side outside, like a
// clockwise one. The has_on_ tests are the kernel's, on circle_bounded_side.
inline bool circle_has_on_positive_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) == (c.orientation() == CGAL::COUNTERCLOCKWISE ? 1 : -1);
}

inline bool circle_has_on_negative_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) == (c.orientation() == CGAL::COUNTERCLOCKWISE ? -1 : 1);
}

inline bool circle_has_on_boundary(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) == 0;
}

inline bool circle_has_on_bounded_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) == 1;
}

inline bool circle_has_on_unbounded_side(const Kernel::Circle_2 &c, const Kernel::Point_2 &p) {
    return circle_bounded_side(c, p) == -1;
}

// A box that holds every point of the exact circle: the radius rounded up,
// then each bound rounded away from the centre. A negative squared radius
// has a NaN root and so NaN bounds. Mirrors Circle_2::bbox (interval
// arithmetic), written out because for a negative squared radius the kernel
// gives xmin and ymin a NaN of the other sign.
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
