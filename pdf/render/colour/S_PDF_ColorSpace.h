#pragma once

#include "pdf/render/colour/C_PDF_FunctionSet.h"
#include "pdf/render/colour/S_PDF_IccTransform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantrel::QST {

// Packs three values in 0 to 1 (clamped; NaN reads as 0) into the GDI layout: red in bits 0-7,
// green 8-15, blue 16-23, each value times 255 truncated.
[[nodiscard]] std::uint32_t PackRGB(double red, double green, double blue);

// One parsed colour space and its conversion of component values to a packed RGB colour.
// Made by C_PDF_ColorSpaceParser; owns its Indexed base and lookup table and its tint transform
// with the alternate space it feeds, and shares its ICC transform with the document's other
// spaces of the same profile. After parsing only the unknown-colour choice and the
// unknown-result flag change (and the ICC transform is made on the first conversion). One
// thread. ToRGB never throws.
struct S_PDF_ColorSpace {
    static constexpr std::int32_t kCalCMYK = 1;
    static constexpr std::int32_t kCalRGB = 10;
    static constexpr std::int32_t kCalGray = 11;
    static constexpr std::int32_t kLab = 12;
    static constexpr std::int32_t kICCBased = 13;
    static constexpr std::int32_t kDeviceRGB = 20;
    static constexpr std::int32_t kDeviceCMYK = 21;
    static constexpr std::int32_t kDeviceGray = 22;
    static constexpr std::int32_t kDefaultRGB = 23; // tint alternates converted as unknown
    static constexpr std::int32_t kDefaultCMYK = 24;
    static constexpr std::int32_t kDefaultGray = 25;
    static constexpr std::int32_t kSeparation = 30;
    static constexpr std::int32_t kDeviceN = 31;
    static constexpr std::int32_t kIndexed = 32;
    static constexpr std::int32_t kPattern = 33;

    static constexpr std::uint32_t kPatternColor = 0xDCDCDC;
    static constexpr std::uint32_t kUnknownLight = 0xE6E6E6;
    static constexpr std::uint32_t kUnknownDark = 0x646464;
    static constexpr std::uint32_t kUnknownBW = 0x323232;

    // The colour of components u0..u3 (-1.0 for those the caller does not have).
    [[nodiscard]] std::uint32_t ToRGB(double u0, double u1, double u2, double u3);
    [[nodiscard]] std::uint32_t ToRGB(std::span<const double> components);

    // Components one colour of this space has (1 for Indexed, Separation and Pattern).
    [[nodiscard]] int ComponentCount() const;

    // The Lab formulas and fixed XYZ-to-RGB path, with this space's white point and range.
    [[nodiscard]] std::uint32_t LabToRGB(double l, double a, double b) const;

    std::int32_t N = 0; // components of an ICC profile, or of a DeviceN
    std::unique_ptr<C_PDF_FunctionSet> tintTransform;
    std::uint32_t iccSignature = 0;
    std::int32_t typeCode = kDeviceGray;
    std::array<double, 3> whitePoint{-1.0, 1.0, -1.0};
    std::array<std::int32_t, 4> labRange{-100, 100, -100, 100};
    std::int32_t hival = 0;
    std::uint8_t unknownColorChoice = 1; // 1 light grey, 0 dark
    bool unknownResult = false;
    bool useBWforUnknownColors = false;          // the conversion option, copied when parsed
    std::unique_ptr<S_PDF_ColorSpace> base;      // Indexed base
    std::unique_ptr<S_PDF_ColorSpace> alternate; // Separation and DeviceN alternate
    std::vector<std::uint8_t> lookup;            // Indexed: 256 entries of 4 bytes
    std::shared_ptr<S_PDF_IccTransform> icc;     // ICCBased with a readable profile

    // The ICC transform to sRGB, made on the first call; null without a profile or when the
    // library cannot link it (colours are then classified by signature).
    [[nodiscard]] Platform::Color::IccTransform* Icc() { return icc ? icc->Get() : nullptr; }

  private:
    [[nodiscard]] std::uint32_t Unknown();
    [[nodiscard]] std::uint32_t TintToRGB(std::span<const double> tints);
    [[nodiscard]] std::uint32_t IccToRGB(std::span<const double> components);
    [[nodiscard]] std::uint32_t IndexedToRGB(double index);
};

// CMYK by the plain subtractive formula: each channel 1 - min(1, ink + black).
[[nodiscard]] std::uint32_t CmykToRGB(double c, double m, double y, double k);
// CIE XYZ through fixed powers and a fixed matrix; converted colours depend on these numbers.
[[nodiscard]] std::uint32_t XyzToRGB(double x, double y, double z);

} // namespace Vantrel::QST
