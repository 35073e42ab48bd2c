#pragma once

#include "pdf/render/draw/C_PDF_TextOperators.h"
#include "pdf/render/draw/RecordShownGlyphs.h"
#include "pdf/render/draw/TextRunOrientation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

struct S_FixedPosSize_Font;

class C_PDF_Draw;
struct S_PDF_Object;

// One element of a shown text array: a string's bytes, or a position adjustment in thousandths
// of the font size (positive moves the next glyph back).
struct S_TextElement {
    std::span<const std::uint8_t> bytes;
    double adjustment = 0;
    bool isString = false;
};

// The elements of a TJ array (strings and numbers; anything else is ignored), borrowing the
// array's bytes. At most kMaxTextElements are taken: a longer array is cut there.
inline constexpr std::size_t kMaxTextElements = 1'000'000;
[[nodiscard]] std::vector<S_TextElement> TextElementsOf(const S_PDF_Object* array);

// Shows one text run (the elements of Tj, ', " or TJ) for a draw object: works out the run's
// orientation and size, draws every code through the graphics layer in the fill colour at
// the text transform, advances the text matrix by widths, spacing, scaling and adjustments,
// and, while the page's content is not built, records each code's Unicode characters in the
// draw's glyph list. Type 3 codes go to the draw's Type 3 hook (nothing is drawn without one).
// Borrows the draw object and its text operators for one call. Damaged input draws what it
// can: codes a Type0 font's CMap does not know are skipped byte by byte. One thread.
class C_PDF_TextShower {
  public:
    C_PDF_TextShower(C_PDF_Draw& draw, C_PDF_TextOperators& text) : draw(draw), text(text) {}

    void Show(std::span<const S_TextElement> elements);

  private:
    struct S_Run {
        S_FixedPosSize_Font* font = nullptr;
        S_TextRunOrientation orientation;
        double scale = 0;       // device pixels per text-space unit
        double pixelsPerEm = 0; // the size glyphs are rendered at
        bool special = false;
        S_PageBox clip;
    };

    // What every glyph of a run reads from the graphics state and the draw object, taken
    // once: showing a glyph changes none of it, except a Type 3 glyph procedure, after which
    // it is taken again.
    struct S_GlyphState {
        double fontSize = 0;
        double horizontalScaling = 0;
        double charSpacing = 0;
        double wordSpacing = 0;
        double rise = 0;
        PdfMatrix3 ctm{}; // widened from the graphics state's single-precision elements
        std::int32_t renderMode = 0;
        std::int32_t drawMode = 0; // the render mode glyphs are painted with
        bool transforms = false;   // the glyph's transform is set on the graphics
        bool counts = false;       // the page counts the glyph's orientation
        bool records = false;      // glyphs with text go to the glyph list
        double unitsPerPageUnit = 1;
        double heightInPage = 0; // a glyph record's height, but for Type 3 fonts
    };

    [[nodiscard]] bool PrepareRun(S_Run& run, std::span<const S_TextElement> elements);
    [[nodiscard]] S_GlyphState GlyphStateOf(const S_Run& run) const;
    // Shows the string and gives true when its last code took `following` (the adjustments
    // after it), false when its last bytes were skipped or it was empty.
    bool ShowString(const S_Run& run, std::span<const std::uint8_t> bytes, double following);
    [[nodiscard]] std::size_t CodeLength(const S_Run& run,
                                         std::span<const std::uint8_t> rest) const;
    // `width` is the code's horizontal width per unit of font size (it centres a glyph of
    // vertical writing on its origin).
    void PaintCode(const S_Run& run,
                   const S_GlyphState& glyph,
                   std::span<const std::uint8_t> code,
                   double width);
    // Whether glyphs shown in this render mode are filled with the fill pattern (on a graphics
    // that paints) rather than in the fill colour.
    [[nodiscard]] bool PaintsWithPattern(std::int32_t drawMode) const;
    // Counts the glyph in the page's orientation counts; the page must be there.
    void CountOrientation(const S_Run& run);
    // The characters of the replacement text (ActualText) that take the place of the code's
    // own text: as many as it has, or one when it has none; taken from the replacement and
    // kept in `scratch`. Empty text stays empty once the replacement is used up.
    [[nodiscard]] std::u16string_view TakeActualText(std::u16string_view unicode,
                                                     std::u16string& scratch);
    void Record(const S_Run& run,
                const S_GlyphState& glyph,
                std::u16string_view unicode,
                double width,
                double spacing);
    void MoveText(double tx);
    // A TJ number (thousandths of the font size fs) with the character spacing, across the
    // page (scaled by th) or, for vertical writing, down it.
    void MoveByAdjustment(const S_Run& run, double adjustment, double fs, double th);
    // The same down the page, for vertical writing: ty in text space.
    void MoveTextVertically(double ty);
    [[nodiscard]] S_PageBox PageClip() const;
    // Whether a run at `angle` (display degrees) is upright on a page that /Rotate turns.
    [[nodiscard]] bool UprightOnItsPage(std::int32_t angle) const;

    C_PDF_Draw& draw;
    C_PDF_TextOperators& text;
};

} // namespace Vantrel::QST
