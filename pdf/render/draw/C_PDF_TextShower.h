#pragma once

#include "pdf/render/draw/C_PDF_TextOperators.h"
#include "pdf/render/draw/RecordShownGlyphs.h"
#include "pdf/render/draw/TextRunOrientation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct S_FixedPosSize_Font;

namespace Vantrel::QST {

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

    [[nodiscard]] bool PrepareRun(S_Run& run, std::span<const S_TextElement> elements);
    // Shows the string and gives true when its last code took `following` (the adjustments
    // after it), false when its last bytes were skipped or it was empty.
    bool ShowString(const S_Run& run, std::span<const std::uint8_t> bytes, double following);
    [[nodiscard]] std::size_t CodeLength(const S_Run& run,
                                         std::span<const std::uint8_t> rest) const;
    void PaintCode(const S_Run& run, std::span<const std::uint8_t> code);
    void CountOrientation(const S_Run& run);
    [[nodiscard]] double TakeWordSpacing(std::u16string& unicode);
    void Record(const S_Run& run, std::u16string_view unicode, double width, double spacing);
    void MoveText(double tx);
    [[nodiscard]] S_PageBox PageClip() const;

    C_PDF_Draw& draw;
    C_PDF_TextOperators& text;
};

} // namespace Vantrel::QST
