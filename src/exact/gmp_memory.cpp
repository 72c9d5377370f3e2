// tarvelo._exact's part of rows/gmp_memory.hpp: the reserve and the
// allocation functions GMP calls, installed at the module's import.
#include "rows/gmp_memory.hpp"

#include <mpfr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

// GMP's default functions: declared by the library's internal header only,
// exported by every build of it (memory.c).
extern "C" {
void *__gmp_default_allocate(size_t);
void *__gmp_default_reallocate(void *, size_t, size_t);
void __gmp_default_free(void *, size_t);
}

namespace gmp_memory {
namespace {

// A fixed region of memory handing out blocks first fit, each after a header
// of its size; freed neighbours merge. Used only when malloc has failed, so
// its walks over the blocks cost nothing that matters.
class Reserve {
public:
    // The heaviest computations of the tests (intersections of triangles,
    // exact polygon areas) need under 2 KiB of it.
    static constexpr std::size_t bytes = std::size_t{1} << 18;

    // Takes the region from malloc and writes it, so that its pages are the
    // process's before memory runs out. False when there is no memory.
    bool set_aside() {
        base_ = static_cast<unsigned char *>(std::malloc(bytes));
        if (base_ == nullptr) return false;
        std::memset(base_, 0, bytes);
        header(base_)->size = bytes;
        header(base_)->free = true;
        return true;
    }

    bool holds(const void *p) const {
        const auto *q = static_cast<const unsigned char *>(p);
        return base_ != nullptr && q >= base_ && q < base_ + bytes;
    }

    // A block of at least n bytes, or nullptr when the reserve has none.
    void *take(std::size_t n) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t need = round_up(n) + sizeof(Header);
        for (unsigned char *at = base_; at < base_ + bytes; at += header(at)->size) {
            Header *h = header(at);
            if (!h->free || h->size < need) continue;
            if (h->size - need >= 2 * sizeof(Header)) {
                Header *rest = header(at + need);
                rest->size = h->size - need;
                rest->free = true;
                h->size = need;
            }
            h->free = false;
            in_use_ += h->size;
            peak_ = std::max(peak_, in_use_);
            ++served_;
            return at + sizeof(Header);
        }
        return nullptr;
    }

    void give_back(void *p) {
        const std::lock_guard<std::mutex> lock(mutex_);
        Header *h = header(static_cast<unsigned char *>(p) - sizeof(Header));
        h->free = true;
        in_use_ -= h->size;
        for (unsigned char *at = base_; at < base_ + bytes; at += header(at)->size) {
            Header *block = header(at);
            while (block->free && at + block->size < base_ + bytes && header(at + block->size)->free)
                block->size += header(at + block->size)->size;
        }
    }

    // The bytes a block of the reserve can hold.
    std::size_t capacity(const void *p) const {
        return header(static_cast<const unsigned char *>(p) - sizeof(Header))->size - sizeof(Header);
    }

    ReserveStatistics statistics() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return {bytes, in_use_, peak_, served_};
    }

private:
    struct alignas(16) Header {
        std::size_t size;  // of the block, header included
        bool free;
    };
    static_assert(sizeof(Header) == 16, "blocks stay 16-byte aligned");

    static Header *header(unsigned char *at) { return reinterpret_cast<Header *>(at); }
    static const Header *header(const unsigned char *at) { return reinterpret_cast<const Header *>(at); }
    static std::size_t round_up(std::size_t n) { return (std::max<std::size_t>(n, 1) + 15) & ~std::size_t{15}; }

    unsigned char *base_ = nullptr;
    std::mutex mutex_;
    std::size_t in_use_ = 0, peak_ = 0, served_ = 0;
};

// In the static TLS block of each thread, which exists from the thread's
// start: the dynamic TLS of a module loaded at run time is allocated by
// malloc at its first use in a thread, and glibc ends the process when that
// fails, which is when this state is needed.
__attribute__((tls_model("initial-exec"))) thread_local ThreadState state;
ThreadState *state_of_this_thread() { return &state; }

Reserve reserve;

// The functions in place before ours, and whether they are GMP's defaults
// (whose blocks are malloc's).
void *(*previous_allocate)(size_t) = nullptr;
void *(*previous_reallocate)(void *, size_t, size_t) = nullptr;
void (*previous_free)(void *, size_t) = nullptr;
bool previous_are_defaults = false;

[[noreturn]] void out_of_memory(std::size_t size, const char *why) {
    std::fprintf(stderr, "GNU MP: Cannot allocate memory (size=%zu)%s\n", size, why);
    std::abort();
}

// Where malloc has failed: a block of the reserve for a computation of ours.
void *from_reserve(std::size_t size) {
    ThreadState &s = state;
    if (s.depth == 0) out_of_memory(size, "");
    void *p = reserve.take(size);
    if (p == nullptr) out_of_memory(size, " (tarvelo's reserve for GMP is exhausted too)");
    s.out_of_memory = true;
    return p;
}

void *allocate(size_t size) {
    void *p = previous_are_defaults ? std::malloc(size) : previous_allocate(size);
    return p != nullptr ? p : from_reserve(size);
}

void release(void *p, size_t size) {
    if (reserve.holds(p)) {
        reserve.give_back(p);
    } else if (previous_are_defaults) {
        std::free(p);
    } else {
        previous_free(p, size);
    }
}

void *reallocate(void *p, size_t old_size, size_t new_size) {
    if (!reserve.holds(p)) {
        void *q = previous_are_defaults ? std::realloc(p, new_size) : previous_reallocate(p, old_size, new_size);
        if (q != nullptr) return q;
    }
    // A block of the reserve moves out of it as soon as memory allows; a
    // block realloc could not grow (and left as it was) moves into it.
    void *q = allocate(new_size);
    std::memcpy(q, p, std::min({old_size, new_size, reserve.holds(p) ? reserve.capacity(p) : old_size}));
    release(p, old_size);
    return q;
}

}  // namespace

void install() {
    thread_state = &state_of_this_thread;
    void *(*current_allocate)(size_t);
    void *(*current_reallocate)(void *, size_t, size_t);
    void (*current_free)(void *, size_t);
    mp_get_memory_functions(&current_allocate, &current_reallocate, &current_free);
    if (current_allocate == &allocate) return;
    if (!reserve.set_aside()) throw std::bad_alloc();
    // MPFR's pools hold blocks of the functions in place until now, which
    // only those may free (MPFR's manual: before mp_set_memory_functions).
    mpfr_mp_memory_cleanup();
    previous_allocate = current_allocate;
    previous_reallocate = current_reallocate;
    previous_free = current_free;
    previous_are_defaults = current_allocate == &__gmp_default_allocate &&
                            current_reallocate == &__gmp_default_reallocate && current_free == &__gmp_default_free;
    mp_set_memory_functions(&allocate, &reallocate, &release);
}

py::capsule shared_state() {
    return py::capsule(reinterpret_cast<void *>(&state_of_this_thread), "tarvelo._exact.gmp_thread_state");
}

ReserveStatistics reserve_statistics() { return reserve.statistics(); }

}  // namespace gmp_memory
