#pragma once

#include "convert/model/C_GlyphSinkCharacters.h"
#include "convert/model/S_SinkFontMemo.h"
#include "convert/model/S_SinkGlyph.h"
#include "convert/model/S_SinkNumberMark.h"
#include "convert/model/TextCharacters.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

struct ConversionOptions;
class IFontTable;

// The font-table entry of a glyph as the sink compares it: id 0, size 0 and no face without a
// table (and for pictures, which carry no font).
struct S_SinkFontEntry {
    std::int32_t id = 0;
    std::int32_t size = 0;        // truncated, as every size comparison uses it (TruncatedSize)
    std::u16string_view faceName; // the entry's own, which keeps its address
    bool symbolFont = false;      // the glyph's font record names a symbol face
};

// What every step of the glyph sink knows of the glyph it places: the glyph with its code and
// width corrected (the codes some faces draw in place of others, tabs, dashes, blank widths),
// its font-table entry, the sizes of other entries and whether an item reads as a number. Made
// by the sink for a glyph it does not drop at once, before the steps that read it; it looks the
// entry up (adding it to the table when new) as it is made, and keeps a copy of the glyph. It
// borrows the font table, the options and the page content's font memo and number mark for the
// call, and keeps the size of the entry asked for last and the number mark as it answers (the
// answers stay the same). One thread.
class C_SinkGlyphFacts {
  public:
    // Longer texts never read as a number: no amount with its blanks comes near it, and the test
    // would otherwise rescan a long line for every glyph.
    static constexpr std::int32_t kMaxNumberTextLength = 200;

    // Inline, so that the glyph a caller makes for the sink is made in place here.
    C_SinkGlyphFacts(const S_SinkGlyph& glyph,
                     IFontTable* fonts,
                     const ConversionOptions& options,
                     S_SinkFontMemo& fontMemo,
                     S_SinkNumberMark& numberMark)
        : glyph(glyph), fonts(fonts), options(options), numberMark(numberMark),
          font(LookUpFont(fontMemo)), lastSizeId(font.id), lastSize(font.size) {
        SubstituteCodes();
        CorrectWidth();
    }
    C_SinkGlyphFacts(const C_SinkGlyphFacts&) = delete;
    C_SinkGlyphFacts& operator=(const C_SinkGlyphFacts&) = delete;

    [[nodiscard]] const S_SinkGlyph& Glyph() const { return glyph; }
    [[nodiscard]] bool IsUpright() const { return glyph.angle == 0; }
    [[nodiscard]] bool IsBlankGlyph() const { return IsBlankLike(glyph.code); }
    [[nodiscard]] bool HasFontTable() const { return fonts != nullptr; }
    [[nodiscard]] std::int32_t FontId() const { return font.id; }
    [[nodiscard]] std::int32_t FontSize() const { return font.size; }
    [[nodiscard]] std::u16string_view FaceName() const { return font.faceName; }
    [[nodiscard]] bool IsSymbolFont() const { return font.symbolFont; }
    [[nodiscard]] const ConversionOptions& Options() const { return options; }

    // The truncated size of a font-table entry, 0 without a table or entry. Inline with the
    // next, and always: the steps ask for the entry of the item's last character several times
    // per glyph, and a call costs more than the read (the link-time inliner may otherwise run
    // out of room for them first).
    [[nodiscard, gnu::always_inline]] std::int32_t SizeOfFont(std::int32_t id) const {
        // Entries never change once made, and the steps ask for the same one again and again.
        if (fonts == nullptr) {
            return 0;
        }
        if (id != lastSizeId) [[unlikely]] {
            return SizeOfFontInTable(id); // out of line, so that the rest inlines
        }
        return lastSize;
    }
    // The size of the entry of an item's character; 0 outside its used part.
    [[nodiscard, gnu::always_inline]] std::int32_t
    SizeOfCharacter(const S_FixedPosSize_TextItem& item, std::int32_t index) const {
        if (index < 0 || index >= item.length) {
            return 0;
        }
        return SizeOfFont(FontIdAt(item, index));
    }
    // Whether the item's text is a number (ClassifyNumberText gives 1); false at once while the
    // item holds the page content's mark of a character no number holds (S_SinkNumberMark.h).
    [[nodiscard]] bool ReadsAsNumber(const S_FixedPosSize_TextItem& item,
                                     bool allowTrailingMinus) const {
        return !numberMark.HeldBy(item) && ClassifiesAsNumber(item, allowTrailingMinus);
    }

  private:
    // The font table gives these codes an entry of their own face in some fonts.
    [[nodiscard]] static constexpr bool IsSingleQuoteCode(char16_t code) {
        return code >= u'\u2018' && code <= u'\u201B';
    }
    // The codes some face draws in place of another; the face is looked at only for these.
    [[nodiscard]] static constexpr bool MayBeFaceSubstituted(char16_t code) {
        return code == u'\u201C' || code == u'\u201D' || code == u'\uFFFD' || code == u'\u2002' ||
               code == u'\u2029';
    }

    // The entry from the memo when it holds the glyph's font record, height and colour, else
    // from the table; none for pictures, which carry no font (an entry made for one would reach
    // the writers' font lists).
    [[nodiscard]] S_SinkFontEntry LookUpFont(S_SinkFontMemo& memo) const {
        if (fonts == nullptr || glyph.graphic != 0) {
            return {};
        }
        S_SinkFontEntry entry = !IsSingleQuoteCode(glyph.code) &&
                                        memo.Matches(glyph.font, glyph.height, glyph.textColour)
                                    ? S_SinkFontEntry{memo.fontId, memo.fontSize, memo.faceName}
                                    : LookUpFontInTable(memo);
        if (glyph.font != memo.symbolTestFont) {
            TestSymbolFace(memo);
        }
        entry.symbolFont = memo.symbolTestAnswer;
        return entry;
    }
    [[nodiscard]] S_SinkFontEntry LookUpFontInTable(S_SinkFontMemo& memo) const;
    void TestSymbolFace(S_SinkFontMemo& memo) const;
    void SubstituteCodes() {
        if (glyph.font != nullptr && MayBeFaceSubstituted(glyph.code)) {
            glyph.code = FaceSubstitute(glyph.code, font.faceName);
        }
        if (glyph.code == u'\t') {
            glyph.code = u' ';
        }
    }
    // The code a face draws in place of the one it names.
    [[nodiscard]] static char16_t FaceSubstitute(char16_t code, std::u16string_view face);
    void CorrectWidth() {
        if (glyph.code == u'\u2012' || glyph.code == u'\u2013') {
            glyph.code = u'-';
        } else if (glyph.code == u'\0') {
            glyph.code = u' ';
        }
        const float height = glyph.height;
        if (glyph.code == u'\u00B7' && glyph.width > 0.9F * height) {
            glyph.width = 0.4F * height; // a middle dot drawn with the advance of a wider glyph
        } else if ((glyph.code == u'%' || glyph.code == u')') && glyph.width < 0.1F * height) {
            glyph.width = 0.3F * height;
        } else if (IsBlankLike(glyph.code)) {
            glyph.width = std::min(glyph.width, 0.3F * height);
        }
    }
    [[nodiscard]] std::int32_t SizeOfFontInTable(std::int32_t id) const;
    [[nodiscard]] bool ClassifiesAsNumber(const S_FixedPosSize_TextItem& item,
                                          bool allowTrailingMinus) const;

    // In this order: the entry is looked up for the glyph as drawn, and the code then corrected.
    S_SinkGlyph glyph;
    IFontTable* const fonts; // the document's font table, or null
    const ConversionOptions& options;
    S_SinkNumberMark& numberMark;
    const S_SinkFontEntry font;
    // The size of the font-table entry asked for last (SizeOfFont).
    mutable std::int32_t lastSizeId;
    mutable std::int32_t lastSize;
};

// Whether two text angles (whole degrees, any value a file gives) differ by more than a degree.
[[nodiscard]] constexpr bool AnglesDiffer(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = std::int64_t{a} - std::int64_t{b};
    return difference > 1 || difference < -1;
}

// A font-table size as the sink compares sizes: truncated to an integer (0 when not finite).
[[nodiscard]] std::int32_t TruncatedSize(double size);

} // namespace Vantrel::QST
