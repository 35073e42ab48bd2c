/*
 * Writes drawings as form XObjects and places them on pages, and builds the content text they are
 * made of. PlaceDrawing looks up the drawing in the document's map under the text from Key, has
 * NewForm build it on a miss, then names the form on the page and puts the placing content in
 * front or behind. TextContent, CirclePath, MatrixOperator and PdfLiteral only return text and
 * touch no document. Numbers in that text go through PdfNumber, apart from the rendering mode, so
 * a value that is not finite throws.
 */
#include "platform/pdfedit/PageDrawing.h"

#include "platform/pdfedit/PageContent.h"
#include "platform/pdfedit/PdfEditDocument.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::PdfEdit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Covers what shapes the form: content, resources, opacity and box. The underlay flag is left out
// because it only decides where the form is placed, so one form serves both cases. Resources are
// told apart by object and generation number, not by what they contain.
std::string Key(const std::string& content,
                const std::vector<DrawingResource>& resources,
                const DrawingState& state,
                const PdfRect& box) {
    std::string key = content;
    key += '\n';
    for (const auto& resource : resources) {
        const auto id = resource.object.getObjGen();
        key += resource.category + resource.name + ' ' + std::to_string(id.getObj()) + ' ' +
               std::to_string(id.getGen()) + ' ';
    }
    key += PdfNumber(state.opacity) + ' ' + PdfNumber(box.llx) + ' ' + PdfNumber(box.lly) + ' ' +
           PdfNumber(box.urx) + ' ' + PdfNumber(box.ury);
    return key;
}

QPDFObjectHandle NewForm(PdfEditDocument& document,
                         const std::string& content,
                         const std::vector<DrawingResource>& resources,
                         const DrawingState& state,
                         const PdfRect& box) {
    auto& pdf = document.Pdf();
    auto dictionary = QPDFObjectHandle::newDictionary();
    for (const auto& resource : resources) {
        auto group = dictionary.getKey(resource.category);
        // The group is created on first use and shared by later resources of its category. The
        // handle refers to the dictionary already stored, so names added below show up in it.
        if (!group.isDictionary()) {
            group = QPDFObjectHandle::newDictionary();
            dictionary.replaceKey(resource.category, group);
        }
        group.replaceKey(resource.name, resource.object);
    }
    std::string body;
    // Sets opacity for fills (/ca) and strokes (/CA) ahead of the content. The state ends with the
    // form, since drawing a form saves and restores the graphics state.
    if (state.opacity < 1.0) {
        auto gs = QPDFObjectHandle::newDictionary();
        gs.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
        gs.replaceKey("/ca", QPDFObjectHandle::newReal(state.opacity, 4));
        gs.replaceKey("/CA", QPDFObjectHandle::newReal(state.opacity, 4));
        auto states = QPDFObjectHandle::newDictionary();
        states.replaceKey("/GS1", gs);
        dictionary.replaceKey("/ExtGState", states);
        body = "/GS1 gs\n";
    }
    body += content;
    auto form = pdf.newStream(body);
    auto dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    // Clips the drawing to the media box of the page it was first made for; the box is part of the
    // key, so a page of another size gets its own form.
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(
                                 QPDFObjectHandle::Rectangle(box.llx, box.lly, box.urx, box.ury)));
    dict.replaceKey("/Resources", dictionary);
    return form;
}

} // namespace

void PlaceDrawing(PdfEditDocument& document,
                  int pageNumber,
                  const std::string& content,
                  const std::vector<DrawingResource>& resources,
                  const DrawingState& state) {
    const PdfRect box = document.MediaBox(pageNumber);
    const std::string key = Key(content, resources, state, box);
    auto found = document.drawings.find(key);
    if (found == document.drawings.end()) {
        found =
            document.drawings.emplace(key, NewForm(document, content, resources, state, box)).first;
    }
    // The form is shared but the name is per page: the same watermark on 100 equal pages gives one
    // form and 100 resource entries.
    const std::string name = AddPageResource(document, pageNumber, "/XObject", "Dw", found->second);
    const std::string placing = "q " + name + " Do Q\n";
    if (state.underlay) {
        PrependPageContent(document, pageNumber, placing);
    } else {
        AppendPageContent(document, pageNumber, placing);
    }
}

std::string PdfLiteral(std::string_view bytes) {
    std::string literal = "(";
    for (const char c : bytes) {
        // Plain char may be signed, which would turn bytes from 128 up into negative numbers.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 32 || byte >= 127) {
            char octal[8];
            // Three digits are needed because a reader takes up to three: byte 10 followed by the
            // character 7 becomes \0127, where \127 would be read as one other byte.
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            literal += octal;
        } else {
            literal += c;
        }
    }
    literal += ')';
    return literal;
}

std::string MatrixOperator(const PdfMatrix& matrix) {
    std::string text;
    for (const double value : matrix) {
        text += PdfNumber(value);
        text += ' ';
    }
    return text + "cm";
}

// The first pair is where the unit square's corner (1, 0) goes, relative to (x, y), and the second
// where (0, 1) goes. For 200 x 100 at (50, 60) turned 90 degrees the result is 0 200 -100 0 50 60,
// up to rounding, so those corners land on (50, 260) and (-50, 60).
PdfMatrix TurnedRectangle(double x, double y, double width, double height, double angleDegrees) {
    const double a = angleDegrees * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {width * c, width * s, -height * s, height * c, x, y};
}

// The drawing's resources must supply /F1. Black "Hi" at size 12, unturned at (72, 700), gives "q
// BT /F1 12 Tf 0 0 0 rg 0 0 0 RG 1 0 0 1 72 700 Tm (Hi) Tj ET Q".
std::string TextContent(std::string_view codes,
                        double size,
                        const std::array<double, 3>& colour,
                        int renderMode,
                        double x,
                        double y,
                        double angleDegrees) {
    const double a = angleDegrees * kPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    std::string rgb;
    for (const double value : colour) {
        rgb += PdfNumber(std::clamp(value, 0.0, 1.0));
        rgb += ' ';
    }
    std::string text = "q BT /F1 " + PdfNumber(size) + " Tf " + rgb + "rg " + rgb + "RG ";
    // Mode 0 is the default and is not written. Others are clamped, so 9 becomes 7.
    if (renderMode != 0) {
        text += std::to_string(std::clamp(renderMode, 0, 7)) + " Tr ";
    }
    text += PdfNumber(c) + ' ' + PdfNumber(s) + ' ' + PdfNumber(-s) + ' ' + PdfNumber(c) + ' ' +
            PdfNumber(x) + ' ' + PdfNumber(y) + " Tm " + PdfLiteral(codes) + " Tj ET Q\n";
    return text;
}

// Starts at the rightmost point and runs counter-clockwise. With r = 100 around (0, 0), k is about
// 55.228475 and the first quarter is "100 0 m 100 55.228475 55.228475 100 0 100 c". The path has
// no painting operator; the caller adds one.
std::string CirclePath(double x, double y, double r) {
    // The control distance of a Bezier quarter circle.
    const double k = r * 0.5522847498;
    auto point = [](double px, double py) { return PdfNumber(px) + ' ' + PdfNumber(py) + ' '; };
    std::string path = point(x + r, y) + "m ";
    path += point(x + r, y + k) + point(x + k, y + r) + point(x, y + r) + "c ";
    path += point(x - k, y + r) + point(x - r, y + k) + point(x - r, y) + "c ";
    path += point(x - r, y - k) + point(x - k, y - r) + point(x, y - r) + "c ";
    path += point(x + k, y - r) + point(x + r, y - k) + point(x + r, y) + "c h ";
    return path;
}

} // namespace Vantrel::Platform::PdfEdit
