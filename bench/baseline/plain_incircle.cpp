// The in-circle determinant in plain double arithmetic over rows, through the
// same row loop as tarvelo's array operations: what tarvelo.exact's
// side_of_oriented_circle is measured against. The formula is the kernel's
// (CGAL::side_of_oriented_circleC2) without its filter.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <CGAL/predicates/kernel_ftC2.h>

#include "rows/loops.hpp"

namespace {

struct InCircle {
    static constexpr std::array<loops::Layout, 4> operands{loops::point, loops::point, loops::point, loops::point};
    static constexpr loops::Layout result = loops::scalar;
    using Result = std::int8_t;
    void operator()(const double *const row[], Result *out) const {
        *out = static_cast<Result>(CGAL::side_of_oriented_circleC2(row[0][0], row[0][1], row[1][0], row[1][1],
                                                                   row[2][0], row[2][1], row[3][0], row[3][1]));
    }
};

}  // namespace

PYBIND11_MODULE(plain_incircle, m) {
    m.def("side_of_oriented_circle_rows",
          [](int lead_ndim, const pybind11::array &p, const pybind11::array &q, const pybind11::array &r,
             const pybind11::array &s) { return loops::apply(InCircle{}, lead_ndim, p, q, r, s); });
}
