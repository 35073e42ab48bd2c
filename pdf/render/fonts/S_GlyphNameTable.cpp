/*
 * Builds two position indexes over a span of name/value pairs and answers lookups in both
 * directions from them. Init must run first, since both lookups start from positions it stores.
 * The lookup by name jumps to the first pair of its first-byte group and scans to the next null
 * name. The lookup by value reads one slot below 256 and walks the pairs above that.
 */
#include "pdf/render/fonts/S_GlyphNameTable.h"

namespace Vantrel::QST {
namespace {

bool IsEnd(const S_GlyphNamePair& pair) noexcept {
    return pair.name == nullptr && pair.value == 0;
}

} // namespace

void S_GlyphNameTable::Init(S_GlyphNameTable& table,
                            std::span<const S_GlyphNamePair> entries) noexcept {
    table.entries = entries;
    table.firstIndex.fill(-1);
    table.firstByValue.fill(-1);
    // Pairs past the end pair enter neither index, so a lookup by a value below 256 cannot return
    // them.
    for (std::size_t i = 0; i < entries.size() && !IsEnd(entries[i]); ++i) {
        const char* name = entries[i].name;
        if (name == nullptr) {
            continue;
        }
        const auto at = static_cast<std::int32_t>(i);
        const std::uint16_t value = entries[i].value;
        // Only an unset slot is written, so with {"a", 7} before {"b", 7} slot 7 keeps the
        // position of "a".
        if (value < table.firstByValue.size() && table.firstByValue[value] < 0) {
            table.firstByValue[value] = at;
        }
        const auto first = static_cast<unsigned char>(name[0]);
        // An empty name has first byte 0 and gets no name slot, yet its value was indexed above.
        if (first != 0 && table.firstIndex[first] < 0) {
            table.firstIndex[first] = at;
        }
    }
}

std::uint16_t S_GlyphNameTable::CodeForName(std::string_view name,
                                            const S_GlyphNameTable* table,
                                            bool& found) noexcept {
    found = false;
    if (table == nullptr || name.empty() || static_cast<unsigned char>(name[0]) > 127) {
        return 0;
    }
    const auto start = table->firstIndex[static_cast<unsigned char>(name[0])];
    if (start < 0) {
        return 0;
    }
    for (auto i = static_cast<std::size_t>(start); i < table->entries.size(); ++i) {
        const auto& pair = table->entries[i];
        if (pair.name == nullptr) {
            return 0; // the group's separator or the end
        }
        if (name == pair.name) {
            found = true;
            return pair.value;
        }
    }
    return 0;
}

const char* S_GlyphNameTable::NameForCode(const S_GlyphNameTable* table,
                                          bool& found,
                                          std::uint16_t code) noexcept {
    found = false;
    if (table == nullptr) {
        return nullptr;
    }
    if (code < table->firstByValue.size()) {
        const std::int32_t at = table->firstByValue[code];
        // A table whose index was never built holds zeros: the span bounds them too.
        if (at < 0 || static_cast<std::size_t>(at) >= table->entries.size()) {
            return nullptr;
        }
        found = true;
        return table->entries[static_cast<std::size_t>(at)].name;
    }
    // Values from 256 up have no slot, so the pairs are walked in order, which again makes the
    // first match win.
    for (const auto& pair : table->entries) {
        if (IsEnd(pair)) {
            break;
        }
        if (pair.name != nullptr && pair.value == code) {
            found = true;
            return pair.name;
        }
    }
    return nullptr;
}

} // namespace Vantrel::QST
