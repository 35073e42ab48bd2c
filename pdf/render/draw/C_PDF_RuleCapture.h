#pragma once

#include "pdf/render/draw/PagePath.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Draw;
struct S_CapturedRuleTables;

// The shapes a conversion drawing captures from painted paths onto the page object, in page
// units from the top-left corner: horizontal and vertical rules (straight segments and thin
// bars, merged along their line, cut where a later fill covers them) and opaque regions (fills
// that hide the text drawn before them). Works while the page's text is being built (the page
// not yet `captured`); a full rule table takes no more rules and the page gets one warning.
// Borrows the draw object. One thread; throws only bad_alloc.
class C_PDF_RuleCapture {
  public:
    // Rules per table (S_CapturedRuleTables::kMaxRules); splits and short rules stop a little
    // earlier so that a split never needs room a full table lacks.
    static constexpr std::int32_t kShortRuleRoom = 999;
    static constexpr std::int32_t kSplitRoom = 998;

    explicit C_PDF_RuleCapture(C_PDF_Draw& draw) : draw(draw) {}

    void BeginPage() { fullWarned = false; }

    // The draw object's current path, about to be stroked (isFill false) or filled.
    void CaptureHorizontalRules(bool isFill);
    void CaptureVerticalRules(bool isFill);
    // A fill about to be painted: when it covers most of its box (81 samples, more than 64
    // inside the fill and the clip, the four outermost among them), the box becomes an opaque
    // region with the fill's stamp. Pattern fills and see-through fills make none.
    void RecordOpaqueRegion();

  private:
    using S_Subpath = S_PageSubpath;

    // The path in page units split into subpaths, and the clip's quad; false when there is
    // nothing to capture (or, for rules, no room left in the long table).
    [[nodiscard]] bool
    Prepare(bool horizontal, bool forRules, std::vector<S_Subpath>& subpaths, Quad& clip);
    void Capture(bool horizontal, bool isFill);
    void CutHiddenRules(bool horizontal, const S_Subpath& box);
    void AddHorizontal(float x1, float x2, float y, std::int32_t stamp);
    void AddVertical(float top, float bottom, float x);
    void WarnFull();

    C_PDF_Draw& draw;
    S_CapturedRuleTables* tables = nullptr;
    bool fullWarned = false;
};

} // namespace Vantrel::QST
