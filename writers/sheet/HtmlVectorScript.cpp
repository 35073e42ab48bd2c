/*
 * Turns a page's path records into drawing calls inside a single script block, with coordinates
 * reduced from twips to whole points. WriteVectorScript walks the records in order: a line goes
 * straight to WriteLine, while polygon vertices collect in xs and ys until the kind-3 record
 * passes them to WritePolygon. Both writers end in FillRect when the shape is close enough to an
 * upright rectangle. Text is only appended to the caller's string, so the calls run in record
 * order.
 */
#include "writers/sheet/HtmlVectorScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Vantrel::QST {

namespace {

constexpr std::int64_t kTwipsPerPoint = 20;
constexpr double kEmuPerPoint = 12700.0;
// A polygon of a hostile page could claim any vertex count; its script line stays bounded.
constexpr std::size_t kMaxPolygonPoints = 100000;

std::string Int(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

// std::to_chars ignores the locale, so the script gets a dot before the decimals; a decimal comma
// would read as an argument separator in the call.
std::string TwoDecimals(double value) {
    std::array<char, 48> buffer{};
    if (!std::isfinite(value)) {
        value = 0;
    }
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, 2);
    return std::string(buffer.data(), ec == std::errc() ? end : buffer.data());
}

// 0x00BBGGRR as "#rrggbb".
std::string HexColour(std::int32_t colour) {
    constexpr std::string_view kHex = "0123456789abcdef";
    const auto c = static_cast<std::uint32_t>(colour);
    std::string out = "#";
    // Red sits in the lowest byte, so shifting by 0, 8 and 16 yields red, green, blue: 0x0000FF
    // becomes "#ff0000". The top byte is ignored.
    for (const std::uint32_t shift : {0U, 8U, 16U}) {
        const std::uint32_t byte = (c >> shift) & 0xFF;
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

// Division drops the fraction toward zero: 1449 twips give 72 points, and -19 give 0.
std::int64_t Points(std::int32_t twips) {
    return static_cast<std::int64_t>(twips) / kTwipsPerPoint;
}

void FillRect(std::string& out,
              std::int32_t colour,
              std::int64_t x,
              std::int64_t y,
              std::int64_t w,
              std::int64_t h) {
    out += "jg.setColor(\"" + HexColour(colour) + "\");\r\n";
    out += "jg.fillRect(" + Int(x) + "," + Int(y) + "," + Int(w) + "," + Int(h) + ");\r\n";
    out += "jg.paint();\r\n";
}

void WriteLine(std::string& out, const S_HtmlPathRecord& r) {
    const std::int64_t x1 = std::max<std::int64_t>(0, Points(r.x1));
    const std::int64_t y1 = std::max<std::int64_t>(0, Points(r.y1));
    const std::int64_t x2 = std::max<std::int64_t>(0, Points(r.x2));
    const std::int64_t y2 = std::max<std::int64_t>(0, Points(r.y2));
    // A negative width counts as 0. 6350 EMU give 0.5 point, which the rectangle branch rounds up
    // to 1 so a hairline keeps a whole point.
    const double widthPt = std::max(0, r.lineWidth) / kEmuPerPoint;
    const std::int64_t dx = std::llabs(x1 - x2);
    const std::int64_t dy = std::llabs(y1 - y2);
    if (dx < 2 || dy <= 1) {
        // A near-vertical or near-horizontal line is a rectangle as thick as its pen.
        const auto thickness = static_cast<std::int64_t>(std::ceil(widthPt));
        // Taking the smaller coordinates makes the direction of the line irrelevant. The vertical
        // case wins when both distances are below 2.
        FillRect(out, r.countOrColour, std::min(x1, x2), std::min(y1, y2), dx < 2 ? thickness : dx,
                 dx < 2 ? dy : thickness);
        return;
    }
    out += "jg.setColor(\"" + HexColour(r.countOrColour) + "\");\r\n";
    out += "jg.setStroke(" + TwoDecimals(widthPt) + ");\r\n";
    out += "jg.drawLine(" + Int(x1) + "," + Int(y1) + "," + Int(x2) + "," + Int(y2) + ");\r\n";
    out += "jg.paint();\r\n";
}

std::string Joined(const std::vector<std::int32_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += Int(values[i]);
    }
    return out;
}

// The vectors must not be empty, because the extremes are dereferenced; the caller adds the last
// vertex before it calls this.
void WritePolygon(std::string& out,
                  std::vector<std::int32_t>& xs,
                  std::vector<std::int32_t>& ys,
                  std::int32_t colour) {
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    const std::int64_t w = static_cast<std::int64_t>(*maxX) - *minX;
    const std::int64_t h = static_cast<std::int64_t>(*maxY) - *minY;
    // Too few points for the rectangle test, but at most one unit thick: the bounding box is
    // filled instead. The 1 added counts both end units, so x 10 to 50 and y 20 to 21 give
    // fillRect(10,20,41,2).
    if (xs.size() < 4 && (w <= 1 || h <= 1)) {
        FillRect(out, colour, *minX, *minY, w + 1, h + 1);
        return;
    }
    // On success the call has replaced the vertices by left and width in xs, top and height in ys.
    // On failure they are untouched, so fillPolygon below still has every point.
    if (xs.size() >= 4 && IsRectanglePolygon(xs, ys)) {
        FillRect(out, colour, xs[0], ys[0], xs[1], ys[1]);
        return;
    }
    out += "jg.setColor(\"" + HexColour(colour) + "\");\r\n";
    out += "jg.fillPolygon(new Array(" + Joined(xs) + "),new Array(" + Joined(ys) + "));\r\n";
    out += "jg.paint();\r\n";
}

bool Near(std::int64_t a, std::int64_t b) {
    return std::llabs(a - b) <= 1;
}

} // namespace

bool IsRectanglePolygon(std::vector<std::int32_t>& xs, std::vector<std::int32_t>& ys) {
    if (xs.empty() || xs.size() != ys.size()) {
        return false;
    }
    const std::int64_t left = *std::min_element(xs.begin(), xs.end());
    const std::int64_t right = *std::max_element(xs.begin(), xs.end());
    const std::int64_t top = *std::min_element(ys.begin(), ys.end());
    const std::int64_t bottom = *std::max_element(ys.begin(), ys.end());
    // Two passes are needed: first each corner must have a point near it, then each point must be
    // near a corner's x and y. The second pass also refuses a vertex halfway along a side.
    const std::array<std::array<std::int64_t, 2>, 4> corners{
        {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    for (const auto& corner : corners) {
        bool found = false;
        for (std::size_t i = 0; i < xs.size() && !found; ++i) {
            found = Near(xs[i], corner[0]) && Near(ys[i], corner[1]);
        }
        if (!found) {
            return false;
        }
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const bool onVertical = Near(xs[i], left) || Near(xs[i], right);
        const bool onHorizontal = Near(ys[i], top) || Near(ys[i], bottom);
        if (!onVertical || !onHorizontal) {
            return false;
        }
    }
    xs = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(right - left + 1)};
    ys = {static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom - top + 1)};
    return true;
}

// A true result means the script tags were written, even if no record produced a call.
bool WriteVectorScript(std::span<const S_HtmlPathRecord> records, std::string& out) {
    if (records.empty()) {
        return false;
    }
    out += "<script type=\"text/javascript\">\r\n";
    std::vector<std::int32_t> xs;
    std::vector<std::int32_t> ys;
    bool inPolygon = false;
    for (const S_HtmlPathRecord& r : records) {
        // A line between the vertices of a polygon is written at once and leaves the open polygon
        // as it is.
        if (r.kind <= 0) {
            WriteLine(out, r);
            continue;
        }
        // A new start discards the vertices of a polygon that was never finished. The announced
        // vertex count is not used, so nothing is allocated from it.
        if (r.kind == 1) {
            xs.clear();
            ys.clear();
            inPolygon = true;
            continue;
        }
        if (!inPolygon || r.kind > 3) {
            continue;
        }
        // Both vectors grow together, which keeps their sizes equal as IsRectanglePolygon
        // requires. At the limit the polygon still closes, with the vertices gathered so far.
        if (xs.size() < kMaxPolygonPoints) {
            xs.push_back(static_cast<std::int32_t>(Points(r.x1)));
            ys.push_back(static_cast<std::int32_t>(Points(r.y1)));
        }
        if (r.kind == 3) {
            WritePolygon(out, xs, ys, r.countOrColour);
            inPolygon = false;
        }
    }
    out += "</script>\r\n";
    return true;
}

} // namespace Vantrel::QST
