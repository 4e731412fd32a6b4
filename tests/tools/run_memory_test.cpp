// The pipeline's buffers are parts of one piece of memory: each part starts on a cache line,
// holds what it was asked for without reaching into the next, and the piece refuses a part it
// has no room for rather than handing out memory past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tools/host/audio/run_memory.h"

TEST(RunMemory, PartsAreAlignedZeroAndApart) {
    // Sizes that are and are not whole cache lines, one of them larger than a huge page.
    const std::vector<size_t> sizes = {1, 16, 17, 1000, 600000, 3};
    size_t total = 0;
    for (size_t size : sizes)
        total += RunMemory::roomFor(size);
    RunMemory memory(total);
    std::vector<float*> parts;
    for (size_t size : sizes) {
        float* part = memory.take(size);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(part) % 64) << "a part of " << size;
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(0.0f, part[i]) << "a part of " << size << " at " << i;
        parts.push_back(part);
    }
    // Each part filled with its own number: a part that overlapped another would show it.
    for (size_t p = 0; p < parts.size(); ++p)
        for (size_t i = 0; i < sizes[p]; ++i)
            parts[p][i] = float(p + 1);
    for (size_t p = 0; p < parts.size(); ++p)
        for (size_t i = 0; i < sizes[p]; ++i)
            ASSERT_EQ(float(p + 1), parts[p][i]) << "part " << p << " at " << i;
}

TEST(RunMemory, RefusesAPartBeyondItsRoom) {
    RunMemory memory(100);
    memory.take(100);
    EXPECT_THROW(memory.take(size_t(1) << 28), std::logic_error);
}
