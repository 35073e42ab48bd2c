/*
 * Pairs the glyph entries of a run with the characters they stand for. ParseGlyphIndices cuts the
 * indices at semicolons, lets ParseEntry read each piece, and moves a position through the text by
 * as many code units as the entry's cluster claims. Characters left over at the end become entries
 * of their own. Damaged fields fall back to defaults; only exceeding the glyph limit, checked by
 * Count before each addition, raises an exception.
 */
#include "sources/xps/XpsGlyphIndices.h"

#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/XpsText.h"

#include <array>
#include <charconv>

namespace Vantrel::QST {

namespace {

constexpr bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Takes a whole number from 0 up that fills the text between blanks. A sign of minus or plus,
// trailing characters or a value too large for 32 bits give nullopt.
std::optional<std::int32_t> ParseCount(std::string_view text) {
    text = TrimXpsBlanks(text);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

struct S_ParsedEntry {
    std::int32_t clusterUnits = 1;
    std::int32_t clusterGlyphs = 1;
    bool hasCluster = false;
    std::int32_t glyphIndex = -1;
    std::optional<double> advance;
    double uOffset = 0;
    double vOffset = 0;
};

// Reads "(units:glyphs)index,advance,u,v", where each part may be missing. "(2:1)43,55" gives 2
// units, 1 glyph, index 43 and advance 55; "(3)" means 3 units for one glyph.
S_ParsedEntry ParseEntry(std::string_view entry, const S_XPS_Limits& limits) {
    S_ParsedEntry parsed;
    entry = TrimXpsBlanks(entry);
    if (entry.starts_with('(')) {
        const std::size_t close = entry.find(')');
        const std::string_view cluster =
            entry.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        const std::size_t colon = cluster.find(':');
        const auto units = ParseCount(cluster.substr(0, colon));
        const auto glyphs = colon == std::string_view::npos ? std::optional<std::int32_t>(1)
                                                            : ParseCount(cluster.substr(colon + 1));
        // A damaged map, or one with a zero, is ignored and leaves the entry as one unit for one
        // glyph.
        if (units && glyphs && *units >= 1 && *glyphs >= 1) {
            parsed.hasCluster = true;
            parsed.clusterUnits = *units;
            parsed.clusterGlyphs = *glyphs;
        }
        // Without a closing bracket the rest of the entry was taken as the map, so no fields are
        // left.
        entry = close == std::string_view::npos ? std::string_view{} : entry.substr(close + 1);
    }
    std::array<std::string_view, 4> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t comma = entry.find(',');
        fields[i] = entry.substr(0, comma);
        if (comma == std::string_view::npos) {
            break;
        }
        entry.remove_prefix(comma + 1);
    }
    if (const auto index = ParseCount(fields[0])) {
        parsed.glyphIndex = *index;
    }
    // Kept optional, unlike the offsets: an advance of 0 is a real value and differs from a
    // missing one.
    parsed.advance = ParseXpsNumber(fields[1], limits.maxNumberChars);
    parsed.uOffset = ParseXpsNumber(fields[2], limits.maxNumberChars).value_or(0.0);
    parsed.vOffset = ParseXpsNumber(fields[3], limits.maxNumberChars).value_or(0.0);
    return parsed;
}

void Count(const std::vector<S_XPS_GlyphEntry>& entries, const S_XPS_Limits& limits) {
    if (entries.size() >= limits.maxGlyphsPerRun) {
        throw C_XPS_Exception("glyph run with more than " + std::to_string(limits.maxGlyphsPerRun) +
                              " glyphs");
    }
}

} // namespace

std::vector<S_XPS_GlyphEntry> ParseGlyphIndices(std::string_view indices,
                                                std::u16string_view unicode,
                                                const S_XPS_Limits& limits) {
    if (unicode.starts_with(u"{}")) {
        unicode.remove_prefix(2);
    }
    std::vector<S_XPS_GlyphEntry> entries;
    // Next code unit of `unicode` that no entry has taken yet.
    std::size_t q = 0;
    std::int32_t glyphsLeftInCluster = 0;
    while (!TrimXpsBlanks(indices).empty()) {
        const std::size_t semicolon = indices.find(';');
        const S_ParsedEntry parsed = ParseEntry(indices.substr(0, semicolon), limits);
        indices = semicolon == std::string_view::npos ? std::string_view{}
                                                      : indices.substr(semicolon + 1);
        Count(entries, limits);
        S_XPS_GlyphEntry& entry = entries.emplace_back();
        entry.glyphIndex = parsed.glyphIndex;
        entry.advance = parsed.advance;
        entry.uOffset = parsed.uOffset;
        entry.vOffset = parsed.vOffset;
        // A further glyph of an open cluster gets no text and takes no characters. With "(1:2)5;6"
        // and the text "ab", glyph 5 gets "a", glyph 6 gets nothing and "b" is left for the last
        // loop. An entry with its own map starts a new cluster even if the old one is unfinished.
        if (glyphsLeftInCluster > 0 && !parsed.hasCluster) {
            --glyphsLeftInCluster;
            continue;
        }
        std::size_t units = static_cast<std::size_t>(parsed.clusterUnits);
        // An entry with neither map nor index is looked up by its character, which needs both
        // halves of a surrogate pair.
        if (!parsed.hasCluster && q < unicode.size() && IsHighSurrogate(unicode[q]) &&
            entry.glyphIndex < 0) {
            units = 2;
        }
        if (q < unicode.size()) {
            entry.text = std::u16string(unicode.substr(q, units));
        }
        // A cluster may claim more units than remain; the position stops at the end of the text.
        q = std::min(unicode.size(), q + units);
        glyphsLeftInCluster = parsed.clusterGlyphs - 1;
    }
    while (q < unicode.size()) {
        Count(entries, limits);
        // A high surrogate at the very end has no partner and goes alone.
        const std::size_t units = IsHighSurrogate(unicode[q]) && q + 1 < unicode.size() ? 2 : 1;
        entries.push_back({-1, std::nullopt, 0, 0, std::u16string(unicode.substr(q, units))});
        q += units;
    }
    return entries;
}

} // namespace Vantrel::QST
