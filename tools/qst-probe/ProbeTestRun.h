#pragma once

// PeerTool.h uses std::find without including <algorithm>, so that comes first.
// clang-format off
#include <algorithm>
#include "pdf/reader/PeerTool.h"
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Test support for the probe's document verbs: runs the built probe and peer readers without a
// shell and splits their output into lines; finds the shared corpus. One thread.
namespace Vantrel::Testing {

// The built programs: QST_BIN_DIR when set, else "bin" beside this test's own "tests" folder.
inline std::filesystem::path ProbeProgram() {
    if (const char* binDir = std::getenv("QST_BIN_DIR")) {
        return std::filesystem::path(binDir) / "qst-probe";
    }
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" /
           "qst-probe";
}

// ../shared/corpus beside the source tree; empty when it is absent.
inline std::optional<std::filesystem::path> CorpusFolder(const std::string& sub) {
    const char* source = std::getenv("QST_SOURCE_DIR");
    const std::filesystem::path root = source ? source : std::filesystem::current_path();
    const auto folder = root.parent_path() / "shared" / "corpus" / sub;
    if (!std::filesystem::is_directory(folder)) {
        return std::nullopt;
    }
    return folder;
}

inline std::vector<std::string> SplitLines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Output lines of a program; nullopt when it fails to start or exits non-zero.
inline std::optional<std::vector<std::string>> RunLines(const std::vector<std::string>& args) {
    const auto output = RunPeer(args);
    if (!output) {
        return std::nullopt;
    }
    return SplitLines(*output);
}

inline std::optional<std::vector<std::string>> RunProbeLines(std::vector<std::string> args) {
    args.insert(args.begin(), ProbeProgram().string());
    return RunLines(args);
}

inline std::vector<std::filesystem::path> PdfFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".pdf") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace Vantrel::Testing
