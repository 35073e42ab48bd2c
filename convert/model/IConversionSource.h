#pragma once

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class DeviceContext;
class S_FixedPosSize_PageContent;

// One open source document as the writers read it, whatever its file kind (PDF, XPS, a raster
// image): the document with its options and font table, each page drawn for conversion into its
// page content, and each page drawn on pixels for page pictures and page images. The source owns
// the document, its creator and its draw. One thread.
class IConversionSource {
  public:
    virtual ~IConversionSource() = default;

    [[nodiscard]] virtual C_FixedPosSize_Document& Document() = 0;
    [[nodiscard]] std::int32_t PageCount();
    // Whether the document holds a readable page of that number (from 1).
    [[nodiscard]] bool HasPage(std::int32_t pageNumber);

    // Draws a page as a conversion draws it (a capture-only context, page units: points with y
    // down from the page's top-left corner); the first drawing fills the page's content. Null
    // when the page does not exist or its content cannot be read. The source's exceptions pass
    // through.
    [[nodiscard]] virtual S_FixedPosSize_PageContent*
    DrawPageForConversion(std::int32_t pageNumber) = 0;
    // Frees a drawn page's content (a long document need not keep every page).
    virtual void ReleasePage(std::int32_t pageNumber) = 0;
    // Frees a page the caller is done with for good: its drawn content (ReleasePage) and what
    // its page record gathered while it was drawn (the capture: rules, drawn areas, picture
    // outlines; a PDF page's annotation list), so a long document keeps nothing for the pages
    // behind the caller. A later drawing reads and captures the page anew. By default only
    // ReleasePage.
    virtual void ReleasePageAndRecord(std::int32_t pageNumber) { ReleasePage(pageNumber); }
    // Draws a page for viewing on a new pixel context at `dpi`. Throws std::runtime_error when
    // the page does not exist or its pixels would pass the context's bounds.
    [[nodiscard]] virtual std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber,
                                                                    double dpi) = 0;
    // Draws a page on pixels as RenderPage does but leaves out the upright text that a
    // conversion turns into text items (rotated and specially drawn runs stay): the picture
    // under a page's positioned text. A source that cannot leave text out draws the whole page.
    [[nodiscard]] virtual std::unique_ptr<DeviceContext>
    RenderPageWithoutText(std::int32_t pageNumber, double dpi);
    // Draws a page on pixels as RenderPageWithoutText does and leaves out its pictures too
    // (the images the page draws), for writers that place each picture on its own. Null when
    // the source cannot leave pictures out: its pictures then stay in the page's picture.
    [[nodiscard]] virtual std::unique_ptr<DeviceContext>
    RenderPageWithoutTextOrPictures(std::int32_t pageNumber, double dpi);

  protected:
    IConversionSource() = default;
    IConversionSource(const IConversionSource&) = default;
    IConversionSource& operator=(const IConversionSource&) = default;
};

} // namespace Vantrel::QST
