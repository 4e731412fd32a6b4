#include "platform/lazy/lazy_loading.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex loading;
bool loaded[256];  // by library
char failure[512]; // why the last library that could not be loaded was not

bool fail(const char* why) {
    std::snprintf(failure, sizeof failure, "%s", why ? why : "unknown reason");
    return false;
}

// Every slot of library `library` set, or false with `failure` set. A library that could not
// be loaded is tried again at the next call.
bool loadLibrary(size_t library) {
    if (loaded[library]) return true;
    void* handle = dlopen(lazyTable.libraries[library], RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(dlerror());
    for (size_t i = 0; i < lazyTable.count; ++i) {
        if (lazyTable.libraryOf[i] != library) continue;
        void* function = dlsym(handle, lazyTable.names[i]);
        if (!function) return fail(dlerror());
        // The functions' jumps read their slots without the lock: each slot goes from empty
        // to its function once.
        __atomic_store_n(&lazyTable.slots[i], function, __ATOMIC_RELEASE);
    }
    loaded[library] = true;
    return true;
}
} // namespace

bool loadLazyLibraries(const char** why) {
    std::lock_guard<std::mutex> lock(loading);
    for (size_t library = 0; library < lazyTable.libraryCount; ++library) {
        if (loadLibrary(library)) continue;
        if (why) *why = failure;
        return false;
    }
    return true;
}

// Called by a function whose slot is still empty, with that function's index: loads its library
// and gives the function's address, to which the caller then jumps with the arguments as they
// came. The program ends here when the library cannot be loaded.
extern "C" __attribute__((visibility("hidden"))) void* tarvic_lazy_load(unsigned index) {
    std::lock_guard<std::mutex> lock(loading);
    const size_t library = lazyTable.libraryOf[index];
    if (!loadLibrary(library)) {
        std::fprintf(stderr, "cannot load %s: %s\n", lazyTable.libraries[library], failure);
        std::abort();
    }
    return lazyTable.slots[index];
}

// The index comes in r11; every register that may carry an argument is kept for the jump to the
// function: rdi, rsi, rdx, rcx, r8, r9, rax (the vector arguments' count of a variadic call) and
// xmm0 to xmm7.
asm(R"(
    .text
    .globl tarvic_lazy_load_and_call
    .hidden tarvic_lazy_load_and_call
    .type tarvic_lazy_load_and_call, @function
tarvic_lazy_load_and_call:
    pushq %rbp
    movq %rsp, %rbp
    andq $-16, %rsp
    subq $192, %rsp
    movq %rdi, 0(%rsp)
    movq %rsi, 8(%rsp)
    movq %rdx, 16(%rsp)
    movq %rcx, 24(%rsp)
    movq %r8, 32(%rsp)
    movq %r9, 40(%rsp)
    movq %rax, 48(%rsp)
    movdqa %xmm0, 64(%rsp)
    movdqa %xmm1, 80(%rsp)
    movdqa %xmm2, 96(%rsp)
    movdqa %xmm3, 112(%rsp)
    movdqa %xmm4, 128(%rsp)
    movdqa %xmm5, 144(%rsp)
    movdqa %xmm6, 160(%rsp)
    movdqa %xmm7, 176(%rsp)
    movl %r11d, %edi
    call tarvic_lazy_load
    movq %rax, %r11
    movq 0(%rsp), %rdi
    movq 8(%rsp), %rsi
    movq 16(%rsp), %rdx
    movq 24(%rsp), %rcx
    movq 32(%rsp), %r8
    movq 40(%rsp), %r9
    movq 48(%rsp), %rax
    movdqa 64(%rsp), %xmm0
    movdqa 80(%rsp), %xmm1
    movdqa 96(%rsp), %xmm2
    movdqa 112(%rsp), %xmm3
    movdqa 128(%rsp), %xmm4
    movdqa 144(%rsp), %xmm5
    movdqa 160(%rsp), %xmm6
    movdqa 176(%rsp), %xmm7
    movq %rbp, %rsp
    popq %rbp
    jmp *%r11
    .size tarvic_lazy_load_and_call, .-tarvic_lazy_load_and_call
)");
