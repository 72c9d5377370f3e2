// Preloaded into a test interpreter: replaces the global operator new so that
// the n-th allocation after fail_allocation(n) throws std::bad_alloc, the way
// an exhausted heap would.
#include <cstdlib>
#include <new>

namespace {
long countdown = 0;
}

extern "C" __attribute__((visibility("default"))) void fail_allocation(long n) { countdown = n; }

__attribute__((visibility("default"))) void *operator new(std::size_t size) {
    if (countdown > 0 && --countdown == 0) throw std::bad_alloc();
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

__attribute__((visibility("default"))) void operator delete(void *p) noexcept { std::free(p); }
__attribute__((visibility("default"))) void operator delete(void *p, std::size_t) noexcept { std::free(p); }
