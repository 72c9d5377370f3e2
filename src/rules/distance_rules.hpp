// Squared distances from a point to the kernel's objects, in the double
// kernel's order of operations (CGAL's Distance_2 headers, the same in 5.5.1
// and 6.0.1). Lines, rays and triangles call the kernel's squared_distance;
// the segment's rule is written out, as a template over the coordinate type
// of rules/lanes.hpp and with the segment's own numbers computed once, so
// that a polyline's edges are measured against one point two at a time.
#pragma once

#include <CGAL/squared_distance_2.h>

#include "adapter/wrappers.hpp"
#include "rules/lanes.hpp"
#include "rules/xy.hpp"

// a where m holds, else b; lane by lane for pairs.
inline double choose(bool m, double a, double b) { return m ? a : b; }
inline double_pair choose(mask_pair m, double_pair a, double_pair b) {
    return reinterpret_cast<double_pair>((m & reinterpret_cast<mask_pair>(a)) | (~m & reinterpret_cast<mask_pair>(b)));
}

// What the point-segment rule reads of a segment: its ends, the step from
// source to target and its squared length (wdot(segvec, segvec)), and the
// supporting line a*x + b*y + c = 0 by the kernel's line_from_pointsC2 with
// a*a + b*b, the denominator of the distance to it.
template <class C>
struct segment_numbers {
    C sx, sy, tx, ty, vx, vy, squared_length, a, b, c, norm;
};

inline segment_numbers<double> numbers_of(const Kernel::Segment_2 &s) {
    const Kernel::Line_2 line = s.supporting_line();
    const double sx = s.source().x(), sy = s.source().y(), tx = s.target().x(), ty = s.target().y();
    const double vx = tx - sx, vy = ty - sy;
    return {sx, sy, tx, ty, vx, vy, vx * vx + vy * vy, line.a(), line.b(), line.c(),
            line.a() * line.a() + line.b() * line.b()};
}

// internal::squared_distance(Point_2, Segment_2) of the double kernel: the
// squared distance to the source when the point is not ahead of it (the dot
// product d of pt - source with the step is <= 0), to the target when it is
// beyond (d > the squared length), else to the supporting line, square(n) / (a*a + b*b)
// with n = a*px + b*py + c. All three are evaluated and one chosen, for
// lanes; a NaN d fails both tests and takes the line, as in the kernel.
template <class C, class S>
inline C squared_distance_to_segment(const xy<C> &p, const segment_numbers<S> &s) {
    const C dx = p.x - s.sx, dy = p.y - s.sy;
    const C d = dx * s.vx + dy * s.vy;
    const C to_source = dx * dx + dy * dy;
    const C ex = p.x - s.tx, ey = p.y - s.ty;
    const C to_target = ex * ex + ey * ey;
    const C n = s.a * p.x + s.b * p.y + s.c;
    const C to_line = n * n / s.norm;
    return choose(d <= C{}, to_source, choose(d > s.squared_length, to_target, to_line));
}

inline double point_segment_squared_distance(const Kernel::Point_2 &p, const Kernel::Segment_2 &s) {
    return squared_distance_to_segment(coordinates(p), numbers_of(s));
}

inline double point_line_squared_distance(const Kernel::Point_2 &p, const Kernel::Line_2 &l) {
    return CGAL::squared_distance(p, l);
}

inline double point_ray_squared_distance(const Kernel::Point_2 &p, const Kernel::Ray_2 &r) {
    return CGAL::squared_distance(p, r);
}

inline double point_triangle_squared_distance(const Kernel::Point_2 &p, const Kernel::Triangle_2 &t) {
    return CGAL::squared_distance(p, t);
}
