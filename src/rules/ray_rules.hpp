// Rules of the half-line from a source through a stored second point: the
// kernel's own. Only the two points are kept; the direction is always
// recomputed as second - source.
#pragma once

#include "adapter/wrappers.hpp"

// The ray's point for parameter i: the stored points for 0 and 1, otherwise
// source + step * i.
inline Kernel::Point_2 ray_point(const Kernel::Ray_2 &r, double i) { return r.point(i); }

// The ray from the same source through source - step.
inline Kernel::Ray_2 ray_opposite(const Kernel::Ray_2 &r) { return r.opposite(); }

// p is the source, or p - s points the same way as the step by the
// direction-equality rule (no identity shortcut).
inline bool ray_has_on(const Kernel::Ray_2 &r, const Kernel::Point_2 &p) { return r.has_on(p); }

// For p known to lie on the supporting line: p is not behind the source. The
// direction is read from the two points; a degenerate ray (or NaN) takes all.
inline bool ray_collinear_has_on(const Kernel::Ray_2 &r, const Kernel::Point_2 &p) { return r.collinear_has_on(p); }

// Same source (x, then y, by ==) and the same direction; no identity shortcut.
inline bool rays_equal(const Kernel::Ray_2 &r1, const Kernel::Ray_2 &r2) { return r1 == r2; }
