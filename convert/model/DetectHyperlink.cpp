#include "convert/model/DetectHyperlink.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/TextCharacters.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace Vantrel::QST {

namespace {

constexpr std::array<std::u16string_view, 3> kAddressStarts = {u"www.", u"http:", u"https:"};
// The quick test before the search relies on this.
static_assert(std::all_of(kAddressStarts.begin(), kAddressStarts.end(), [](std::u16string_view s) {
    return s.find_first_of(u".:") != std::u16string_view::npos;
}));
constexpr std::array<std::u16string_view, 4> kAllowedSchemes = {u"http:", u"https:", u"mailto:",
                                                                u"ftp:"};

std::u16string LowerCase(std::u16string_view text) {
    std::u16string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The earliest address start at or after `from`; an address such as "http://www.x" is found at
// its scheme because the scheme comes first.
std::optional<std::size_t> FindAddress(std::u16string_view lower, std::size_t from) {
    std::optional<std::size_t> found;
    for (std::u16string_view start : kAddressStarts) {
        const std::size_t at = lower.find(start, from);
        if (at != std::u16string_view::npos && (!found || at < *found)) {
            found = at;
        }
    }
    return found;
}

bool EndsAddress(char16_t c, bool bracketed) {
    if (bracketed) {
        return c == u'>';
    }
    return c == u',' || c == u')' || c == u']' || c == u'>' || IsBlankLike(c);
}

bool EndsContinuation(char16_t c, bool bracketed) {
    return bracketed ? c == u'>' : c == u',' || c == u'>' || IsBlankLike(c);
}

bool OverlapsStoredLink(const S_FixedPosSize_TextItem& item, std::int32_t start, std::int32_t end) {
    for (std::int32_t i = 0; i < item.linkCount; ++i) {
        const S_TextItemLink& link = item.links[static_cast<std::size_t>(i)];
        if (start <= link.end && end >= link.start) {
            return true;
        }
    }
    return false;
}

// The next item continues an address cut by the end of a line when it starts on a later row in
// the same font and its first word ends like a page name ("htm", "html", perhaps in brackets).
std::optional<std::u16string> Continuation(const S_FixedPosSize_TextItem& item, bool bracketed) {
    const S_FixedPosSize_TextItem* next = item.next;
    if (next == nullptr || next->row <= item.row || next->length <= 0 || !ArraysHoldLength(*next) ||
        next->fontIds[0] != item.fontIds[static_cast<std::size_t>(item.length - 1)]) {
        return std::nullopt;
    }
    const std::u16string_view text = next->Text();
    const auto cut = static_cast<std::size_t>(
        std::find_if(text.begin(), text.end(),
                     [bracketed](char16_t c) { return EndsContinuation(c, bracketed); }) -
        text.begin());
    std::u16string piece(text.substr(0, cut));
    const std::u16string lower = LowerCase(piece);
    if (cut <= 1 || text.size() < 5) {
        return std::nullopt;
    }
    if (EndsWith(lower, u"htm)") || EndsWith(lower, u"html)")) {
        piece.pop_back();
        return piece;
    }
    if (EndsWith(lower, u"htm") || EndsWith(lower, u"html")) {
        return piece;
    }
    return std::nullopt;
}

// A "www." address gets its scheme; one that names its scheme keeps it. (A scheme further inside
// the address, as in a query, does not count: the target would have none.)
std::u16string LinkTarget(std::u16string_view address) {
    const std::u16string lower = LowerCase(address);
    const bool hasScheme = lower.starts_with(u"http:") || lower.starts_with(u"https:");
    return hasScheme ? std::u16string(address) : u"http://" + std::u16string(address);
}

void FinishTarget(std::u16string& target) {
    const std::u16string lower = LowerCase(target);
    if (!EndsWith(lower, u"/") && !EndsWith(lower, u"htm") && !EndsWith(lower, u"html")) {
        target += u'/';
    }
}

// Stores the address at `at` as the item's next link; false when the scan must stop. `resume`
// receives the position after the address.
bool StoreAddress(S_FixedPosSize_TextItem& item,
                  std::u16string_view text,
                  std::size_t at,
                  std::size_t& resume) {
    const bool bracketed = at > 0 && text[at - 1] == u'<';
    const auto end = static_cast<std::size_t>(
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                     [bracketed](char16_t c) { return EndsAddress(c, bracketed); }) -
        text.begin());
    const auto start = static_cast<std::int32_t>(at + 1);
    const auto last = static_cast<std::int32_t>(end);
    if (OverlapsStoredLink(item, start, last)) {
        return false;
    }
    std::u16string target = LinkTarget(text.substr(at, end - at));
    bool continued = false;
    if (end == text.size()) {
        if (std::optional<std::u16string> more = Continuation(item, bracketed)) {
            target += *more;
            continued = true;
        }
    }
    FinishTarget(target);
    if (IsAllowedLinkTarget(target)) {
        item.links[static_cast<std::size_t>(item.linkCount)] = {start, last, std::move(target)};
        ++item.linkCount;
    }
    resume = end;
    return !continued && item.linkCount < S_FixedPosSize_TextItem::kMaxLinks;
}

} // namespace

S_FixedPosSize_TextItem* DetectHyperlink(S_FixedPosSize_TextItem* item) {
    if (item == nullptr || !g_bDetectLinks || item->linkCount < 0 ||
        item->linkCount >= S_FixedPosSize_TextItem::kMaxLinks || !ArraysHoldLength(*item)) {
        return item;
    }
    const std::u16string_view text = item->Text();
    // Every address start holds a "." or a ":"; most runs of text hold neither.
    if (std::none_of(text.begin(), text.end(), [](char16_t c) { return c == u'.' || c == u':'; })) {
        return item;
    }
    const std::u16string lower = LowerCase(text);
    std::size_t from = 0;
    while (from < lower.size()) {
        const std::optional<std::size_t> at = FindAddress(lower, from);
        if (!at || !StoreAddress(*item, text, *at, from)) {
            break;
        }
    }
    return item;
}

bool IsAllowedLinkTarget(std::u16string_view target) {
    // Readers skip leading blanks and control characters before the scheme; so does this test.
    const auto first =
        std::find_if(target.begin(), target.end(), [](char16_t c) { return c > u' '; });
    const std::u16string lower =
        LowerCase(target.substr(static_cast<std::size_t>(first - target.begin())));
    return std::any_of(kAllowedSchemes.begin(), kAllowedSchemes.end(),
                       [&](std::u16string_view scheme) { return lower.starts_with(scheme); });
}

} // namespace Vantrel::QST
