// The pairs of objects that meet, of two arrays or of one array against
// itself: the box filter's pairs (boxes.hpp), each then tested with the
// exact rule of tarvelo.exact.do_intersect (exact/meets.hpp).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapter/type_record.hpp"
#include "exact/meets.hpp"
#include "rows/gmp_memory.hpp"
#include "spatial/boxes.hpp"
#include "spatial/registry.hpp"

namespace spatial {
namespace {

using bounded_classes = class_list<Point2, Segment2, Triangle2, IsoRectangle2, Bbox2, Circle2>;
using RowArray = py::array_t<double, py::array::c_style>;

// f(tag<T>{}) for the class named by `cls`, one of bounded_classes.
template <class F>
void with_bounded_class(py::handle cls, const char *name, F &&f) {
    if (!PyType_Check(cls.ptr()) ||
        !with_class_of(reinterpret_cast<PyTypeObject *>(cls.ptr()), bounded_classes{}, std::forward<F>(f)))
        throw py::type_error(std::string(name) + ": not a class of the pairs");
}

// Whether the rows meet: the exact rule for the two classes, or no rule
// when the boxes' pairs are the answer.
using MeetRule = bool (*)(const double *, const double *);

// Keeps the pairs of the sweep that pass the rule, looking for signals and
// at GMP's memory every block of pairs.
class PairTest {
public:
    PairTest(const Rows &a, const Rows &b, MeetRule meet) : a_(a), b_(b), meet_(meet), interruptions_(false) {}

    void operator()(index_t i, index_t j) {
        if (meet_ == nullptr || meet_(a_.row(i), b_.row(j))) kept.emplace_back(i, j);
        if (++visited_ % loops::rows_per_look == 0) {
            computation_.between_blocks();
            interruptions_.look();
        }
    }

    void done() const { computation_.done(); }

    std::vector<IndexPair> kept;

private:
    const Rows &a_, &b_;
    MeetRule meet_;
    loops::Interruptions interruptions_;
    gmp_memory::Computation computation_;
    std::size_t visited_ = 0;
};

template <class A, class B>
std::vector<IndexPair> meeting_pairs(const Rows &a, const Rows *b, bool boxes_only) {
    check_rows<A>(a, 0);
    if (b != nullptr) check_rows<B>(*b, 1);
    std::vector<IndexedBox> a_boxes = boxes_of<A>(a, 0);
    PairTest test(a, b == nullptr ? a : *b, boxes_only ? nullptr : &exact_rules::rows_meet<A, B>);
    if (b == nullptr) {
        for_each_box_pair(a_boxes, nullptr, test);
    } else {
        std::vector<IndexedBox> b_boxes = boxes_of<B>(*b, a.count);
        for_each_box_pair(a_boxes, &b_boxes, test);
    }
    test.done();
    std::sort(test.kept.begin(), test.kept.end());
    return std::move(test.kept);
}

py::array_t<std::int64_t> pairs(py::handle a_class, const RowArray &a, py::handle b_class, const py::object &b,
                                bool boxes_only) {
    std::vector<IndexPair> found;
    with_bounded_class(a_class, "a_class", [&](auto a_tag) {
        using A = typename decltype(a_tag)::type;
        const Rows a_rows = rows_of<A>(a);
        if (b.is_none()) {
            py::gil_scoped_release free;
            found = meeting_pairs<A, A>(a_rows, nullptr, boxes_only);
            return;
        }
        with_bounded_class(b_class, "b_class", [&](auto b_tag) {
            using B = typename decltype(b_tag)::type;
            const RowArray b_array = py::cast<RowArray>(b);
            const Rows b_rows = rows_of<B>(b_array);
            py::gil_scoped_release free;
            found = meeting_pairs<A, B>(a_rows, &b_rows, boxes_only);
        });
    });
    return pair_array(found);
}

}  // namespace

void register_pairs(py::module_ &m) {
    m.def("pairs", &pairs, py::arg("a_class"), py::arg("a"), py::arg("b_class"), py::arg("b"),
          py::arg("boxes_only"),
          "Index pairs (k, 2) of rows of a and b (of a against itself when b is None, i < j) that meet "
          "(whose boxes meet with boxes_only), in increasing order.");
}

}  // namespace spatial
