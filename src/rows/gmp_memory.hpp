// GMP's memory when there is none left: MemoryError instead of the end of the
// process.
//
// GMP (and MPFR, which allocates through GMP's functions) gets its memory
// from the functions of mp_set_memory_functions, and its default ones end
// the process when malloc fails ("GNU MP: Cannot allocate memory", then
// abort). The GMP manual ("Custom Allocation") allows no other way out for
// replacements: they may not return NULL or report an error, and leaving
// through a longjmp or a C++ exception has undefined results (GMP's C frames
// hold partial results and temporary blocks that nothing would free). So the
// functions installed here never fail while one of our computations runs:
//
// - A block comes from malloc (or from the functions that were in place
//   before ours, see below). When that fails inside a computation of ours,
//   the block comes instead from a reserve set aside when tarvelo._exact is
//   imported, and the thread's state records that the computation ran out of
//   memory. GMP carries on with correct memory and returns normally; our
//   code then throws std::bad_alloc (MemoryError) at its next check, which is
//   at the end of each call and between blocks of rows, and the exception
//   frees, as it unwinds, the numbers the computation made, which puts the
//   reserve's blocks back. A computation is marked by a Computation object
//   for as long as it runs.
// - Outside our computations (another extension's GMP code in this process)
//   nothing changes: a failed malloc ends the process with GMP's own message,
//   as GMP's default functions do; the reserve is ours only. So does a
//   computation that would need more than the whole reserve, which ours, on
//   numbers made of doubles, never come near (a few kilobytes at most).
//
// mp_set_memory_functions is global to the process, and a block must be
// freed by the family of functions that made it. Ours are installed once, by
// tarvelo._exact, over whatever is in place then: when those are GMP's
// defaults (malloc, realloc and free), ours call malloc, realloc and free
// themselves, so the blocks made before the switch are freed the same way;
// when another extension has put in functions of its own, ours hand every
// request to them, and use the reserve only if they return NULL. Blocks of
// the reserve are recognised by their address. An extension that installs
// its functions after ours, and calls ours for what it does not make
// itself, keeps all this; one that does not, replaces it (GMP's manual asks
// extensions to switch before any number exists, which is the caller's
// concern then). tarvelo._polygons uses the same state, found in a capsule
// of tarvelo._exact, since the functions are installed only once.
#pragma once

#include <gmp.h>
#include <mpfr.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <exception>
#include <new>

namespace gmp_memory {

namespace py = pybind11;

// One thread's part: how many of our computations it is inside (nested ones
// when a signal handler or a callback runs one), whether the reserve served
// one of them since their last check, and whether the thread's storage of
// the libraries below is in place.
struct ThreadState {
    int depth = 0;
    bool out_of_memory = false;
    bool storage_ready = false;
};

// The calling thread's state: set by install() in tarvelo._exact and by
// use_installed() in the extensions that share it.
inline ThreadState *(*thread_state)() = nullptr;

// Marks a computation that may use GMP while it lives. done() throws
// std::bad_alloc when the reserve served it; called at its end, and between
// blocks of rows by the row loops (loops::loop_guard). MPFR keeps the blocks
// of numbers it clears in a pool of its thread, to use again; after running
// out of memory the pool is emptied, which gives the reserve's blocks back.
class Computation {
public:
    Computation() : state_(thread_state()) {
        if (state_->depth++ == 0) state_->out_of_memory = false;
        if (!state_->storage_ready) make_storage_ready();
    }
    ~Computation() {
        if (--state_->depth == 0 && state_->out_of_memory) {
            state_->out_of_memory = false;
            mpfr_free_pool();
        }
    }
    Computation(const Computation &) = delete;
    Computation &operator=(const Computation &) = delete;

    void done() const {
        if (state_->out_of_memory) {
            state_->out_of_memory = false;
            mpfr_free_pool();
            throw std::bad_alloc();
        }
    }
    void between_blocks() const { done(); }

private:
    // The thread-local storage of a library loaded at run time (the C++
    // runtime's exception state, MPFR's exponent range and pool) is made by
    // malloc at its first use in each thread, and glibc ends the process when
    // that fails. It is made at the thread's first computation instead of at
    // the first exception or rounding, which come when memory has run out.
    // (Stored, since the compiler may drop a call to a pure function whose
    // result goes unused.)
    void make_storage_ready() {
        volatile long sink = std::uncaught_exceptions();
        sink = mpfr_get_emin();
        static_cast<void>(sink);
        state_->storage_ready = true;
    }

    ThreadState *state_;
};

// f() as one computation.
template <class F>
decltype(auto) computed(F &&f) {
    const Computation computation;
    decltype(auto) result = f();
    computation.done();
    return result;
}

// tarvelo._exact's part (exact/gmp_memory.cpp): sets the reserve aside and
// puts the functions in place, once per process, at its import; the capsule
// by which other extensions find the thread state; and what the reserve has
// served so far, for the tests.
void install();
py::capsule shared_state();
struct ReserveStatistics {
    std::size_t bytes, in_use, peak, served;
};
ReserveStatistics reserve_statistics();

// In an extension other than tarvelo._exact: uses the state that
// tarvelo._exact keeps, importing it.
inline void use_installed() {
    const py::capsule capsule = py::module_::import("tarvelo._exact").attr("_gmp_thread_state");
    thread_state = reinterpret_cast<ThreadState *(*)()>(capsule.get_pointer());
}

}  // namespace gmp_memory
