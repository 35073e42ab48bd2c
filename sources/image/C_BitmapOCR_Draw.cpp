/*
 * Draws raster pages and turns the first drawing of a page into its content. DrawPage takes the
 * page object from the document and the processed page from the creator, lets the page paint
 * itself, then stores one picture item if the content is still unfilled. ExtractSelectedPages
 * reaches the same filling by calling DrawPage on a capture-only context. DrawPageGrey goes
 * straight to the page's pixels and touches neither a context nor the content.
 */
#include "sources/image/C_BitmapOCR_Draw.h"

#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_SinkGlyph.h"
#include "sources/image/C_BitmapOCR_Creator.h"
#include "sources/image/C_BitmapOCR_Document.h"
#include "sources/image/C_BitmapOCR_PageTreeNode_or_Page.h"

#include <algorithm>
#include <set>

namespace Vantrel::QST {

namespace {

// An image is taken as 300 dpi: 72 / 300 points a pixel.
constexpr float kPointsPerPixel = 0.24F;

} // namespace

C_BitmapOCR_Draw::C_BitmapOCR_Draw(C_BitmapOCR_Document& document,
                                   C_BitmapOCR_Creator& creator,
                                   C_FixedPosSize_SelectionManager* selection)
    : C_FixedPosSize_Draw(&document, &creator, selection), imageDocument(document),
      imageCreator(creator) {}

void C_BitmapOCR_Draw::ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                                            std::int32_t /*passThrough*/,
                                            bool rebuild) {
    // The set drops duplicates and gives the numbers in ascending order; with neither a page nor a
    // selection it stays empty and nothing is drawn.
    std::set<std::int32_t> numbers;
    if (page != nullptr) {
        numbers.insert(page->pageNumber);
    } else if (selection != nullptr) {
        const auto selected = selection->GetSelectedPages();
        numbers.insert(selected.begin(), selected.end());
    }
    for (const std::int32_t number : numbers) {
        S_Minimal_4_Conversion_Page* processed = imageCreator.GetPage(number);
        if (processed == nullptr) {
            continue;
        }
        // The renewal has to come before the test of filled, which would otherwise skip a page
        // drawn earlier.
        if (rebuild) {
            processed->RenewPageContent();
        }
        if (processed->pageContent->filled != 0) {
            continue;
        }
        const C_Minimal_4_Conversion_PageTreeNode_or_Page* object =
            imageDocument.GetPage(number, 0);
        // The context has one pixel a point, with at least one pixel a side because a tiny image
        // can round to 0 points.
        DeviceContext capture(Platform::Gfx::DeviceContext::CreateCaptureOnly(
            std::max(object->width, 1), std::max(object->height, 1)));
        // The sizes agree with the context: 2480 pixels are 595 points, passed as 11900 units, and
        // 11900 x 1/20 is 595 device pixels again.
        DrawPage({.pageNumber = number,
                  .mode = 1,
                  .deviceContext = &capture,
                  .xScale = 72.0,
                  .height = object->height * 20.0,
                  .width = object->width * 20.0,
                  .resolutionFactor = 1.0 / 20.0});
    }
}

void C_BitmapOCR_Draw::DrawPage(const S_DrawPageParameters& parameters) {
    if (parameters.deviceContext == nullptr) {
        return;
    }
    auto* page = dynamic_cast<C_BitmapOCR_PageTreeNode_or_Page*>(
        imageDocument.GetPage(parameters.pageNumber, 0));
    if (page == nullptr) {
        return;
    }
    // These values stay in the draw object for the steps below and are overwritten by the next
    // call, so one page is drawn at a time.
    xScale = parameters.xScale;
    resolutionFactor = parameters.resolutionFactor;
    pageHeight = parameters.height;
    pageWidth = parameters.width;
    // A zoom of zero or less counts as 1, which also keeps the division below defined; zoom 2
    // gives an itemScale of 10.
    zoom = parameters.zoom > 0 ? parameters.zoom : 1.0;
    itemScale = 20.0 / zoom;
    S_Minimal_4_Conversion_Page* processed = imageCreator.GetPage(parameters.pageNumber);
    pageContent = processed != nullptr ? processed->pageContent.get() : nullptr;
    pageObject = page;
    // Painting comes before filling: if the frame cannot be decoded, the exception leaves here
    // with the content still unfilled, so a later drawing can try again.
    page->DrawToDC(*parameters.deviceContext, pageHeight * resolutionFactor,
                   pageWidth * resolutionFactor, zoom);
    // A page already filled is painted again but keeps its items, which may by now be recognised
    // text.
    if (pageContent == nullptr || pageContent->filled != 0) {
        return;
    }
    pageContent->draw = this;
    pageContent->page = page;
    pageContent->pageKind = 2;
    FillPictureItem(*pageContent, page->imageWidth, page->imageHeight);
    BuildTextItems();
}

std::optional<std::vector<std::uint8_t>>
C_BitmapOCR_Draw::DrawPageGrey(std::int32_t pageNumber, std::int32_t width, std::int32_t height) {
    auto* page =
        dynamic_cast<C_BitmapOCR_PageTreeNode_or_Page*>(imageDocument.GetPage(pageNumber, 0));
    if (page == nullptr) {
        return std::nullopt;
    }
    return page->GreyPixels(width, height);
}

void C_BitmapOCR_Draw::FillPictureItem(S_FixedPosSize_PageContent& content,
                                       std::int32_t imageWidth,
                                       std::int32_t imageHeight) {
    StartGlyphList();
    // These are unrounded points, unlike the page's own size: 2480 x 3508 pixels give a picture of
    // about 595.2 x 841.92 on a page of 595 x 842.
    const float height = static_cast<float>(imageHeight) * kPointsPerPixel;
    S_SinkGlyph picture;
    picture.code = u'P';
    picture.x = 0;
    picture.y = height;
    picture.width = static_cast<float>(imageWidth) * kPointsPerPixel;
    picture.height = height;
    picture.graphic = 1;
    picture.colour = 0xFF000000;
    content.AddGlyph(picture);
    // The item is marked as selected and not empty, so that OCR, which looks for a selected item,
    // can pick up the page.
    if (S_FixedPosSize_TextItem* first = content.items; first != nullptr) {
        first->empty = 0;
        first->selected = 1;
    }
}

} // namespace Vantrel::QST
