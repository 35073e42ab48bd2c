#include "tools/qst-probe/ProbeItemLine.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeFixed2.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::Probe {

namespace {

std::string Box(const S_FixedPosSize_TextItem& item) {
    return Fixed2(item.left) + ' ' + Fixed2(item.top) + ' ' + Fixed2(item.right) + ' ' +
           Fixed2(item.baseline);
}

// The used part of the per-character font ids; the arrays are never shorter than `length`
// while the item keeps its invariant, but a broken item must not be read past its end.
std::span<const std::int32_t> UsedFontIds(const S_FixedPosSize_TextItem& item) {
    const auto used = static_cast<std::size_t>(std::max(item.length, 0));
    return std::span<const std::int32_t>(item.fontIds).first(std::min(used, item.fontIds.size()));
}

std::string FontIds(const S_FixedPosSize_TextItem& item) {
    if (item.commonFontId != 0) {
        return std::to_string(item.commonFontId);
    }
    std::vector<std::int32_t> seen;
    std::string ids;
    for (const std::int32_t id : UsedFontIds(item)) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            continue;
        }
        ids += (seen.empty() ? "" : ",") + std::to_string(id);
        seen.push_back(id);
    }
    return ids.empty() ? "0" : ids;
}

std::string Flags(const S_FixedPosSize_TextItem& item) {
    std::string flags;
    if (item.isLeader != 0) {
        flags += " leader";
    }
    if (item.leaderEnd > 0) {
        flags += " leader-end=" + Fixed2(item.leaderEnd);
    }
    if (item.isNumber != 0) {
        flags += " number";
    }
    if (item.isDate != 0) {
        flags += " date";
    }
    const auto links = std::clamp(item.linkCount, 0, S_FixedPosSize_TextItem::kMaxLinks);
    for (std::int32_t i = 0; i < links; ++i) {
        const S_TextItemLink& link = item.links[static_cast<std::size_t>(i)];
        flags += " link=" + std::to_string(link.start) + '-' + std::to_string(link.end) + ':' +
                 QuotedText(link.text);
    }
    return flags;
}

} // namespace

std::string QuotedText(std::u16string_view text) {
    constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string quoted = "\"";
    for (const char byte : Platform::Utf16ToUtf8(text)) {
        const auto unit = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += byte;
        } else if (unit < 0x20 || unit == 0x7F) {
            quoted += "\\x";
            quoted += kHex[unit >> 4];
            quoted += kHex[unit & 0x0F];
        } else {
            quoted += byte;
        }
    }
    return quoted + '"';
}

std::string ItemLine(const S_FixedPosSize_TextItem& item) {
    if (item.isGraphic != 0) {
        return "picture " + Box(item);
    }
    const auto used =
        std::min(static_cast<std::size_t>(std::max(item.length, 0)), item.text.size());
    return QuotedText(std::u16string_view(item.text.data(), used)) + ' ' + Box(item) +
           " fonts=" + FontIds(item) + Flags(item);
}

} // namespace Vantrel::Probe
