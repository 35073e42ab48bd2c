#include "writers/sheet/ExportPagesAsText.h"

#include "common/MessageCatalogue.h"
#include "common/TextHelpers.h"
#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/S_FixedPosSize_BoundsTable.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "convert/model/TurnedTextItems.h"
#include "platform/files/ReplaceFileContents.h"
#include "platform/files/TemporaryFile.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::int32_t kColumnGap = 3;
// Message 10: the converted document could not be saved.
constexpr std::uint32_t kCannotSaveMessage = 10;

// Where each column starts on its line: the widest texts of the columns before it, each followed
// by the gap, less the last gap. Worked out once per page, not for every item; a column of 0 or
// less starts at -kColumnGap, which never asks for blanks, and a column past the table's last
// starts where that one ends.
std::vector<std::int64_t> ColumnStarts(const S_FixedPosSize_BoundsTable* bounds) {
    constexpr std::int32_t columns = S_FixedPosSize_BoundsTable::kColumns;
    std::vector<std::int64_t> starts(static_cast<std::size_t>(columns) + 1);
    starts[0] = -kColumnGap;
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::int32_t width = bounds != nullptr ? bounds->ColumnTextLength(c) : 0;
        starts[static_cast<std::size_t>(c) + 1] =
            starts[static_cast<std::size_t>(c)] + width + kColumnGap;
    }
    return starts;
}

std::int64_t ColumnStart(std::span<const std::int64_t> starts, std::int32_t column) {
    if (column <= 0) {
        return -kColumnGap;
    }
    return starts[std::min(static_cast<std::size_t>(column), starts.size() - 1)];
}

// The visible cells of the result list, a row each run of cells of one row, in list order.
std::vector<std::vector<const S_FixedPosSize_TextItem*>>
GridRows(const S_FixedPosSize_PageContent& content) {
    std::vector<std::vector<const S_FixedPosSize_TextItem*>> rows;
    std::size_t budget = content.ItemCount();
    for (const S_FixedPosSize_TextItem* item = content.result; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->selected == 0 || item->isGraphic != 0 || item->empty != 0) {
            continue;
        }
        if (rows.empty() || rows.back().back()->row != item->row) {
            rows.emplace_back();
        }
        rows.back().push_back(item);
    }
    return rows;
}

// A row reads right to left when the page model read every one of its cells' lines so.
bool ReadsRightToLeft(std::span<const S_FixedPosSize_TextItem* const> row) {
    return std::all_of(row.begin(), row.end(),
                       [](const S_FixedPosSize_TextItem* item) { return item->rightToLeftLine; });
}

void AppendCell(std::string& text,
                std::int64_t& linePosition,
                std::int64_t start,
                const S_FixedPosSize_TextItem& item) {
    const std::int64_t blanks = start - linePosition;
    if (blanks >= 1) {
        text.append(static_cast<std::size_t>(blanks), ' ');
        linePosition += blanks;
    }
    const std::u16string_view units = item.Text();
    text += Common::Utf16ToUtf8WithIndex(units).bytes;
    linePosition += static_cast<std::int64_t>(units.size());
}

// A row's cells left to right, each at its column's start.
void AppendRow(std::string& text,
               std::span<const std::int64_t> starts,
               std::span<const S_FixedPosSize_TextItem* const> row) {
    std::int64_t linePosition = 0; // UTF-16 units written on the line
    for (const S_FixedPosSize_TextItem* item : row) {
        AppendCell(text, linePosition, ColumnStart(starts, item->column), *item);
    }
}

std::int64_t ColumnEnd(std::span<const std::int64_t> starts, std::int32_t column) {
    return std::max<std::int64_t>(ColumnStart(starts, std::max(column, 0) + 1) - kColumnGap, 0);
}

// Where the right-to-left rows of the page end: the end of the last column any of them uses,
// so that their columns line up as the left-to-right rows' columns do.
std::int64_t RightToLeftRowsEnd(std::span<const std::int64_t> starts,
                                std::span<const std::vector<const S_FixedPosSize_TextItem*>> rows) {
    std::int64_t end = 0;
    for (const auto& row : rows) {
        if (!ReadsRightToLeft(row)) {
            continue;
        }
        for (const S_FixedPosSize_TextItem* item : row) {
            end = std::max(end, ColumnEnd(starts, item->column));
        }
    }
    return end;
}

// A right-to-left row is read from its right end: its cells from the last column to the first
// (the grid lists a row's cells by column), each starting as far from the rows' right end as
// its column ends from it, so that a reader showing the line right to left puts every cell
// under its column.
void AppendRightToLeftRow(std::string& text,
                          std::span<const std::int64_t> starts,
                          std::int64_t rightEnd,
                          std::span<const S_FixedPosSize_TextItem* const> row) {
    std::int64_t linePosition = 0;
    for (auto cell = row.rbegin(); cell != row.rend(); ++cell) {
        AppendCell(text, linePosition, rightEnd - ColumnEnd(starts, (*cell)->column), **cell);
    }
}

// Draws and analyses one page into its reading grid; null when it cannot be read.
const S_FixedPosSize_PageContent* AnalysedPage(IConversionSource& source, std::int32_t pageNumber) {
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(pageNumber);
    if (content == nullptr) {
        return nullptr;
    }
    ShowTurnedItems(*content);
    SelectWholePage(*content);
    // The analysis may put another item list in place (a page read by OCR); the page keeps
    // its own list for the next use.
    S_FixedPosSize_TextItem* ownItems = content->items;
    AnalysePage(*content, pageNumber, &source.Document());
    static_cast<void>(BuildReadingGrid(*content, &source.Document()));
    content->items = ownItems;
    return content;
}

} // namespace

std::string PageGridText(const S_FixedPosSize_PageContent& content, std::string_view lineEnd) {
    std::string text;
    const std::vector<std::int64_t> starts = ColumnStarts(content.BoundsIfMade());
    const std::vector<std::vector<const S_FixedPosSize_TextItem*>> rows = GridRows(content);
    const std::int64_t rightEnd = RightToLeftRowsEnd(starts, rows);
    for (const auto& row : rows) {
        if (&row != &rows.front()) {
            text += lineEnd;
        }
        if (ReadsRightToLeft(row)) {
            AppendRightToLeftRow(text, starts, rightEnd, row);
        } else {
            AppendRow(text, starts, row);
        }
    }
    return text;
}

namespace {

// The export's page loop: the byte order mark, each page's text with its five line ends and the
// last line end, each handed to `write` as it is done. Stops at the first write that fails;
// false then.
bool ExportPages(IConversionSource& source,
                 IProgressSink& progress,
                 std::span<const std::int32_t> pages,
                 std::string_view lineEnd,
                 const std::function<bool(std::string_view)>& write) {
    // Rows are found as for a document, not a spreadsheet.
    const ScopedSwitch<std::uint8_t> documentRows(g_bSpreadsheetConversion, 0);
    if (!write(kByteOrderMark)) {
        return false;
    }
    const std::int32_t pageCount = source.PageCount();
    progress.SetRange(0, pageCount);
    progress.Show();
    // Every page of the document: one that cannot be read is passed over, the rest still come.
    for (std::int32_t pageNumber = 1; pageNumber <= pageCount; ++pageNumber) {
        progress.SetPosition(pageNumber - 1); // the pages done before this one
        if (!pages.empty() && !std::binary_search(pages.begin(), pages.end(), pageNumber)) {
            continue;
        }
        const S_FixedPosSize_PageContent* content = AnalysedPage(source, pageNumber);
        std::string page = content != nullptr ? PageGridText(*content, lineEnd) : std::string();
        source.ReleasePageAndRecord(pageNumber);
        if (page.empty()) {
            continue;
        }
        for (int i = 0; i < 5; ++i) {
            page += lineEnd;
        }
        if (!write(page)) {
            return false;
        }
    }
    return write(lineEnd);
}

} // namespace

C_TextExportBuffer ExportPagesAsText(const std::optional<std::filesystem::path>& file,
                                     IConversionSource& source,
                                     IProgressSink& progress,
                                     std::span<const std::int32_t> pages) {
    C_TextExportBuffer buffer;
    ExportPages(source, progress, pages, file ? "\n" : "\r\n", [&](std::string_view bytes) {
        buffer.text += bytes;
        return true;
    });
    if (file) {
        buffer.fileWritten = !Platform::Files::ReplaceFileContents(*file, buffer.text);
        if (!buffer.fileWritten) {
            buffer.message = Platform::Utf16ToUtf8(Common::GetMessageText(kCannotSaveMessage));
        }
    }
    return buffer;
}

C_TextExportBuffer WritePagesAsText(const std::filesystem::path& file,
                                    IConversionSource& source,
                                    IProgressSink& progress,
                                    std::span<const std::int32_t> pages) {
    C_TextExportBuffer result;
    std::error_code error;
    const std::unique_ptr<Platform::Files::TemporaryFile> temporary =
        Platform::Files::TemporaryFile::CreateBeside(file, error);
    const bool written = temporary != nullptr &&
                         ExportPages(source, progress, pages, "\n", [&](std::string_view bytes) {
                             return !Platform::Files::WriteAll(temporary->Fd(), bytes);
                         });
    result.fileWritten = written && !temporary->CommitTo(file);
    if (!result.fileWritten) {
        result.message = Platform::Utf16ToUtf8(Common::GetMessageText(kCannotSaveMessage));
    }
    return result;
}

} // namespace Vantrel::QST
