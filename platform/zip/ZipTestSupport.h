#pragma once

#include "tests/fixtures/RunProgram.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Vantrel::Platform::Zip::Testing {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a python3 script with the arguments; its standard output, or "FAILED: " and its errors.
inline std::string RunPython(const char* script, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"python3", "-c", script};
    command.insert(command.end(), args.begin(), args.end());
    const auto run = Vantrel::Testing::RunProgram(command);
    return run.exitCode == 0 ? run.out : "FAILED: " + run.err;
}

} // namespace Vantrel::Platform::Zip::Testing
