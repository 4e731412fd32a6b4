// The memory the runs of an audio file pass through on their way from reader to writer, taken
// in one piece and handed out in parts. The system is asked to back it with huge pages: where
// it does, the first touch of two megabytes costs one page fault rather than five hundred,
// which on a virtual machine is most of what starting the pipeline costs.
#pragma once

#include <cstddef>

class RunMemory {
  public:
    // Room for at least `floats` samples in all, in parts of whole cache lines. Throws
    // std::bad_alloc when the system has no memory to give.
    explicit RunMemory(size_t floats);
    ~RunMemory();
    RunMemory(const RunMemory&) = delete;
    RunMemory& operator=(const RunMemory&) = delete;

    // The next `count` samples of the piece, zero until written, starting on a cache line.
    // Asking for more than the piece has left is a programming error and throws
    // std::logic_error.
    float* take(size_t count);

    // The room `take` needs for `count` samples, rounding included.
    static size_t roomFor(size_t count);

  private:
    void* mapping = nullptr;
    size_t mappedBytes = 0;
    char* next = nullptr;
    char* end = nullptr;
};
