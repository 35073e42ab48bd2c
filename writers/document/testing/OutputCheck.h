#pragma once

#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TextFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::Testing {

// Shared by the tests that check the writers' outputs with outside readers.

inline std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

inline void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A PostScript page list made into a PDF by Ghostscript, with its real base-14 faces.
inline void MakePdfFromPostScript(const std::filesystem::path& pdf, const std::string& ps) {
    const std::filesystem::path source = pdf.string() + ".ps";
    WriteTextFile(source, ps);
    const ProgramRun run =
        RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-sOutputFile=" + pdf.string(), source.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

// Runs a Python snippet with the file as sys.argv[1]; its standard output.
inline ProgramRun RunPython(const std::string& code, const std::filesystem::path& file) {
    return RunProgram({"python3", "-c", code, file.string()});
}

inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> TabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

// The report lines of rtf-layout-check.py's `verb` on the source PDF and the one laid out by
// LibreOffice from our output.
inline std::vector<std::string> LayoutCheck(const std::string& verb,
                                            const std::filesystem::path& source,
                                            const std::filesystem::path& laidOut) {
    const ProgramRun run =
        RunProgram({"python3", SourceDir() + "/tests/fixtures/rtf-layout-check.py", verb,
                    source.string(), laidOut.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return TextLines(run.out);
}

// pdfimages' count of the images drawn on each page (and of the stencil masks with
// `countStencils`).
inline std::map<int, int> PdfImagesPerPage(const std::filesystem::path& file, bool countStencils) {
    std::map<int, int> pages;
    const ProgramRun run = RunProgram({"pdfimages", "-list", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line); // the two heading lines
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int page = 0;
        int number = 0;
        std::string type;
        if (fields >> page >> number >> type &&
            (type == "image" || (countStencils && type == "stencil"))) {
            ++pages[page];
        }
    }
    return pages;
}

} // namespace Vantrel::Testing
