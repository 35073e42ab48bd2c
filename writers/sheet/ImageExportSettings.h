#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

// The file kinds of the page image export, numbered as the image panel numbers them.
enum class ImageOutputType { Bmp = 1, Jpeg = 2, Png = 3, Gif = 4, Tiff = 5 };

// The extension of a kind without its dot: "bmp", "jpg", "png", "gif", "tif".
[[nodiscard]] std::string_view ImageOutputExtension(ImageOutputType type);
// The kind an extension names (case-insensitive, with or without its dot; "jpeg" and "tiff"
// too); nullopt for any other.
[[nodiscard]] std::optional<ImageOutputType> ImageOutputTypeFor(std::string_view extension);

// The settings of one page image export, as the image panel gives them. A plain value.
struct S_ImageExportSettings {
    ImageOutputType type = ImageOutputType::Png;
    std::filesystem::path folder; // where every file goes
    // True: scale by `percent` (100 is one pixel per point); false: to a width or height.
    bool scaleByPercent = true;
    double percent = 100.0;
    bool sizeByWidth = true;
    std::int32_t widthPx = 0;
    std::int32_t heightPx = 0;
    std::int32_t jpegQuality = 85; // 1 to 100
    bool blackAndWhite = false;    // 1-bit pictures (JPEG keeps 8-bit grey)
    bool multipage = false;        // GIF: one animated GIF; TIFF: one multi-page TIFF
    std::int32_t gifSecondsPerPage = 1;
    bool gallery = false; // a gallery page "<title>.htm" beside the images
};

// Bounds of the typed sizes: a percent from 1 to 1000, a side of at most 20,000 pixels (a
// page at 1000 % is 8,500 pixels wide for Letter; 20,000 keeps a page under the bitmap's
// pixel budget at ordinary proportions).
inline constexpr double kMinPercent = 1.0;
inline constexpr double kMaxPercent = 1000.0;
inline constexpr std::int32_t kMaxSidePx = 20000;

// A typed percent: a plain decimal number ("150", "62.5"; blanks around it allowed, nothing
// else), clamped to 1 .. 1000. nullopt for anything that is not such a number.
[[nodiscard]] std::optional<double> ParseTypedPercent(std::string_view text);
// A typed size in pixels: a whole number (blanks around it allowed), clamped to 1 .. 20,000.
// nullopt for anything else (signs, decimals, units, an empty text).
[[nodiscard]] std::optional<std::int32_t> ParseTypedPixels(std::string_view text);

} // namespace Vantrel::QST
