/*
 * Resizes a page by replacing it: a blank page is inserted at its number, the old page is taken
 * out as a capture, and the capture is drawn on the blank one. TargetPageSize settles the
 * orientation beforehand, and ContentSize gives the drawn size for each old page, so pages of
 * different sizes can share one target. The first failure ends the loop with its text.
 */
#include "app/edit/PageResize.h"

#include "app/edit/PageEdits.h"
#include "platform/pdfedit/PdfEditLibrary.h"

#include <algorithm>

namespace Vantrel::QST {

std::pair<double, double> TargetPageSize(double width, double height, int orientation) {
    switch (orientation) {
    case 1:
        return {std::min(width, height), std::max(width, height)};
    case 2:
        return {std::max(width, height), std::min(width, height)};
    default:
        return {width, height};
    }
}

std::pair<double, double>
ContentSize(std::pair<double, double> target, double width, double height, ContentScaling scaling) {
    const auto [a, b] = target;
    switch (scaling) {
    case ContentScaling::Proportional:
        // Keeps the divisions below away from a zero side.
        if (width <= 0 || height <= 0) {
            return {width, height};
        }
        // Each side is the smaller of the page's side and what the other side allows. For 612 x
        // 792 on 595 x 842 the width is min(595, 650.6) = 595 and the height min(842, 770) = 770.
        // Smaller content is enlarged in the same way.
        return {std::min(a, b * width / height), std::min(b, a * height / width)};
    case ContentScaling::Stretch:
        return {a, b};
    case ContentScaling::Original:
        break;
    }
    return {width, height};
}

std::u16string ResizePageList(PdfEditLibrary& library,
                              int documentId,
                              const std::vector<int>& pages,
                              std::pair<double, double> target,
                              ContentScaling scaling) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    // Written as a negation so that NaN is refused as well, since every comparison with it is
    // false.
    if (!(target.first > 0) || !(target.second > 0)) {
        return u"The new page size must be larger than zero.";
    }
    const PointsFromTopLeft points(library);
    // One reading is enough, because each round adds one page and takes one out.
    const int count = library.PageCount();
    for (const int page : pages) {
        const std::u16string number = PageNumberText(page);
        if (page < 1 || page > count || library.SelectPage(page) == 0) {
            return WithLibraryReason(library, u"Failed to select page " + number + u"!");
        }
        // The old page is still selected here, so its size has to be read before the blank page is
        // inserted.
        const auto [width, height] =
            ContentSize(target, library.PageWidth(), library.PageHeight(), scaling);
        // A blank page takes the number; the old page, one further on, leaves the document as
        // a capture that is drawn onto the blank page at its new size.
        if (library.InsertPages(page, 1) == 0) {
            return WithLibraryReason(library, u"Failed to resize page " + number + u"!");
        }
        // For page 2 of 3 the blank page becomes 2 and the old one 3, with four pages in all;
        // capturing page 3 brings the count back to three.
        const int capture = library.CapturePage(page + 1);
        if (capture == 0 || library.SelectPage(page) == 0 ||
            library.SetPageDimensions(target.first, target.second) == 0 ||
            library.DrawCapturedPage(capture, 0, 0, width, height) == 0) {
            return WithLibraryReason(library, u"Failed to resize page " + number + u"!");
        }
    }
    return {};
}

} // namespace Vantrel::QST
