// A repair of CGAL's triangle-triangle intersection for memory exhaustion,
// for the rational kernel of tarvelo._exact.
//
// Triangle_2_Triangle_2_intersection_impl.h clips a triangle against the
// other's edges in a linked list of vertices whose destructor deletes as many
// records as the list's count says. The count is raised before a record is
// allocated (three at once when the list is set up, one before each vertex a
// cut adds), so a std::bad_alloc from that allocation leaves the count above
// the records there are, and the destructor, run as the exception leaves,
// follows a null link (a crash instead of MemoryError). The links themselves
// are consistent at every step, each record joined after it is made, so this
// destructor follows them to their end instead: the same records in every
// other case.
#pragma once

#include <CGAL/Intersections_2/Triangle_2_Triangle_2.h>

#include "exact/kernels.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"

// Written inside the namespace, so that the destructor's name is looked up
// where its class's is.
namespace CGAL::Intersections::internal {

template <>
inline Pointlist_2_<exact_rules::Rational>::~Pointlist_2_() {
    while (first != nullptr) {
        Pointlist_2_rec_<exact_rules::Rational> *next = first->next;
        delete first;
        first = next;
    }
}

}  // namespace CGAL::Intersections::internal
