#pragma once

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/IPDF_ResourceCaches.h"
#include "pdf/render/C_PDF_XObjectCache.h"
#include "pdf/render/KeyedStore.h"
#include "pdf/render/S_PDF_SimpleResources.h"
#include "pdf/render/colour/C_PDF_ColorSpaceCache.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "pdf/render/colour/S_PDF_ColourLimits.h"
#include "pdf/render/fonts/CMapDownloadOnDemand.h"
#include "pdf/render/fonts/C_PDF_FontEnum.h"
#include "pdf/render/fonts/C_PDF_Global_Resource_Font.h"
#include "pdf/render/shading/C_PDF_TilingPattern.h"
#include "platform/fonts/FontCatalog.h"

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

// The document-wide caches: every font, colour space, graphics-state dictionary, image and
// form XObject, shading and pattern is read once and shared by all pages, forms, tiling cells
// and Type 3 glyphs that name it. Direct values are keyed by their place, never all under one
// key. What cannot be read is skipped or substituted (DeviceGray for a colour space, a
// Helvetica stand-in for a font) and recorded once in the document's warnings; nothing ends
// the process. Fonts come from the document font manager, which is made on the first font
// (with the installed fonts given at construction, or the system's through fontconfig). Loads nest
// (a form's resources list forms) only to limits.maxFormNesting. Image bytes and form operator
// lists are made on first use and kept within a byte budget, least recently used out first. Owned
// by the document; borrows its resolver. One thread. Not final: tests derive from it to make
// a cache fail while a page draws.
class C_PDF_Global_Resources : public IPDF_ResourceCaches {
  public:
    // 256 MiB: a few hundred full-page scans at 150 dpi, small beside the memory of any machine
    // that runs the viewer, and far below the point where a long conversion would swap.
    static constexpr std::int64_t kDefaultBudgetBytes = std::int64_t{256} << 20;

    // `catalog` and `installed` (borrowed, both or neither) are the installed fonts; without
    // them the caches read the system's fonts when the first font is loaded.
    C_PDF_Global_Resources(C_PDF_ObjectResolver& resolver,
                           C_PDF_Document& document,
                           std::int64_t budgetBytes = kDefaultBudgetBytes,
                           const Platform::Fonts::FontCatalog* catalog = nullptr,
                           const C_PDF_FontEnum* installed = nullptr);
    ~C_PDF_Global_Resources() override;

    // The factory a C_PDF_Document takes to make these caches when it opens.
    [[nodiscard]] static C_PDF_Document::CachesFactory
    Factory(std::int64_t budgetBytes = kDefaultBudgetBytes);

    [[nodiscard]] S_PDF_CachedResource* Load(PdfResourceKind kind,
                                             const S_PDF_ResourceKey& key,
                                             const S_PDF_Object* value,
                                             C_PDF_Resources& owner) override;
    [[nodiscard]] S_PDF_CachedResource* DeviceColorSpace(DeviceSpace space) override;
    [[nodiscard]] bool HoldsColorSpace(const S_PDF_CachedResource& entry) const override;
    [[nodiscard]] ImageRecordPtr LoadImageCopy(std::int32_t objectNumber,
                                               std::int32_t generation,
                                               C_PDF_Resources* resources) override;
    bool ReleaseCaches(bool force, const std::function<void()>& releasePageResources) override;

    // The colour space of an inline image's ColorSpace value: device names and their
    // abbreviations give the default entries, other names are looked up in `resources` (gray
    // without them), arrays are read as a colour space of their own under `place`.
    [[nodiscard]] S_PDF_ColorSpaceEntry* FindInlineImageColorSpace(const S_PDF_Object& value,
                                                                   C_PDF_Resources* resources,
                                                                   std::string_view place);

    // The colour space of an image XObject's ColorSpace value, unresolved, so that images
    // naming one array space by reference share its entry; a direct array is filed under
    // `place`, names go as for inline images. DeviceGray for a missing value.
    [[nodiscard]] S_PDF_ColorSpaceEntry* FindImageColorSpace(const S_PDF_Object* value,
                                                             C_PDF_Resources* resources,
                                                             std::string_view place);

    // The document's font manager, made on first use; the stand-in for a font that cannot be
    // loaded (Helvetica) is its DefaultFont.
    [[nodiscard]] C_PDF_Global_Resource_Font& Fonts();
    [[nodiscard]] S_FixedPosSize_Font& DefaultFont() { return Fonts().DefaultFont(); }
    [[nodiscard]] S_PDF_ColorSpaceEntry& DeviceEntry(DeviceSpace space);
    [[nodiscard]] C_PDF_XObjectCache& XObjects() { return *xobjects; }
    [[nodiscard]] S_PDF_FunctionContext FunctionContext() {
        return S_PDF_FunctionContext{resolver, document.Limits(), colourLimits};
    }
    [[nodiscard]] const S_PDF_ColourLimits& ColourLimits() const { return colourLimits; }
    [[nodiscard]] C_PDF_Document& Document() const { return document; }
    [[nodiscard]] C_PDF_ObjectResolver& Resolver() const { return resolver; }
    [[nodiscard]] std::size_t FontCount() const {
        return fontManager ? fontManager->Fonts().size() : 0;
    }
    [[nodiscard]] std::size_t ColorSpaceCount() const { return colorSpaces->Count(); }

  private:
    class NestingGuard;

    [[nodiscard]] S_FixedPosSize_Font*
    LoadFont(const S_PDF_ResourceKey& key, const S_PDF_Object* value, C_PDF_Resources& owner);
    [[nodiscard]] S_PDF_ColorSpaceEntry* LoadColorSpace(const S_PDF_ResourceKey& key,
                                                        const S_PDF_Object* value);
    [[nodiscard]] S_PDF_ExtGState* LoadExtGState(const S_PDF_ResourceKey& key,
                                                 const S_PDF_Object* value);
    [[nodiscard]] C_PDF_Shading*
    LoadShading(const S_PDF_ResourceKey& key, const S_PDF_Object* value, std::string_view place);
    [[nodiscard]] C_PDF_Pattern* LoadPattern(const S_PDF_ResourceKey& key,
                                             const S_PDF_Object* value);
    void ReadTilingPattern(C_PDF_TilingPattern& pattern,
                           const S_PDF_Object& stream,
                           const S_PDF_ResourceKey& key);
    void ReadShadingPattern(C_PDF_ShadingPattern& pattern,
                            const S_PDF_Object& dictionary,
                            const S_PDF_ResourceKey& key);
    void MakeCaches();
    void Warn(const std::string& text);

    C_PDF_ObjectResolver& resolver;
    C_PDF_Document& document;
    std::int64_t budgetBytes;
    int nesting = 0; // loads in progress inside each other
    const Platform::Fonts::FontCatalog* catalog;
    const C_PDF_FontEnum* installed;
    std::unique_ptr<Platform::Fonts::FontCatalog> ownCatalog;
    std::unique_ptr<C_PDF_FontEnum> ownInstalled;
    std::unique_ptr<S_PDF_ColorSpaceEntry> deviceGray;
    std::unique_ptr<S_PDF_ColorSpaceEntry> deviceRGB;
    std::unique_ptr<S_PDF_ColorSpaceEntry> deviceCMYK;
    // Borrowed by the colour-space cache, so declared before it.
    S_PDF_ColourLimits colourLimits;
    std::unique_ptr<C_PDF_ColorSpaceCache> colorSpaces;
    KeyedStore<C_PDF_Shading> shadings;
    // Emptied by ReleaseCaches; the stores above survive it.
    KeyedStore<S_PDF_ExtGState> extGStates;
    // Fetches CMaps no folder holds when the user's settings name a CMap server; borrowed by
    // the font manager, so declared before it.
    std::unique_ptr<CMaps::CMapDownloadOnDemand> cmapDownloader;
    std::unique_ptr<C_PDF_Global_Resource_Font> fontManager;
    KeyedStore<C_PDF_Pattern> patterns;
    std::unique_ptr<C_PDF_XObjectCache> xobjects;
};

} // namespace Vantrel::QST
