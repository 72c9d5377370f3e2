// The mesher's queue of bad faces, in place of CGAL::Double_map for our
// triangulation's faces (a specialisation in constrained.cpp).
//
// Mesh_2::Refine_faces_base (CGAL 5.5 and 6.0) keeps its bad faces in a
// Double_map<Face_handle, Quality, Face_compare>: a tree from each face to
// its quality and a tree from the quality to the face. Its Face_compare
// orders faces by the coordinates of their three vertices, so every step
// down the face tree reads two faces, up to six vertices and their points,
// scattered over the triangulation's memory; with a million faces queued,
// sampled stacks of the refinement were mostly in those trees. Here the
// queue is a binary heap in one array, in the library's order of quality
// (its Quality comparison; equal qualities in the order they came, as the
// library's multiset keeps them), and a face's place is a mark in the face
// itself (QueueMarkedFace): inserting, erasing and finding a face
// read no other face. An erased face's entry stays in the heap, recognised
// by its mark, until it reaches the top or the heap is rebuilt.
//
// What it depends on: the members of Double_map that Refine_faces_base
// uses (empty, clear, insert, erase, front, pop_front, and the types
// Direct_entry and const_iterator, which only name its debugging iterator;
// a library whose mesher uses another member does not compile with it); the
// mesher erasing each face from the queue before the triangulation destroys
// it, as the library's tree needs too (its comparison reads the face's
// vertices); and CGAL's Compact_container keeping a destroyed face's memory
// until the container is cleared, so that the mark of an entry left by an
// erased face still reads 0, or the mark of a face made later in its place.
//
// The meshes are close to, not the same as, those of the library's queue:
// on a domain of 10**5 vertices meshed into 6 * 10**5 points, 16 points
// more (where the orders first part was not traced); every criterion is
// checked on the meshes by tests/test_constrained.py.
#pragma once

#include <CGAL/Double_map.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace triangulations {

// A face base with the face's mark in the queue: 0 when the face is not
// queued, else 1 + the count of insertions before its entry.
template <class Fb>
class QueueMarkedFace : public Fb {
public:
    template <class TDS2>
    struct Rebind_TDS {
        using Other = QueueMarkedFace<typename Fb::template Rebind_TDS<TDS2>::Other>;
    };

    using Fb::Fb;

    std::uint64_t queue_mark = 0;
};

template <class Face_handle, class Quality, class Reverse_compare>
class BadFaceQueue {
    // A face as queued: its quality and face (the pair front() shows), and
    // its mark, which orders equal qualities by insertion and tells a live
    // entry from one left by an erased face.
    struct Entry {
        std::pair<Quality, Face_handle> value;
        std::uint64_t mark;
    };

    // Whether a comes out after b: the library's quality order (a lower
    // Quality first), then the order of insertion.
    struct Later {
        Reverse_compare before;
        bool operator()(const Entry &a, const Entry &b) const {
            if (before(a.value.first, b.value.first)) return false;
            if (before(b.value.first, a.value.first)) return true;
            return a.mark > b.mark;
        }
    };

    static std::uint64_t &mark_of(const Face_handle &f) { return f->queue_mark; }

public:
    // Named for the library's iterator over the bad faces (a debugging
    // accessor of the mesher), which is declared but never used.
    using Direct_entry = std::pair<Face_handle, std::uint64_t>;
    using const_iterator = const Direct_entry *;
    using reverse_iterator = const std::pair<Quality, Face_handle> *;
    using size_type = std::size_t;

    bool empty() const { return live_ == 0; }
    size_type size() const { return live_; }

    void clear() {
        for (const Entry &e : heap_)
            if (is_live(e)) mark_of(e.value.second) = 0;
        heap_.clear();
        live_ = 0;
    }

    bool insert(const Face_handle &f, const Quality &q) {
        if (mark_of(f) != 0) return false;
        heap_.push_back({{q, f}, ++inserted_});
        std::push_heap(heap_.begin(), heap_.end(), Later{});
        mark_of(f) = inserted_;
        ++live_;
        return true;
    }

    // The entry stays in the heap until it comes to the top or the heap is
    // rebuilt, once more than half of it is such entries. The mesher erases
    // each face before the triangulation destroys it, so the face's memory
    // is still a face when its entry is looked at: a face made later in the
    // same place starts unmarked.
    bool erase(const Face_handle &f) {
        if (mark_of(f) == 0) return false;
        mark_of(f) = 0;
        --live_;
        if (heap_.size() > 2 * live_ + 1024) rebuild();
        return true;
    }

    reverse_iterator front() {
        drop_erased();
        return &heap_.front().value;
    }

    void pop_front() {
        drop_erased();
        mark_of(heap_.front().value.second) = 0;
        --live_;
        pop();
    }

private:
    static bool is_live(const Entry &e) { return mark_of(e.value.second) == e.mark; }

    void pop() {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
    }

    void drop_erased() {
        while (!is_live(heap_.front())) pop();
    }

    void rebuild() {
        heap_.erase(std::remove_if(heap_.begin(), heap_.end(), [](const Entry &e) { return !is_live(e); }),
                    heap_.end());
        std::make_heap(heap_.begin(), heap_.end(), Later{});
    }

    std::vector<Entry> heap_;
    std::size_t live_ = 0;
    std::uint64_t inserted_ = 0;
};

}  // namespace triangulations
