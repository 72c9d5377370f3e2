// How an exact rule reaches Python twice, once for objects and once for rows
// of arrays, with one evaluation for both. A rule is a small struct:
//
//     struct Orientation {
//         using OperandKernel = Epick;                 // the kernel its operands are read into
//         using Result = std::int8_t;                  // the array element of its answer
//         static CGAL::Orientation eval(const Epick::Point_2 &p, ...);
//         static OrientationResult object(CGAL::Orientation o);   // optional: the object form's result
//     };
//
// eval may throw rows::Defect, naming the operand to blame, when the operands have
// no answer together. A rule whose eval refuses, on its own, every row with
// a non-finite value that it does not answer 0 for declares
//
//         static constexpr bool checks_undecided_rows = true;
//
// and the row loop then checks only the rows it answers 0 for.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "adapter/type_record.hpp"
#include "exact/cgal_exception_safety.hpp"
#include "exact/kernels.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "rows/loops.hpp"

namespace exact_rules {

// The object form's answer: the rule's own conversion when it has one, else
// an int (a bool for a bool rule), as the inexact methods return.
template <class Rule, class = void>
struct object_result {
    template <class V>
    static auto of(V value) {
        if constexpr (std::is_same_v<typename Rule::Result, bool>)
            return static_cast<bool>(value);
        else
            return static_cast<int>(value);
    }
};

template <class Rule>
struct object_result<Rule, std::void_t<decltype(&Rule::object)>> {
    template <class V>
    static auto of(V value) {
        return Rule::object(value);
    }
};

template <class Rule, class = void>
struct checks_undecided_rows : std::false_type {};

template <class Rule>
struct checks_undecided_rows<Rule, std::void_t<decltype(Rule::checks_undecided_rows)>>
    : std::bool_constant<Rule::checks_undecided_rows> {};

// Refuses the first of the rows that rows::defect<T> refuses.
template <class... T, std::size_t... K>
void check_rows(const double *const rows[], std::index_sequence<K...>) {
    const auto check = [](int operand, const char *reason) {
        if (reason != nullptr) throw rows::Defect{operand, reason};
    };
    (check(static_cast<int>(K), rows::defect<T>(rows[K])), ...);
}

// The loop operation of loops::apply for a rule over operands of classes T...:
// every row is checked, read into the rule's kernel and evaluated, in C order,
// so the first row refused is the first in that order.
template <class Rule, class... T>
struct RowRule {
    static constexpr std::array<loops::Layout, sizeof...(T)> operands{row_record<T>::layout...};
    static constexpr loops::Layout result = loops::scalar;
    using Result = typename Rule::Result;
    using Guard = gmp_memory::Computation;

    // The rows' check stays a few comparisons in the loop; finding which
    // operand is refused, and why, is left to a call that only a refused
    // row makes.
    template <std::size_t... K>
    static bool valid(const double *const rows[], std::index_sequence<K...>) {
        const double zeros = (rows::zero_unless_non_finite(rows[K], loops::width(row_record<T>::layout)) + ...);
        return zeros == 0 && ((row_record<T>::form_defect(rows[K]) == nullptr) && ...);
    }

    static void refuse(const double *const rows[], loops::index_t row) {
        try {
            check_rows<T...>(rows, std::index_sequence_for<T...>{});
        } catch (const rows::Defect &defect) {
            throw rows::BadRow{defect, row};
        }
    }

    template <std::size_t... K>
    static Result evaluate(const double *const rows[], loops::index_t row, std::index_sequence<K...>) {
        try {
            return static_cast<Result>(Rule::eval(row_record<T>::template in<typename Rule::OperandKernel>(rows[K])...));
        } catch (const rows::Defect &defect) {
            throw rows::BadRow{defect, row};
        }
    }

    void operator()(const double *const rows[], Result *out, loops::index_t row) const {
        if constexpr (checks_undecided_rows<Rule>::value) {
            const Result answer = evaluate(rows, row, std::index_sequence_for<T...>{});
            if (answer == 0 && !valid(rows, std::index_sequence_for<T...>{})) refuse(rows, row);
            *out = answer;
        } else {
            if (!valid(rows, std::index_sequence_for<T...>{})) refuse(rows, row);
            *out = evaluate(rows, row, std::index_sequence_for<T...>{});
        }
    }
};

template <std::size_t N>
using Names = std::array<const char *, N>;

inline std::string describe(const rows::Defect &defect, const char *const *names) {
    return std::string(names[defect.operand]) + ": " + defect.reason;
}

template <class Rule, class... T, std::size_t... K>
auto evaluate_objects(const Names<sizeof...(T)> &names, std::index_sequence<K...>, const T &...objects) {
    const std::tuple<rows::checked_row<T>...> rows{rows::checked_row<T>(objects, names[K])...};
    try {
        return gmp_memory::computed([&] {
            return object_result<Rule>::of(
                Rule::eval(row_record<T>::template in<typename Rule::OperandKernel>(std::get<K>(rows).values)...));
        });
    } catch (const rows::Defect &defect) {
        throw py::value_error(describe(defect, names.data()));
    }
}

// One array argument per operand class: the classes' pack expands into as
// many arrays.
template <class T>
using rows_of = py::array;

template <class Rule, class... T, std::size_t... K>
void def_rule_named(py::module_ &m, const char *name, const char *rows_name, Names<sizeof...(T)> names,
                    std::index_sequence<K...>) {
    m.def(name, [names](const T &...objects) {
        return evaluate_objects<Rule, T...>(names, std::index_sequence_for<T...>{}, objects...);
    }, py::arg(names[K])...);
    m.def(rows_name, [](int lead_ndim, const rows_of<T> &...arrays) {
        return loops::apply(RowRule<Rule, T...>{}, lead_ndim, arrays...);
    }, py::arg("lead_ndim"), py::arg(names[K])...);
}

// Registers `name` for objects (one of each class T) and `rows_name` for
// arrays: (lead_ndim, arrays...), the arrays broadcast and converted by the
// Python side. The names (string literals) name the arguments of both and
// the operand that an error message blames.
template <class Rule, class... T>
void def_rule(py::module_ &m, const char *name, const char *rows_name, Names<sizeof...(T)> names) {
    def_rule_named<Rule, T...>(m, name, rows_name, names, std::index_sequence_for<T...>{});
}

}  // namespace exact_rules
