// Exact do_intersect for every pair of the kernel's bounded and unbounded
// objects (the rule is exact/meets.hpp's), and for rows of segments.
#include "exact/dispatch.hpp"
#include "exact/meets.hpp"
#include "exact/registry.hpp"
#include "exact/rules.hpp"
#include "exact/segments.hpp"

namespace exact_rules {

void register_do_intersect(py::module_ &m) {
    m.def("do_intersect", [](py::handle a, py::handle b) {
        return with_checked_pair(a, b, exactly_read_classes{},
                                 [](const double *ra, const double *rb, auto a_tag, auto b_tag) {
            using A = typename decltype(a_tag)::type;
            using B = typename decltype(b_tag)::type;
            return py::bool_(rows_meet<A, B>(ra, rb));
        });
    }, py::arg("a"), py::arg("b"));
    m.def("segments_do_intersect_rows", [](int lead_ndim, const py::array &a, const py::array &b) {
        return loops::apply(RowRule<SegmentsMeet, Segment2, Segment2>{}, lead_ndim, a, b);
    }, py::arg("lead_ndim"), py::arg("a"), py::arg("b"));
}

}  // namespace exact_rules
