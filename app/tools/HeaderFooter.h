#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

// What the header and footer tags are replaced by on one page.
struct S_TagContext {
    std::u16string title;    // &f: the document's title as its window shows it
    std::u16string fullPath; // &F: empty when it has none
    int page = 1;            // &p: the page being stamped
    int pageCount = 1;       // &P
    std::time_t now = 0;     // &d &D &t &T: read in local time
};

// The most digits a Bates tag reads; the digits after them are ordinary text.
inline constexpr int kMaxBatesDigits = 9;

// The text with its tags replaced for the page at `position` (0-based) of the page list:
// "&&" one "&", "&d" "%m/%d/%Y", "&D" "%A,%B %d,%Y", "&t" "%I:%M:%S %p", "&T" "%H:%M:%S", "&f"
// the title, "&F" the full path, "&p" the page, "&P" the page count, "&b" with up to nine
// digits the Bates number (the digits read as the start, "1" without digits, plus the
// position). "&" with any other character drops both, an "&" at the end is dropped.
[[nodiscard]] std::u16string
ExpandHeaderFooterTags(std::u16string_view text, int position, const S_TagContext& context);

// What the header and footer dialog chose; lengths in the unit given (0 points, 1 mm, 2 inch).
struct S_HeaderFooter {
    bool headerOn = true;
    bool footerOn = true;
    std::u16string header;
    std::u16string footer;
    int headerAlign = 0; // 0 left, 1 centre, 2 right
    int footerAlign = 0;
    int font = 4; // standard font number, 0..13
    int size = 15;
    std::uint32_t colour = 0; // 0x00BBGGRR
    double sideMargin = 36;
    double edgeMargin = 36;
    int unit = 0;
};

// Draws the header and footer on the listed pages of document `id`, turned with each page's
// rotation so that they run along the edges the viewer shows at the top and the bottom; a page
// whose rotation is no multiple of 90 is skipped. The reason when a text cannot be drawn (a
// character its font does not hold), else empty.
[[nodiscard]] std::u16string DrawHeaderFooter(Platform::PdfEdit::PdfEditLibrary& library,
                                              int id,
                                              const std::vector<int>& pages,
                                              const S_HeaderFooter& settings,
                                              const S_TagContext& context);

// The page rotation brought into 0..359.
[[nodiscard]] int NormalRotation(int degrees);

} // namespace Vantrel::QST
