// Where one call's strings live: a buffer on the caller's stack, handed out
// front to back, and the heap once the buffer is full. A call of the usual
// lengths then takes nothing from the heap. Everything here is inline: the
// strings of a call are made and grown a few times per call, and a call costs
// little more than its system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace xel {

/// A bump allocator over a buffer that outlives every string made from it.
/// Memory freed in the buffer is reused only when it was the last handed out
/// (the usual case: a string that grows gives back its old storage first
/// when it is the newest); memory beyond the buffer goes back to the heap.
class CallStorage {
public:
    CallStorage(void* buffer, std::size_t size)
        : begin_(static_cast<char*>(buffer)), next_(begin_), end_(begin_ + size) {}
    CallStorage(const CallStorage&) = delete;
    CallStorage& operator=(const CallStorage&) = delete;

    void* allocate(std::size_t bytes, std::size_t alignment) {
        const auto at = reinterpret_cast<std::uintptr_t>(next_);
        const std::uintptr_t aligned = (at + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
        if (aligned - at <= static_cast<std::size_t>(end_ - next_) &&
            bytes <= static_cast<std::size_t>(end_ - next_) - (aligned - at)) {
            next_ = reinterpret_cast<char*>(aligned) + bytes;
            return reinterpret_cast<char*>(aligned);
        }
        return ::operator new(bytes);
    }

    void deallocate(void* p, std::size_t bytes) {
        char* const block = static_cast<char*>(p);
        if (block < begin_ || block >= end_) {
            ::operator delete(p);
        } else if (block + bytes == next_) {
            next_ = block;
        }
    }

private:
    char* begin_;
    char* next_;
    char* end_;
};

/// The allocator of a call's strings: from its CallStorage, or from the heap
/// when it has none (strings made outside a call, as in tests).
template <typename T>
class CallAllocator {
public:
    using value_type = T;

    CallAllocator() = default;
    explicit CallAllocator(CallStorage* storage) : storage_(storage) {}
    template <typename U>
    CallAllocator(const CallAllocator<U>& other) : storage_(other.storage()) {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = storage_ != nullptr ? storage_->allocate(n * sizeof(T), alignof(T)) : ::operator new(n * sizeof(T));
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n) {
        if (storage_ != nullptr) {
            storage_->deallocate(p, n * sizeof(T));
        } else {
            ::operator delete(p);
        }
    }

    CallStorage* storage() const { return storage_; }

    friend bool operator==(const CallAllocator& a, const CallAllocator& b) { return a.storage_ == b.storage_; }
    friend bool operator!=(const CallAllocator& a, const CallAllocator& b) { return a.storage_ != b.storage_; }

private:
    CallStorage* storage_ = nullptr;
};

}  // namespace xel
