#pragma once

#include "tests/fixtures/RunProgram.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Test support: the outside readers that check the presentation and drawing outputs. zipfile,
// xmllint and python3-odf read the package (testing/odp_summary.py); pdftotext reads what
// LibreOffice made of it. One thread.
namespace Vantrel::Testing {

struct OdpSlideSummary {
    int textFrames = 0;
    int pictureFrames = 0;
    std::string fill; // the fill image of its background, "none" without one
    // The page's size as its master page's layout gives it ("612.00pt"), "?" when unresolved.
    std::string width;
    std::string height;
};

struct OdpSummary {
    std::string first;              // the first entry and its compression method
    std::map<std::string, int> xml; // xmllint's exit code per XML part
    std::vector<OdpSlideSummary> slides;
    std::vector<std::string> problems; // unlisted, missing, href, unresolved, nested-span, negative
    std::vector<std::string> frameTexts;
    std::vector<std::string> fonts;
    bool loaded = false;
};

// nullopt when python3 cannot read the package at all (its error is in the test log).
inline std::optional<OdpSummary> ReadOdpSummary(const std::filesystem::path& odp) {
    const ProgramRun run = RunProgram({"/usr/bin/python3", QST_ODP_SUMMARY_SCRIPT, odp.string()});
    if (run.exitCode != 0) {
        std::cerr << run.err;
        return std::nullopt;
    }
    OdpSummary summary;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t blank = line.find(' ');
        const std::string kind = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        std::istringstream fields(value);
        if (kind == "first") {
            summary.first = value;
        } else if (kind == "xml") {
            std::string part;
            int code = -1;
            fields >> part >> code;
            summary.xml[part] = code;
        } else if (kind == "page") {
            OdpSlideSummary slide;
            std::string number, text, pictures, fill;
            fields >> number >> text >> slide.textFrames >> pictures >> slide.pictureFrames >>
                fill >> slide.fill;
            summary.slides.push_back(slide);
        } else if (kind == "size") {
            std::string number;
            fields >> number;
            if (!summary.slides.empty()) {
                fields >> summary.slides.back().width >> summary.slides.back().height;
            }
        } else if (kind == "frame-text") {
            summary.frameTexts.push_back(value);
        } else if (kind == "font") {
            summary.fonts.push_back(value);
        } else if (kind == "loaded") {
            summary.loaded = true;
        } else {
            summary.problems.push_back(line);
        }
    }
    return summary;
}

// The words pdftotext reads on one page of a PDF, in its reading order.
inline std::vector<std::string> PdfPageWords(const std::filesystem::path& pdf, int page) {
    const ProgramRun run = RunProgram(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    std::vector<std::string> words;
    std::istringstream in(run.out);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The page count pdfinfo gives, 0 when it cannot read the file.
inline int PdfPageCount(const std::filesystem::path& pdf) {
    const ProgramRun run = RunProgram({"pdfinfo", pdf.string()});
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0) {
            return std::stoi(line.substr(6));
        }
    }
    return 0;
}

} // namespace Vantrel::Testing
