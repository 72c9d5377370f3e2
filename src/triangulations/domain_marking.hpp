// Which faces of a constrained triangulation lie in the domain that its
// constraints bound: the faces reached from the infinite face by crossing an
// odd number of constrained edges (the nesting level of CGAL's
// polygon_triangulation example), marked with the face's set_in_domain.
//
// CGAL 6 (from 5.6) has the rule as CGAL::mark_domain_in_triangulation, which
// is used where it exists. CGAL 5.5 has it only in that example and as a
// private member of Polygon_triangulation_decomposition_2, which triangulates
// with a triangulation of its own and answers with polygons, not faces; the
// 5.5 build therefore has the function below, the library's 6.0 text, so
// that both builds mark the same faces (the same tests run against both).
#pragma once

#if __has_include(<CGAL/mark_domain_in_triangulation.h>)
#include <CGAL/mark_domain_in_triangulation.h>
#else
#include <CGAL/Unique_hash_map.h>

#include <list>
#endif

namespace triangulations {

#if __has_include(<CGAL/mark_domain_in_triangulation.h>)

template <class CT>
void mark_domain(CT &ct) {
    CGAL::mark_domain_in_triangulation(ct);
}

#else

// One set of faces joined by edges that are not constrained, from start,
// at nesting level `index`; the constrained edges around it go to `border`.
template <class CT>
void mark_nesting_level(CT &ct, CGAL::Unique_hash_map<typename CT::Face_handle, int> &nesting_level,
                        typename CT::Face_handle start, int index, std::list<typename CT::Edge> &border) {
    if (nesting_level[start] != -1) return;
    std::list<typename CT::Face_handle> queue;
    queue.push_back(start);
    while (!queue.empty()) {
        const typename CT::Face_handle fh = queue.front();
        queue.pop_front();
        if (nesting_level[fh] == -1) {
            nesting_level[fh] = index;
            if (index % 2 == 1) fh->set_in_domain(true);
            for (int i = 0; i < 3; i++) {
                const typename CT::Edge e(fh, i);
                const typename CT::Face_handle n = fh->neighbor(i);
                if (nesting_level[n] == -1) {
                    if (ct.is_constrained(e))
                        border.push_back(e);
                    else
                        queue.push_back(n);
                }
            }
        }
    }
}

template <class CT>
void mark_domain(CT &ct) {
    CGAL::Unique_hash_map<typename CT::Face_handle, int> nesting_level(-1, ct.number_of_faces());
    for (const typename CT::Face_handle f : ct.all_face_handles()) f->set_in_domain(false);
    std::list<typename CT::Edge> border;
    mark_nesting_level(ct, nesting_level, ct.infinite_face(), 0, border);
    while (!border.empty()) {
        const typename CT::Edge e = border.front();
        border.pop_front();
        const typename CT::Face_handle n = e.first->neighbor(e.second);
        if (nesting_level[n] == -1) mark_nesting_level(ct, nesting_level, n, nesting_level[e.first] + 1, border);
    }
}

#endif

}  // namespace triangulations
