#pragma once

#include "pdf/render/draw/PagePath.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Draw;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// Measures and records the draw object's painted paths on the page object, in page units:
// while the page is measured, each stroke and fill widens the page's drawn extent and its drawn
// areas (limited to the clip), and a clip of more than one rectangle marks the page's graphics
// as complex; while a writer records vector graphics (g_bRecordVectorPaths), strokes become
// segment records and fills figure records (S_PathRecord), cut to the clip. Borrows the draw
// object. One thread; throws only bad_alloc.
class C_PDF_PathRecorder {
  public:
    explicit C_PDF_PathRecorder(C_PDF_Draw& draw) : draw(draw) {}

    void Measure(bool isFill);
    // `colour` is the ARGB colour of the pen or brush.
    void Record(bool isFill, std::uint32_t colour);

  private:
    [[nodiscard]] double PenWidth() const;

    C_PDF_Draw& draw;
};

// 0x00BBGGRR of an ARGB colour.
[[nodiscard]] std::int32_t ColourRef(std::uint32_t argb);

// Appends one figure (a header and its point records) to the page's path list: the points of
// each subpath times `scale`, each closing subpath (`closed`, 1 per subpath; missing ones
// close) repeating its first point. A figure of at
// least 4 points whose box is at least 21 wide but less than 20 high grows to a rectangle 20
// high (at least 21 high and less than 18 wide: 20 wide), so that writers can draw a thin bar.
void RecordPathFigure(C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                      std::span<const std::vector<Platform::Gfx::PointF>> subpaths,
                      std::span<const std::uint8_t> closed,
                      std::int32_t stamp,
                      std::int32_t lineWidth,
                      std::int32_t colour,
                      float scale);

} // namespace Vantrel::QST
