/*
 * Converts 8-bit image samples to RGB bytes and gives a space's starting colour. ToRGB8 first
 * compares the sample with the last one converted. On a miss it widens narrow samples, and Convert
 * copies bytes, runs the ICC transform, returns a fixed grey or goes through the space's own
 * formulas. The memo is keyed by input bytes and bit count alone, so it holds only while the
 * colour space converts the same way.
 */
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"

#include "platform/color/IccProfile.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The factors take the largest sample to 255: 3 * 85 for two bits, 15 * 17 for four. The min stops
// a value too large for its bit count from wrapping in the cast.
std::uint8_t Scale(std::uint8_t value, int bitCode) {
    switch (bitCode) {
    case 1:
        return value != 0 ? 255 : 0;
    case 2:
        return static_cast<std::uint8_t>(std::min(value * 85, 255));
    case 4:
        return static_cast<std::uint8_t>(std::min(value * 17, 255));
    default:
        return value;
    }
}

// Undoes PackRGB's layout, with red in the low byte: 0x0000FF gives 255, 0, 0.
std::array<std::uint8_t, 3> Unpack(std::uint32_t colour) {
    return {static_cast<std::uint8_t>(colour & 0xFF),
            static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

// True when the first three sample bytes already are the RGB result. The ICC test must match the
// default case of IccToRGB, or image samples and single colours would differ. Asking Icc() may
// build the transform.
bool CopiesBytes(S_PDF_ColorSpace& space) {
    if (space.typeCode == S_PDF_ColorSpace::kDeviceRGB ||
        space.typeCode == S_PDF_ColorSpace::kCalRGB) {
        return true;
    }
    namespace Color = Platform::Color;
    return space.typeCode == S_PDF_ColorSpace::kICCBased && space.Icc() == nullptr &&
           space.iccSignature != Color::kSignatureCMYK &&
           space.iccSignature != Color::kSignatureGray &&
           space.iccSignature != Color::kSignatureXYZ && space.iccSignature != Color::kSignatureLab;
}

} // namespace

std::unique_ptr<S_PDF_ColorSpaceEntry> S_PDF_ColorSpaceEntry::MakeDevice(std::int32_t typeCode) {
    auto entry = std::make_unique<S_PDF_ColorSpaceEntry>();
    entry->colorSpace = std::make_unique<S_PDF_ColorSpace>();
    // The device formulas read no other field of the colour space, so the defaults do for the
    // rest.
    entry->colorSpace->typeCode = typeCode;
    return entry;
}

std::array<std::uint8_t, 3> S_PDF_ColorSpaceEntry::ToRGB8(
    std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, std::uint8_t c4, int bitCode) {
    const std::array<std::uint8_t, 4> input{c1, c2, c3, c4};
    // The bit count is part of the key because equal bytes differ by depth: 1 widens to 255 at one
    // bit and to 17 at four.
    if (memo.valid && memo.input == input && memo.bitCode == bitCode) {
        return memo.output;
    }
    std::array<std::uint8_t, 4> sample = input;
    // An Indexed sample is a table position, not an intensity: widening index 3 at two bits would
    // ask for entry 255.
    if (colorSpace->typeCode != S_PDF_ColorSpace::kIndexed) {
        for (std::uint8_t& value : sample) {
            value = Scale(value, bitCode);
        }
    }
    memo = {true, input, bitCode, Convert(sample)};
    return memo.output;
}

std::array<std::uint8_t, 3>
S_PDF_ColorSpaceEntry::Convert(const std::array<std::uint8_t, 4>& sample) {
    S_PDF_ColorSpace& space = *colorSpace;
    if (CopiesBytes(space)) {
        return {sample[0], sample[1], sample[2]};
    }
    if (const Platform::Color::IccTransform* icc =
            space.typeCode == S_PDF_ColorSpace::kICCBased ? space.Icc() : nullptr) {
        std::array<std::uint8_t, 3> rgb{};
        // The sample holds four bytes, so this relies on the transform having at most four inputs.
        icc->Convert8(std::span(sample).first(static_cast<std::size_t>(icc->InputComponents())),
                      rgb);
        return rgb;
    }
    if ((space.typeCode == S_PDF_ColorSpace::kSeparation ||
         space.typeCode == S_PDF_ColorSpace::kDeviceN) &&
        !space.tintTransform) {
        // The grey is the same for every sample value, where TintToRGB shades by the first tint.
        // 50 is 0x32, the grey of kUnknownBW.
        const std::uint8_t grey = space.useBWforUnknownColors ? 50 : 205;
        return {grey, grey, grey};
    }
    if (space.typeCode == S_PDF_ColorSpace::kLab) {
        // Image samples of Lab span the default Decode: L 0 to 100, a and b over the Range.
        const auto& r = space.labRange;
        // With a range of -100 to 100, sample 0 gives -100, 255 gives 100, and 128 gives 0.39,
        // which LabToRGB truncates to 0.
        return Unpack(space.LabToRGB(sample[0] * 100.0 / 255.0,
                                     r[0] + sample[1] * (r[1] - r[0]) / 255.0,
                                     r[2] + sample[2] * (r[3] - r[2]) / 255.0));
    }
    if (space.typeCode == S_PDF_ColorSpace::kIndexed) {
        const std::size_t at = 4 * static_cast<std::size_t>(std::min<int>(sample[0], space.hival));
        // The copy skips the base's conversion. A table too short for these three bytes falls
        // through to ToRGB, which gives the unknown colour.
        if (space.base && CopiesBytes(*space.base) && at + 2 < space.lookup.size()) {
            return {space.lookup[at], space.lookup[at + 1], space.lookup[at + 2]};
        }
        return Unpack(space.ToRGB(sample[0], -1.0, -1.0, -1.0));
    }
    return Unpack(
        space.ToRGB(sample[0] / 255.0, sample[1] / 255.0, sample[2] / 255.0, sample[3] / 255.0));
}

std::uint32_t S_PDF_ColorSpaceEntry::InitialColor() {
    S_PDF_ColorSpace& space = *colorSpace;
    switch (space.typeCode) {
    case S_PDF_ColorSpace::kCalRGB:
    case S_PDF_ColorSpace::kDeviceRGB:
    case S_PDF_ColorSpace::kLab:
        return space.ToRGB(0, 0, 0, -1);
    case S_PDF_ColorSpace::kDeviceCMYK:
        // Black is the fourth component; with it at 0 as well the colour would be white.
        return space.ToRGB(0, 0, 0, 1);
    case S_PDF_ColorSpace::kSeparation:
    case S_PDF_ColorSpace::kDeviceN:
        // Tints are subtractive: 1 is full ink and 0 is none.
        return space.ToRGB(1, -1, -1, -1);
    case S_PDF_ColorSpace::kPattern:
        return S_PDF_ColorSpace::kPatternColor;
    case S_PDF_ColorSpace::kICCBased:
        // Packed 0 is black, returned without ToRGB, so selecting an ICC space does not build its
        // transform.
        return 0;
    default:
        return space.ToRGB(0, -1, -1, -1); // gray, CalGray, Indexed
    }
}

} // namespace Vantrel::QST
