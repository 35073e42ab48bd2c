#include "writers/sheet/WriteBiffWorkbook.h"

#include "platform/files/ReplaceFileContents.h"
#include "writers/sheet/BiffRecordWriter.h"
#include "writers/sheet/CompoundDocument.h"
#include "writers/sheet/ExcelSheet.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kRow = 0x0208;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kWindow2 = 0x023E;

// The sixteen cell formats every workbook starts with: 0 to 14 styles, 15 the default cell.
constexpr std::uint16_t kDefaultCellXf = 15;
constexpr std::size_t kBuiltInXfs = 16;
// Excel 97 reads at most 4,050 cell formats; further (format, font) pairs use the default.
constexpr std::size_t kMaxXfs = 4050;
// Number formats from the workbook's own table start at this index.
constexpr std::uint16_t kFirstCustomFormat = 164;
// The text length of a LABEL cell.
constexpr std::size_t kMaxLabelUnits = 255;

void WriteBof(BiffRecordWriter& out, std::uint16_t type) {
    out.Begin(kBof);
    out.Put16(0x0600); // BIFF8
    out.Put16(type);
    out.Put16(0x0DBB); // build
    out.Put16(0x07CC); // year
    out.Put32(0);
    out.Put32(0x00000006); // lowest version that can read it
    out.End();
}

void WriteEof(BiffRecordWriter& out) {
    out.Begin(kEof);
    out.End();
}

void WriteFont(BiffRecordWriter& out, const SheetFont& font) {
    out.Begin(kFont);
    out.Put16(static_cast<std::uint16_t>(std::clamp(font.height, 20, 8191)));
    out.Put16((font.attributes & 2) != 0 ? 0x0002 : 0x0000); // italic
    out.Put16(0x7FFF);                                       // automatic colour
    out.Put16((font.attributes & 1) != 0 ? 700 : 400);       // weight
    out.Put16(0);                                            // no super- or subscript
    out.Put8(0);                                             // no underline
    out.Put8(0);                                             // family
    out.Put8(0);                                             // character set
    out.Put8(0);
    out.PutShortText(font.name);
    out.End();
}

// BIFF numbers its fonts without 4: the fifth font record is font 5.
std::uint16_t BiffFontIndex(std::int32_t fontIndex) {
    return static_cast<std::uint16_t>(fontIndex < 4 ? fontIndex : fontIndex + 1);
}

std::uint16_t BiffFormatIndex(std::int32_t formatIndex) {
    return static_cast<std::uint16_t>(formatIndex <= 0 ? 0 : kFirstCustomFormat + formatIndex - 1);
}

void WriteXf(BiffRecordWriter& out, std::uint16_t font, std::uint16_t format, bool style) {
    out.Begin(kXf);
    out.Put16(font);
    out.Put16(format);
    // Locked; a style is its own parent (0xFFF), a cell's parent is the Normal style 0.
    out.Put16(style ? 0xFFF5 : 0x0001);
    out.Put8(0x20); // general alignment, bottom
    out.Put8(0);    // no rotation
    out.Put8(0);    // no indent
    // A cell format says it sets number format, font, alignment, borders, fill and protection
    // itself; a style's bits mean the opposite, so it sets none of them here.
    out.Put8(style ? 0x00 : 0xFC);
    out.Put32(0);      // no borders
    out.Put32(0);      // no border colours, no fill
    out.Put16(0x20C0); // fill colours: automatic foreground and background
    out.End();
}

// The cell formats of the sheet's (format, font) pairs, in first-use order from kBuiltInXfs.
struct S_CellXfs {
    std::map<std::pair<std::int32_t, std::int32_t>, std::uint16_t> index;
    std::vector<std::pair<std::int32_t, std::int32_t>> order;
};

S_CellXfs CollectCellXfs(const ExcelSheet& sheet) {
    S_CellXfs xfs;
    for (const SheetRow& row : sheet.Rows()) {
        for (const SheetCell& cell : row.cells) {
            if (cell.kind == SheetCellKind::Empty ||
                (cell.formatIndex == 0 && cell.fontIndex < ExcelSheet::kDefaultFonts)) {
                continue;
            }
            const std::pair key{cell.formatIndex, cell.fontIndex};
            if (xfs.index.contains(key) || kBuiltInXfs + xfs.order.size() >= kMaxXfs) {
                continue;
            }
            xfs.index.emplace(key, static_cast<std::uint16_t>(kBuiltInXfs + xfs.order.size()));
            xfs.order.push_back(key);
        }
    }
    return xfs;
}

std::uint16_t CellXf(const S_CellXfs& xfs, const SheetCell& cell) {
    const auto found = xfs.index.find({cell.formatIndex, cell.fontIndex});
    return found != xfs.index.end() ? found->second : kDefaultCellXf;
}

// The globals; returns where the sheet's stream offset goes.
std::size_t WriteGlobals(BiffRecordWriter& out, const ExcelSheet& sheet, const S_CellXfs& xfs) {
    WriteBof(out, 0x0005);
    out.Begin(kCodePage);
    out.Put16(1200); // UTF-16
    out.End();
    out.Begin(kWindow1);
    for (const std::uint16_t value :
         std::initializer_list<std::uint16_t>{0, 0, 0x3A98, 0x2710, 0x0038, 0, 0, 1, 0x0258}) {
        out.Put16(value);
    }
    out.End();
    out.Begin(kDateMode);
    out.Put16(0); // days counted from 1900
    out.End();
    for (const SheetFont& font : sheet.Fonts()) {
        WriteFont(out, font);
    }
    const auto formats = sheet.Formats();
    for (std::size_t m = 1; m < formats.size(); ++m) {
        out.Begin(kFormat);
        out.Put16(BiffFormatIndex(static_cast<std::int32_t>(m)));
        out.PutText(formats[m], 255);
        out.End();
    }
    for (std::size_t x = 0; x < kBuiltInXfs; ++x) {
        WriteXf(out, 0, 0, x < kDefaultCellXf);
    }
    for (const auto& [format, font] : xfs.order) {
        WriteXf(out, BiffFontIndex(font), BiffFormatIndex(format), false);
    }
    out.Begin(kStyle);
    out.Put16(0x8000); // built-in style of cell format 0
    out.Put8(0);       // Normal
    out.Put8(0xFF);
    out.End();
    out.Begin(kBoundSheet);
    const std::size_t offsetAt = out.Size();
    out.Put32(0);
    out.Put16(0); // visible worksheet
    out.PutShortText(u"Sheet1");
    out.End();
    WriteEof(out);
    return offsetAt;
}

std::int32_t RowHeight(const ExcelSheet& sheet, const SheetRow& row) {
    std::int32_t height = 220;
    const auto fonts = sheet.Fonts();
    for (const SheetCell& cell : row.cells) {
        if (cell.kind != SheetCellKind::Empty && cell.fontIndex >= ExcelSheet::kDefaultFonts &&
            static_cast<std::size_t>(cell.fontIndex) < fonts.size()) {
            height = std::max(height, fonts[static_cast<std::size_t>(cell.fontIndex)].height);
        }
    }
    return height;
}

void WriteCell(BiffRecordWriter& out,
               std::uint16_t row,
               std::uint16_t column,
               std::uint16_t xf,
               const SheetCell& cell) {
    if (cell.kind == SheetCellKind::Text) {
        out.Begin(kLabel);
        out.Put16(row);
        out.Put16(column);
        out.Put16(xf);
        out.PutText(cell.text, kMaxLabelUnits);
        out.End();
        return;
    }
    out.Begin(kNumber);
    out.Put16(row);
    out.Put16(column);
    out.Put16(xf);
    out.PutDouble(cell.value);
    out.End();
}

void WriteSheet(BiffRecordWriter& out, const ExcelSheet& sheet, const S_CellXfs& xfs) {
    WriteBof(out, 0x0010);
    const auto rows = sheet.Rows();
    std::size_t columns = 0;
    for (const SheetRow& row : rows) {
        columns = std::max(columns, row.cells.size());
    }
    out.Begin(kDimensions);
    out.Put32(0);
    out.Put32(static_cast<std::uint32_t>(rows.size()));
    out.Put16(0);
    out.Put16(static_cast<std::uint16_t>(columns));
    out.Put16(0);
    out.End();
    const auto widths = sheet.ColumnWidths();
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] <= 0) {
            continue;
        }
        out.Begin(kColInfo);
        out.Put16(static_cast<std::uint16_t>(c));
        out.Put16(static_cast<std::uint16_t>(c));
        out.Put16(static_cast<std::uint16_t>(std::min(widths[c], 0xFF00)));
        out.Put16(kDefaultCellXf);
        out.Put16(0);
        out.Put16(0);
        out.End();
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        const std::int32_t height = RowHeight(sheet, row);
        if (height > 220) {
            out.Begin(kRow);
            out.Put16(static_cast<std::uint16_t>(r));
            out.Put16(0);
            out.Put16(static_cast<std::uint16_t>(row.cells.size()));
            out.Put16(static_cast<std::uint16_t>(std::min(height + 40, 8191)));
            out.Put16(0);
            out.Put16(0);
            out.Put16(0x0140); // height set by hand
            out.Put16(kDefaultCellXf);
            out.End();
        }
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const SheetCell& cell = row.cells[c];
            if (cell.kind != SheetCellKind::Empty) {
                WriteCell(out, static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c),
                          CellXf(xfs, cell), cell);
            }
        }
    }
    out.Begin(kWindow2);
    out.Put16(0x06B6); // grid lines, headers, zero values, automatic grid colour, active
    out.Put16(0);
    out.Put16(0);
    out.Put32(0x40);
    out.Put16(0);
    out.Put16(0);
    out.Put32(0);
    out.End();
    WriteEof(out);
}

} // namespace

std::string BuildBiffWorkbookStream(const ExcelSheet& sheet) {
    const S_CellXfs xfs = CollectCellXfs(sheet);
    BiffRecordWriter out;
    const std::size_t offsetAt = WriteGlobals(out, sheet, xfs);
    out.Patch32(offsetAt, static_cast<std::uint32_t>(out.Size()));
    WriteSheet(out, sheet, xfs);
    return out.Bytes();
}

std::string WriteBiffWorkbook(const std::filesystem::path& file, const ExcelSheet& sheet) {
    const std::optional<std::string> document =
        BuildCompoundDocument(u"Workbook", BuildBiffWorkbookStream(sheet));
    if (!document) {
        return "the workbook is too large for one file";
    }
    if (const std::error_code error = Platform::Files::ReplaceFileContents(file, *document)) {
        return error.message();
    }
    return "";
}

} // namespace Vantrel::QST
