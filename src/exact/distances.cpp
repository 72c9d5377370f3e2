// squared_distance(a, b): the library's squared distance computed in
// rational arithmetic (it is rational for every pair of these objects),
// rounded once to the nearest double.
// CGAL 5.5's ray-ray distance calls the kernel's internal orientation of two
// vectors without including its declaration.
#include <CGAL/Kernel/global_functions_internal_2.h>
#include <CGAL/squared_distance_2.h>

#include "exact/dispatch.hpp"
#include "exact/registry.hpp"
#include "exact/rounding.hpp"
#include "exact/rules.hpp"

namespace exact_rules {
namespace {

using Measurable = class_list<Point2, Line2, Segment2, Ray2, Triangle2>;

struct SquaredDistance {
    using Kernel = Rational;
    using Result = double;
    template <class A, class B>
    static double eval(const A &a, const B &b) {
        return nearest_double(CGAL::squared_distance(a, b));
    }
};

}  // namespace

void register_distances(py::module_ &m) {
    m.def("squared_distance", [](py::handle a, py::handle b) {
        return with_checked_pair(a, b, Measurable{}, [](const double *ra, const double *rb, auto a_tag, auto b_tag) {
            return with_proper_pair<Rational, typename decltype(a_tag)::type, typename decltype(b_tag)::type>(
                ra, rb, [](const auto &a_set, const auto &b_set) {
                    return py::float_(SquaredDistance::eval(a_set, b_set));
                });
        });
    });
    m.def("point_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &q) {
        return loops::apply(RowRule<SquaredDistance, Point2, Point2>{}, lead_ndim, p, q);
    });
    m.def("segment_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &s) {
        return loops::apply(RowRule<SquaredDistance, Point2, Segment2>{}, lead_ndim, p, s);
    });
    m.def("line_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &l) {
        return loops::apply(RowRule<SquaredDistance, Point2, Line2>{}, lead_ndim, p, l);
    });
}

}  // namespace exact_rules
