#include "convert/model/C_GridBands.h"

#include "convert/model/ColumnBits.h"

#include <algorithm>

namespace Vantrel::QST {

C_GridBands::C_GridBands(std::span<const S_GridMark> marks,
                         const S_GridBox& box,
                         std::int32_t columns)
    : firstRow(box.minY), words(ColumnWords(columns)) {
    SplitRows(marks, box.maxY);
    Paint(marks);
    JoinEmptyLines();
}

// Rows where a mark starts or the row after one ends begin a new band; until JoinEmptyLines
// every band is such a run of equal rows, glyph or not.
void C_GridBands::SplitRows(std::span<const S_GridMark> marks, std::int32_t lastRow) {
    const auto rows = static_cast<std::size_t>(lastRow - firstRow + 1);
    std::vector<std::uint8_t> starts(rows + 1, 0);
    starts[0] = 1;
    for (const S_GridMark& mark : marks) {
        starts[static_cast<std::size_t>(mark.y0 - firstRow)] = 1;
        starts[static_cast<std::size_t>(mark.y1 + 1 - firstRow)] = 1;
    }
    bandOfRow.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        if (starts[row] != 0) {
            bands.push_back({firstRow + static_cast<std::int32_t>(row), 0, 0, false});
        }
        ++bands.back().rows;
        bandOfRow[row] = static_cast<std::int32_t>(bands.size() - 1);
    }
    bits.assign(bands.size() * 3 * words, 0);
}

// The marks of one text line mostly cover the same rows one after another: each such group is
// painted into one scratch row, which then goes onto the group's bands, so a mark costs a
// couple of word operations and no band look-up.
void C_GridBands::Paint(std::span<const S_GridMark> marks) {
    std::vector<std::uint64_t> scratch(2 * words, 0); // glyph then blank
    const std::span<std::uint64_t> glyphs = std::span(scratch).first(words);
    const std::span<std::uint64_t> blanks = std::span(scratch).last(words);
    for (std::size_t from = 0; from < marks.size();) {
        const S_GridMark& first = marks[from];
        std::size_t firstWord = first.x0 / 64;
        std::size_t lastWord = first.x1 / 64;
        std::size_t to = from;
        for (; to < marks.size() && marks[to].y0 == first.y0 && marks[to].y1 == first.y1; ++to) {
            const S_GridMark& mark = marks[to];
            MoveColumns(mark.blank ? blanks : glyphs, mark.blank ? glyphs : blanks, mark.x0,
                        mark.x1);
            firstWord = std::min<std::size_t>(firstWord, mark.x0 / 64);
            lastWord = std::max<std::size_t>(lastWord, mark.x1 / 64);
        }
        const std::size_t lastBand = BandOfRow(first.y1);
        for (std::size_t band = BandOfRow(first.y0); band <= lastBand; ++band) {
            const std::span<std::uint64_t> glyph = Bits(band, Plane::Glyph);
            const std::span<std::uint64_t> blank = Bits(band, Plane::Blank);
            for (std::size_t word = firstWord; word <= lastWord; ++word) {
                const std::uint64_t covered = glyphs[word] | blanks[word];
                glyph[word] = (glyph[word] & ~covered) | glyphs[word];
                blank[word] = (blank[word] & ~covered) | blanks[word];
            }
        }
        std::fill(glyphs.begin() + static_cast<std::ptrdiff_t>(firstWord),
                  glyphs.begin() + static_cast<std::ptrdiff_t>(lastWord + 1), 0);
        std::fill(blanks.begin() + static_cast<std::ptrdiff_t>(firstWord),
                  blanks.begin() + static_cast<std::ptrdiff_t>(lastWord + 1), 0);
        from = to;
    }
}

// Bands without a glyph cell are empty lines whatever blanks they hold; neighbours of that kind
// become one band, with no cells of their own.
void C_GridBands::JoinEmptyLines() {
    std::vector<std::int32_t> joinedAs(bands.size());
    std::size_t kept = 0;
    for (std::size_t band = 0; band < bands.size(); ++band) {
        const Band own = bands[band];
        const bool text = AnyColumn(Bits(band, Plane::Glyph));
        if (!text && kept > 0 && !bands[kept - 1].text) {
            bands[kept - 1].rows += own.rows;
            joinedAs[band] = static_cast<std::int32_t>(kept - 1);
            continue;
        }
        bands[kept] = {own.firstRow, own.rows, emptyBands, text};
        emptyBands += text ? 0 : 1;
        const auto from = bits.begin() + static_cast<std::ptrdiff_t>(Offset(band, Plane::Glyph));
        const auto to = bits.begin() + static_cast<std::ptrdiff_t>(Offset(kept, Plane::Glyph));
        if (text && band != kept) {
            std::copy(from, from + static_cast<std::ptrdiff_t>(3 * words), to);
        } else if (!text) {
            std::fill(to, to + static_cast<std::ptrdiff_t>(3 * words), 0);
        }
        joinedAs[band] = static_cast<std::int32_t>(kept);
        ++kept;
    }
    bands.resize(kept);
    bits.resize(kept * 3 * words);
    for (std::int32_t& band : bandOfRow) {
        band = joinedAs[static_cast<std::size_t>(band)];
    }
}

} // namespace Vantrel::QST
