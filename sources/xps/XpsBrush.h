#pragma once

#include "platform/gfx/Brush.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Matrix.h"
#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class C_XPS_Resources;

enum class XpsBrushKind { Solid, Linear, Radial, Image };

// One XPS brush as read from its markup (or from a colour text): what a fill or stroke paints.
// Positions are in the units of the element it fills, before `transform`; gradient stops hold
// their colours with the brush's opacity applied.
struct S_XPS_Brush {
    XpsBrushKind kind = XpsBrushKind::Solid;
    Platform::Gfx::Argb colour = 0xFF000000; // solid
    double opacity = 1.0;
    Platform::Gfx::Matrix transform;
    // Linear: start and end; radial: centre, origin and radii.
    Platform::Gfx::PointF start, end;
    Platform::Gfx::PointF centre, origin;
    double radiusX = 0, radiusY = 0;
    Platform::Gfx::WrapMode wrap = Platform::Gfx::WrapMode::Clamp;
    std::vector<Platform::Gfx::GradientStop> stops; // ascending, from 0 to 1
    // Image: the picture's part, the part of the picture shown (in 1/96 inch of the picture)
    // and where it goes (element units), and how it repeats.
    std::string imagePart;
    Platform::Gfx::RectF viewbox, viewport;
    std::string tileMode = "None";

    // One colour standing for the brush where only a colour can be used (strokes): the solid
    // colour, or a gradient's middle stop.
    [[nodiscard]] Platform::Gfx::Argb RepresentativeColour() const;
};

// The brush a Fill or Stroke attribute names: a colour text or a resource reference. nullopt
// for a text that is neither (or a resource that is no brush the page can paint).
[[nodiscard]] std::optional<S_XPS_Brush>
ReadBrushText(std::string_view text, const C_XPS_Resources& resources, std::string_view pagePart);
// The brush of a brush element (SolidColorBrush, LinearGradientBrush, RadialGradientBrush,
// ImageBrush); nullopt for another element (a VisualBrush) or a brush without what it needs
// (an ImageBrush without ImageSource or with an empty Viewport, a gradient without stops).
[[nodiscard]] std::optional<S_XPS_Brush> ReadBrushElement(Platform::Xml::XmlNode element,
                                                          const C_XPS_Resources& resources,
                                                          std::string_view pagePart);

// The transform of an element: its attribute `attribute` or the MatrixTransform in its
// property element `property` (either may name a resource); identity when it has none or
// the text is damaged.
[[nodiscard]] Platform::Gfx::Matrix ReadTransform(Platform::Xml::XmlNode element,
                                                  std::string_view attribute,
                                                  std::string_view property,
                                                  const C_XPS_Resources& resources);
// The first element child of the property element of that name; null when none.
[[nodiscard]] Platform::Xml::XmlNode PropertyValue(Platform::Xml::XmlNode element,
                                                   std::string_view property);
// "x,y" (blanks allowed around the comma); nullopt when it is not two numbers.
[[nodiscard]] std::optional<Platform::Gfx::PointF> ParseXpsPoint(std::string_view text);
// "x,y,w,h"; nullopt when it is not four numbers.
[[nodiscard]] std::optional<Platform::Gfx::RectF> ParseXpsRect(std::string_view text);

} // namespace Vantrel::QST
