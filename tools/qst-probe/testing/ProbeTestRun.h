#pragma once

#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TextFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Test support for the probe's document verbs: runs the built probe and peer readers without a
// shell and splits their output into lines; finds the shared corpus. One thread.
namespace Vantrel::Testing {

inline std::filesystem::path ProbeProgram() {
    return BuiltProgram("qst-probe");
}

// The bytes of a file as a string; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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

// The PDF files of these folders of the shared corpus, each folder's in name order; empty when
// the corpus is absent.
inline std::vector<std::filesystem::path>
CorpusPdfFiles(std::initializer_list<std::string_view> folders) {
    std::vector<std::filesystem::path> files;
    for (const std::string_view sub : folders) {
        if (const auto folder = CorpusFolder(sub)) {
            const auto found = PdfFiles(*folder);
            files.insert(files.end(), found.begin(), found.end());
        }
    }
    return files;
}

// The words of a text, split at white space, without a byte-order mark and the invisible
// direction marks (U+200E, U+200F, U+202A to U+202E) that pdftotext puts around right-to-left
// words.
inline std::vector<std::string> WordsWithoutDirectionMarks(std::string text) {
    for (const std::string mark :
         {"\xEF\xBB\xBF", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB",
          "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), 1, ' ');
        }
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A probe run over a corpus document ended as the manifest says: printed its result (0) when
// the document opens (or opens with the password the run gave it), failed (3) with the
// password request or the known gap's refusal otherwise; never a crash or a sanitizer report.
inline void ExpectCorpusOutcome(const CorpusDocument& document,
                                const ProgramRun& run,
                                bool passwordGiven = false) {
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    switch (document.outcome) {
    case CorpusOutcome::NeedsPassword:
        if (!passwordGiven) {
            EXPECT_EQ(run.exitCode, 3) << run.err;
            EXPECT_NE(run.err.find(kNeedsPasswordMessage), std::string::npos) << run.err;
            return;
        }
        [[fallthrough]];
    case CorpusOutcome::Opens:
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return;
    case CorpusOutcome::Refused:
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find(document.refusal), std::string::npos) << run.err;
        return;
    }
}

// One corpus test a folder (the suite's parameter), named after it.
inline std::string CorpusFolderParamName(const ::testing::TestParamInfo<std::string>& info) {
    return CorpusFolderCaseName(info.param);
}

// A wrong call of a verb: its arguments and the exit code it must end with (2 bad usage,
// 3 the document failed), printing nothing but one "error: " line.
struct ProbeUsageCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
};

inline void ExpectUsageFailures(const std::vector<ProbeUsageCase>& cases) {
    for (const ProbeUsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = RunProbe(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0U) << run.err;
    }
}

} // namespace Vantrel::Testing
