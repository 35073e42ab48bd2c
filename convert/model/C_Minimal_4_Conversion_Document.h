#pragma once

#include "convert/model/ConversionOptions.h"
#include "convert/model/ExcelParams.h"
#include "convert/model/IFontTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// The root of the document family: a source document that hands out page objects, with what
// every conversion reads of it (page count, rotation of the view, kind, font table, custom-Excel
// parameters). It owns its font table. A document works on its own copy of the conversion
// options, taken from g_conversionOptions when it is made. One thread.
class C_Minimal_4_Conversion_Document {
  public:
    C_Minimal_4_Conversion_Document();
    virtual ~C_Minimal_4_Conversion_Document();
    C_Minimal_4_Conversion_Document(const C_Minimal_4_Conversion_Document&) = delete;
    C_Minimal_4_Conversion_Document& operator=(const C_Minimal_4_Conversion_Document&) = delete;

    // Drops cached resources when memory is short or when forced.
    virtual void ReleaseCaches(bool force) = 0;
    // The page object of a 1-based page number without its resources, or null. The
    // pointer stays owned by the document (XPS and raster keep only the current one).
    [[nodiscard]] virtual C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPage(std::int32_t pageNumber, std::int32_t flag) = 0;
    // The same with the page's resources loaded.
    [[nodiscard]] virtual C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPageWithResources(std::int32_t pageNumber, std::int32_t flag) = 0;

    std::int32_t pageCount = 0;
    std::int32_t viewRotation = 0;
    std::int32_t documentKind = 0; // 1 PDF, 2 XPS, 0 raster image
    std::uint8_t imageDocument = 0;
    std::uint8_t textForm = 0;
    // How the spreadsheet writers read dates of this document: 3 day first (ClassifyDateText).
    std::uint8_t dateKind = 0;
    // Installed by the source when it is made; null until then (font ids are then 0).
    std::unique_ptr<IFontTable> fontTable;
    ExcelParams excelParams;
    std::array<std::int32_t, ExcelParams::kMaxVLines> crossCounts{};
    std::uint8_t customExcelMode = 0;
    std::array<std::uint8_t, 4> customExcelTools{};
    std::u16string templatePath;
    ConversionOptions options;
};

// The font-table entry of an id, or null (also without a font table).
[[nodiscard]] const S_FixedPosSize_FontTableEntry*
FindFontTableEntry(const C_Minimal_4_Conversion_Document& document, std::int32_t id);
// The font id of a glyph's face, size and colour; 0 without a font table.
[[nodiscard]] std::int32_t FontTableLookup(C_Minimal_4_Conversion_Document& document,
                                           double size,
                                           char16_t code,
                                           std::uint32_t textColour,
                                           S_FixedPosSize_Font* font);

} // namespace Vantrel::QST
