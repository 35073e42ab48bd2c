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
#include "platform/files/ReplaceFileContents.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstdint>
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

// Draws and analyses one page into its reading grid; null when it cannot be read.
const S_FixedPosSize_PageContent* AnalysedPage(IConversionSource& source, std::int32_t pageNumber) {
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(pageNumber);
    if (content == nullptr) {
        return nullptr;
    }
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
    std::int32_t previousRow = -1;
    std::int64_t linePosition = 0; // UTF-16 units written on the current line
    std::size_t budget = content.ItemCount();
    for (const S_FixedPosSize_TextItem* item = content.result; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (item->selected == 0 || item->isGraphic != 0 || item->empty != 0) {
            continue;
        }
        if (previousRow != -1 && previousRow != item->row) {
            text += lineEnd;
            linePosition = 0;
        }
        const std::int64_t blanks = ColumnStart(starts, item->column) - linePosition;
        if (blanks >= 1) {
            text.append(static_cast<std::size_t>(blanks), ' ');
            linePosition += blanks;
        }
        const std::u16string_view units = item->Text();
        text += Common::Utf16ToUtf8WithIndex(units).bytes;
        linePosition += static_cast<std::int64_t>(units.size());
        previousRow = item->row;
    }
    return text;
}

C_TextExportBuffer ExportPagesAsText(const std::optional<std::filesystem::path>& file,
                                     IConversionSource& source,
                                     IProgressSink& progress,
                                     std::span<const std::int32_t> pages) {
    // Rows are found as for a document, not a spreadsheet.
    const ScopedSwitch<std::uint8_t> documentRows(g_bSpreadsheetConversion, 0);
    const std::string_view lineEnd = file ? "\n" : "\r\n";
    C_TextExportBuffer buffer;
    buffer.text = kByteOrderMark;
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
        const std::string page =
            content != nullptr ? PageGridText(*content, lineEnd) : std::string();
        source.ReleasePage(pageNumber);
        if (page.empty()) {
            continue;
        }
        buffer.text += page;
        for (int i = 0; i < 5; ++i) {
            buffer.text += lineEnd;
        }
    }
    buffer.text += lineEnd;
    if (file) {
        buffer.fileWritten = !Platform::Files::ReplaceFileContents(*file, buffer.text);
        if (!buffer.fileWritten) {
            buffer.message = Platform::Utf16ToUtf8(Common::GetMessageText(kCannotSaveMessage));
        }
    }
    return buffer;
}

} // namespace Vantrel::QST
