#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

// The page edits of the viewer's edit commands, carried out on one document of the PDF editing
// library (selected first: the library's selection is shared). Each checks every library
// result and gives the reason of the first failure, or an empty text when the edit is done; a
// failed edit may leave the library's document half changed, so the caller reads its last
// snapshot back (the viewer's edit flow does). Documents the edit loads for itself are closed
// again on every path. Page numbers count from 1.
using Platform::PdfEdit::PdfEditLibrary;

// The number as decimal digits.
[[nodiscard]] std::u16string PageNumberText(int value);

// Selects the document that is edited; the reason when the library does not hold it.
[[nodiscard]] std::u16string SelectEditedDocument(PdfEditLibrary& library, int documentId);

// A library document an edit opened for itself, closed when the edit ends.
class TemporaryDocument {
  public:
    TemporaryDocument(PdfEditLibrary& library, int id) : library(library), id(id) {}
    ~TemporaryDocument();
    TemporaryDocument(const TemporaryDocument&) = delete;
    TemporaryDocument& operator=(const TemporaryDocument&) = delete;
    [[nodiscard]] int Id() const { return id; }

  private:
    PdfEditLibrary& library;
    int id;
};

// While it lives, the library measures in points from the page's top-left corner; its unit,
// origin, transparency and underlay are put back when it ends (they are shared by every
// document of the library).
class PointsFromTopLeft {
  public:
    explicit PointsFromTopLeft(PdfEditLibrary& library);
    ~PointsFromTopLeft();
    PointsFromTopLeft(const PointsFromTopLeft&) = delete;
    PointsFromTopLeft& operator=(const PointsFromTopLeft&) = delete;

  private:
    PdfEditLibrary& library;
    int unit;
    int origin;
};

// The text followed by what the library's last failed call said (when it said something).
[[nodiscard]] std::u16string WithLibraryReason(const PdfEditLibrary& library, std::u16string what);

// `count` blank pages so that the first of them gets number `position` (page count + 1 adds
// them at the end).
[[nodiscard]] std::u16string
InsertBlankPages(PdfEditLibrary& library, int documentId, int position, int count);

// Pages from..to of the source file (either order; `to` beyond its last page means its last)
// so that the first of them gets number `position`.
[[nodiscard]] std::u16string InsertPagesFromFile(PdfEditLibrary& library,
                                                 int documentId,
                                                 int position,
                                                 const std::filesystem::path& source,
                                                 int fromPage,
                                                 int toPage);

// Removes the listed pages (ascending, each once); refused when they are all the pages.
[[nodiscard]] std::u16string
DeletePageList(PdfEditLibrary& library, int documentId, const std::vector<int>& pages);

// Turns the listed pages by `delta` degrees (90, 180 or 270) clockwise.
[[nodiscard]] std::u16string
RotatePageList(PdfEditLibrary& library, int documentId, const std::vector<int>& pages, int delta);

// Crop margins in points as the page is shown (turned by its /Rotate): the left and right
// edges from the shown page's left side, the top and bottom edges from its top. Relative:
// taken from the page's own crop box where it has one (kept within it).
struct S_CropMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool relative = false;
};

// The rectangle (left, top, right, bottom; from the unrotated page's top-left corner) that the
// margins give on a page `width` x `height` turned by `rotation` degrees (0, 90, 180, 270;
// another turn gives an empty rectangle).
[[nodiscard]] std::array<double, 4>
CropRectangle(const S_CropMargins& margins, double width, double height, int rotation);

// Sets the crop box of the listed pages from the margins; a margin set that leaves no area on
// a page is refused with the page's number.
[[nodiscard]] std::u16string CropPageList(PdfEditLibrary& library,
                                          int documentId,
                                          const std::vector<int>& pages,
                                          const S_CropMargins& margins);

} // namespace Vantrel::QST
