#pragma once

#include <cstdint>

// Vocabulary of the graphics layer: statuses, geometry records and the mode enums, with the
// numeric values of the drawing code's original graphics library so stored values keep meaning.
namespace Vantrel::Platform::Gfx {

enum class Status : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    WrongState = 8,
    ValueOverflow = 11,
};

struct PointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

// Rectangles keep their origin and size; a negative size is allowed where the drawing code
// passes one (it is normalised where it is used).
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

// Device rectangles in whole pixels: the unit of region scans and of device contexts.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 0xAARRGGBB, not premultiplied.
using Argb = std::uint32_t;

[[nodiscard]] constexpr Argb
MakeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Argb{a} << 24) | (Argb{r} << 16) | (Argb{g} << 8) | Argb{b};
}
[[nodiscard]] constexpr std::uint8_t AlphaOf(Argb c) {
    return static_cast<std::uint8_t>(c >> 24);
}
[[nodiscard]] constexpr std::uint8_t RedOf(Argb c) {
    return static_cast<std::uint8_t>(c >> 16);
}
[[nodiscard]] constexpr std::uint8_t GreenOf(Argb c) {
    return static_cast<std::uint8_t>(c >> 8);
}
[[nodiscard]] constexpr std::uint8_t BlueOf(Argb c) {
    return static_cast<std::uint8_t>(c);
}

// Colours leave the colour conversion packed with red in the low byte (0x00BBGGRR); brushes
// take opaque ARGB built from them.
[[nodiscard]] constexpr Argb ArgbFromColorRef(std::uint32_t colorRef, std::uint8_t alpha = 255) {
    return MakeArgb(alpha, static_cast<std::uint8_t>(colorRef),
                    static_cast<std::uint8_t>(colorRef >> 8),
                    static_cast<std::uint8_t>(colorRef >> 16));
}
[[nodiscard]] constexpr std::uint32_t ColorRefFromArgb(Argb c) {
    return std::uint32_t{RedOf(c)} | (std::uint32_t{GreenOf(c)} << 8) |
           (std::uint32_t{BlueOf(c)} << 16);
}

enum class FillMode : int { Alternate = 0, Winding = 1 };
enum class MatrixOrder : int { Prepend = 0, Append = 1 };
enum class CombineMode : int {
    Replace = 0,
    Intersect = 1,
    Union = 2,
    Xor = 3,
    Exclude = 4,
    Complement = 5
};
enum class LineCap : int { Flat = 0, Square = 1, Round = 2 };
enum class LineJoin : int { Miter = 0, Bevel = 1, Round = 2, MiterClipped = 3 };
enum class PenAlignment : int { Center = 0, Inset = 1 };
enum class SmoothingMode : int {
    Default = 0,
    HighSpeed = 1,
    HighQuality = 2,
    None = 3,
    AntiAlias = 4
};
enum class CompositingMode : int { SourceOver = 0, SourceCopy = 1 };
enum class InterpolationMode : int {
    Default = 0,
    LowQuality = 1,
    HighQuality = 2,
    Bilinear = 3,
    Bicubic = 4,
    NearestNeighbor = 5,
    HighQualityBilinear = 6,
    HighQualityBicubic = 7,
};
enum class WrapMode : int { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };
// Rotation by quarter turns clockwise, then an optional horizontal flip (values 0 to 7).
enum class RotateFlipType : int {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    RotateNoneFlipY = 6,
    Rotate270FlipX = 7,
};

} // namespace Vantrel::Platform::Gfx
