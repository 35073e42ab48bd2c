/*
 * Turns an overflow of the layout tables into a warning. ReportBoundsOverflowOnce is the gate for
 * the bounds table: it stays silent unless the table has overflowed and is still unreported, then
 * hands the page number on. The text is composed from catalogue messages and sent out by
 * ReportLayoutOverflow, which can also be called directly and then keeps no record of earlier
 * reports.
 */
#include "convert/layout/LayoutOverflowReport.h"

#include "common/Log.h"
#include "common/MessageCatalogue.h"
#include "common/MessageReporting.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ReportOrLogMessage.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "platform/text/Utf.h"

#include <charconv>
#include <new>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kMessageTooManyTokens = 56;
constexpr std::uint32_t kMessageTooManyRows = 25;
constexpr std::uint32_t kMessageTooManyRowsEnd = 26;
constexpr Vantrel::QSR::TMessageSeverity kWarning = 2;

std::u16string DecimalText(std::int32_t value) {
    // The longest int32, -2147483648, has 11 characters, so the conversion cannot run out of room.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    std::u16string text;
    for (const char* c = digits; c != end; ++c) {
        text.push_back(static_cast<char16_t>(*c));
    }
    return text;
}

} // namespace

std::u16string LayoutOverflowText(LayoutOverflow what, std::int32_t pageNumber) {
    using Vantrel::Common::GetMessageText;
    // This message carries no page number; the other is built around it from two catalogue texts.
    if (what == LayoutOverflow::Columns) {
        return std::u16string(GetMessageText(kMessageTooManyTokens));
    }
    std::u16string text(GetMessageText(kMessageTooManyRows));
    text += DecimalText(pageNumber);
    text += GetMessageText(kMessageTooManyRowsEnd);
    return text;
}

void ReportLayoutOverflow(LayoutOverflow what, std::int32_t pageNumber) noexcept {
    try {
        // Only running out of memory is absorbed here; any other exception would end the program,
        // as the function is noexcept.
        ReportOrLogText(LayoutOverflowText(what, pageNumber), kWarning);
    } catch (const std::bad_alloc&) {
        // Out of memory while composing a warning: the page is degraded either way.
    }
}

void ReportBoundsOverflowOnce(S_FixedPosSize_PageContent& pageContent, LayoutOverflow what) {
    S_FixedPosSize_BoundsTable& bounds = pageContent.Bounds();
    if (!bounds.overflowed || bounds.overflowReported) {
        return;
    }
    // Set before reporting, so a warning lost to lack of memory is not tried again.
    bounds.overflowReported = true;
    ReportLayoutOverflow(what, ReportedPageNumber(pageContent));
}

std::int32_t ReportedPageNumber(const S_FixedPosSize_PageContent& pageContent) {
    // A page content without a page puts -1 into the message.
    return pageContent.page != nullptr ? pageContent.page->pageNumber : -1;
}

} // namespace Vantrel::QST
