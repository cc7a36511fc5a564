// SPDX-License-Identifier: Apache-2.0
// malloc and its kin, so that allocations can be counted and failed on
// purpose (allocations.h) where every library carries its own C++ runtime,
// as zig links it in, and no program can replace a library's operator new.
// Every operator new asks malloc, which a program's definition replaces for
// every library of the process; a failed malloc makes operator new throw
// std::bad_alloc, as it does when memory runs short. The C library's own
// calls (the FILE that fopen makes) are left alone, as a replaced operator
// new never sees them, so that the watch means the same in every build.
// Each calls on to the C library's own allocator, which frees what it hands
// out.
#include <errno.h>
#include <link.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>

#include "allocations.h"

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
}

namespace {

// The C library's code, found before main runs.
std::uintptr_t cLibraryBegin = 0;
std::uintptr_t cLibraryEnd = 0;

__attribute__((constructor)) void findCLibrary() {
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void*) {
            const char* slash = std::strrchr(object->dlpi_name, '/');
            if (std::strcmp(slash != nullptr ? slash + 1 : object->dlpi_name, "libc.so.6") != 0) return 0;
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = object->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
                cLibraryBegin = object->dlpi_addr + segment.p_vaddr;
                cLibraryEnd = cLibraryBegin + segment.p_memsz;
            }
            return 1;
        },
        nullptr);
}

// Whether the allocation is ours to count and fail: not the C library's.
bool watched(const void* caller) {
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    return (address < cLibraryBegin || address >= cLibraryEnd) && testsupport::countAllocationAndFail();
}

void* failed() {
    errno = ENOMEM;
    return nullptr;
}

}  // namespace

// The project builds with hidden visibility; a replacement must be seen by
// the shared libraries of the process to replace their malloc too.
#define XEL_REPLACEMENT extern "C" __attribute__((visibility("default")))

XEL_REPLACEMENT void* malloc(size_t size) noexcept {
    return watched(__builtin_return_address(0)) ? failed() : __libc_malloc(size);
}

XEL_REPLACEMENT void* calloc(size_t count, size_t size) noexcept {
    return watched(__builtin_return_address(0)) ? failed() : __libc_calloc(count, size);
}

XEL_REPLACEMENT void* realloc(void* p, size_t size) noexcept {
    return watched(__builtin_return_address(0)) ? failed() : __libc_realloc(p, size);
}

XEL_REPLACEMENT void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return watched(__builtin_return_address(0)) ? failed() : __libc_memalign(alignment, size);
}

XEL_REPLACEMENT int posix_memalign(void** p, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    if (watched(__builtin_return_address(0))) return ENOMEM;
    void* allocated = __libc_memalign(alignment, size);
    if (allocated == nullptr) return ENOMEM;
    *p = allocated;
    return 0;
}
