#pragma once

#include "tests/fixtures/RunProgram.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Test support: the outside readers that check the HTML output. Python's html.parser reads
// the file (testing/html_summary.py) and headless Chromium draws it. One thread.
namespace Vantrel::Testing {

struct HtmlSummary {
    std::vector<std::string> words;
    std::vector<std::string> scripts;
    std::vector<std::string> images;
    std::vector<std::string> hrefs;
    std::vector<std::string> handlers;
    std::vector<std::string> tags;
    std::vector<std::string> charsets;
};

// nullopt when python3 cannot read the file (the parser's error is in the test log).
inline std::optional<HtmlSummary> ReadHtmlSummary(const std::filesystem::path& html) {
    const ProgramRun run = RunProgram({"python3", QST_HTML_SUMMARY_SCRIPT, html.string()});
    if (run.exitCode != 0) {
        return std::nullopt;
    }
    HtmlSummary summary;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t blank = line.find(' ');
        const std::string kind = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        std::vector<std::string>* target = kind == "word"      ? &summary.words
                                           : kind == "script"  ? &summary.scripts
                                           : kind == "img"     ? &summary.images
                                           : kind == "href"    ? &summary.hrefs
                                           : kind == "handler" ? &summary.handlers
                                           : kind == "tag"     ? &summary.tags
                                           : kind == "charset" ? &summary.charsets
                                                               : nullptr;
        if (target != nullptr) {
            target->push_back(value);
        }
    }
    return summary;
}

// Draws the HTML file with headless Chromium into a PNG of the window's size, with a fresh
// private profile and no network use. False when Chromium is missing or fails.
inline bool ChromiumScreenshot(const std::filesystem::path& html,
                               const std::filesystem::path& png,
                               const std::filesystem::path& profile,
                               int width,
                               int height) {
    if (!PeerAvailable("chromium")) {
        return false;
    }
    std::filesystem::create_directories(profile);
    std::vector<std::string> args{"chromium",
                                  "--headless",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--hide-scrollbars",
                                  "--user-data-dir=" + profile.string(),
                                  "--window-size=" + std::to_string(width) + "," +
                                      std::to_string(height),
                                  "--screenshot=" + png.string()};
    if (::geteuid() == 0) {
        args.emplace_back("--no-sandbox"); // Chromium refuses to start as root otherwise
    }
    args.push_back("file://" + std::filesystem::absolute(html).string());
    const ProgramRun run = RunProgram(args);
    return run.exitCode == 0 && std::filesystem::exists(png);
}

} // namespace Vantrel::Testing
