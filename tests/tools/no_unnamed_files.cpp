// Preloaded into the tool to stand for a file system without unnamed files (FAT, NFS, CIFS):
// opening with O_TMPFILE fails as such file systems fail it; every other open goes through.
// The build hides symbols by default: these two must be seen to stand in for the C library.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using Open = int (*)(const char*, int, ...);

int openThrough(const char* name, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static Open next = nullptr;
    if (!next) next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
    return next(path, flags, mode);
}

mode_t modeOf(int flags, va_list arguments) {
    const bool hasMode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return hasMode ? mode_t(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openThrough("open", path, flags, mode);
}

extern "C" __attribute__((visibility("default"))) int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openThrough("open64", path, flags, mode);
}
