/*
 * Carries out page edits as short chains of library calls, in which a result of 0 means failure
 * and an empty text means success. Each edit first selects its document, because page counts, page
 * selection and changes apply to whatever document the library has selected. Guard objects close
 * helper documents and reset drawing settings on every return path. Nothing is rolled back here:
 * an edit that stops at a failing page leaves the earlier pages changed in the library's document.
 */
#include "app/edit/PageEdits.h"

#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

std::u16string Failed(const PdfEditLibrary& library, std::u16string what) {
    return WithLibraryReason(library, std::move(what));
}

// Moves the pages at `position`.. that stood there before `added` pages were appended behind
// them, so the appended pages come to stand at `position`.
std::u16string MoveAppendedPages(PdfEditLibrary& library, int oldCount, int position) {
    const int total = library.PageCount();
    // Each round sends the page now at `position` to the very end, so the old tail keeps its
    // order. With 5 old pages, 3 appended and position 2, four rounds move old pages 2 to 5 behind
    // the new ones. With position oldCount + 1 there is no round, as the appended pages already
    // stand right.
    for (int moved = 0; moved <= oldCount - position; ++moved) {
        if (library.SelectPage(position) == 0 || library.MovePage(total) == 0) {
            return Failed(library, u"Failed to move the inserted pages into place!");
        }
    }
    return {};
}

} // namespace

std::u16string PageNumberText(int value) {
    // Decimal digits are ASCII, so each char widens to one UTF-16 unit unchanged.
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

TemporaryDocument::~TemporaryDocument() {
    if (id != 0) {
        library.RemoveDocument(id);
    }
}

std::u16string SelectEditedDocument(PdfEditLibrary& library, int documentId) {
    if (library.SelectDocument(documentId) == 0) {
        return Failed(library, u"The document is not open in the PDF editing library.");
    }
    return {};
}

PointsFromTopLeft::PointsFromTopLeft(PdfEditLibrary& library)
    : library(library), unit(static_cast<int>(library.Unit())),
      origin(static_cast<int>(library.CoordinateOrigin())) {
    // The old unit and origin are already saved by the initialiser list, which runs before this
    // body.
    library.SetMeasurementUnit(0);
    library.SetOrigin(1);
}

PointsFromTopLeft::~PointsFromTopLeft() {
    // Transparency and underlay are set to 0, not to a remembered value; only unit and origin are
    // saved by the constructor.
    library.SetTransparency(0);
    library.SetUnderlay(0);
    library.SetMeasurementUnit(unit);
    library.SetOrigin(origin);
}

std::u16string WithLibraryReason(const PdfEditLibrary& library, std::u16string what) {
    if (!library.LastError().empty()) {
        what += u"\n";
        what += Platform::Utf8ToUtf16Replacing(library.LastError());
    }
    return what;
}

std::u16string InsertBlankPages(PdfEditLibrary& library, int documentId, int position, int count) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    // Position PageCount() + 1 is allowed and means behind the last page.
    if (count < 1 || position < 1 || position > library.PageCount() + 1) {
        return u"The pages cannot be inserted there.";
    }
    if (library.InsertPages(position, count) == 0) {
        return Failed(library, u"Failed to insert the blank pages!");
    }
    return {};
}

std::u16string InsertPagesFromFile(PdfEditLibrary& library,
                                   int documentId,
                                   int position,
                                   const std::filesystem::path& source,
                                   int fromPage,
                                   int toPage) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    // Read while the edited document is still selected; after the load, PageCount() counts the
    // source file's pages instead.
    const int oldCount = library.PageCount();
    if (position < 1 || position > oldCount + 1) {
        return u"The pages cannot be inserted there.";
    }
    if (library.LoadFromFile(source) == 0) {
        return Failed(library, u"Failed to load the source PDF file!");
    }
    // The load leaves the new document selected, so its id is taken here. From this point on,
    // every return closes it.
    const TemporaryDocument loaded(library, library.SelectedDocument());
    const int sourceCount = library.PageCount();
    // Sorts the two ends and cuts them to the pages that exist. With 10 source pages, 4..2 becomes
    // 2..4 and 9..50 becomes 9..10, while 12..12 becomes 12..10, which is empty and refused below.
    const int first = std::max(1, std::min(fromPage, toPage));
    const int last = std::min(std::max(fromPage, toPage), sourceCount);
    if (first > last) {
        return u"The source PDF file has " + PageNumberText(sourceCount) +
               u" pages, none from page " + PageNumberText(first) + u".";
    }
    const int copyId = library.ExtractPages(first, last - first + 1);
    if (copyId == 0) {
        return Failed(library, u"Failed to load the source PDF file!");
    }
    const TemporaryDocument copy(library, copyId);
    // Loading and extracting worked on other documents, so the target has to be selected again
    // before the merge appends to it.
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    if (library.MergeDocument(copy.Id()) == 0) {
        return Failed(library, u"Failed to merge the source PDF file!");
    }
    return MoveAppendedPages(library, oldCount, position);
}

std::u16string
DeletePageList(PdfEditLibrary& library, int documentId, const std::vector<int>& pages) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    const int count = library.PageCount();
    // Comparing sizes is enough only because the list holds each page once.
    if (static_cast<int>(pages.size()) >= count) {
        return u"PDF document must have at least one page, can't delete all pages in the file!";
    }
    // Highest page first, so the numbers still to come stay valid.
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        // `count` is the number of pages before any deletion. It remains a valid bound because the
        // list is walked downwards: for {2, 4}, page 4 goes first and page 2 keeps its number.
        if (*page < 1 || *page > count || library.DeletePages(*page, 1) == 0) {
            return Failed(library, u"Failed to delete page " + PageNumberText(*page) + u"!");
        }
    }
    return {};
}

std::u16string
RotatePageList(PdfEditLibrary& library, int documentId, const std::vector<int>& pages, int delta) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    const int count = library.PageCount();
    for (const int page : pages) {
        if (page < 1 || page > count || library.SelectPage(page) == 0) {
            return Failed(library, u"Failed to select page " + PageNumberText(page) + u"!");
        }
        // The turn is added to the page's present rotation: 270 + 90 gives 360, stored as 0.
        const int turned = (library.PageRotation() + delta) % 360;
        if (library.SetPageRotation(turned) == 0) {
            return Failed(library, u"Failed to rotate page " + PageNumberText(page) + u"!");
        }
    }
    return {};
}

std::array<double, 4>
CropRectangle(const S_CropMargins& margins, double width, double height, int rotation) {
    const double l = margins.left;
    const double t = margins.top;
    const double r = margins.right;
    const double b = margins.bottom;
    // Brings negative and larger turns into 0..359, so -90 is handled as 270.
    switch (((rotation % 360) + 360) % 360) {
    case 0:
        return {l, t, r, b};
    // On a page turned 90 degrees clockwise, the shown left side is the unrotated bottom and the
    // shown top is the unrotated left. Margins 10, 20, 500, 700 on 612 x 792 therefore give left
    // 20, top 792 - 500 = 292, right 700 and bottom 792 - 10 = 782.
    case 90:
        return {t, height - r, b, height - l};
    case 180:
        return {width - r, height - b, width - l, height - t};
    case 270:
        return {width - b, l, width - t, r};
    default:
        return {0, 0, 0, 0};
    }
}

std::u16string CropPageList(PdfEditLibrary& library,
                            int documentId,
                            const std::vector<int>& pages,
                            const S_CropMargins& margins) {
    if (std::u16string error = SelectEditedDocument(library, documentId); !error.empty()) {
        return error;
    }
    // Must exist before any box or page size is read, since those values are taken as points from
    // the top-left corner.
    const PointsFromTopLeft points(library);
    std::u16string error;
    const int count = library.PageCount();
    for (const int page : pages) {
        if (page < 1 || page > count || library.SelectPage(page) == 0) {
            error = Failed(library, u"Failed to select page " + PageNumberText(page) + u"!");
            break;
        }
        S_CropMargins on = margins;
        // All four margins count from the box's left and top edges, and the right and bottom
        // results are held at the box's own edges. A box 10, 20, 500, 700 with margins 10, 10,
        // 1000, 1000 gives 20, 30, 500, 700.
        if (margins.relative && library.HasPageBox(2) > 0) {
            const double boxLeft = library.PageBoxValue(2, 0);
            const double boxTop = library.PageBoxValue(2, 1);
            on.left = boxLeft + margins.left;
            on.top = boxTop + margins.top;
            on.right = std::min(boxLeft + margins.right, library.PageBoxValue(2, 4));
            on.bottom = std::min(boxTop + margins.bottom, library.PageBoxValue(2, 5));
        }
        const auto [left, top, right, bottom] =
            CropRectangle(on, library.PageWidth(), library.PageHeight(), library.PageRotation());
        // Written as "not greater than 0" so that a NaN margin is refused along with empty and
        // reversed rectangles. The crop box call takes a width and height, not the right and
        // bottom edges.
        if (!(right - left > 0) || !(bottom - top > 0) ||
            library.SetCropBox(left, top, right - left, bottom - top) == 0) {
            error = Failed(library,
                           u"The margins leave nothing of page " + PageNumberText(page) + u".");
            break;
        }
    }
    return error;
}

} // namespace Vantrel::QST
