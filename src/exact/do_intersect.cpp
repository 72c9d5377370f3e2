// Exact do_intersect for every pair of the kernel's bounded and unbounded
// objects, through the filtered kernel's Do_intersect_2 (a predicate, so
// evaluated on intervals first and on rationals when they cannot decide).
#include <CGAL/intersections.h>

#include "exact/dispatch.hpp"
#include "exact/registry.hpp"
#include "exact/rules.hpp"
#include "exact/segments.hpp"

namespace exact_rules {
namespace {

using Intersectable = class_list<Point2, Line2, Segment2, Ray2, Triangle2, IsoRectangle2, Bbox2, Circle2>;

template <class A, class B>
bool do_intersect(const A &a, const B &b) {
    return Epick().do_intersect_2_object()(a, b);
}

}  // namespace

void register_do_intersect(py::module_ &m) {
    m.def("do_intersect", [](py::handle a, py::handle b) {
        return with_checked_pair(a, b, Intersectable{}, [](const double *ra, const double *rb, auto a_tag, auto b_tag) {
            return with_proper_pair<Epick, typename decltype(a_tag)::type, typename decltype(b_tag)::type>(
                ra, rb, [](const auto &a_set, const auto &b_set) { return py::bool_(do_intersect(a_set, b_set)); });
        });
    });
    m.def("segments_do_intersect_rows", [](int lead_ndim, const py::array &a, const py::array &b) {
        return loops::apply(RowRule<SegmentsMeet, Segment2, Segment2>{}, lead_ndim, a, b);
    });
}

}  // namespace exact_rules
