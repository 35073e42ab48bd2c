#pragma once

#include "pdf/render/draw/PdfColourConversion.h"

#include <string_view>
#include <vector>

namespace Vantrel::Platform::Gfx {
class GraphicsPath;
}

namespace Vantrel::QST {

class C_PDF_Draw;
class C_PDF_Pattern;
class C_PDF_Shading;
class C_PDF_Shading_Type2;
class C_PDF_Shading_Type3;
class C_PDF_TilingPattern;

// Pattern colours and shadings of the draw object: selects a pattern as the fill ("scn" with
// a name), paints a shading into the clip ("sh") and fills paths with the selected pattern.
// Axial and radial shadings are painted as gradients in their own space, cut at an end that
// does not extend; other shading types paint nothing. A tiling pattern's cell is run once per
// step over the filled area, clipped to the path and to the cell's BBox; an uncoloured cell
// paints in the colour given with the pattern. Patterns that fill with themselves, nest past
// limits.maxFormNesting or need more than limits.maxTilingCells cells paint nothing more
// (recorded in the document's warnings). Borrows the draw object. One thread.
class C_PDF_PatternPainter {
  public:
    explicit C_PDF_PatternPainter(C_PDF_Draw& draw) : draw(draw) {}

    // The named pattern of the current resources becomes the fill; an unknown name changes
    // nothing. `components` are the colour of an uncoloured tiling pattern.
    void SelectPattern(std::string_view name, const PdfComponents& components);
    // "sh": the named shading painted over the current clip.
    void PaintShading(std::string_view name);
    // Fills the path (current user space) with the state's fill pattern.
    void FillPath(const Platform::Gfx::GraphicsPath& path);

  private:
    void FillShading(C_PDF_Shading& shading, const Platform::Gfx::GraphicsPath* path);
    void FillAxialShading(C_PDF_Shading_Type2& shading, const Platform::Gfx::GraphicsPath* path);
    void FillRadialShading(C_PDF_Shading_Type3& shading, const Platform::Gfx::GraphicsPath* path);
    void FillTilingPattern(C_PDF_TilingPattern& pattern, const Platform::Gfx::GraphicsPath& path);
    void RunCell(C_PDF_TilingPattern& pattern, double dx, double dy);
    void Warn(const std::string& text) const;

    C_PDF_Draw& draw;
    std::vector<const C_PDF_Pattern*> running; // cycle guard and depth
};

} // namespace Vantrel::QST
