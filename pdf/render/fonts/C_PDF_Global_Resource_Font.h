#pragma once

#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/fonts/CMapLibrary.h"
#include "pdf/render/fonts/FontFaceLoader.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;

// What the conversion options decide about fonts.
struct S_FontSettings {
    bool keepPdfFonts = false; // the conversion option bKeepPDFfonts
    // Where predefined CMaps are found by name; empty folders: only the built-in maps.
    CMaps::CMapFolders cmapFolders;
    // Fetches a CMap no folder holds (borrowed; null: nothing is fetched).
    CMaps::ICMapFetcher* cmapFetcher = nullptr;
};

// The document font manager: one S_FixedPosSize_Font per font object of a document, made on
// first use and shared by every page, form and Type 3 glyph that names it. Records are filed
// under the resource key of the font entry (direct dictionaries by their place) and found by
// hashing; direct dictionaries of equal content (see ValueFingerprint) share one record, so the
// same inline font repeated on every page is built once, while two different inline fonts stay
// apart. Nothing a font dictionary holds ends the process:
// unreadable objects get the Helvetica stand-in, unreadable programs a substitute face,
// malformed widths the defaults, and each repair is recorded once in the document's warnings.
// Owns the records and the document's FreeType library (shared with the faces); borrows the
// resolver, the limits, the installed-font catalog and table. The document's resource caches
// own the manager and rebuild it when they release their caches. One thread; the constructor
// throws std::runtime_error when FreeType cannot be initialised, nothing else throws but
// bad_alloc.
class C_PDF_Global_Resource_Font {
  public:
    C_PDF_Global_Resource_Font(C_PDF_ObjectResolver& resolver,
                               const S_PDF_Limits& limits,
                               const Platform::Fonts::FontCatalog& catalog,
                               const C_PDF_FontEnum& installed,
                               S_FontSettings settings = {});
    ~C_PDF_Global_Resource_Font();
    C_PDF_Global_Resource_Font(const C_PDF_Global_Resource_Font&) = delete;
    C_PDF_Global_Resource_Font& operator=(const C_PDF_Global_Resource_Font&) = delete;

    // The record for the font entry `value` (the entry's value before resolution) filed under
    // `key`; never null. `resources` is the dictionary that names the font; a Type 3 font's
    // own Resources go through its caches (may be null: then they list nothing).
    [[nodiscard]] S_FixedPosSize_Font*
    GetFont(C_PDF_Resources* resources, const S_PDF_ResourceKey& key, const S_PDF_Object* value);

    // The stand-in for fonts that cannot be read (Helvetica, standard encoding).
    [[nodiscard]] S_FixedPosSize_Font& DefaultFont();

    [[nodiscard]] const std::vector<std::unique_ptr<S_FixedPosSize_Font>>& Fonts() const {
        return fonts;
    }
    [[nodiscard]] S_FreeTypeLibrary& FreeType() { return *library; }
    [[nodiscard]] CMaps::CMapLibrary& CMapsByName() { return cmaps; }

  private:
    [[nodiscard]] std::unique_ptr<S_FixedPosSize_Font> Build(C_PDF_Resources* resources,
                                                             const S_PDF_ResourceKey& key,
                                                             const S_PDF_Object* value,
                                                             int depth);
    void ReadDictionary(S_FixedPosSize_Font& font,
                        C_PDF_Resources* resources,
                        const S_PDF_ResourceKey& key,
                        int depth);
    void ReadDescriptor(S_FixedPosSize_Font& font, const S_PDF_Object* value);
    void ReadType0(S_FixedPosSize_Font& font, C_PDF_Resources* resources, int depth);
    void ReadVerticalMetrics(S_FixedPosSize_Font& font, const S_PDF_Object* value);
    void
    ReadType3(S_FixedPosSize_Font& font, C_PDF_Resources* resources, const S_PDF_ResourceKey& key);
    void FinishFace(S_FixedPosSize_Font& font);
    void MakeStandIn(S_FixedPosSize_Font& font);
    // The content key under which a direct font value is shared; empty when it is not shared.
    [[nodiscard]] std::optional<std::string> SharingFingerprint(const S_PDF_ResourceKey& key,
                                                                const S_PDF_Object* value) const;
    void Warn(const std::string& text);

    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& limits;
    S_FontSettings settings;
    CMaps::CMapLibrary cmaps;
    // Declared before the records: faces hold a share of it, and it must outlive none of them.
    std::shared_ptr<S_FreeTypeLibrary> library;
    FontFaceLoader faces;
    std::vector<std::unique_ptr<S_FixedPosSize_Font>> fonts;
    std::unordered_map<S_PDF_ResourceKey, S_FixedPosSize_Font*, S_PDF_ResourceKeyHash> byKey;
    std::unordered_map<std::string, S_FixedPosSize_Font*> byContent; // direct values shared
    std::unique_ptr<S_FixedPosSize_Font> defaultFont;
};

} // namespace Vantrel::QST
