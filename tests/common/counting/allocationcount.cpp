/*
 * Replaces the global operator new and delete so that tests can measure memory use. allocate
 * writes each block's size into a header in front of it, and release reads it back to lower the
 * running total by the same amount. A test calls resetallocationpeak, runs the code, then reads
 * the peak and the number of blocks.
 */
#include "tests/common/allocationcount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Room before each block for its size, keeping the block as aligned as malloc's.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Bytes asked for and not yet released; headers are left out, so a request for 10 adds 10.
std::atomic<std::size_t> held{0};
std::atomic<std::size_t> base{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> made{0};

void* allocate(std::size_t size)
{
    void* block = std::malloc(size + kHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    made.fetch_add(1, std::memory_order_relaxed);
    const std::size_t now = held.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t top = peak.load(std::memory_order_relaxed);
    // A failed exchange loads the current peak into top, so the loop ends once now is stored or
    // another thread has stored at least as much.
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void release(void* p) noexcept
{
    // Deleting null is allowed, and there is no header to read before it.
    if (!p)
        return;
    char* block = static_cast<char*>(p) - kHeader;
    held.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace testsupport {

void resetallocationpeak()
{
    const std::size_t now = held.load(std::memory_order_relaxed);
    // Base and peak start equal, so the measured peak begins at 0.
    base.store(now, std::memory_order_relaxed);
    peak.store(now, std::memory_order_relaxed);
    made.store(0, std::memory_order_relaxed);
}

std::size_t allocationpeak()
{
    return peak.load(std::memory_order_relaxed) - base.load(std::memory_order_relaxed);
}

std::size_t allocationsmade() { return made.load(std::memory_order_relaxed); }

} // namespace testsupport
