// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "refused_allocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Plain values in thread-local storage: operator new may be called before any
// constructor runs, and while a thread ends.
thread_local int until_refusal = 0;
thread_local bool counting = false;
std::atomic<int> refused{0};
std::atomic<int> counted{0};

void* allocate(std::size_t size) {
    if (until_refusal > 0 && --until_refusal == 0) {
        ++refused;
        throw std::bad_alloc();
    }
    if (counting) ++counted;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void refuse_allocation(int nth) { until_refusal = nth; }

void count_allocations() { counting = true; }

int allocations_refused() { return refused.load(); }

int allocations_counted() { return counted.load(); }

// Every form that the runtime pairs with the plain delete is replaced, so
// that a sanitizer's runtime sees malloc and free on both sides. The aligned
// forms are left to the runtime, which pairs them among themselves.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
