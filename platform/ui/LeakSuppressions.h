#pragma once

// Included by exactly one source file of each Qt program and GUI test program (its main file),
// which thereby defines the function. The leak checker of the sanitizer build reads its
// suppressions from it: the font configuration that Qt's font database loads once per process
// is never given back by fontconfig itself, nor the session-bus connection Qt's X11 platform
// opens by libdbus; neither is ours to free.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
