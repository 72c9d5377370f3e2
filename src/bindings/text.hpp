// Numbers in text representations print like the C library's "%f": fixed
// notation, six decimals, rounded from the exact double, "-" on every negative
// value including -0.0, inf/-inf and nan/-nan.
#pragma once

#include <string>

inline std::string format_number(double v) { return std::to_string(v); }

// "v1, v2, ..." with each number formatted as above.
template <class... Rest>
std::string format_numbers(double first, Rest... rest) {
    std::string text = format_number(first);
    ((text += ", ", text += format_number(rest)), ...);
    return text;
}
