/*
 * Converts colour components to packed RGB by switching on the space's type code. Device and
 * calibrated spaces use fixed formulas, Lab goes through XYZ, and Indexed and tint spaces work out
 * components for another space and call its ToRGB in turn. ToRGB clears unknownResult first and
 * the nested cases copy the inner space's flag outward, so after a call the flag describes that
 * call's result.
 */
#include "pdf/render/colour/S_PDF_ColorSpace.h"

#include "platform/color/IccProfile.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace Color = Platform::Color;

namespace {

// Truncates instead of rounding: 0.5 becomes 127.5 and gives 127. Values above 1 stop at 255.
std::uint32_t Channel(double value) {
    if (!(value > 0.0)) {
        return 0; // also NaN
    }
    // The tiny bias keeps k / 255 * 255 from truncating to k - 1 through rounding error.
    return static_cast<std::uint32_t>(std::min(value * 255.0 + 1e-7, 255.0));
}

// A power that keeps the sign of its base.
double SignedPow(double v, double e) {
    // std::pow gives NaN for a negative base with a fractional exponent, so the power is taken of
    // the magnitude and the sign put back: -4 with exponent 0.5 gives -2.
    return v >= 0.0 ? std::pow(v, e) : -std::pow(-v, e);
}

// Inverse of the CIE Lab curve: a cube from 6/29 upwards and a straight line below. Both give
// about 0.008856 at the threshold, so dark colours show no step there.
double LabG(double t) {
    return t >= 0.20689655172413793 ? t * t * t : (t - 0.13793103448275862) * 0.12841854934601665;
}

// Truncated into a signed byte: Lab components are read that way, and converted colours
// depend on it.
std::int32_t SignedByte(double value) {
    // The clamp below would pass NaN on, and converting NaN to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // The clamp keeps the 64-bit conversion defined for huge values. The low eight bits then wrap:
    // 127.9 gives 127, but 200 gives -56.
    const auto whole = static_cast<std::int64_t>(std::clamp(std::trunc(value), -1e9, 1e9));
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(whole & 0xFF));
}

} // namespace

std::uint32_t PackRGB(double red, double green, double blue) {
    return Channel(red) | (Channel(green) << 8) | (Channel(blue) << 16);
}

std::uint32_t CmykToRGB(double c, double m, double y, double k) {
    const double black = std::max(k, 0.0);
    // Negative ink counts as none, so the -1.0 that fills missing components adds nothing. Ink 0.3
    // with black 0.5 leaves 0.2.
    auto channel = [black](double ink) { return 1.0 - std::min(1.0, std::max(ink, 0.0) + black); };
    return PackRGB(channel(c), channel(m), channel(y));
}

std::uint32_t XyzToRGB(double x, double y, double z) {
    const double xp = SignedPow(x, 1.1111111111111112);
    const double yp = SignedPow(y, 1.25);
    const double zp = SignedPow(z, 0.9090909090909091);
    const double r = 3.13360257102309 * xp - 1.6168214013565443 * yp - 0.490742404412824 * zp;
    const double g = -0.9786503158825 * xp + 1.916061004125328 * yp + 0.03351290204844009 * zp;
    const double b = 0.07207655781398956 * xp - 0.2290655454722216 * yp + 1.405359496754565 * zp;
    // The matrix can give negative values for colours outside the RGB range; they stay negative
    // here and become 0 when packed.
    return PackRGB(SignedPow(r, 0.625), SignedPow(g, 0.6666666666666666),
                   SignedPow(b, 0.7142857142857143));
}

std::uint32_t S_PDF_ColorSpace::LabToRGB(double l, double a, double b) const {
    // The wrap comes before the clamp, so an L of 200 becomes -56 and ends as 0, not 100.
    const auto lClamped = std::clamp(SignedByte(l), 0, 100);
    // std::clamp needs its low bound first, so min and max order the pair whichever way round
    // labRange holds it.
    const auto aClamped = std::clamp(SignedByte(a), std::min(labRange[0], labRange[1]),
                                     std::max(labRange[0], labRange[1]));
    const auto bClamped = std::clamp(SignedByte(b), std::min(labRange[2], labRange[3]),
                                     std::max(labRange[2], labRange[3]));
    // L 100 with a and b at 0 makes all three terms 1, which gives the white point itself.
    const double fy = (lClamped + 16) / 116.0;
    const double fx = fy + aClamped / 500.0;
    const double fz = fy - bClamped / 200.0;
    return XyzToRGB(LabG(fx) * whitePoint[0], LabG(fy) * whitePoint[1], LabG(fz) * whitePoint[2]);
}

std::uint32_t S_PDF_ColorSpace::ToRGB(double u0, double u1, double u2, double u3) {
    const std::array<double, 4> components{u0, u1, u2, u3};
    return ToRGB(components);
}

std::uint32_t S_PDF_ColorSpace::ToRGB(std::span<const double> components) {
    unknownResult = false;
    // The fixed formulas read these four slots, so extra components are dropped and absent ones
    // stay -1.0. The ICC and tint cases get the whole span instead.
    std::array<double, 4> u{-1.0, -1.0, -1.0, -1.0};
    std::copy_n(components.begin(), std::min<std::size_t>(components.size(), 4), u.begin());
    switch (typeCode) {
    case kDeviceGray:
    case kCalGray:
        return PackRGB(u[0], u[0], u[0]);
    case kDeviceRGB:
    case kCalRGB:
        return PackRGB(u[0], u[1], u[2]);
    case kDeviceCMYK:
    case kCalCMYK:
        return CmykToRGB(u[0], u[1], u[2], u[3]);
    case kLab:
        return LabToRGB(u[0], u[1], u[2]);
    case kICCBased:
        return IccToRGB(components);
    case kIndexed:
        return IndexedToRGB(u[0]);
    case kSeparation:
    case kDeviceN:
        return TintToRGB(components);
    case kPattern:
        return kPatternColor;
    default:
        return Unknown();
    }
}

std::uint32_t S_PDF_ColorSpace::Unknown() {
    // The flag lets a caller tell this grey from a real colour with the same bits.
    unknownResult = true;
    return unknownColorChoice == 1 ? kUnknownLight : kUnknownDark;
}

std::uint32_t S_PDF_ColorSpace::IccToRGB(std::span<const double> components) {
    if (const Color::IccTransform* transform = Icc()) {
        const std::array<double, 3> rgb = transform->Convert(components);
        return PackRGB(rgb[0], rgb[1], rgb[2]);
    }
    std::array<double, 4> u{-1.0, -1.0, -1.0, -1.0};
    std::copy_n(components.begin(), std::min<std::size_t>(components.size(), 4), u.begin());
    // Without a transform the signature picks the formula; one not listed here has its first three
    // components taken as RGB.
    switch (iccSignature) {
    case Color::kSignatureCMYK:
        return CmykToRGB(u[0], u[1], u[2], u[3]);
    case Color::kSignatureGray:
        return PackRGB(u[0], u[0], u[0]);
    case Color::kSignatureLab:
        return LabToRGB(u[0], u[1], u[2]);
    case Color::kSignatureXYZ:
        return XyzToRGB(u[0], u[1], u[2]);
    default:
        return PackRGB(u[0], u[1], u[2]);
    }
}

std::uint32_t S_PDF_ColorSpace::IndexedToRGB(double index) {
    // A hival of 255 needs 1024 bytes. A shorter table, or no base, ends as the unknown colour
    // before an entry is read.
    if (!base || lookup.size() < 4 * (static_cast<std::size_t>(hival) + 1)) {
        return Unknown();
    }
    // Out-of-range indices are clamped, as the file format asks.
    const double clamped =
        std::isnan(index) ? 0.0 : std::clamp(std::trunc(index), 0.0, double(hival));
    const std::size_t at = 4 * static_cast<std::size_t>(clamped);
    // Entries are four bytes wide whatever the base, so an RGB base leaves the fourth value
    // unused.
    const std::array<double, 4> entry{lookup[at] / 255.0, lookup[at + 1] / 255.0,
                                      lookup[at + 2] / 255.0, lookup[at + 3] / 255.0};
    const std::uint32_t colour = base->ToRGB(entry);
    // ToRGB cleared only this space's flag; the base's outcome has to be copied out for the caller
    // to see it.
    unknownResult = base->unknownResult;
    return colour;
}

std::uint32_t S_PDF_ColorSpace::TintToRGB(std::span<const double> tints) {
    if (!tintTransform) {
        if (useBWforUnknownColors) {
            return kUnknownBW;
        }
        // Without a function the first tint alone sets the darkness: 0 is white, 1 is black, and
        // 0.25 gives 191 in each channel.
        const double tint = tints.empty() ? 0.0 : tints.front();
        return PackRGB(1.0 - tint, 1.0 - tint, 1.0 - tint);
    }
    const int count = tintTransform->EvaluateTint(tints);
    if (count <= 0 || !alternate) {
        return Unknown();
    }
    // The outputs belong to the evaluation just made, so they are read after it. Six outputs would
    // pass on the first four.
    const std::uint32_t colour = alternate->ToRGB(
        tintTransform->Outputs().first(static_cast<std::size_t>(std::min(count, 4))));
    unknownResult = alternate->unknownResult;
    return colour;
}

int S_PDF_ColorSpace::ComponentCount() const {
    switch (typeCode) {
    case kDeviceRGB:
    case kCalRGB:
    case kLab:
        return 3;
    case kDeviceCMYK:
    case kCalCMYK:
        return 4;
    case kICCBased:
    case kDeviceN:
        // N starts at 0, so the floor keeps the count at 1 or more.
        return std::max(N, 1);
    default:
        return 1;
    }
}

} // namespace Vantrel::QST
