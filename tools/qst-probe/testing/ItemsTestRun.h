#pragma once

#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Test support for the items verb: runs `qst-probe items`, reads its lines back, puts a
// one-column page's items in reading order and splits texts into words the way the outside
// readers' output is compared. One thread.
namespace Vantrel::Testing {

struct ItemLink {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::string target;
};

struct ItemRow {
    std::string text; // UTF-8, unescaped
    double left = 0, top = 0, right = 0, baseline = 0;
    std::string fonts;
    std::string flags; // everything after the fonts, links included
    std::vector<ItemLink> links;
};

// Undoes the verb's quoting: \" and \\ stand for themselves, \xHH for one byte.
inline std::string UnescapeItemText(const std::string& quoted) {
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            out += quoted[i];
        } else if (quoted[i + 1] == 'x' && i + 3 < quoted.size()) {
            out += static_cast<char>(std::stoi(quoted.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += quoted[++i];
        }
    }
    return out;
}

// One line of the verb's output; nullopt when it does not have the documented form.
inline std::optional<ItemRow> ParseItemLine(const std::string& line) {
    static const std::regex form(
        R"re(^"((?:[^"\\]|\\.)*)" (-?\d+\.\d\d) (-?\d+\.\d\d) (-?\d+\.\d\d) (-?\d+\.\d\d) fonts=(\d+(?:,\d+)*)((?: leader)?(?: leader-end=-?\d+\.\d\d)?(?: number)?(?: date)?((?: link=\d+-\d+:"(?:[^"\\]|\\.)*")*))$)re");
    static const std::regex link(R"re( link=(\d+)-(\d+):"((?:[^"\\]|\\.)*)")re");
    std::smatch m;
    if (!std::regex_match(line, m, form)) {
        return std::nullopt;
    }
    ItemRow row{UnescapeItemText(m[1]),
                std::stod(m[2]),
                std::stod(m[3]),
                std::stod(m[4]),
                std::stod(m[5]),
                m[6],
                m[7],
                {}};
    const std::string links = m[8];
    for (auto it = std::sregex_iterator(links.begin(), links.end(), link);
         it != std::sregex_iterator(); ++it) {
        row.links.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), UnescapeItemText((*it)[3])});
    }
    return row;
}

// The items of every page (`items --all`), index 0 for page 1. A failed run or a line of the
// wrong form is a test failure; the pages read so far are given back.
inline std::vector<std::vector<ItemRow>> AllPageItems(const std::filesystem::path& file) {
    std::vector<std::vector<ItemRow>> pages;
    const auto lines = RunProbeLines({"items", "--all", file.string()});
    if (!lines) {
        ADD_FAILURE() << "qst-probe items --all failed on " << file;
        return pages;
    }
    for (const std::string& line : *lines) {
        if (line == "page " + std::to_string(pages.size() + 1)) {
            pages.emplace_back();
            continue;
        }
        const auto row = ParseItemLine(line);
        if (!row || pages.empty()) {
            ADD_FAILURE() << "unexpected line: " << line;
            continue;
        }
        pages.back().push_back(*row);
    }
    return pages;
}

// What the glyph sink writes differently from the peer, undone on both sides: ligatures split
// into letters, and figure and en dashes written as hyphens.
inline std::string NormaliseForComparison(std::string text) {
    static const std::vector<std::pair<std::string, std::string>> kForms{
        {"\xEF\xAC\x80", "ff"},  {"\xEF\xAC\x81", "fi"},  {"\xEF\xAC\x82", "fl"},
        {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}, {"\xE2\x80\x92", "-"},
        {"\xE2\x80\x93", "-"}};
    for (const auto& [from, to] : kForms) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// Words split at ASCII white space and U+00A0, normalised for comparison.
inline std::vector<std::string> SplitWords(const std::string& text) {
    std::string spaced = NormaliseForComparison(text);
    for (auto at = spaced.find("\xC2\xA0"); at != std::string::npos; at = spaced.find("\xC2\xA0")) {
        spaced.replace(at, 2, 1, ' ');
    }
    std::vector<std::string> words;
    std::string word;
    for (const char c : spaced) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// The items of a one-column page in reading order: items whose middle lies within the first
// item's vertical extent form a line; lines run top to bottom and items left to right.
inline std::vector<ItemRow> ReadingOrder(std::vector<ItemRow> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemRow& a, const ItemRow& b) { return a.baseline < b.baseline; });
    std::vector<ItemRow> ordered;
    for (std::size_t first = 0; first < items.size();) {
        std::size_t end = first + 1;
        while (end < items.size() &&
               (items[end].top + items[end].baseline) / 2 <= items[first].baseline) {
            ++end;
        }
        std::stable_sort(items.begin() + first, items.begin() + end,
                         [](const ItemRow& a, const ItemRow& b) { return a.left < b.left; });
        ordered.insert(ordered.end(), items.begin() + first, items.begin() + end);
        first = end;
    }
    return ordered;
}

// The texts of items in the given order. Two neighbours are one word when the second starts
// on the first's line less than a tenth of its height after it (a run split at a change of
// font), else a word break.
inline std::string JoinItemTexts(const std::vector<ItemRow>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            const ItemRow& before = items[i - 1];
            const double middle = (items[i].top + items[i].baseline) / 2;
            const bool sameLine = middle >= before.top && middle <= before.baseline;
            const double gap = items[i].left - before.right;
            text += sameLine && gap > -1 && gap < 0.1 * (before.baseline - before.top) ? "" : " ";
        }
        text += items[i].text;
    }
    return text;
}

// The words of `pdftotext -raw` for the whole file; nullopt when the peer cannot run.
inline std::optional<std::vector<std::string>>
PdftotextRawWords(const std::filesystem::path& file) {
    const auto output = RunPeer({"pdftotext", "-raw", "-enc", "UTF-8", file.string(), "-"});
    if (!output) {
        return std::nullopt;
    }
    return SplitWords(std::string(output->begin(), output->end()));
}

enum class ItemOrder {
    Reading, // a one-column page: lines top to bottom, items left to right
    Drawing, // the items as the page drew them (the peer's raw order is the stream's)
};

// Our words for the whole file, each page's items in the given order.
inline std::vector<std::string> ItemWords(const std::filesystem::path& file,
                                          ItemOrder order = ItemOrder::Reading) {
    std::vector<std::string> words;
    for (const auto& page : AllPageItems(file)) {
        const auto pageWords =
            SplitWords(JoinItemTexts(order == ItemOrder::Reading ? ReadingOrder(page) : page));
        words.insert(words.end(), pageWords.begin(), pageWords.end());
    }
    return words;
}

// Where two word sequences first part, with a few words of each around it, for a failure
// message that points at the fault.
inline std::string FirstDifference(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    const auto excerpt = [at](const std::vector<std::string>& words) {
        std::string text;
        const std::size_t from = at > 5 ? at - 5 : 0;
        for (std::size_t i = from; i < std::min(words.size(), at + 6); ++i) {
            text += (i == at ? "[" : "") + words[i] + (i == at ? "] " : " ");
        }
        return text;
    };
    return "word " + std::to_string(at) + " of " + std::to_string(expected.size()) + "/" +
           std::to_string(actual.size()) + "\n  expected: " + excerpt(expected) +
           "\n  actual:   " + excerpt(actual);
}

} // namespace Vantrel::Testing
