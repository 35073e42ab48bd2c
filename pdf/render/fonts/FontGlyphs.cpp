/*
 * Prepares a face for a text run, renders glyphs to one coverage byte per pixel, and keeps the
 * widths by which text advances. SetFontSize has to come before RenderGlyph, which renders at the
 * size the face holds and builds its cache key from the size and resolution stored in the record.
 * A stored width of -1.0 means unknown; rendering or measuring a glyph fills it from the face, and
 * GetGlyphWidth reads it scaled to text space.
 */
#include "pdf/render/fonts/FontGlyphs.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {
namespace {

constexpr double kMinSizePt = 1.0 / 64.0;
constexpr double kMaxSizePt = 16384.0;
constexpr std::int32_t kMaxResolution = 9600;

// Cuts to whole 64ths of a point: 12.3 gives 787 (from 787.2), and 0 or a negative size gives 1.
// The cache key uses the same figure as the face, so sizes that differ by less than that step can
// share a bitmap.
std::int64_t Size26Dot6(double size) {
    return static_cast<std::int64_t>(std::clamp(size, kMinSizePt, kMaxSizePt) * 64.0);
}

void FillUnknownWidth(S_FixedPosSize_Font& font, FT_Face face, const S_GlyphRef& ref) {
    const bool cidKeyed = font.kind == FontKind::Type0;
    if (!cidKeyed && font.kind != FontKind::Type1 && font.kind != FontKind::TrueType) {
        return;
    }
    // A Type0 font without a width table is left alone: GetWidth answers 1000 for its CIDs, and a
    // table created for this one glyph would turn the others into unknown.
    if ((cidKeyed && !font.cidWidths) || GetWidth(font, false, ref.key) != -1.0) {
        return;
    }
    // FT_LOAD_NO_SCALE gives the advance in font units, whatever size is set. The load overwrites
    // the face's glyph slot, so it must not come between rendering a glyph and copying its bitmap.
    if (face->units_per_EM == 0 || FT_Load_Glyph(face, ref.glyph, FT_LOAD_NO_SCALE) != 0) {
        return;
    }
    // Font units become thousandths of an em: an advance of 1139 at 2048 units per em is 1139 /
    // 2.048, about 556.2.
    SetWidth(static_cast<double>(face->glyph->advance.x) / (face->units_per_EM * 0.001), font,
             ref.key);
}

S_GlyphBitmap CopyBitmap(const FT_GlyphSlot slot) {
    const FT_Bitmap& source = slot->bitmap;
    S_GlyphBitmap bitmap;
    bitmap.left = slot->bitmap_left;
    bitmap.top = slot->bitmap_top;
    bitmap.width = static_cast<std::int32_t>(source.width);
    bitmap.rows = static_cast<std::int32_t>(source.rows);
    bitmap.coverage.resize(std::size_t{source.width} * source.rows);
    const int pitch = source.pitch;
    for (unsigned row = 0; row < source.rows; ++row) {
        // Rows are stored top first. A negative pitch means the source lies bottom first in
        // memory: with 3 rows and a pitch of -4, row 0 is read at offset 8 and row 2 at offset 0.
        // Copying only `width` bytes leaves the padding behind.
        const unsigned char* line =
            pitch >= 0 ? source.buffer + std::ptrdiff_t{pitch} * row
                       : source.buffer + std::ptrdiff_t{-pitch} * (source.rows - 1 - row);
        std::copy_n(line, source.width,
                    bitmap.coverage.begin() + std::ptrdiff_t{row} * source.width);
    }
    return bitmap;
}

} // namespace

void SetFontSize(double size,
                 std::uint32_t colour,
                 S_FixedPosSize_Font& font,
                 std::int32_t resolution) {
    resolution = resolution < 1 ? 72 : std::min(resolution, kMaxResolution);
    // Set before the early return, so that a run which changes nothing but the colour still gets
    // it.
    font.colour = colour;
    FT_Face face = font.Face();
    if (face == nullptr || (size == font.size && resolution == font.resolution)) {
        return;
    }
    font.size = size;
    font.resolution = resolution;
    if (FT_IS_SCALABLE(face)) {
        const FT_F26Dot6 size64 = static_cast<FT_F26Dot6>(Size26Dot6(size));
        (void)FT_Set_Char_Size(face, size64, size64, static_cast<FT_UInt>(resolution),
                               static_cast<FT_UInt>(resolution));
    }
}

const S_GlyphBitmap* RenderGlyph(S_FreeTypeLibrary& library,
                                 S_FixedPosSize_Font& font,
                                 std::span<const std::uint8_t> bytes,
                                 std::size_t codeLength,
                                 std::int32_t renderMode) {
    const std::optional<S_GlyphRef> ref = FindGlyph(font, library, bytes, codeLength);
    if (!ref || ref->glyph == 0) {
        return nullptr;
    }
    FT_Face face = font.Face();
    const S_GlyphCache::Key key{ref->key, Size26Dot6(font.size), font.resolution};
    // A bitmap enters the cache only after FillUnknownWidth has run for its glyph, so a hit can
    // skip that step, even in mode 3.
    if (const S_GlyphBitmap* cached = font.glyphCache.Find(key)) {
        return renderMode == 3 ? nullptr : cached;
    }
    FillUnknownWidth(font, face, *ref);
    if (renderMode == 3) {
        return nullptr;
    }
    library.lastError = FT_Load_Glyph(face, ref->glyph, FT_LOAD_RENDER);
    // A bitmap embedded in the font may load without error at one bit per pixel, while CopyBitmap
    // reads one byte per pixel.
    if (library.lastError != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return nullptr;
    }
    return &font.glyphCache.Add(key, CopyBitmap(face->glyph));
}

void MeasureGlyph(S_FreeTypeLibrary& library,
                  S_FixedPosSize_Font& font,
                  std::span<const std::uint8_t> bytes,
                  std::size_t codeLength) {
    if (S_GlyphRef known; FindKnownSimpleGlyph(font, bytes, codeLength, known)) {
        // A simple font's width, once filled, stays: nearly every glyph is measured already.
        if (known.glyph != 0 && font.widths[bytes[0]] == -1.0) {
            FillUnknownWidth(font, font.face.Get(), known);
        }
        return;
    }
    const std::optional<S_GlyphRef> ref = LookUpGlyph(font, library, bytes, codeLength);
    if (ref && ref->glyph != 0) {
        FillUnknownWidth(font, font.Face(), *ref);
    }
}

double GetWidth(const S_FixedPosSize_Font& font, bool scaled, std::uint32_t index) {
    double width = 0.0;
    switch (font.kind) {
    case FontKind::Type0:
        // Without a table the answer is the default width, never -1.0.
        if (!font.cidWidths) {
            return scaled ? 1.0 : 1000.0;
        }
        width = font.cidWidths->Get(index);
        break;
    case FontKind::Type1:
    case FontKind::TrueType:
    case FontKind::Type3:
        width = index < 256 ? font.widths[index] : -1.0;
        break;
    default:
        return 0.0;
    }
    if (!scaled) {
        return width;
    }
    // For Type 3 the assumed 1000 also goes through the font matrix: with a first entry of 0.001
    // it advances by 1.0, with 0.01 by 10.0.
    if (width == -1.0) {
        width = 1000.0;
    }
    return font.kind == FontKind::Type3 ? width * font.fontMatrix[0] : width * 0.001;
}

void SetWidth(double width, S_FixedPosSize_Font& font, std::uint32_t index) {
    if (font.kind == FontKind::Type0) {
        if (!font.cidWidths) {
            // The new table starts from -1.0, the value that marks a width as unknown.
            font.cidWidths = std::make_unique<S_CidWidthTable>(-1.0);
        }
        font.cidWidths->Set(index, width);
    } else if (index < 256) {
        font.widths[index] = width;
    }
}

double GetGlyphWidth(std::size_t codeLength,
                     std::span<const std::uint8_t> bytes,
                     const S_FixedPosSize_Font& font) {
    if (font.kind == FontKind::None || bytes.empty()) {
        return 0.0;
    }
    if (font.kind == FontKind::Type0) {
        // codeLength is this function's own copy, so a length changed by CidForCode does not reach
        // the caller.
        const std::optional<std::uint32_t> cid = CidForCode(font, bytes, codeLength);
        return cid ? GetWidth(font, true, *cid) : 0.0;
    }
    return GetWidth(font, true, bytes[0]);
}

} // namespace Vantrel::QST
