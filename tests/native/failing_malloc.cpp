// Preloaded into a test interpreter: replaces malloc, calloc and realloc so
// that from the n-th call after fail_malloc(n) on they fail (NULL, ENOMEM),
// the way an exhausted heap does, until fail_malloc(0). The interpreter's
// small objects come from its own arenas (mmap), which keep working, so
// Python can still raise and report; whatever needs the C heap (C++'s
// operator new, GMP's and MPFR's numbers, large Python objects) fails.
#include <cerrno>
#include <cstddef>

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);

namespace {
long countdown = 0;

bool failing() {
    if (countdown == 0) return false;
    if (countdown > 1) {
        --countdown;
        return false;
    }
    errno = ENOMEM;
    return true;
}
}  // namespace

__attribute__((visibility("default"))) void fail_malloc(long n) { countdown = n; }

__attribute__((visibility("default"))) void *malloc(std::size_t size) {
    return failing() ? nullptr : __libc_malloc(size);
}

__attribute__((visibility("default"))) void *calloc(std::size_t n, std::size_t size) {
    return failing() ? nullptr : __libc_calloc(n, size);
}

__attribute__((visibility("default"))) void *realloc(void *p, std::size_t size) {
    return failing() ? nullptr : __libc_realloc(p, size);
}
}
