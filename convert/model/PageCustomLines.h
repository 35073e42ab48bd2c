#pragma once

#include "convert/model/ExcelParams.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;

// One page's own custom Excel lines, as a value: its sections (bands from their `top` down,
// each with its column boundaries, entry 0 at the band's left) and its row lines, page units.
struct S_PageCustomLines {
    static constexpr std::size_t kMaxSections = 1000;
    // Sections of all pages in one template file: each is a full set of boundaries (about
    // 9 KB), so a small file must not make a large memory of them.
    static constexpr std::size_t kMaxTemplateSections = 10000;

    std::int32_t page = 0;
    std::vector<ExcelParams> sections;
    std::vector<std::int32_t> rowLines;
};

// Whether a section parts its band into columns: a boundary beyond the one at its left.
[[nodiscard]] bool SectionHasColumns(const ExcelParams& section);
// Whether a page's lines shape its cells: a row line or a section with columns.
[[nodiscard]] bool ShapesCells(const std::vector<ExcelParams>& sections,
                               const std::vector<std::int32_t>& rowLines);

// The lines of the pages 1 .. the document's page count that shape cells, in page order.
[[nodiscard]] std::vector<S_PageCustomLines>
TakePageCustomLines(C_Minimal_4_Conversion_Document& document);
// Gives each listed page its lines (pages beyond the document's count and lists past their
// bounds are left out); the other pages keep theirs.
void PutPageCustomLines(C_Minimal_4_Conversion_Document& document,
                        const std::vector<S_PageCustomLines>& pages);
// Drops the lines of every page.
void ClearPageCustomLines(C_Minimal_4_Conversion_Document& document);

// The whole custom Excel state of a document: the mode, the template, its path and the pages'
// lines, kept across a reload of the document (an edit writes and reopens the file).
struct S_CustomExcelState {
    std::uint8_t customExcelMode = 0;
    std::array<std::uint8_t, 4> customExcelTools{};
    ExcelParams params;
    std::u16string templatePath;
    std::vector<S_PageCustomLines> pages;
};
[[nodiscard]] S_CustomExcelState TakeCustomExcelState(C_Minimal_4_Conversion_Document& document);
void RestoreCustomExcelState(C_Minimal_4_Conversion_Document& document,
                             const S_CustomExcelState& state);

} // namespace Vantrel::QST
