#pragma once

#include "platform/gfx/Bitmap.h"
#include "tests/fixtures/RunProgram.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::Platform::Image::Testing {

// Runs a python3 script with the arguments under Debian's own python3, whose python3-pil the
// install script provides; its standard output, or "FAILED: " and its errors.
inline std::string RunPython(const char* script, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"/usr/bin/python3", "-c", script};
    command.insert(command.end(), args.begin(), args.end());
    const auto run = Vantrel::Testing::RunProgram(command);
    return run.exitCode == 0 ? run.out : "FAILED: " + run.err;
}

// Standard output of a program, or "FAILED: " and its errors.
inline std::string Run(const std::vector<std::string>& command) {
    const auto run = Vantrel::Testing::RunProgram(command);
    return run.exitCode == 0 ? run.out : "FAILED: " + run.err;
}

inline std::span<const std::byte> AsBytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

} // namespace Vantrel::Platform::Image::Testing
