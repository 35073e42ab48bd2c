/*
 * Builds a page's size caption by choosing the sides as shown, turning each from points into
 * inches, adding the unit text and storing the result with its length.
 */
#include "convert/model/C_FixedPosSize_PageTreeNode_or_Page.h"

#include "common/MessageCatalogue.h"
#include "platform/text/AnsiCodePage.h"

#include <array>
#include <charconv>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kInchUnitMessage = 123;

std::string Inches(std::int32_t points) {
    std::array<char, 32> buffer{};
    // Dividing by 72 gives inches, and the general format drops trailing zeros: 612 becomes "8.5",
    // 792 becomes "11" and 595 becomes "8.26".
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            points / 72.0, std::chars_format::general, 3);
    if (error != std::errc{}) {
        return "0";
    }
    std::string text(buffer.data(), end);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

} // namespace

void C_FixedPosSize_PageTreeNode_or_Page::FormatSizeCaption() {
    const bool turned = rotation == 90 || rotation == 270;
    const std::int32_t shownWidth = turned ? height : width;
    const std::int32_t shownHeight = turned ? width : height;
    caption = Inches(shownWidth) + " x " + Inches(shownHeight) +
              Vantrel::Platform::Utf16ToAnsi(Vantrel::Common::GetMessageText(kInchUnitMessage));
    // Each Windows-1252 character is one byte, so the cut cannot split one. The length is taken
    // afterwards to match the shortened text.
    if (caption.size() > kMaxCaptionLength) {
        caption.resize(kMaxCaptionLength);
    }
    captionLength = static_cast<std::int32_t>(caption.size());
}

} // namespace Vantrel::QST
