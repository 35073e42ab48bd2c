#include "tools/qst-probe/ProbeItemLine.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeFixed2.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::Probe {

namespace {

void AppendInteger(std::string& out, std::int32_t value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendBox(std::string& out, const QST::S_FixedPosSize_TextItem& item) {
    AppendFixed2(out, item.left);
    out += ' ';
    AppendFixed2(out, item.top);
    out += ' ';
    AppendFixed2(out, item.right);
    out += ' ';
    AppendFixed2(out, item.baseline);
}

// The used part of the per-character font ids; the arrays are never shorter than `length`
// while the item keeps its invariant, but a broken item must not be read past its end.
std::span<const std::int32_t> UsedFontIds(const QST::S_FixedPosSize_TextItem& item) {
    const auto used = static_cast<std::size_t>(std::max(item.length, 0));
    return std::span<const std::int32_t>(item.fontIds).first(std::min(used, item.fontIds.size()));
}

void AppendFontIds(std::string& out, const QST::S_FixedPosSize_TextItem& item) {
    if (item.commonFontId != 0) {
        AppendInteger(out, item.commonFontId);
        return;
    }
    std::vector<std::int32_t> seen;
    for (const std::int32_t id : UsedFontIds(item)) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            continue;
        }
        if (!seen.empty()) {
            out += ',';
        }
        AppendInteger(out, id);
        seen.push_back(id);
    }
    if (seen.empty()) {
        out += '0';
    }
}

void AppendFlags(std::string& out, const QST::S_FixedPosSize_TextItem& item) {
    if (item.isLeader != 0) {
        out += " leader";
    }
    if (item.leaderEnd > 0) {
        out += " leader-end=";
        AppendFixed2(out, item.leaderEnd);
    }
    if (item.isNumber != 0) {
        out += " number";
    }
    if (item.isDate != 0) {
        out += " date";
    }
    const auto links = std::clamp(item.linkCount, 0, QST::S_FixedPosSize_TextItem::kMaxLinks);
    for (std::int32_t i = 0; i < links; ++i) {
        const QST::S_TextItemLink& link = item.links[static_cast<std::size_t>(i)];
        out += " link=";
        AppendInteger(out, link.start);
        out += '-';
        AppendInteger(out, link.end);
        out += ':';
        AppendQuotedText(out, link.text);
    }
}

// One UTF-8 byte as the quoted text writes it.
void AppendEscaped(std::string& out, char byte) {
    constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    const auto unit = static_cast<unsigned char>(byte);
    if (byte == '"' || byte == '\\') {
        out += '\\';
        out += byte;
    } else if (unit < 0x20 || unit == 0x7F) {
        out += "\\x";
        out += kHex[unit >> 4];
        out += kHex[unit & 0x0F];
    } else {
        out += byte;
    }
}

// How many units at the start are printable ASCII written as they are.
std::size_t PlainRun(std::u16string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= 0x20 && text[n] < 0x7F && text[n] != u'"' &&
           text[n] != u'\\') {
        ++n;
    }
    return n;
}

} // namespace

// ASCII units are their own UTF-8 byte (printable ones are copied a run at a time); the rest is
// encoded a run at a time, so surrogate pairs (never ASCII) always reach the encoder together.
// Every byte the escapes concern is ASCII.
void AppendQuotedText(std::string& out, std::u16string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t plain = PlainRun(text.substr(i)); plain > 0) {
            const std::size_t at = out.size();
            out.resize(at + plain);
            std::transform(text.begin() + static_cast<std::ptrdiff_t>(i),
                           text.begin() + static_cast<std::ptrdiff_t>(i + plain),
                           out.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char16_t unit) { return static_cast<char>(unit); });
            i += plain;
            continue;
        }
        if (text[i] < 0x80) {
            AppendEscaped(out, static_cast<char>(text[i]));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= 0x80) {
            ++end;
        }
        out += Platform::Utf16ToUtf8(text.substr(i, end - i));
        i = end;
    }
    out += '"';
}

std::string QuotedText(std::u16string_view text) {
    std::string quoted;
    AppendQuotedText(quoted, text);
    return quoted;
}

void AppendItemLine(std::string& out, const QST::S_FixedPosSize_TextItem& item) {
    if (item.isGraphic != 0) {
        out += "picture ";
        AppendBox(out, item);
        return;
    }
    const auto used =
        std::min(static_cast<std::size_t>(std::max(item.length, 0)), item.text.size());
    AppendQuotedText(out, std::u16string_view(item.text.data(), used));
    out += ' ';
    AppendBox(out, item);
    out += " fonts=";
    AppendFontIds(out, item);
    AppendFlags(out, item);
}

std::string ItemLine(const QST::S_FixedPosSize_TextItem& item) {
    std::string line;
    AppendItemLine(line, item);
    return line;
}

} // namespace Vantrel::Probe
