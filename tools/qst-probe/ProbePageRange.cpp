/*
 * Expands a list such as "5,1-2" into the pages 1, 2, 5. ParsePageRange cuts the text at commas,
 * AddPart splits each part at its first dash, and PageOf checks every number against the page
 * count. Both ends are checked before a range is expanded, so a huge end number throws instead of
 * filling the list.
 */
#include "tools/qst-probe/ProbePageRange.h"

#include "tools/qst-probe/ProbeVerb.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Vantrel::Probe {

namespace {

std::int32_t PageOf(std::string_view text, std::int32_t pageCount) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not part of the number, so the end check
    // refuses "1 " and "1x". A number too large for 32 bits comes back as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        throw UsageError("bad page '" + std::string(text) + "' in the page range");
    }
    if (value < 1 || value > pageCount) {
        throw UsageError("page " + std::string(text) + " is not in the document (1-" +
                         std::to_string(pageCount) + ")");
    }
    return value;
}

void AddPart(std::string_view part, std::int32_t pageCount, std::vector<std::int32_t>& pages) {
    const std::size_t dash = part.find('-');
    const std::int32_t first = PageOf(part.substr(0, dash), pageCount);
    // Only the first dash splits: "1-2-3" leaves "2-3" as the end page, which PageOf refuses. "-2"
    // has an empty first page and is refused too.
    const std::int32_t last =
        dash == std::string_view::npos ? first : PageOf(part.substr(dash + 1), pageCount);
    if (last < first) {
        throw UsageError("backward page range '" + std::string(part) + "'");
    }
    for (std::int32_t page = first; page <= last; ++page) {
        pages.push_back(page);
    }
}

} // namespace

std::vector<std::int32_t> ParsePageRange(std::string_view text, std::int32_t pageCount) {
    std::vector<std::int32_t> pages;
    // The loop also handles an empty rest, so "" and the end of "1," reach PageOf as empty text
    // and throw.
    while (true) {
        const std::size_t comma = text.find(',');
        AddPart(text.substr(0, comma), pageCount, pages);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
        // Every part names pages of the document, so the list never grows past it per part;
        // dropping repeats as it goes keeps it within the page count overall.
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    }
    // The last part leaves the loop before the clean-up there, so it is done once more: "1-3,2"
    // arrives here as 1, 2, 3, 2.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

} // namespace Vantrel::Probe
