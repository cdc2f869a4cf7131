#pragma once
// A counting `operator new` for a benchmark program: include it in exactly one source file of the program. Every
// allocation through new (the containers', the strings', std::function's) adds one to AllocationCount(); C
// libraries that call malloc directly are not seen.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> allocations{0};
inline uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench

namespace bench::detail {
inline void* Allocate(std::size_t n, std::size_t align) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (n == 0) n = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace bench::detail

void* operator new(std::size_t n) { return bench::detail::Allocate(n, 0); }
void* operator new[](std::size_t n) { return bench::detail::Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return bench::detail::Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) {
    return bench::detail::Allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench::detail::Allocate(n, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench::detail::Allocate(n, 0);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
