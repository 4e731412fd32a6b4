#include "tools/host/audio/run_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <stdexcept>

namespace {
// The size of a huge page on x86-64 and the alignment the system needs to use one.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kCacheLine = 64;

size_t roundUp(size_t value, size_t step) {
    return (value + step - 1) / step * step;
}
} // namespace

size_t RunMemory::roomFor(size_t count) {
    return roundUp(count * sizeof(float), kCacheLine) / sizeof(float);
}

RunMemory::RunMemory(size_t floats) {
    const size_t bytes = roundUp(floats * sizeof(float), kHugePage);
    // One huge page more than needed, so the piece can start on a huge page's boundary.
    mappedBytes = bytes + kHugePage;
    mapping =
        mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        mapping = nullptr;
        throw std::bad_alloc();
    }
    next = reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(mapping), kHugePage));
    end = next + bytes;
    // Only advice: without huge pages the memory works the same, page by page.
    madvise(next, bytes, MADV_HUGEPAGE);
}

RunMemory::~RunMemory() {
    if (mapping) munmap(mapping, mappedBytes);
}

float* RunMemory::take(size_t count) {
    const size_t bytes = roomFor(count) * sizeof(float);
    if (bytes > size_t(end - next)) throw std::logic_error("run memory exhausted");
    float* part = reinterpret_cast<float*>(next);
    next += bytes;
    return part;
}
