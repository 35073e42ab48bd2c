#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "platform/image/ImageFile.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Vantrel::QST {

class C_BitmapOCR_PageTreeNode_or_Page;

// A raster image file as a document: a TIFF file gives one page per frame, any other image
// (BMP, JPEG, PNG, GIF) one page. The kind comes from the file's content; a file whose content
// is not an image (or is cut) is refused with the decoder's message. It is an image document
// (OCR mode 1 reads its pages). At most one page object exists at a time: a page from GetPage
// stays valid until GetPage is asked for another number. Owns the opened file and the current
// page. One thread.
class C_BitmapOCR_Document final : public C_FixedPosSize_Document {
  public:
    C_BitmapOCR_Document();
    ~C_BitmapOCR_Document() override;

    // Reads the headers of every frame (no pixels). Password and flag are ignored. False, with
    // OpenError() saying why, when the file cannot be read as an image or holds no frame.
    [[nodiscard]] bool Open(const std::filesystem::path& path,
                            const std::u16string& password,
                            std::int32_t flag) override;
    [[nodiscard]] const std::string& OpenError() const { return openError; }

    // Nothing is cached beyond the current page.
    void ReleaseCaches(bool force) override;
    // Null for a number outside 1 to the page count.
    [[nodiscard]] C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t pageNumber,
                                                                       std::int32_t flag) override;
    [[nodiscard]] C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPageWithResources(std::int32_t pageNumber, std::int32_t flag) override;

    std::filesystem::path path;
    // The text after the last "." of the file name as written; what a caller shows, never what
    // decides the kind.
    std::string extension;
    bool isTiff = false;

  private:
    Platform::Image::ImageFile file;
    std::unique_ptr<C_BitmapOCR_PageTreeNode_or_Page> currentPage;
    std::string openError;
};

} // namespace Vantrel::QST
