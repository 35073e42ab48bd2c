#include "convert/model/S_FixedPosSize_Glyph.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/S_PDF_PageEx.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::Probe {

namespace {

constexpr double kDrawingUnitsPerPoint = 20.0;

std::int32_t ParsePage(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1) {
        throw UsageError("bad page '" + text + "'");
    }
    return value;
}

std::string Fixed2(double value) {
    std::array<char, 48> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, 2);
    return error == std::errc{} ? std::string(buffer.data(), end) : "?";
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The glyph records of one page in drawing order: the page is drawn on a capture-only context
// (one device pixel per point) and the list is read before the end of the page turns it into
// text items.
std::vector<S_FixedPosSize_Glyph>
DrawnGlyphs(QST::C_PDF_Draw& draw, QST::C_PDF_Creator& creator, std::int32_t pageNumber) {
    const auto* page = draw.pdfDocument.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    double heightPt = page->height;
    double widthPt = page->width;
    const std::int32_t rotation = ((page->rotation % 360) + 360) % 360;
    if (rotation == 90 || rotation == 270) {
        std::swap(heightPt, widthPt);
    }
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(static_cast<int>(widthPt + 1),
                                                                   static_cast<int>(heightPt + 1));
    draw.BeginPage(pageNumber, 0, context, 72.0, 1.0, heightPt * kDrawingUnitsPerPoint,
                   widthPt * kDrawingUnitsPerPoint, 1.0 / kDrawingUnitsPerPoint);
    draw.opStamp = 0;
    if (const QST::S_PDF_PageEx* parsed = creator.GetPdfPage(pageNumber)) {
        for (const QST::S_PDF_Operator& op : parsed->operators) {
            draw.ExecuteOperator(op);
        }
    }
    std::vector<S_FixedPosSize_Glyph> glyphs;
    if (draw.glyphs != nullptr) {
        glyphs.assign(draw.glyphs->glyphs.begin(), draw.glyphs->glyphs.end());
    }
    draw.FinishPage();
    return glyphs;
}

} // namespace

// One line per glyph of page PAGE of FILE in drawing order: code points, the text quoted,
// x, y (baseline), width and height in page units, and the font id in the document's table.
// A surrogate pair recorded as two glyphs is printed as its one character.
int RunGlyphsVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE");
    }
    const std::int32_t pageNumber = ParsePage(args[1]);
    QST::C_PDF_Document document(QST::C_PDF_Global_Resources::Factory());
    if (!document.Open(args[0], u"", 1)) {
        throw std::runtime_error("cannot open " + args[0]);
    }
    if (!document.fontTable) {
        document.fontTable = std::make_unique<S_FixedPosSize_FontTable>();
    }
    QST::C_PDF_Creator creator(document);
    QST::C_PDF_Draw draw(document, creator, nullptr);
    const std::vector<S_FixedPosSize_Glyph> glyphs = DrawnGlyphs(draw, creator, pageNumber);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const S_FixedPosSize_Glyph& g = glyphs[i];
        char32_t c = g.code;
        float width = g.width;
        if (IsHigh(g.code) && i + 1 < glyphs.size() && IsLow(glyphs[i + 1].code)) {
            c = 0x10000 + ((char32_t{g.code} - 0xD800) << 10) + (glyphs[i + 1].code - 0xDC00);
            width += glyphs[++i].width;
        } else if (IsHigh(g.code) || IsLow(g.code)) {
            c = 0xFFFD;
        }
        const std::int32_t id = FontTableLookup(document, g.height, g.code, g.textColour, g.font);
        std::array<char, 16> codePoint{};
        std::snprintf(codePoint.data(), codePoint.size(), "U+%04X", static_cast<unsigned>(c));
        std::string text;
        AppendUtf8(text, c);
        std::cout << codePoint.data() << " \"" << text << "\" " << Fixed2(g.x) << ' ' << Fixed2(g.y)
                  << ' ' << Fixed2(width) << ' ' << Fixed2(g.height) << ' ' << id << '\n';
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
