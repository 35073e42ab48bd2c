#pragma once

#include "platform/gfx/GfxTypes.h"

namespace Vantrel::QST {

class C_PDF_Draw;

// Strokes and fills the draw object's current path with the current graphics state, applies a
// pending clip ("W", "W*") when a path ends, and empties the path. Shape capture and pattern
// fills join here with their own work. Borrows the draw object. One thread.
class C_PDF_PathPainter {
  public:
    explicit C_PDF_PathPainter(C_PDF_Draw& draw) : draw(draw) {}

    void Stroke(bool endPath);
    void Fill(Platform::Gfx::FillMode mode, bool endPath);
    // The pending clips intersect the Graphics' clip with the path (non-zero first, then
    // even-odd when both are pending); the path's own fill mode is kept.
    void ApplyPendingClip();
    // A pending clip, then an empty path.
    void EndPath();

  private:
    [[nodiscard]] bool PaintsThisPath() const;
    [[nodiscard]] bool ClipIsSimple() const;
    void CountPoints() const;
    void TrimTrailingDots();

    C_PDF_Draw& draw;
};

} // namespace Vantrel::QST
