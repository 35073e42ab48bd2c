#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Matrix.h"
#include "platform/xml/XmlNode.h"
#include "sources/xps/C_XPS_Resources.h"
#include "sources/xps/S_XPS_Limits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_XPS_FontCache;
class C_XPS_Package;
class S_FixedPosSize_GlyphList;
struct S_XPS_Brush;
struct S_XPS_Font;

// Draws one FixedPage tree with the graphics layer and, when given a glyph list, records each
// character of its glyph runs in page points (y down from the top-left corner): canvases with
// their transforms, clips and opacity, paths filled and stroked with solid, gradient and image
// brushes, glyph runs drawn from their font outlines, and the page's resource dictionaries.
// Borrows the package, fonts, limits, graphics and glyph list for one page. One thread;
// throws C_XPS_Exception for damage the page cannot be drawn past (a font that does not
// open, a run or geometry past the limits).
class C_XPS_PageRenderer {
  public:
    // A decoded picture with its resolution (dots per inch; the Viewbox counts 96 per inch).
    struct S_Picture {
        Platform::Gfx::Bitmap bitmap;
        double dpiX = 96;
        double dpiY = 96;
    };
    // Gives the decoded picture of an image part, or nullopt when it cannot be decoded.
    using ImageLoader = std::function<std::optional<S_Picture>(const std::string& partName)>;

    C_XPS_PageRenderer(const C_XPS_Package& package,
                       C_XPS_FontCache& fonts,
                       const S_XPS_Limits& limits,
                       std::string pagePart,
                       Platform::Gfx::Graphics& graphics,
                       S_FixedPosSize_GlyphList* glyphs);

    // Draws the page with `pageToDevice` mapping its units (1/96 inch) to the device, whose
    // pixels are `devicePerPoint` per point.
    void Render(Platform::Xml::XmlNode fixedPage,
                const Platform::Gfx::Matrix& pageToDevice,
                double devicePerPoint);
    void SetImageLoader(ImageLoader loader) { imageLoader = std::move(loader); }

    // Whether a drawn level held a glyph run (the document's picture-only verdict reads it).
    [[nodiscard]] bool SawGlyphs() const { return sawGlyphs; }
    [[nodiscard]] std::int32_t PictureCount() const { return pictures; }

  private:
    void Walk(Platform::Xml::XmlNode parent, double opacity, int depth);
    void DrawCanvas(Platform::Xml::XmlNode canvas, double opacity, int depth);
    void DrawPath(Platform::Xml::XmlNode path, double opacity);
    void DrawGlyphs(Platform::Xml::XmlNode glyphs, double opacity);
    // Applies the element's RenderTransform and Clip to the graphics (restored by the caller).
    void EnterElement(Platform::Xml::XmlNode element, std::string_view name);
    void Fill(const Platform::Gfx::GraphicsPath& path, const S_XPS_Brush& brush, double opacity);
    void
    FillImage(const Platform::Gfx::GraphicsPath& path, const S_XPS_Brush& brush, double opacity);
    // One character of a glyph run in page points, before it is recorded.
    struct S_RunCharacter {
        char16_t code = 0;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };
    void RecordCharacters(const std::vector<S_RunCharacter>& characters,
                          S_XPS_Font& font,
                          Platform::Gfx::Argb colour,
                          std::int32_t angle);
    [[nodiscard]] std::optional<S_XPS_Brush> ElementBrush(Platform::Xml::XmlNode element,
                                                          std::string_view attribute,
                                                          std::string_view property) const;

    const C_XPS_Package& package;
    C_XPS_FontCache& fonts;
    const S_XPS_Limits& limits;
    std::string pagePart;
    Platform::Gfx::Graphics& graphics;
    S_FixedPosSize_GlyphList* glyphs;
    C_XPS_Resources resources;
    ImageLoader imageLoader;
    double devicePerPoint = 1.0;
    bool sawGlyphs = false;
    std::int32_t pictures = 0;
    bool glyphListFull = false;
};

} // namespace Vantrel::QST
