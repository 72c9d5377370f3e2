// Which faces of a constrained triangulation lie in the domain that its
// constraints bound: the faces reached from the infinite face by crossing an
// odd number of constrained edges, marked with the face's set_in_domain.
//
// This is CGAL's rule, CGAL::mark_domain_in_triangulation (CGAL 6; in 5.5
// only the polygon_triangulation example has it), in the library's order of
// visits: a breadth-first search of each set of faces joined by edges that
// are not constrained, at one nesting level, the constrained edges around
// it left for the next level. One thing differs: the library keeps each
// face's nesting level in a hash map from face handles, which made the
// marking a quarter of the triangulation of a polygon with holes of 10**5
// vertices; here it is kept in the face's own info field (as the 5.5
// example kept it in the face), free until the faces are numbered.
#pragma once

#include <deque>

namespace triangulations {

// One set of faces joined by edges that are not constrained, from start,
// at nesting level `index`; the constrained edges around it go to `border`.
template <class CT>
void mark_nesting_level(const CT &ct, typename CT::Face_handle start, int index,
                        std::deque<typename CT::Edge> &border) {
    if (start->info() != -1) return;
    std::deque<typename CT::Face_handle> queue;
    queue.push_back(start);
    while (!queue.empty()) {
        const typename CT::Face_handle fh = queue.front();
        queue.pop_front();
        if (fh->info() == -1) {
            fh->info() = index;
            if (index % 2 == 1) fh->set_in_domain(true);
            for (int i = 0; i < 3; i++) {
                const typename CT::Edge e(fh, i);
                const typename CT::Face_handle n = fh->neighbor(i);
                if (n->info() == -1) {
                    if (ct.is_constrained(e))
                        border.push_back(e);
                    else
                        queue.push_back(n);
                }
            }
        }
    }
}

// Marks the domain; the faces' info fields are left holding their nesting
// levels.
template <class CT>
void mark_domain(CT &ct) {
    for (const typename CT::Face_handle f : ct.all_face_handles()) {
        f->set_in_domain(false);
        f->info() = -1;
    }
    std::deque<typename CT::Edge> border;
    mark_nesting_level(ct, ct.infinite_face(), 0, border);
    while (!border.empty()) {
        const typename CT::Edge e = border.front();
        border.pop_front();
        const typename CT::Face_handle n = e.first->neighbor(e.second);
        if (n->info() == -1) mark_nesting_level(ct, n, static_cast<int>(e.first->info()) + 1, border);
    }
}

}  // namespace triangulations
