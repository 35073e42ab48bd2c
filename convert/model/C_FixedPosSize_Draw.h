#pragma once

#include "convert/model/C_Minimal_4_Conversion_Draw.h"
#include "convert/model/C_TextItemBuilder.h"
#include "convert/model/S_FixedPosSize_GlyphList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class C_FixedPosSize_Creator;
class C_FixedPosSize_Document;
class C_FixedPosSize_SelectionManager;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class ITextItemBuilder;
class S_FixedPosSize_PageContent;

// The fixed-position level of the draw family: the drawing state every source shares (scales,
// the rubber band of the selection drawing, the page and content being drawn) and the end-of-page
// routine that turns the recorded glyphs into text items. Document, creator, selection, page
// object, page content, device context and text builder are borrowed; the glyph list is owned for
// the length of one page. One thread.
class C_FixedPosSize_Draw : public C_Minimal_4_Conversion_Draw {
  public:
    // Takes patternsSwitch from g_bShadingsAndPatterns.
    C_FixedPosSize_Draw(C_FixedPosSize_Document* document,
                        C_FixedPosSize_Creator* creator,
                        C_FixedPosSize_SelectionManager* selection);
    // The glyph list is freed before the memory it may stand in.
    ~C_FixedPosSize_Draw() override;
    C_FixedPosSize_Draw(const C_FixedPosSize_Draw&) = delete;
    C_FixedPosSize_Draw& operator=(const C_FixedPosSize_Draw&) = delete;

    // Ends a page drawing: when the page content is not yet filled, orders the recorded glyphs,
    // feeds them to the text builder, frees the glyph list and marks content and page built;
    // in every case decides the content's page kind. Nothing without a page content.
    void BuildTextItems();
    // Starts the glyph list of a page drawing (freeing one a drawing left behind). Its first
    // nodes come from memory the draw keeps from page to page, sized by the pages drawn so far.
    void StartGlyphList();

    C_FixedPosSize_Document* document = nullptr;
    S_FixedPosSize_PageContent* pageContent = nullptr;
    C_FixedPosSize_SelectionManager* selection = nullptr;
    std::uint8_t pictureOnlySelection = 0;
    std::uint8_t patternsSwitch = 0;
    std::uint8_t specialText = 0;
    std::unique_ptr<S_FixedPosSize_GlyphList> glyphs;
    double pageHeight = 0;
    double pageWidth = 0;
    float lastX1 = 0;
    float lastX2 = 0;
    float lastY2 = 0;
    std::uint8_t bandHidden = 0;
    std::array<std::int32_t, 4> bandRect{}; // left, top, right, bottom (device)
    C_FixedPosSize_Creator* creator = nullptr;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject = nullptr;
    DeviceContext* deviceContext = nullptr;
    double itemScale = 0; // 20 / zoom
    std::uint8_t tracking = 0;
    std::uint8_t bandFresh = 0;
    float bandX1 = -100000.0F;
    float bandX2 = -100000.0F;
    float bandY1 = -100000.0F;
    float bandY2 = -100000.0F;
    float lastY1 = -100000.0F;
    double resolutionFactor = 0;
    double xScale = 0;
    double zoom = 0;
    // The glyph sink and grid of this drawing: the draw's own builder unless a caller lends
    // another; null leaves a built page without text items.
    ITextItemBuilder* textItemBuilder = &ownTextItemBuilder;

  private:
    void EndGlyphList();
    void KeepGlyphListBlock(std::size_t bytes);

    C_TextItemBuilder ownTextItemBuilder;
    // The first nodes of every page's glyph list: memory already touched, so a page's glyphs
    // cost neither the heap nor fresh pages.
    std::unique_ptr<std::byte[]> glyphListBlock; // left uninitialised: the list writes its nodes
    std::size_t glyphListBlockBytes = 0;
};

// The page kind of a content from its items and the page's vector point count: 2 without text
// and vector drawing, 3 with a picture or vector drawing, else 1. Empty items lose `selected`.
[[nodiscard]] std::uint8_t DecidePageKind(S_FixedPosSize_PageContent& content,
                                          std::int32_t vectorPointCount);

} // namespace Vantrel::QST
