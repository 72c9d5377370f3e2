// Row loops over float64 arrays: one kernel rule applied to every row of its
// operands, each operand a numpy array of shape lead + core, where lead is
// the same for all operands (the Python side broadcasts them first, with
// views whose repeated axes have stride 0) and core is the operand's layout.
// Any strides work, negative and zero ones included, so views are read in
// place; the result is a new C-contiguous array of shape lead + result core.
//
// An operation is a small function object:
//
//     struct Orientation {
//         static constexpr std::array<Layout, 3> operands{point, point, point};
//         static constexpr Layout result = scalar;
//         using Result = std::int8_t;
//         void operator()(const double *const row[], Result *out) const;
//     };
//
// row[k] holds operand k's values of one row, its core flattened in C order;
// out receives width(result) values. An operation that reports rows by
// their index (a refused row) takes it as a third argument,
// operator()(row, out, i), i counting the rows in C order of the lead from 0.
// The object may carry per-call state (a transformation), which is why it is
// an object and not a type. An operation
// whose rule is written for both coordinate types of rules/lanes.hpp may
// take two rows at once (see takes_pairs below), and one may name a Guard
// type, made around its loop (see loop_guard below).
//
// A loop stops between two blocks of rows when a signal (Ctrl-C) has arrived
// and its Python handler raises (KeyboardInterrupt): see Interruptions. The
// exception leaves the loop, and the result array, never returned, is freed.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "rules/lanes.hpp"

namespace loops {

namespace py = pybind11;

using index_t = std::int64_t;
static_assert(sizeof(py::ssize_t) == sizeof(index_t), "strides and sizes are 64-bit");

// The core of an operand or result: `rows` values, or rows × cols values
// when cols is not 0; a scalar result has no core at all.
struct Layout {
    index_t rows;
    index_t cols;
};

constexpr Layout scalar{0, 0};
constexpr Layout point{2, 0};
constexpr Layout segment{2, 2};
constexpr Layout triangle{3, 2};
constexpr Layout line{3, 0};
constexpr Layout box{4, 0};
constexpr Layout circle{4, 0};
constexpr Layout weighted_point{3, 0};

constexpr int core_ndim(Layout l) { return l.rows == 0 ? 0 : (l.cols == 0 ? 1 : 2); }
constexpr std::size_t width(Layout l) {
    return l.rows == 0 ? 1 : static_cast<std::size_t>(l.cols == 0 ? l.rows : l.rows * l.cols);
}

// The array element of a rule's answer: a bool stays bool; a sign, or
// another small int, is an int8.
template <class Answer>
using element_of = std::conditional_t<std::is_same_v<Answer, bool>, bool, std::int8_t>;

// Below this many rows the loop keeps the GIL: releasing and taking it back
// costs more than the work.
constexpr index_t gil_free_rows = 2048;

// Rows between two looks for a signal: a look costs a few nanoseconds with
// the GIL (and a clock reading without it), a row at least one.
constexpr index_t rows_per_look = 4096;

// Looks between blocks of rows for a signal that has arrived, and runs its
// Python handler (which raises KeyboardInterrupt for Ctrl-C): its exception
// is thrown as py::error_already_set. The interpreter's C handler of a
// signal only notes it, for the main thread to run the Python handler when
// it next can; a loop holding the GIL lets it with PyErr_CheckSignals at
// every look. A loop without the GIL takes it for that, briefly, once per
// `interval` at most (a clock reading per look otherwise): taking the GIL
// from a thread that runs Python code waits for that thread to let it go,
// which must not happen every few microseconds. PyErr_CheckSignals does
// nothing in other threads than the main one, where Python raises no
// KeyboardInterrupt either.
class Interruptions {
public:
    static constexpr std::chrono::milliseconds interval{50};

    explicit Interruptions(bool gil_held) : gil_held_(gil_held), last_(std::chrono::steady_clock::now()) {}

    void look() {
        if (gil_held_) {
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < interval) return;
        last_ = now;
        const PyGILState_STATE gil = PyGILState_Ensure();
        if (PyErr_CheckSignals() == 0) {
            PyGILState_Release(gil);
            return;
        }
        py::error_already_set raised;  // takes the handler's exception while the GIL is held
        PyGILState_Release(gil);
        throw raised;
    }

private:
    bool gil_held_;
    std::chrono::steady_clock::time_point last_;
};

inline std::string shape_text(const py::array &a) {
    std::string text = "(";
    for (py::ssize_t d = 0; d < a.ndim(); ++d) text += (d ? ", " : "") + std::to_string(a.shape(d));
    return text + (a.ndim() == 1 ? ",)" : ")");
}

// One operand as the loop reads it: its data, the strides of its lead axes,
// and the byte offset of each value of a row.
template <std::size_t W>
struct Operand {
    const char *data;
    std::vector<index_t> lead_strides;
    std::array<index_t, W> offsets;
};

template <std::size_t W>
Operand<W> operand(const py::array &a, Layout layout, int lead_ndim, const char *what) {
    if (!a.dtype().equal(py::dtype::of<double>()))
        throw py::type_error(std::string(what) + ": expected a float64 array");
    if (a.ndim() != lead_ndim + core_ndim(layout))
        throw py::value_error(std::string(what) + ": array of shape " + shape_text(a) +
                              " does not have the expected number of dimensions");
    Operand<W> o{static_cast<const char *>(a.data()), {}, {}};
    for (int d = 0; d < lead_ndim; ++d) o.lead_strides.push_back(a.strides(d));
    const int c = lead_ndim;
    if (core_ndim(layout) == 1) {
        if (a.shape(c) != layout.rows) throw py::value_error(std::string(what) + ": wrong trailing dimension");
        for (std::size_t i = 0; i < W; ++i) o.offsets[i] = static_cast<index_t>(i) * a.strides(c);
    } else {
        if (a.shape(c) != layout.rows || a.shape(c + 1) != layout.cols)
            throw py::value_error(std::string(what) + ": wrong trailing dimensions");
        for (index_t i = 0; i < layout.rows; ++i)
            for (index_t j = 0; j < layout.cols; ++j)
                o.offsets[i * layout.cols + j] = i * a.strides(c) + j * a.strides(c + 1);
    }
    return o;
}

// Calls visit(base, n) over the lead index space, once per run of the
// innermost lead axis: base[k] is operand k's address at the run's first row,
// n the run's length (a lead of no axes is one run of one row). Index
// arithmetic in 64 bits.
template <std::size_t N, class Visit>
void for_each_run(const std::vector<index_t> &lead, const std::array<const char *, N> &data,
                  const std::array<const std::vector<index_t> *, N> &strides, Visit &&visit) {
    const std::size_t outer_ndim = lead.empty() ? 0 : lead.size() - 1;
    const index_t inner = lead.empty() ? 1 : lead.back();
    for (index_t extent : lead)
        if (extent == 0) return;
    std::vector<index_t> index(outer_ndim, 0);
    for (;;) {
        std::array<const char *, N> base = data;
        for (std::size_t k = 0; k < N; ++k)
            for (std::size_t d = 0; d < outer_ndim; ++d) base[k] += index[d] * (*strides[k])[d];
        visit(base, inner);
        std::size_t d = outer_ndim;
        while (d > 0 && ++index[d - 1] == lead[d - 1]) index[--d] = 0;
        if (d == 0) return;
    }
}

// Reads the values of operand k's row at `at` into v, by memcpy: an array's
// data need not be aligned for double.
template <std::size_t W>
void gather(const char *at, const std::array<index_t, W> &offsets, std::array<double, W> &v) {
    for (std::size_t c = 0; c < W; ++c) std::memcpy(&v[c], at + offsets[c], sizeof(double));
}

// The same for two rows `step` bytes apart, one in each lane.
template <std::size_t W>
void gather(const char *at, const std::array<index_t, W> &offsets, std::array<double_pair, W> &v, index_t step) {
    for (std::size_t c = 0; c < W; ++c) {
        double first, second;
        std::memcpy(&first, at + offsets[c], sizeof(double));
        std::memcpy(&second, at + step + offsets[c], sizeof(double));
        v[c] = double_pair{first, second};
    }
}

// Calls fn(row, first + i) for the n rows of one run, row[k] pointing at
// operand k's values gathered into a local buffer; operand k's i-th row is
// at base[k] + i * step[k]. With `pairs`, fn also takes two rows at once, as
// double_pair values (rules/lanes.hpp) for rows i and i + 1, and one row
// only where an odd row is left. What the loop itself reads is taken by
// value, locals that stay in registers: fn's writes of one-byte results may
// alias anything in memory, so values read through a pointer would be loaded
// again on every row.
template <bool pairs, std::size_t... W, std::size_t... K, class Fn>
void for_each_row_of_run(std::array<const char *, sizeof...(W)> base, index_t n, index_t first,
                         std::array<index_t, sizeof...(W)> step, std::tuple<std::array<index_t, W>...> offsets,
                         Fn fn, std::index_sequence<K...>) {
    constexpr std::size_t N = sizeof...(W);
    index_t i = 0;
    if constexpr (pairs) {
        // An operand repeated along the run (a single shape against many
        // points) is gathered once.
        std::tuple<std::array<double_pair, W>...> values;
        const std::array<const double_pair *, N> row{std::get<K>(values).data()...};
        ((step[K] == 0 ? gather(base[K], std::get<K>(offsets), std::get<K>(values), 0) : void()), ...);
        for (; i + 1 < n; i += 2) {
            ((step[K] != 0 ? gather(base[K] + i * step[K], std::get<K>(offsets), std::get<K>(values), step[K])
                           : void()),
             ...);
            fn(row.data(), first + i);
        }
    }
    std::tuple<std::array<double, W>...> values;
    const std::array<const double *, N> row{std::get<K>(values).data()...};
    for (; i < n; ++i) {
        (gather(base[K] + i * step[K], std::get<K>(offsets), std::get<K>(values)), ...);
        fn(row.data(), first + i);
    }
}

// Calls fn(row, i) for every row in C order of the lead index, i counting
// the rows from 0, run by run (see for_each_row_of_run), and between_blocks()
// after every block_rows rows, however the runs divide them (a run as long
// as the whole lead, or a million runs of one row).
template <bool pairs, std::size_t... W, std::size_t... K, class Fn, class Between>
void for_each_row_indexed(const std::vector<index_t> &lead, const std::tuple<Operand<W>...> &ops, const Fn &fn,
                          std::index_sequence<K...> operands, Between &&between_blocks,
                          index_t block_rows = rows_per_look) {
    constexpr std::size_t N = sizeof...(W);
    const std::array<const char *, N> data{std::get<K>(ops).data...};
    const std::array<const std::vector<index_t> *, N> strides{&std::get<K>(ops).lead_strides...};
    const std::array<index_t, N> inner_stride{
        (lead.empty() ? index_t{0} : std::get<K>(ops).lead_strides.back())...};
    const std::tuple<std::array<index_t, W>...> offsets{std::get<K>(ops).offsets...};
    index_t count = 0, block_left = block_rows;
    for_each_run<N>(lead, data, strides, [&](const std::array<const char *, N> &base, index_t n) {
        for (index_t done = 0; done < n;) {
            const index_t take = std::min(n - done, block_left);
            const std::array<const char *, N> at{(base[K] + done * inner_stride[K])...};
            for_each_row_of_run<pairs>(at, take, count, inner_stride, offsets, fn, operands);
            count += take;
            done += take;
            block_left -= take;
            if (block_left == 0) {
                block_left = block_rows;
                between_blocks();
            }
        }
    });
}

// fn(row, i) for every row, looking for signals between blocks of rows;
// `gil_held` tells whether the calling thread holds the GIL.
template <std::size_t... W, class Fn>
void for_each_row(const std::vector<index_t> &lead, const std::tuple<Operand<W>...> &ops, bool gil_held, Fn &&fn) {
    Interruptions interruptions(gil_held);
    for_each_row_indexed<false>(lead, ops, std::forward<Fn>(fn), std::index_sequence_for<Operand<W>...>{},
                                [&] { interruptions.look(); });
}

// The lead shape shared by all arrays, its first lead_ndim axes.
template <std::size_t N>
std::vector<index_t> common_lead(const std::array<const py::array *, N> &arrays, int lead_ndim) {
    const py::array &first = *arrays[0];
    if (lead_ndim < 0 || first.ndim() < lead_ndim) throw py::value_error("lead shape longer than the operand's");
    std::vector<index_t> lead(first.shape(), first.shape() + lead_ndim);
    for (const py::array *a : arrays)
        if (a->ndim() < lead_ndim || !std::equal(lead.begin(), lead.end(), a->shape()))
            throw py::value_error("operands of lead shapes that differ: broadcast them first");
    return lead;
}

inline index_t row_count(const std::vector<index_t> &lead) {
    index_t rows = 1;
    for (index_t extent : lead) rows *= extent;
    return rows;
}

// run(gil_held) over `rows` rows: without the GIL when they are many.
template <class Run>
void run_for_rows(index_t rows, Run &&run) {
    if (rows >= gil_free_rows) {
        py::gil_scoped_release free;
        run(false);
    } else {
        run(true);
    }
}

// Whether Op takes two rows at once: it says so with a member
// `static constexpr bool pairs = true` and a call operator templated on the
// coordinate type, which stores its results with store() of rules/lanes.hpp.
template <class Op, class = void>
struct takes_pairs : std::false_type {};
template <class Op>
struct takes_pairs<Op, std::void_t<decltype(Op::pairs)>> : std::bool_constant<Op::pairs> {};

// What an operation's loop runs within: Op::Guard when it names one, made
// before the first row and destroyed after the last, its between_blocks()
// called with the signal look and its done() after the last row; both may
// throw to end the loop (tarvelo._exact's watch of GMP's memory,
// rows/gmp_memory.hpp). Nothing otherwise.
struct no_guard {
    void between_blocks() const {}
    void done() const {}
};
template <class Op, class = void>
struct loop_guard {
    using type = no_guard;
};
template <class Op>
struct loop_guard<Op, std::void_t<typename Op::Guard>> {
    using type = typename Op::Guard;
};

// Rows between two looks for a signal: Op::rows_per_look() when a row of
// the operation may take long (it measures a polyline of many edges),
// rows_per_look otherwise.
template <class Op, class = void>
struct has_rows_per_look : std::false_type {};
template <class Op>
struct has_rows_per_look<Op, std::void_t<decltype(std::declval<const Op &>().rows_per_look())>> : std::true_type {};
template <class Op>
index_t block_rows_of(const Op &op) {
    if constexpr (has_rows_per_look<Op>::value)
        return op.rows_per_look();
    else
        return rows_per_look;
}

template <class Op, std::size_t... K, class... Arrays>
py::array apply_indexed(const Op &op, int lead_ndim, std::index_sequence<K...>, const Arrays &...arrays) {
    const std::array<const py::array *, sizeof...(K)> list{&arrays...};
    const std::vector<index_t> lead = common_lead(list, lead_ndim);
    const std::tuple<Operand<width(Op::operands[K])>...> ops{
        operand<width(Op::operands[K])>(*list[K], Op::operands[K], lead_ndim, "operand")...};

    std::vector<py::ssize_t> shape(lead.begin(), lead.end());
    if (core_ndim(Op::result) >= 1) shape.push_back(Op::result.rows);
    if (core_ndim(Op::result) == 2) shape.push_back(Op::result.cols);
    py::array_t<typename Op::Result> result(shape);
    typename Op::Result *const out = result.mutable_data();
    typename loop_guard<Op>::type guard;
    const auto run = [&](bool gil_held) {
        Interruptions interruptions(gil_held);
        for_each_row_indexed<takes_pairs<Op>::value>(
            lead, ops,
            [&op, out](const auto *const row[], index_t i) {
                typename Op::Result *const at = out + static_cast<std::size_t>(i) * width(Op::result);
                if constexpr (std::is_invocable_v<const Op &, decltype(row), typename Op::Result *, index_t>)
                    op(row, at, i);
                else
                    op(row, at);
            },
            std::index_sequence<K...>{},
            [&] {
                guard.between_blocks();
                interruptions.look();
            },
            block_rows_of(op));
        guard.done();
    };
    run_for_rows(row_count(lead), run);
    return std::move(result);
}

// Applies op to every row of the operands, all of lead shape `lead_ndim`
// axes: checks them, allocates the result, and runs without the GIL when the
// rows are many. The operands are only read.
template <class Op, class... Arrays>
py::array apply(const Op &op, int lead_ndim, const Arrays &...arrays) {
    static_assert(sizeof...(Arrays) == Op::operands.size(), "one array per operand");
    return apply_indexed(op, lead_ndim, std::index_sequence_for<Arrays...>{}, arrays...);
}

}  // namespace loops
