// The two small tests that the kernel's equality rules are built from, in
// plain double comparisons: the sign of a value, with NaN (like both zeros)
// counting as 0, and "x and y do not differ", which a NaN operand passes.
#pragma once

inline int sign_of(double v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

inline bool do_not_differ(double x, double y) { return !(x < y) && !(y < x); }
