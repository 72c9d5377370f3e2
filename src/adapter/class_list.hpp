// The module's contents in registration order, the one list that every
// per-class piece is generated from: CLASS(name) for each class (a struct of
// that name in wrappers.hpp, a Python class of that name), FUNCTION(name) for
// each module function. The order is visible to users: a signature that names
// a class registered later shows that class's bare name.
#pragma once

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
