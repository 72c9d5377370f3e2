// The module's contents in registration order, the one list that every
// per-class piece is generated from: CLASS(name) for each class (a struct of
// that name in wrappers.hpp, a Python class of that name), FUNCTION(name) for
// each module function. The order is visible to users: a signature that names
// a class registered later shows that class's bare name.
#pragma once

#include <type_traits>

#define TARVELO_MODULE_CONTENTS(CLASS, FUNCTION)                                                   \
    FUNCTION(squared_distance)                                                                     \
    CLASS(Point2)                                                                                  \
    CLASS(Vector2)                                                                                 \
    CLASS(OrientationResult)                                                                       \
    FUNCTION(orientation)                                                                          \
    CLASS(Bbox2)                                                                                   \
    CLASS(Direction2)                                                                              \
    CLASS(Line2)                                                                                   \
    CLASS(Segment2)                                                                                \
    CLASS(Ray2)                                                                                    \
    CLASS(Triangle2)                                                                               \
    CLASS(Circle2)                                                                                 \
    CLASS(IsoRectangle2)                                                                           \
    CLASS(WeightedPoint2)                                                                          \
    CLASS(AffTransformation2)

#define TARVELO_SKIP(name)
#define TARVELO_FOR_EACH_CLASS(X) TARVELO_MODULE_CONTENTS(X, TARVELO_SKIP)

// A list of classes as a type, and one class as a value, for code that
// calls a template once per class of a list.
template <class... T>
struct class_list {};

template <class T>
struct tag {
    using type = T;
};

template <class... A, class... B>
class_list<A..., B...> operator+(class_list<A...>, class_list<B...>);

// The classes of List for which Keep<T>::value holds, in List's order: the
// lists of one class or none, joined.
template <template <class> class Keep, class List>
struct kept;
template <template <class> class Keep, class... T>
struct kept<Keep, class_list<T...>> {
    using type = decltype((class_list<>{} + ... + std::conditional_t<Keep<T>::value, class_list<T>, class_list<>>{}));
};
template <template <class> class Keep, class List>
using kept_t = typename kept<Keep, List>::type;
