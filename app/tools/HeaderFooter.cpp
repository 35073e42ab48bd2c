/*
 * Expands the tags in header and footer texts and draws the lines on the chosen pages through the
 * PDF editing library. DrawHeaderFooter takes the pages in list order; for each it sets unit,
 * origin, colour and font, measures the page, expands the text with that page's numbers and asks
 * Anchor where the line goes. Expansion touches no library state. The library's unit and origin
 * are changed during the loop and put back at the end.
 */
#include "app/tools/HeaderFooter.h"

#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <array>
#include <cstdint>
#include <ctime>

namespace Vantrel::QST {

namespace {

// Gives an empty text when the time cannot be converted or the result does not fit the 128 bytes,
// as strftime then returns 0. Day and month names follow the program's locale.
std::u16string FormatTime(const char* format, std::time_t now) {
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    std::array<char, 128> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format, &local);
    return Platform::Utf8ToUtf16Replacing(std::string_view(buffer.data(), length));
}

// Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
std::u16string Decimal(std::int64_t value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The anchor of a header (top) or footer line on a page of width w and height h turned by r,
// for the alignment; h0 is the text height, side and edge the margins.
std::array<double, 2>
Anchor(bool header, int align, int r, double w, double h, double h0, double side, double edge) {
    // Alignment 0 is left, 1 is centre and any other value is right, all as the reader sees the
    // turned page.
    const auto pick = [align](double left, double centre, double right) {
        return align == 0 ? left : (align == 1 ? centre : right);
    };
    // The points are in the coordinates of the unturned page, counted from its lower left corner.
    // On a 612 by 792 page with text height 10, side 36 and edge 20, a left header at rotation 0
    // sits at (36, 762): 792 - 10 - 20 leaves room for the text below the margin.
    switch (r) {
    case 0:
        return {pick(side, w / 2, w - side), header ? h - h0 - edge : edge};
    // The page's left side is now the top the reader sees, so the line runs up the page. With the
    // same numbers a left header sits at (30, 36), the x being 10 + 20, and a left footer at (592,
    // 36).
    case 90:
        return {header ? h0 + edge : w - edge, pick(side, h / 2, h - side)};
    case 180:
        return {pick(w - side, w / 2, side), header ? h0 + edge : h - edge};
    default: // 270
        return {header ? w - h0 - edge : edge, pick(h - side, h / 2, side)};
    }
}

} // namespace

// The remainder keeps the sign of its left operand in C++, so a negative one needs a full turn
// added: -90 gives 270, and 450 gives 90.
int NormalRotation(int degrees) {
    const int r = degrees % 360;
    return r < 0 ? r + 360 : r;
}

// Works in one pass and does not look at inserted text again, so an ampersand in the title or path
// is not taken for a tag. "Page &p of &P" on page 3 of 12 gives "Page 3 of 12".
std::u16string
ExpandHeaderFooterTags(std::u16string_view text, int position, const S_TagContext& context) {
    std::u16string result;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i++];
        if (c != u'&') {
            result += c;
            continue;
        }
        // A single ampersand at the very end has no tag letter and is dropped.
        if (i == text.size()) {
            break;
        }
        const char16_t tag = text[i++];
        switch (tag) {
        case u'&':
            result += u'&';
            break;
        case u'd':
            result += FormatTime("%m/%d/%Y", context.now);
            break;
        case u'D':
            result += FormatTime("%A,%B %d,%Y", context.now);
            break;
        case u't':
            result += FormatTime("%I:%M:%S %p", context.now);
            break;
        case u'T':
            result += FormatTime("%H:%M:%S", context.now);
            break;
        case u'f':
            result += context.title;
            break;
        case u'F':
            result += context.fullPath;
            break;
        case u'p':
            result += Decimal(context.page);
            break;
        case u'P':
            result += Decimal(context.pageCount);
            break;
        // A running number: the digits after the tag are the start, and position, counted from 0,
        // is added. "&b100" gives 100 on the first page of the list and 102 on the third; without
        // digits the count starts at 1.
        case u'b': {
            std::int64_t start = 0;
            int digits = 0;
            // Digits beyond kMaxBatesDigits are not read as part of the number and are copied as
            // ordinary text.
            while (i < text.size() && IsDigit(text[i]) && digits < kMaxBatesDigits) {
                start = start * 10 + (text[i] - u'0');
                ++i;
                ++digits;
            }
            result += Decimal((digits == 0 ? 1 : start) + position);
            break;
        }
        default:
            break; // no tag: both characters go
        }
    }
    return result;
}

// An empty result means success. Drawing stops at the first failure, and lines already drawn stay
// in the document, so the caller has to deal with a partly changed one.
std::u16string DrawHeaderFooter(Platform::PdfEdit::PdfEditLibrary& library,
                                int id,
                                const std::vector<int>& pages,
                                const S_HeaderFooter& settings,
                                const S_TagContext& context) {
    if (library.SelectDocument(id) == 0) {
        return u"The document is not open in the PDF editing library.";
    }
    const int fontId = library.AddStandardFont(settings.font);
    if (fontId == 0) {
        return Platform::Utf8ToUtf16Replacing(library.LastError());
    }
    const int pageCount = library.PageCount();
    // Unit and origin are saved after the early returns and before the loop changes them, so each
    // path that alters them reaches the restore at the end.
    const auto unit = library.Unit();
    const auto origin = library.CoordinateOrigin();
    std::u16string failure;
    for (std::size_t k = 0; k < pages.size() && failure.empty(); ++k) {
        const int page = pages[k];
        // A page that cannot be selected is skipped without an error. Its place in the list still
        // counts, so the running numbers of later pages do not move up.
        if (library.SelectPage(page) == 0) {
            continue;
        }
        // Set before anything is measured, so that page size and text height come in the same unit
        // as the margins they are combined with in Anchor.
        library.SetMeasurementUnit(settings.unit);
        library.SetOrigin(0);
        // Red is in the lowest byte and blue in the third, so 0x0000FF is pure red. The library
        // takes each part as 0 to 1.
        library.SetTextColor((settings.colour & 0xFF) / 255.0,
                             (settings.colour >> 8 & 0xFF) / 255.0,
                             (settings.colour >> 16 & 0xFF) / 255.0);
        library.SelectFont(fontId);
        library.SetTextSize(settings.size);
        // Has to follow the choice of font and size, which decide the height.
        const double textHeight = library.GetTextHeight();
        const double w = library.PageWidth();
        const double h = library.PageHeight();
        const int r = NormalRotation(library.PageRotation());
        // Anchor knows only the four right-angle turns and would treat anything else as 270, so
        // such a page is left without lines.
        if (r % 90 != 0) {
            continue;
        }
        S_TagContext pageContext = context;
        pageContext.page = page;
        pageContext.pageCount = pageCount;
        const struct {
            bool on;
            bool header;
            const std::u16string& text;
            int align;
        } lines[] = {{settings.headerOn, true, settings.header, settings.headerAlign},
                     {settings.footerOn, false, settings.footer, settings.footerAlign}};
        for (const auto& line : lines) {
            if (!line.on || line.text.empty()) {
                continue;
            }
            const std::u16string expanded =
                ExpandHeaderFooterTags(line.text, static_cast<int>(k), pageContext);
            // A text can expand to nothing, for example when it consists of an unknown tag.
            if (expanded.empty()) {
                continue;
            }
            const auto [x, y] = Anchor(line.header, line.align, r, w, h, textHeight,
                                       settings.sideMargin, settings.edgeMargin);
            // The anchor is the start, middle or end of the line according to the alignment, so
            // the library must be given the same one or the text would be shifted.
            library.SetTextAlign(line.align);
            if (library.DrawRotatedText(x, y, r, expanded) == 0) {
                failure = u"The text cannot be drawn on page ";
                failure.append(Decimal(page))
                    .append(u": ")
                    .append(Platform::Utf8ToUtf16Replacing(library.LastError()));
                // Leaves only the loop over the two lines; the page loop then ends because failure
                // is no longer empty.
                break;
            }
        }
    }
    // Reached after a failure too, so the caller's coordinates mean the same as before the call.
    library.SetMeasurementUnit(static_cast<int>(unit));
    library.SetOrigin(static_cast<int>(origin));
    return failure;
}

} // namespace Vantrel::QST
