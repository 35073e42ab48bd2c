/*
 * Applies a custom template's lines and column types to single cells and reports the items that
 * its lines cut. The footer line has to be placed for the page height before items are tested
 * against it. An item that passes the test then gets its output column, which closes the gaps of
 * the left-out columns. Apart from the footer placement, the functions only read the template, and
 * grid columns count from 1 while the type array counts from 0.
 */
#include "writers/sheet/CustomTemplateCells.h"

#include "common/MessageCatalogue.h"
#include "convert/model/ExcelParams.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <limits>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kHitsWarning = 35;
constexpr std::uint32_t kLineHits = 36;
constexpr std::uint32_t kCustomConversion = 38;
constexpr std::uint32_t kSplitHint = 159;
// Left-out columns are looked for among the first 100.
constexpr std::int32_t kCompactedColumns = 100;

std::u16string Decimal(std::int32_t n) {
    std::u16string out;
    for (const char c : std::to_string(n)) {
        out += static_cast<char16_t>(c);
    }
    return out;
}

// The message text with its "%d" places filled in order.
std::u16string WithNumbers(std::u16string_view format, std::int32_t first, std::int32_t second) {
    std::u16string out;
    std::int32_t filled = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Only the first two places are filled; a third "%d" stays as text. With 3 and 12, "%d:
        // %d" becomes "3: 12".
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'd' && filled < 2) {
            out += Decimal(filled++ == 0 ? first : second);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

// The result may point into the template's own text, so use it only while the template lives and
// its types stay unchanged.
std::u16string_view TemplateColumnType(const ExcelParams& params, std::int32_t column) {
    if (column < 1 || column > ExcelParams::kMaxVLines) {
        return u"D";
    }
    return params.aVLineTypes[static_cast<std::size_t>(column - 1)];
}

void PlaceTemplateFooterLine(ExcelParams& params, std::int32_t pageHeight) {
    // Equal lines are the sign of a footer that was not placed yet. With both at 50 and a page
    // height of 800 the footer moves to 750; a second call then finds them different and changes
    // nothing.
    if (params.YHLine1 == params.YHLine2 && pageHeight > 0) {
        // A template's numbers may be anything: the line stays a 32-bit value.
        const std::int64_t y = std::int64_t{pageHeight} - params.YHLine2;
        params.YHLine2 = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            y, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
}

bool TemplateWritesItem(const ExcelParams& params,
                        const S_FixedPosSize_TextItem& item,
                        bool belowHeaderOnly) {
    // Lets an item reach a little below the footer line: top 690 and baseline 710 weigh 706, so a
    // footer at 708 still keeps it.
    const double weighted = 0.8 * item.baseline + 0.2 * item.top;
    // Written as a negated comparison so that a height that is not a number is rejected too.
    if (!(weighted < params.YHLine2)) {
        return false;
    }
    if (belowHeaderOnly && !(item.top > static_cast<float>(params.YHLine1))) {
        return false;
    }
    return TemplateColumnType(params, item.column) != u"-";
}

// With the types D, -, D, column 3 becomes 2. A left-out column lands on its left neighbour's
// number, so test items with TemplateWritesItem first. Columns below 1 come back unchanged.
std::int32_t TemplateOutputColumn(const ExcelParams& params, std::int32_t column) {
    std::int32_t out = column;
    const std::int32_t looked = std::min({column, kCompactedColumns, ExcelParams::kMaxVLines});
    for (std::int32_t c = 1; c <= looked; ++c) {
        if (params.aVLineTypes[static_cast<std::size_t>(c - 1)] == u"-") {
            --out;
        }
    }
    return out;
}

std::u16string TemplateHitSummary(const ExcelParams& params,
                                  std::span<const std::int32_t> lineHits,
                                  std::int32_t splitMode) {
    std::u16string lines;
    // The clamp comes before the cast, since a negative count would turn into a huge unsigned one.
    const auto count = std::min<std::size_t>(
        static_cast<std::size_t>(std::clamp(params.KVLines, 0, ExcelParams::kMaxVLines)),
        lineHits.size());
    for (std::size_t i = 1; i < count; ++i) {
        if (lineHits[i] > 0) {
            lines += WithNumbers(Common::GetMessageText(kLineHits), static_cast<std::int32_t>(i),
                                 lineHits[i]);
        }
    }
    if (lines.empty()) {
        return lines;
    }
    std::u16string text = std::u16string(Common::GetMessageText(kHitsWarning)) + lines;
    // The texts are joined without separators, so any spacing or line breaks have to be in the
    // messages themselves.
    if (splitMode == 0) {
        text = std::u16string(Common::GetMessageText(kCustomConversion)) + text +
               std::u16string(Common::GetMessageText(kSplitHint));
    }
    return text;
}

} // namespace Vantrel::QST
