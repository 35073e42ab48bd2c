#pragma once

#include "platform/gfx/GraphicsPath.h"
#include "platform/xml/XmlNode.h"
#include "sources/xps/S_XPS_Limits.h"

#include <optional>
#include <string_view>

namespace Vantrel::QST {

class C_XPS_Resources;

// The outline of a PathGeometry element (its Figures text and its PathFigure elements with
// PolyLine, PolyBezier, PolyQuadraticBezier and Arc segments, FillRule and Transform), in the
// units of the element it belongs to. A segment whose points do not make whole curves keeps
// the whole curves. Throws C_XPS_Exception past the limits.
[[nodiscard]] Platform::Gfx::GraphicsPath ReadPathGeometry(Platform::Xml::XmlNode geometry,
                                                           const C_XPS_Resources& resources,
                                                           const S_XPS_Limits& limits);

// The geometry a Data or Clip attribute gives (abbreviated text or a resource reference), or
// the geometry element in its property element; nullopt when the element has neither.
[[nodiscard]] std::optional<Platform::Gfx::GraphicsPath>
ReadElementGeometry(Platform::Xml::XmlNode element,
                    std::string_view attribute,
                    std::string_view property,
                    const C_XPS_Resources& resources,
                    const S_XPS_Limits& limits);

} // namespace Vantrel::QST
