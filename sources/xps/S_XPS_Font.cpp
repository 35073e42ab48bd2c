#include "sources/xps/S_XPS_Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>

namespace Vantrel::QST {

using Platform::Gfx::GraphicsPath;
using Platform::Gfx::PointF;

namespace {

// 32 hex digits and 4 dashes.
constexpr std::size_t kGuidChars = 36;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// AddLine and AddBezier want the start point of a segment, which FreeType does not pass, so each
// callback leaves its end point in current.
struct S_OutlineSink {
    GraphicsPath* path;
    PointF current;
};

PointF ToPoint(const FT_Vector* v) {
    return {static_cast<float>(v->x), static_cast<float>(v->y)};
}

// A zero result tells FreeType to go on; any other value would stop the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<S_OutlineSink*>(user);
    sink->path->StartFigure();
    sink->current = ToPoint(to);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<S_OutlineSink*>(user);
    const PointF p = ToPoint(to);
    (void)sink->path->AddLine(sink->current, p);
    sink->current = p;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<S_OutlineSink*>(user);
    const PointF c = ToPoint(control);
    const PointF p = ToPoint(to);
    // The same curve as a cubic: each inner control lies two thirds of the way from an end to the
    // conic control. From (0,0) by (3,3) to (6,0) gives c1 (2,2) and c2 (4,2).
    const PointF c1{sink->current.x + 2.0F / 3.0F * (c.x - sink->current.x),
                    sink->current.y + 2.0F / 3.0F * (c.y - sink->current.y)};
    const PointF c2{p.x + 2.0F / 3.0F * (c.x - p.x), p.y + 2.0F / 3.0F * (c.y - p.y)};
    (void)sink->path->AddBezier(sink->current, c1, c2, p);
    sink->current = p;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<S_OutlineSink*>(user);
    const PointF p = ToPoint(to);
    (void)sink->path->AddBezier(sink->current, ToPoint(c1), ToPoint(c2), p);
    sink->current = p;
    return 0;
}

} // namespace

double S_XPS_Font::UnitsPerEm() const {
    const FT_Face f = face.Get();
    return f != nullptr && f->units_per_EM > 0 ? f->units_per_EM : 1000.0;
}

std::uint32_t S_XPS_Font::GlyphIndexOf(char32_t character) const {
    const FT_Face f = face.Get();
    if (f == nullptr) {
        return 0;
    }
    FT_UInt index = FT_Get_Char_Index(f, character);
    // Symbol charmaps may hold the characters from 0xF000 up: 0x41 is tried again as 0xF041.
    if (index == 0 && symbolCharmap && character < 0x100) {
        index = FT_Get_Char_Index(f, 0xF000U | character);
    }
    return index;
}

const S_XPS_Font::S_Outline* S_XPS_Font::Outline(std::uint32_t glyphIndex) {
    if (const auto found = outlines.find(glyphIndex); found != outlines.end()) {
        return found->second ? &*found->second : nullptr;
    }
    // The empty slot is stored before loading, so a failure is remembered and gives null next time
    // without another FreeType call. References to map elements survive rehashing, so returned
    // pointers stay valid as the map grows.
    std::optional<S_Outline>& slot = outlines[glyphIndex];
    const FT_Face f = face.Get();
    if (f == nullptr || glyphIndex >= static_cast<std::uint32_t>(f->num_glyphs) ||
        FT_Load_Glyph(f, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0) {
        return nullptr;
    }
    S_Outline outline;
    outline.advanceUnits = static_cast<double>(f->glyph->metrics.horiAdvance);
    if (f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        S_OutlineSink sink{&outline.path, {}};
        const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
        if (FT_Outline_Decompose(&f->glyph->outline, &funcs, &sink) != 0) {
            // A failed decomposition drops the partial path but keeps the advance, so the caller
            // gets an empty glyph of the right width.
            outline.path.Reset();
        }
        if ((f->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0) {
            outline.path.SetFillMode(Platform::Gfx::FillMode::Alternate);
        }
    }
    slot = std::move(outline);
    return &*slot;
}

bool DeobfuscateXpsFont(std::string_view partName, std::span<std::uint8_t> data) {
    constexpr std::size_t kObfuscatedBytes = 32;
    const std::size_t slash = partName.rfind('/');
    std::string_view name = slash == std::string_view::npos ? partName : partName.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (data.size() < kObfuscatedBytes || name.size() != kGuidChars) {
        return false;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size();) {
        // Dashes sit at fixed places in the 8-4-4-4-12 form. The groups have even lengths, so
        // name[i + 1] stays inside the 36 characters and count ends at 16.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (name[i] != '-') {
                return false;
            }
            ++i;
            continue;
        }
        const int high = HexDigit(name[i]);
        const int low = HexDigit(name[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes[count++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    // The key is the GUID's bytes as written, last first.
    for (std::size_t i = 0; i < 16; ++i) {
        // data[0] and data[16] both meet the last GUID byte. XOR is its own inverse, so a second
        // call on the same data would mask it again.
        const std::uint8_t key = bytes[15 - i];
        data[i] ^= key;
        data[i + 16] ^= key;
    }
    return true;
}

} // namespace Vantrel::QST
