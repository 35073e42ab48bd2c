/*
 * Builds graphics paths from the geometry markup of XPS elements. ReadElementGeometry picks the
 * source: abbreviated text is parsed directly, while a resource or a property element goes through
 * ReadPathGeometry. That function starts from the Figures text, lets ReadFigure append each
 * PathFigure to the same path, then sets the fill mode and applies the transform last. Malformed
 * segments are shortened or skipped, but exceeding the number limit throws.
 */
#include "sources/xps/XpsPathGeometry.h"

#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/C_XPS_Resources.h"
#include "sources/xps/XpsBrush.h"
#include "sources/xps/XpsGeometry.h"
#include "sources/xps/XpsText.h"

#include <vector>

namespace Vantrel::QST {

using Platform::Gfx::FillMode;
using Platform::Gfx::GraphicsPath;
using Platform::Gfx::PointF;
using Platform::Xml::XmlNode;

namespace {

// Reads numbers up to the first token that is not one and pairs them into points. What came before
// a bad token is kept, and an odd last number is dropped: "1,2 3,4 5" gives (1,2) and (3,4). The
// limit applies to one call, so to one Points attribute.
std::vector<PointF> ReadPoints(std::string_view text, const S_XPS_Limits& limits) {
    std::vector<PointF> points;
    std::vector<double> numbers;
    while (true) {
        text = TrimXpsBlanks(text);
        if (text.empty()) {
            break;
        }
        const std::size_t end = text.find_first_of(", \t\r\n");
        const auto value = ParseXpsNumber(text.substr(0, end), limits.maxNumberChars);
        if (!value) {
            break;
        }
        // Tested before the number is stored, so exactly maxGeometryNumbers are accepted and the
        // next one throws.
        if (numbers.size() >= limits.maxGeometryNumbers) {
            throw C_XPS_Exception("geometry with more than " +
                                  std::to_string(limits.maxGeometryNumbers) + " numbers");
        }
        numbers.push_back(*value);
        // The npos case needs its own branch because substr would throw when started past the end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
        text = TrimXpsBlanks(text);
        // Takes at most one comma per gap. In "1,,2" the second comma leaves an empty token, which
        // ends the reading after 1.
        if (text.starts_with(',')) {
            text.remove_prefix(1);
        }
    }
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.push_back({static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1])});
    }
    return points;
}

// Appends one PathFigure to `path`. `current` carries the end point from segment to segment, since
// each append call is given its start explicitly; a missing or unreadable StartPoint means (0,0).
PointF ReadFigure(XmlNode figure, GraphicsPath& path, const S_XPS_Limits& limits) {
    PointF current = ParseXpsPoint(figure.Attribute("StartPoint").value_or("")).value_or(PointF{});
    // The path may already hold figures from the Figures text or an earlier PathFigure, so a new
    // one is begun before anything is added.
    path.StartFigure();
    bool drew = false;
    for (XmlNode segment = figure.FirstChildElement(); !segment.IsNull();
         segment = segment.NextSiblingElement()) {
        const std::string_view name = segment.Name();
        if (name == "ArcSegment") {
            const auto to = ParseXpsPoint(segment.Attribute("Point").value_or(""));
            const auto size = ParseXpsPoint(segment.Attribute("Size").value_or(""));
            // A skipped arc leaves `current` alone, so the next segment starts where the last
            // drawn one ended.
            if (!to || !size) {
                continue;
            }
            AppendXpsArc(
                path, current, *to, size->x, size->y,
                ParseXpsNumber(segment.Attribute("RotationAngle").value_or("0")).value_or(0.0),
                segment.Attribute("IsLargeArc").value_or("false") == "true",
                segment.Attribute("SweepDirection").value_or("") == "Clockwise");
            current = *to;
            drew = true;
            continue;
        }
        // Read before the element name is checked, so the number limit also applies to the Points
        // of an element that is then ignored.
        const std::vector<PointF> points =
            ReadPoints(segment.Attribute("Points").value_or(""), limits);
        if (name == "PolyLineSegment") {
            for (const PointF p : points) {
                (void)path.AddLine(current, p);
                current = p;
                drew = true;
            }
        } else if (name == "PolyBezierSegment") {
            // Each curve takes two control points and an end point. Seven points make two curves,
            // and the seventh is ignored.
            for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
                (void)path.AddBezier(current, points[i], points[i + 1], points[i + 2]);
                current = points[i + 2];
                drew = true;
            }
        } else if (name == "PolyQuadraticBezierSegment") {
            // Here a curve takes one control point and an end point, so five points make two
            // curves.
            for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
                AppendXpsQuadratic(path, current, points[i], points[i + 1]);
                current = points[i + 1];
                drew = true;
            }
        }
    }
    // A figure that drew nothing is not closed, even when IsClosed is true.
    if (drew && figure.Attribute("IsClosed").value_or("false") == "true") {
        path.CloseFigure();
    }
    return current;
}

} // namespace

GraphicsPath
ReadPathGeometry(XmlNode geometry, const C_XPS_Resources& resources, const S_XPS_Limits& limits) {
    GraphicsPath path(FillMode::Alternate);
    if (geometry.Name() != "PathGeometry") {
        return path;
    }
    if (const auto figures = geometry.Attribute("Figures")) {
        // Replaces the whole path, fill mode included, so this must come before the PathFigure
        // elements are appended.
        path = ParseAbbreviatedGeometry(*figures, limits);
    }
    const bool nonZero = geometry.Attribute("FillRule").value_or("EvenOdd") == "NonZero";
    for (XmlNode figure = geometry.FirstChildElement(); !figure.IsNull();
         figure = figure.NextSiblingElement()) {
        if (figure.Name() == "PathFigure") {
            (void)ReadFigure(figure, path, limits);
        }
    }
    // FillRule has the last word: a fill mode set by the Figures text is overwritten here, with
    // even-odd when the attribute is absent.
    path.SetFillMode(nonZero ? FillMode::Winding : FillMode::Alternate);
    const Platform::Gfx::Matrix transform =
        ReadTransform(geometry, "Transform", "PathGeometry.Transform", resources);
    // Applied once all figures are in place, so that points from the Figures text and from
    // PathFigure elements are moved alike.
    if (!transform.IsIdentity()) {
        path.Transform(transform);
    }
    return path;
}

std::optional<GraphicsPath> ReadElementGeometry(XmlNode element,
                                                std::string_view attribute,
                                                std::string_view property,
                                                const C_XPS_Resources& resources,
                                                const S_XPS_Limits& limits) {
    // The attribute takes precedence over the property element. A reference that is not found
    // gives nullopt without trying that element, while a resource that is not a PathGeometry gives
    // an empty path.
    if (const auto text = element.Attribute(attribute)) {
        if (!C_XPS_Resources::IsReference(*text)) {
            return ParseAbbreviatedGeometry(*text, limits);
        }
        const auto found = resources.Find(*text);
        return found ? std::optional(ReadPathGeometry(*found, resources, limits)) : std::nullopt;
    }
    const XmlNode value = PropertyValue(element, property);
    if (value.IsNull()) {
        return std::nullopt;
    }
    return ReadPathGeometry(value, resources, limits);
}

} // namespace Vantrel::QST
