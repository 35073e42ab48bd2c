/*
 * Builds, checks and finds the fixed-length hex ids, and turns an id into its record key.
 * FormatJobId lays out the digits and MakeUserJobId feeds it a split random number; the search in
 * a title accepts either letter case, while IsValidJobId takes upper case only. No function keeps
 * state.
 */
#include "common/JobId.h"

namespace Vantrel::Common {
namespace {

void AppendHex(std::u16string& out, std::uint32_t value, int digits) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // Starts at the highest digit so the text reads left to right: 4 digits give shifts 12, 8, 4,
    // 0. More than 8 digits would shift past the 32-bit value.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(kDigits[(value >> shift) & 0xFu]);
    }
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

std::u16string FormatJobId(std::uint32_t first, std::uint32_t second, std::uint32_t third) {
    std::u16string id;
    id.reserve(kJobIdLength);
    AppendHex(id, first, 8);
    AppendHex(id, second & 0xFFFFu, 4);
    AppendHex(id, third & 0xFFFFu, 4);
    return id;
}

std::u16string MakeUserJobId(std::uint32_t jobNumber, std::uint32_t random) {
    // 0xDEADBEEF splits into DEAD and BEEF, so all 32 random bits land in the id.
    return FormatJobId(jobNumber, random >> 16, random & 0xFFFFu);
}

bool IsHexString(std::u16string_view text) {
    for (const char16_t c : text) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    return true;
}

bool IsValidJobId(std::u16string_view text) {
    if (text.size() != kJobIdLength) {
        return false;
    }
    for (const char16_t c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<std::u16string> FindJobIdInDocName(std::u16string_view docName) {
    std::size_t open = docName.find(kJobIdMarker);
    while (open != std::u16string_view::npos) {
        const std::size_t start = open + kJobIdMarker.size();
        const std::size_t close = docName.find(kJobIdMarker, start);
        if (close == std::u16string_view::npos) {
            return std::nullopt;
        }
        const std::u16string_view candidate = docName.substr(start, close - start);
        if (candidate.size() == kJobIdLength && IsHexString(candidate)) {
            return std::u16string(candidate);
        }
        // The closing mark is reused as the next opening one: in "a#%abc#%0123456789abcdef#%" the
        // mark at 6 closes "abc" and opens the id.
        open = close;
    }
    return std::nullopt;
}

// Joins the two parts without checking the id.
std::u16string JobRecordKey(std::u16string_view jobId) {
    std::u16string key(kJobsKey);
    key.push_back(u'\\');
    key.append(jobId);
    return key;
}

} // namespace Vantrel::Common
