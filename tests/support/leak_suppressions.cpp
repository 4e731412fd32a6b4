// Fontconfig keeps part of its configuration from the first font lookup until the process ends;
// the leak checker of sanitizer builds is told so, and still reports every leak of our own. The
// sanitizer runtime finds this function by name, so it must stay visible.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
