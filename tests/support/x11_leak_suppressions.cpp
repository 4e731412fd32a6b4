// The leak checker's suppressions for programs that draw into real X windows. Besides
// fontconfig's kept configuration (see leak_suppressions.cpp), cairo's Xlib back end keeps
// small blocks of its own from a paint into part of an X window for as long as the process
// runs; the blocks are allocated inside cairo_paint, not by us. The headless programs keep the
// narrower list, so a cairo object that our own code forgets is still reported there.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
