/*
 * Reads brush markup into S_XPS_Brush values: solid, linear, radial or image. ReadBrushText takes
 * an attribute's text, which is a colour or a reference looked up in the resources;
 * ReadBrushElement takes the element itself and fills the fields of its kind. Opacity is read
 * first because it is mixed into the alpha of solid colours and gradient stops. A brush whose
 * required values are missing or unreadable comes back as nullopt, whereas a bad transform,
 * opacity or spread falls back to a default.
 */
#include "sources/xps/XpsBrush.h"

#include "sources/xps/C_XPS_Resources.h"
#include "sources/xps/XpsColour.h"
#include "sources/xps/XpsText.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using Platform::Gfx::Argb;
using Platform::Gfx::GradientStop;
using Platform::Gfx::Matrix;
using Platform::Gfx::PointF;
using Platform::Gfx::RectF;
using Platform::Xml::XmlNode;

namespace {

// Takes exactly count numbers, split by blanks or by a comma with blanks around it: "1, 2" gives 1
// and 2 for a count of 2. Too few numbers, or text left over, gives nullopt, so callers may index
// the result without checking its size.
std::optional<std::vector<double>> Numbers(std::string_view text, std::size_t count) {
    std::vector<double> numbers;
    while (numbers.size() < count) {
        text = TrimXpsBlanks(text);
        const std::size_t end = text.find_first_of(", \t\r\n");
        const auto value = ParseXpsNumber(text.substr(0, end));
        if (!value) {
            return std::nullopt;
        }
        numbers.push_back(*value);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
        text = TrimXpsBlanks(text);
        if (text.starts_with(',')) {
            text.remove_prefix(1);
        }
    }
    if (!TrimXpsBlanks(text).empty()) {
        return std::nullopt;
    }
    return numbers;
}

// Scales the alpha already in the colour and leaves the other 24 bits alone: 0xFF at 0.5 is 127.5,
// rounded to 128 (0x80).
Argb WithOpacity(Argb colour, double opacity) {
    const double alpha = Platform::Gfx::AlphaOf(colour) * std::clamp(opacity, 0.0, 1.0);
    return (colour & 0x00FFFFFFU) | (static_cast<Argb>(std::lround(alpha)) << 24U);
}

double Opacity(XmlNode element) {
    return std::clamp(ParseXpsNumber(element.Attribute("Opacity").value_or("1")).value_or(1.0), 0.0,
                      1.0);
}

// The stops of a gradient, sorted, with ends at 0 and 1 so the graphics layer takes them.
bool ReadStops(XmlNode brush, std::string_view property, S_XPS_Brush& out) {
    const XmlNode holder = [&] {
        for (XmlNode child = brush.FirstChildElement(); !child.IsNull();
             child = child.NextSiblingElement()) {
            if (child.Name() == property) {
                return child;
            }
        }
        return XmlNode();
    }();
    for (XmlNode stop = holder.FirstChildElement(); !stop.IsNull();
         stop = stop.NextSiblingElement()) {
        if (stop.Name() != "GradientStop") {
            continue;
        }
        const auto colour = ParseXpsColour(stop.Attribute("Color").value_or(""));
        const auto offset = ParseXpsNumber(stop.Attribute("Offset").value_or(""));
        // A stop with a bad colour or offset is skipped without failing the brush. out.opacity
        // must be set before the call, as it goes into each stop's alpha here.
        if (colour && offset) {
            out.stops.push_back({static_cast<float>(std::clamp(*offset, 0.0, 1.0)),
                                 WithOpacity(*colour, out.opacity)});
        }
    }
    if (out.stops.empty()) {
        return false;
    }
    // Stops at the same offset keep their document order, which decides the colour on each side of
    // a hard edge.
    std::stable_sort(
        out.stops.begin(), out.stops.end(),
        [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
    // The end colours are extended outwards: stops at 0.25 and 0.75 become 0, 0.25, 0.75 and 1.
    if (out.stops.front().position > 0) {
        out.stops.insert(out.stops.begin(), {0.0F, out.stops.front().colour});
    }
    if (out.stops.back().position < 1) {
        out.stops.push_back({1.0F, out.stops.back().colour});
    }
    if (out.stops.size() == 1) {
        out.stops.push_back({1.0F, out.stops.front().colour});
    }
    return true;
}

// Any value other than Reflect and Repeat, a missing one included, gives Clamp.
Platform::Gfx::WrapMode Spread(XmlNode brush) {
    const std::string_view spread = brush.Attribute("SpreadMethod").value_or("Pad");
    if (spread == "Reflect") {
        return Platform::Gfx::WrapMode::TileFlipX;
    }
    if (spread == "Repeat") {
        return Platform::Gfx::WrapMode::Tile;
    }
    return Platform::Gfx::WrapMode::Clamp;
}

} // namespace

// One flat colour for any kind of brush: of four stops the one at index 2 is taken, by place in
// the list and not by offset. A brush without stops that is not solid, such as an image, gives mid
// grey at its opacity.
Argb S_XPS_Brush::RepresentativeColour() const {
    if (kind == XpsBrushKind::Solid || stops.empty()) {
        return kind == XpsBrushKind::Solid ? colour : WithOpacity(0xFF808080, opacity);
    }
    return stops[stops.size() / 2].colour;
}

std::optional<PointF> ParseXpsPoint(std::string_view text) {
    const auto n = Numbers(text, 2);
    if (!n) {
        return std::nullopt;
    }
    return PointF{static_cast<float>((*n)[0]), static_cast<float>((*n)[1])};
}

std::optional<RectF> ParseXpsRect(std::string_view text) {
    const auto n = Numbers(text, 4);
    if (!n) {
        return std::nullopt;
    }
    return RectF{static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                 static_cast<float>((*n)[2]), static_cast<float>((*n)[3])};
}

// Steps over the property element to the value inside it: for "Path.Fill" it returns the brush,
// not the Path.Fill element. The node is null when the property is absent.
XmlNode PropertyValue(XmlNode element, std::string_view property) {
    for (XmlNode child = element.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (child.Name() == property) {
            return child.FirstChildElement();
        }
    }
    return {};
}

Matrix ReadTransform(XmlNode element,
                     std::string_view attribute,
                     std::string_view property,
                     const C_XPS_Resources& resources) {
    // The attribute wins over the property element, which is read only when the attribute is
    // absent. A reference that resolves to nothing leaves a null node, which the name test below
    // turns into a default Matrix.
    XmlNode transform;
    if (const auto text = element.Attribute(attribute)) {
        if (!C_XPS_Resources::IsReference(*text)) {
            return ParseXpsMatrix(*text).value_or(Matrix());
        }
        transform = resources.Find(*text).value_or(XmlNode());
    } else {
        transform = PropertyValue(element, property);
    }
    if (transform.Name() != "MatrixTransform") {
        return {};
    }
    return ParseXpsMatrix(transform.Attribute("Matrix").value_or("")).value_or(Matrix());
}

std::optional<S_XPS_Brush>
ReadBrushText(std::string_view text, const C_XPS_Resources& resources, std::string_view pagePart) {
    if (C_XPS_Resources::IsReference(text)) {
        const auto element = resources.Find(text);
        // The element found goes straight to ReadBrushElement, which needs the same resources for
        // a transform that is itself a reference.
        return element ? ReadBrushElement(*element, resources, pagePart) : std::nullopt;
    }
    const auto colour = ParseXpsColour(text);
    if (!colour) {
        return std::nullopt;
    }
    S_XPS_Brush brush;
    brush.colour = *colour;
    return brush;
}

std::optional<S_XPS_Brush>
ReadBrushElement(XmlNode element, const C_XPS_Resources& resources, std::string_view pagePart) {
    const std::string_view name = element.Name();
    S_XPS_Brush brush;
    brush.opacity = Opacity(element);
    if (name == "SolidColorBrush") {
        const auto colour = ParseXpsColour(element.Attribute("Color").value_or(""));
        if (!colour) {
            return std::nullopt;
        }
        brush.colour = WithOpacity(*colour, brush.opacity);
        return brush;
    }
    // Builds the name of the child to look for, such as "ImageBrush.Transform". A solid brush has
    // returned by now, so its transform is not read.
    const std::string property = std::string(name) + ".Transform";
    brush.transform = ReadTransform(element, "Transform", property, resources);
    if (name == "LinearGradientBrush") {
        brush.kind = XpsBrushKind::Linear;
        const auto start = ParseXpsPoint(element.Attribute("StartPoint").value_or(""));
        const auto end = ParseXpsPoint(element.Attribute("EndPoint").value_or(""));
        if (!start || !end || !ReadStops(element, "LinearGradientBrush.GradientStops", brush)) {
            return std::nullopt;
        }
        brush.start = *start;
        brush.end = *end;
        brush.wrap = Spread(element);
        return brush;
    }
    if (name == "RadialGradientBrush") {
        brush.kind = XpsBrushKind::Radial;
        const auto centre = ParseXpsPoint(element.Attribute("Center").value_or(""));
        const auto origin = ParseXpsPoint(element.Attribute("GradientOrigin").value_or(""));
        const auto rx = ParseXpsNumber(element.Attribute("RadiusX").value_or(""));
        const auto ry = ParseXpsNumber(element.Attribute("RadiusY").value_or(""));
        if (!centre || !origin || !rx || !ry ||
            !ReadStops(element, "RadialGradientBrush.GradientStops", brush)) {
            return std::nullopt;
        }
        brush.centre = *centre;
        brush.origin = *origin;
        // Only the size of a radius counts, so -5 is stored as 5.
        brush.radiusX = std::abs(*rx);
        brush.radiusY = std::abs(*ry);
        brush.wrap = Spread(element);
        return brush;
    }
    if (name == "ImageBrush") {
        brush.kind = XpsBrushKind::Image;
        const auto source = element.Attribute("ImageSource");
        const auto part = source ? ResolvePartUri(pagePart, *source) : std::nullopt;
        const auto viewbox = ParseXpsRect(element.Attribute("Viewbox").value_or(""));
        const auto viewport = ParseXpsRect(element.Attribute("Viewport").value_or(""));
        // Without a picture or a place for it there is nothing to paint.
        if (!part || !viewbox || !viewport || viewport->width == 0 || viewport->height == 0 ||
            viewbox->width == 0 || viewbox->height == 0) {
            // The viewbox sides are tested as well, because the scale between the two rectangles,
            // viewport size over viewbox size, has no value when one is zero.
            return std::nullopt;
        }
        brush.imagePart = *part;
        brush.viewbox = *viewbox;
        brush.viewport = *viewport;
        // Kept as text, "None" when absent; an unknown mode is not refused here.
        brush.tileMode = element.Attribute("TileMode").value_or("None");
        return brush;
    }
    // Any other element name gives no brush.
    return std::nullopt;
}

} // namespace Vantrel::QST
