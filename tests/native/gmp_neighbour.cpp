// Another extension that uses GMP, with allocation functions of its own as
// such extensions install them: each block carries a mark, and a block
// without it handed to its free function is counted (a block freed by
// another family than the one that made it). Its blocks come from malloc
// behind the mark, so free() on one would crash.
#include <gmp.h>
#include <pybind11/pybind11.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace py = pybind11;

namespace {

constexpr std::size_t mark_size = 16;
constexpr char mark[mark_size] = "neighbour-block";
long foreign_frees = 0;
long made = 0;
mpz_t held;
bool holding = false;

void *allocate(std::size_t size) {
    auto *block = static_cast<char *>(std::malloc(size + mark_size));
    if (block == nullptr) std::abort();
    std::memcpy(block, mark, mark_size);
    ++made;
    return block + mark_size;
}

bool marked(void *p) { return std::memcmp(static_cast<char *>(p) - mark_size, mark, mark_size) == 0; }

void release(void *p, std::size_t) {
    if (!marked(p)) {
        ++foreign_frees;
        return;  // leaked rather than freed wrongly
    }
    std::free(static_cast<char *>(p) - mark_size);
}

void *reallocate(void *p, std::size_t old_size, std::size_t new_size) {
    void *q = allocate(new_size);
    std::memcpy(q, p, old_size < new_size ? old_size : new_size);
    release(p, old_size);
    return q;
}

}  // namespace

PYBIND11_MODULE(gmp_neighbour, m) {
    m.def("install", [] { mp_set_memory_functions(allocate, reallocate, release); });
    // A number that lives across other extensions' work, as a cache would.
    m.def("hold", [] {
        mpz_init_set_ui(held, 1);
        mpz_mul_2exp(held, held, 4096);
        holding = true;
    });
    m.def("release_held", [] {
        if (holding) mpz_clear(held);
        holding = false;
    });
    m.def("counts", [] { return py::make_tuple(made, foreign_frees); });
}
