// Single operations in a directed rounding mode, for bounds that must hold
// the exact result.
#pragma once

#include <cfenv>
#include <cmath>

// Keeps the caller's floating-point rounding mode and puts it back when the
// scope ends, however it ends.
class CallerRoundingMode {
public:
    CallerRoundingMode() : mode_(std::fegetround()) {}
    ~CallerRoundingMode() { std::fesetround(mode_); }
    CallerRoundingMode(const CallerRoundingMode &) = delete;
    CallerRoundingMode &operator=(const CallerRoundingMode &) = delete;

private:
    int mode_;
};

// Each operation below runs in its own rounding mode and leaves that mode set
// (a CallerRoundingMode restores the caller's). Its operands and its result
// pass through volatile objects after the mode is set, so the compiler can
// neither fold the operation nor move it across the mode switch.
inline double sqrt_upward(double v) {
    std::fesetround(FE_UPWARD);
    volatile double operand = v;
    volatile double result = std::sqrt(operand);
    return result;
}

inline double difference_downward(double a, double b) {
    std::fesetround(FE_DOWNWARD);
    volatile double lhs = a, rhs = b;
    volatile double result = lhs - rhs;
    return result;
}

inline double sum_upward(double a, double b) {
    std::fesetround(FE_UPWARD);
    volatile double lhs = a, rhs = b;
    volatile double result = lhs + rhs;
    return result;
}
