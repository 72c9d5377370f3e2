// The library answers an intersection with a boost::variant up to CGAL 5.x
// and with a std::variant from 6.0 on: one way to read either.
#pragma once

#include <boost/variant/apply_visitor.hpp>
#include <boost/variant/get.hpp>
#include <boost/variant/variant.hpp>

#include <variant>

namespace exact_rules {

template <class Visitor, class... T>
decltype(auto) visit_answer(const Visitor &visitor, const boost::variant<T...> &answer) {
    return boost::apply_visitor(visitor, answer);
}
template <class Visitor, class... T>
decltype(auto) visit_answer(const Visitor &visitor, const std::variant<T...> &answer) {
    return std::visit(visitor, answer);
}

// The alternative held, or null when the answer holds another.
template <class Alternative, class... T>
const Alternative *answer_as(const boost::variant<T...> &answer) {
    return boost::get<Alternative>(&answer);
}
template <class Alternative, class... T>
const Alternative *answer_as(const std::variant<T...> &answer) {
    return std::get_if<Alternative>(&answer);
}

}  // namespace exact_rules
