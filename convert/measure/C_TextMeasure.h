#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantrel::Platform::Fonts {
class FontCatalog;
class FontFileBytes;
} // namespace Vantrel::Platform::Fonts

namespace Vantrel::QST {

class IFontTable;
class S_FixedPosSize_TextItem;

// Measures how wide an item's text is in the installed font that a reader of the output finds
// for the item's face names (the catalog serves the face, or its metric-compatible substitute),
// so the emitters can fit each run to the width it had on the page. Widths of codes below 256
// are kept per face name; the font file of the last face stays open until another face is
// measured; an item's width is kept until ForgetItems. A face that cannot be read or opened is
// measured as the item's box width (not kept), and so is every item when FreeType cannot be
// started; both are told to the caller (Started, UnreadableFaces) for its report. Owns its
// FreeType library and the open face; borrows the font table and the catalog. One thread;
// throws only std::bad_alloc.
class C_TextMeasure {
  public:
    C_TextMeasure(const IFontTable& fonts, const Platform::Fonts::FontCatalog& catalog);
    ~C_TextMeasure();
    C_TextMeasure(const C_TextMeasure&) = delete;
    C_TextMeasure& operator=(const C_TextMeasure&) = delete;

    // The width in points of the item's characters at their font sizes; a blank at the end
    // does not count, an item without characters measures 0.
    [[nodiscard]] double MeasureItemWidth(const S_FixedPosSize_TextItem& item);

    // Drops the kept item widths (a page's items are freed after the page).
    void ForgetItems() { itemWidths.clear(); }

    // Whether FreeType could be started; without it no text is measured.
    [[nodiscard]] bool Started() const;
    // The face names whose font file could not be read or opened, each once, in the order met.
    [[nodiscard]] const std::vector<std::u16string>& UnreadableFaces() const {
        return unreadableFaces;
    }
    // What a writer reports of the measuring: one warning when FreeType could not be started,
    // one per face that could not be read (their text keeps the widths it had on the page).
    [[nodiscard]] std::vector<std::string> MeasurementWarnings() const;

  private:
    struct Face;
    using EmWidths = std::array<double, 256>;

    // The em width of a code in a face, nullopt when the face cannot be opened.
    [[nodiscard]] std::optional<double> EmWidth(const std::u16string& faceName, char16_t code);
    [[nodiscard]] bool LoadFace(const std::u16string& faceName);
    void NoteUnreadableFace(const std::u16string& faceName);

    const IFontTable& fonts;
    const Platform::Fonts::FontCatalog& catalog;
    std::unique_ptr<Face> face;
    std::u16string loadedFaceName;
    bool loadedFaceFailed = false;
    std::unordered_map<std::u16string, EmWidths> widthCaches;
    std::unordered_map<const S_FixedPosSize_TextItem*, double> itemWidths;
    std::vector<std::u16string> unreadableFaces;
};

} // namespace Vantrel::QST
