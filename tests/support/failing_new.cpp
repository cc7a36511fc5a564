// SPDX-License-Identifier: Apache-2.0
// Every form of operator new and delete, so that allocations can be counted
// and failed on purpose (allocations.h). The library's own allocations reach
// these on platforms where a program's operator new replaces the shared
// library's: on Linux, not on Windows, where each DLL keeps its own.
#include <cstdlib>
#include <new>

#include "allocations.h"

// The project builds with hidden visibility; a replacement must be seen by
// the shared libraries of the process to replace their operator new too.
#define XEL_REPLACEMENT __attribute__((visibility("default")))

namespace {

void* allocate(std::size_t size) {
    if (testsupport::countAllocationAndFail()) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (testsupport::countAllocationAndFail()) throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}

template <typename Allocate>
void* orNull(Allocate&& allocate) noexcept {
    try {
        return allocate();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

XEL_REPLACEMENT void* operator new(std::size_t size) { return allocate(size); }
XEL_REPLACEMENT void* operator new[](std::size_t size) { return allocate(size); }
XEL_REPLACEMENT void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
XEL_REPLACEMENT void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
XEL_REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocate(size); });
}
XEL_REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocate(size); });
}
XEL_REPLACEMENT void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocateAligned(size, a); });
}
XEL_REPLACEMENT void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocateAligned(size, a); });
}

XEL_REPLACEMENT void operator delete(void* p) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete[](void* p) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete(void* p, std::size_t) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
XEL_REPLACEMENT void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
