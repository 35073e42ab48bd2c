/*
 * Turns a document's selection into text or an image and puts either on the clipboard. The text
 * path runs the plain text export over the selected pages, then strips the byte order mark and
 * converts line ends. The image path picks the last area that is not a whole page, draws its page
 * at the scale CopyImageScale allows and cuts the area out. Making a copy and placing it on the
 * clipboard are separate calls, so a failed copy need not disturb what the clipboard holds.
 */
#include "app/view/ClipboardCopies.h"

#include "convert/model/IProgressSink.h"
#include "sources/document/C_Document.h"
#include "writers/sheet/ExportPagesAsText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string SelectionText(C_Document& document, std::span<const S_SelectedArea> areas) {
    if (areas.empty()) {
        return {};
    }
    const std::vector<std::int32_t> pages = PagesOfAreas(areas);
    // Asking for the last page through the document reads a page tree it read lazily, which
    // the export (reading the source directly) needs for its pages after the first.
    (void)document.PageSize(pages.back());
    NullProgressSink silent;
    C_TextExportBuffer buffer;
    {
        // The inner block limits this object's lifetime to the export call.
        const ScopedUserSelection selection(areas);
        buffer = ExportPagesAsText(std::nullopt, document.Source(), silent, pages);
    }
    std::string text = std::move(buffer.text);
    if (text.starts_with(kByteOrderMark)) {
        text.erase(0, kByteOrderMark.size());
    }
    // The export ends its clipboard lines "\r\n"; a pasted text takes this system's line end,
    // which makes it the same text the export writes into a file.
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a '\r' directly before '\n' is dropped; a lone one, or one ending the text, stays.
        // "a\r\nb\rc" becomes "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        lines += text[i];
    }
    return lines;
}

std::optional<double> CopyImageScale(double widthPt, double heightPt) {
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    // Infinity passes them and needs the separate check.
    if (!(widthPt > 0) || !(heightPt > 0) || !std::isfinite(widthPt) || !std::isfinite(heightPt)) {
        return std::nullopt;
    }
    const double full = kCopyImageDpi / 72.0;
    // Takes the first step that fits. A 2000 x 792 point page would be 8333 pixels wide at full
    // scale and 7083 at 0.85, both over 6826, so it is drawn at 0.80, 6666 wide. When no step
    // fits, the floor scale below is returned regardless.
    for (double step = 1.0; step >= kCopyImageMinScale; step -= 0.05) {
        const double width = std::floor(widthPt * full * step);
        const double height = std::floor(heightPt * full * step);
        if (width <= kCopyImageMaxWidth &&
            width * height <= static_cast<double>(kCopyImageMaxPixels)) {
            return full * step;
        }
    }
    return full * kCopyImageMinScale;
}

std::optional<QImage> SelectionImage(C_Document& document, std::span<const S_SelectedArea> areas) {
    // Searches from the back for the newest area. Bands qualify as well, since only whole pages
    // are passed over.
    const auto last = std::find_if(areas.rbegin(), areas.rend(),
                                   [](const S_SelectedArea& area) { return !area.wholePage; });
    if (last == areas.rend()) {
        return std::nullopt;
    }
    const std::optional<S_DocumentPageSize> size = document.PageSize(last->pageNumber);
    if (!size) {
        return std::nullopt;
    }
    const std::optional<double> scale = CopyImageScale(size->widthPt, size->heightPt);
    if (!scale) {
        return std::nullopt;
    }
    std::optional<Platform::Gfx::DeviceContext> drawn = document.DrawPage(last->pageNumber, *scale);
    if (!drawn || drawn->Kind() != Platform::Gfx::SurfaceKind::Pixels) {
        return std::nullopt;
    }
    std::span<std::uint32_t> pixels = drawn->PremultipliedPixels();
    // This image borrows the drawing's memory without copying it, so `drawn` must outlive `page`.
    // The row length is given as four bytes per pixel with no padding.
    const QImage page(reinterpret_cast<const uchar*>(pixels.data()), drawn->Width(),
                      drawn->Height(), static_cast<qsizetype>(drawn->Width()) * 4,
                      QImage::Format_ARGB32_Premultiplied);
    const S_PageRect& rect = last->rect;
    const auto pixel = [&](double points) { return static_cast<int>(std::floor(points * *scale)); };
    // QRect includes its bottom-right corner, hence the - 1. At 300 dpi, 100 to 200 points across
    // give 416 and 833, so pixels 416 to 832 are taken, 417 in all.
    const QRect wanted(
        QPoint(pixel(std::min(rect.left, rect.right)), pixel(std::min(rect.top, rect.bottom))),
        QPoint(pixel(std::max(rect.left, rect.right)) - 1,
               pixel(std::max(rect.top, rect.bottom)) - 1));
    // Clips what reaches past the page, such as a band's far sides. A band of no height ends up
    // empty and yields no image.
    const QRect cut = wanted & page.rect();
    if (cut.isEmpty()) {
        return std::nullopt;
    }
    // A copy of its own: the drawing's pixels go with it.
    return page.copy(cut).convertToFormat(QImage::Format_RGB32);
}

void CopyTextToClipboard(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // Passing the length keeps text after an embedded zero byte.
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void CopyImageToClipboard(const QImage& image) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setImage(image);
    }
}

} // namespace Vantrel::QST
