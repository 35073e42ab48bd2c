#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

using Platform::PdfEdit::PdfEditLibrary;

// What Overlap Pages stamps: one page of another PDF file, over the pages' content or beneath
// it, with a darkness from 0 (invisible) to 100 (opaque).
struct S_OverlaySource {
    std::filesystem::path file;
    int page = 1;
    int darkness = 100;
    bool underlay = false;
};

// The transparency percentage of a darkness (100 - darkness, kept within 0..100).
[[nodiscard]] int OverlayTransparency(int darkness);

// Draws the source page at its own size at the top-left corner of each listed page; the
// document keeps its page count. The source is read into the library for the edit and closed
// again; the reason of the first failure ("Unable to load the source file!", "Source page
// number N does not exist in the source file!", ...), or an empty text.
[[nodiscard]] std::u16string OverlayPageList(PdfEditLibrary& library,
                                             int documentId,
                                             const std::vector<int>& pages,
                                             const S_OverlaySource& source);

} // namespace Vantrel::QST
