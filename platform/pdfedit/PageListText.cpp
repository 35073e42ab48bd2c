/*
 * Parses a page list in one pass, all or nothing: the first bad character, page or excess entry
 * gives nullopt and drops the pages gathered so far. ReadPage moves a shared position over the
 * digits, and ParsePageListText then looks at the character it stopped on to choose between a
 * range, another entry and the end.
 */
#include "platform/pdfedit/PageListText.h"

namespace Vantrel::Platform::PdfEdit {

namespace {

// A page number from the start of `text`, advancing `pos`; nullopt when no digit is there
// or the number leaves 1..pageCount.
std::optional<int> ReadPage(std::u16string_view text, std::size_t& pos, int pageCount) {
    long long value = 0;
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos] - u'0');
        // Checked after each digit, so value is at most pageCount before the next multiplication
        // and a long run of digits cannot overflow.
        if (value > pageCount) {
            return std::nullopt;
        }
        ++pos;
    }
    if (pos == start || value < 1) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

std::optional<std::vector<int>>
ParsePageListText(std::u16string_view text, int pageCount, std::size_t maxPages) {
    std::vector<int> pages;
    std::size_t pos = 0;
    while (true) {
        const auto first = ReadPage(text, pos, pageCount);
        if (!first) {
            return std::nullopt;
        }
        int last = *first;
        if (pos < text.size() && text[pos] == u'-') {
            ++pos;
            const auto end = ReadPage(text, pos, pageCount);
            if (!end) {
                return std::nullopt;
            }
            last = *end;
        }
        const int step = last >= *first ? 1 : -1;
        // The end test comes after the push, so both ends are listed and a single page runs once:
        // 4-2 has step -1 and gives 4, 3, 2.
        for (int page = *first;; page += step) {
            if (pages.size() >= maxPages) {
                return std::nullopt;
            }
            pages.push_back(page);
            if (page == last) {
                break;
            }
        }
        if (pos == text.size()) {
            return pages;
        }
        if (text[pos] != u',') {
            return std::nullopt;
        }
        // Back at the top a page number is required, so a comma at the end fails.
        ++pos;
    }
}

} // namespace Vantrel::Platform::PdfEdit
