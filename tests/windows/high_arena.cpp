// Every allocation of this test program comes from memory above 4 GB: a pointer that a window's
// 32-bit slot cut short would then point nowhere, where under wine the heap, lying low in the
// address space, would hide the fault. Memory is never given back: the program is short.
// (Running out of it makes operator new fail, as running out of memory would.)
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>

namespace {

constexpr size_t kArenaSize = size_t(512) << 20;

uint8_t* arena = nullptr;
size_t used = 0;

void* take(size_t size) {
    if (!arena) {
        // Wine places a large top-down block below 4 GB: an address far above is asked for.
        for (uintptr_t base : {uintptr_t(0x7E0000000000), uintptr_t(0x4000000000)}) {
            arena = static_cast<uint8_t*>(VirtualAlloc(reinterpret_cast<void*>(base), kArenaSize,
                                                       MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            if (arena) break;
        }
        if (!arena) return nullptr;
    }
    const size_t aligned = (size + 15) & ~size_t(15);
    if (used + aligned > kArenaSize) return nullptr;
    void* block = arena + used;
    used += aligned ? aligned : 16;
    return block;
}

} // namespace

void* operator new(size_t size) {
    if (void* block = take(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return take(size);
}
void operator delete(void*) noexcept {}
void operator delete[](void*) noexcept {}
void operator delete(void*, size_t) noexcept {}
void operator delete[](void*, size_t) noexcept {}
void operator delete(void*, const std::nothrow_t&) noexcept {}
void operator delete[](void*, const std::nothrow_t&) noexcept {}
