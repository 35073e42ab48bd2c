/*
 * Opens an image file and hands out its pages one at a time. Open decides from the file's format
 * whether frames become pages and sets the page count. GetPage checks the number against that
 * count, then reuses the current page or replaces it with the page type the format needs. Pages
 * read from the file object held here.
 */
#include "sources/image/C_BitmapOCR_Document.h"

#include "sources/image/C_BitmapOCR_Standard_Page.h"
#include "sources/image/C_BitmapOCR_Tiff_Page.h"

namespace Vantrel::QST {

C_BitmapOCR_Document::C_BitmapOCR_Document() {
    imageDocument = 1;
    documentKind = 0;
}

C_BitmapOCR_Document::~C_BitmapOCR_Document() = default;

bool C_BitmapOCR_Document::Open(const std::filesystem::path& file,
                                const std::u16string& /*password*/,
                                std::int32_t /*flag*/) {
    path = file;
    // Only the text after the last dot counts: "scan.old.tif" gives "tif", while "scan" and
    // "scan." give an empty extension.
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The old page borrows the file member, so it goes before that is opened again. With the count
    // at 0, GetPage returns null after a failed Open.
    currentPage.reset();
    pageCount = 0;
    if (const Platform::Image::ImageResult opened = this->file.Open(file); !opened) {
        openError = opened.message;
        return false;
    }
    if (this->file.FrameCount() < 1) {
        openError = "the image holds no picture";
        return false;
    }
    isTiff = this->file.Format() == Platform::Image::ImageFileFormat::Tiff;
    // A GIF of ten frames still counts as one page.
    pageCount = isTiff ? this->file.FrameCount() : 1;
    openError.clear();
    return true;
}

void C_BitmapOCR_Document::ReleaseCaches(bool /*force*/) {}

C_Minimal_4_Conversion_PageTreeNode_or_Page* C_BitmapOCR_Document::GetPage(std::int32_t pageNumber,
                                                                           std::int32_t /*flag*/) {
    if (pageNumber < 1 || pageNumber > pageCount) {
        return nullptr;
    }
    // Asking again for the same number keeps the frame that page has already decoded.
    if (currentPage != nullptr && currentPage->pageNumber == pageNumber) {
        return currentPage.get();
    }
    // The old page goes first: only one frame's pixels are held at a time.
    currentPage.reset();
    if (isTiff) {
        currentPage = std::make_unique<C_BitmapOCR_Tiff_Page>(file, pageNumber);
    } else {
        currentPage = std::make_unique<C_BitmapOCR_Standard_Page>(file);
    }
    return currentPage.get();
}

C_Minimal_4_Conversion_PageTreeNode_or_Page*
C_BitmapOCR_Document::GetPageWithResources(std::int32_t pageNumber, std::int32_t flag) {
    return GetPage(pageNumber, flag);
}

} // namespace Vantrel::QST
