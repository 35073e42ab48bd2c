/*
 * Builds the lookup tables from their generated pairs, in enumerator order, so that an id serves
 * directly as its table's index.
 */
#include "pdf/render/fonts/GlyphNameTables.h"

#include <array>
#include <cstddef>

namespace Vantrel::QST {
namespace {

// Relies on MacOsRoman being the last enumerator: 12 + 1 = 13 tables. An id added after it would
// index past the array.
constexpr std::size_t kTableCount = static_cast<std::size_t>(GlyphNameTableId::MacOsRoman) + 1;

std::array<S_GlyphNameTable, kTableCount> BuildTables() noexcept {
    std::array<S_GlyphNameTable, kTableCount> tables{};
    for (std::size_t i = 0; i < kTableCount; ++i) {
        S_GlyphNameTable::Init(tables[i], GlyphNamePairs(static_cast<GlyphNameTableId>(i)));
    }
    return tables;
}

} // namespace

const S_GlyphNameTable& GetGlyphNameTable(GlyphNameTableId id) noexcept {
    // Built once, thread-safely, and never written again.
    static const std::array<S_GlyphNameTable, kTableCount> tables = BuildTables();
    return tables[static_cast<std::size_t>(id)];
}

} // namespace Vantrel::QST
