#pragma once

#include "platform/gfx/GfxTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantrel::Platform::Gfx {
class Bitmap;
}

namespace Vantrel::QST {

struct S_PDF_XObject;

class C_PDF_Draw;

// One picture as it was drawn: the image's sample size, its components and bits as the file
// gives them, and the box of its unit square on the page in page units (x right, y down).
struct S_DrawnPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int components = 0;
    int bits = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Draws an image XObject or inline image into the unit square of the current transform and,
// while the page content is being filled, records it: the picture item with its visible part
// (through the glyph sink), the page's drawn extent and drawn areas, its picture stamp. Bitmaps
// are made only on a context that paints (a capture-only conversion drawing decodes nothing),
// at no finer than the device needs, and are kept with the record in the XObject cache (inline
// images make theirs for the one drawing). A picture whose bitmap cannot be made is still
// placed and recorded. Borrows the draw object. One thread; throws only std::bad_alloc.
class C_PDF_PictureDrawer {
  public:
    explicit C_PDF_PictureDrawer(C_PDF_Draw& draw);
    ~C_PDF_PictureDrawer();
    C_PDF_PictureDrawer(const C_PDF_PictureDrawer&) = delete;
    C_PDF_PictureDrawer& operator=(const C_PDF_PictureDrawer&) = delete;

    // `force` draws it also in an extraction drawing that keeps no pictures (inline images).
    void Draw(S_PDF_XObject& record, bool force);

    // When set, every picture the drawing reaches is appended (the probe lists them).
    void SetLog(std::vector<S_DrawnPicture>* into) { log = into; }

  private:
    // The device box (x, y, width, height) and orientation of the unit square, from [a b c d e f].
    struct S_Placement {
        std::array<float, 6> m{};
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        std::int32_t orientation = 0;
        bool skewed = false;
    };

    [[nodiscard]] bool WantsBitmap(bool force) const;
    [[nodiscard]] const Platform::Gfx::Bitmap* BitmapFor(S_PDF_XObject& record,
                                                         const S_Placement& placement);
    [[nodiscard]] S_Placement PlacementOf() const;
    void Log(const S_PDF_XObject& record, const S_Placement& placement) const;
    // Steps of recording: false when nothing of the picture is visible.
    [[nodiscard]] bool VisiblePart(const S_Placement& placement, std::array<float, 4>& part) const;
    void Record(S_PDF_XObject& record, const S_Placement& placement, std::array<float, 4> part);
    void
    Measure(const S_Placement& placement, float left, float lowY, float width, float height) const;
    void Paint(const Platform::Gfx::Bitmap& bitmap,
               const S_PDF_XObject& record,
               const S_Placement& placement);
    // A stencil mask under a pattern fill: the pattern painted through the stencil's coverage.
    void PaintStencilWithPattern(const Platform::Gfx::Bitmap& stencil,
                                 const S_PDF_XObject& record,
                                 const S_Placement& placement);

    C_PDF_Draw& draw;
    std::vector<S_DrawnPicture>* log = nullptr;
    // An inline image's bitmap lives for the one drawing of it.
    std::unique_ptr<Platform::Gfx::Bitmap> inlineBitmap;
};

} // namespace Vantrel::QST
