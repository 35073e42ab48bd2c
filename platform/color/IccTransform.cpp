/*
 * Builds a pair of library transforms from one profile to sRGB and runs colours through them.
 * ToSRGB picks the sample formats from the profile's signature, opens the profile again in a new
 * context, and hands context and transforms to the object it returns. Convert uses the
 * floating-point transform for one colour, Convert8 the 8-bit one for rows. The context has to
 * outlive everything made in it, which sets the order of declaration and of destruction.
 */
#include "platform/color/IccTransform.h"

#include "platform/color/IccContext.h"
#include "platform/color/IccProfile.h"

#include <algorithm>
#include <lcms2.h>
#include <optional>
#include <utility>

namespace Vantrel::Platform::Color {

namespace {

struct Formats {
    cmsUInt32Number doubles;
    cmsUInt32Number bytes;
    int components;
};

// The one list of supported data spaces: any other signature, XYZ for example, gives nothing and
// so makes ToSRGB return null. The component count must agree with both formats, since Convert8
// steps through its input by it.
std::optional<Formats> FormatsFor(std::uint32_t signature) {
    switch (signature) {
    case kSignatureGray:
        return Formats{TYPE_GRAY_DBL, TYPE_GRAY_8, 1};
    case kSignatureRGB:
        return Formats{TYPE_RGB_DBL, TYPE_RGB_8, 3};
    case kSignatureCMYK:
        return Formats{TYPE_CMYK_DBL, TYPE_CMYK_8, 4};
    case kSignatureLab:
        return Formats{TYPE_Lab_DBL, TYPE_Lab_8, 3};
    default:
        return std::nullopt;
    }
}

void DeleteTransform(void* transform) {
    if (transform != nullptr) {
        cmsDeleteTransform(transform);
    }
}

struct ProfileClose {
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileClose>;

// A failed creation gives a null handle, which the caller has to test.
IccTransform::Handle MakeTransform(cmsContext context,
                                   cmsHPROFILE input,
                                   cmsUInt32Number inFormat,
                                   cmsHPROFILE srgb,
                                   cmsUInt32Number outFormat) {
    return {cmsCreateTransformTHR(context, input, inFormat, srgb, outFormat, INTENT_PERCEPTUAL,
                                  cmsFLAGS_NOCACHE),
            DeleteTransform};
}

} // namespace

std::unique_ptr<IccTransform> IccTransform::ToSRGB(const IccProfile& profile) {
    const std::optional<Formats> formats = FormatsFor(profile.ColorSpaceSignature());
    if (!formats) {
        return nullptr;
    }
    // Declared before the profile handles, so on an early return they are closed while the context
    // still exists.
    auto context = std::make_unique<IccContext>();
    const auto lcms = static_cast<cmsContext>(context->Handle());
    const std::span<const std::uint8_t> data = profile.Bytes();
    const ProfileHandle input(
        cmsOpenProfileFromMemTHR(lcms, data.data(), static_cast<cmsUInt32Number>(data.size())));
    const ProfileHandle srgb(cmsCreate_sRGBProfileTHR(lcms));
    if (!input || !srgb) {
        return nullptr;
    }
    Handle doubles = MakeTransform(lcms, input.get(), formats->doubles, srgb.get(), TYPE_RGB_DBL);
    Handle bytes = MakeTransform(lcms, input.get(), formats->bytes, srgb.get(), TYPE_RGB_8);
    if (!doubles || !bytes) {
        return nullptr;
    }
    // The two profiles are closed when this returns; a finished transform no longer needs them.
    // The context moves along with the transforms.
    return std::make_unique<IccTransform>(MadeTag{}, std::move(context), std::move(doubles),
                                          std::move(bytes), profile.ColorSpaceSignature(),
                                          formats->components);
}

IccTransform::IccTransform(MadeTag,
                           std::unique_ptr<IccContext> context,
                           Handle doubles,
                           Handle bytes,
                           std::uint32_t signature,
                           int components)
    : context(std::move(context)), doubles(std::move(doubles)), bytes(std::move(bytes)),
      signature(signature), components(components) {}

IccTransform::~IccTransform() {
    // The transforms were made in the context: they go before it does.
    doubles.reset();
    bytes.reset();
}

std::array<double, 3> IccTransform::Convert(std::span<const double> input) const {
    // Four slots fit the widest space, CMYK. A gray 0.5 becomes {0.5, 0, 0, 0}, and the library
    // reads only as many values as the format names.
    std::array<double, 4> in{};
    std::copy_n(input.begin(), std::min<std::size_t>(input.size(), in.size()), in.begin());
    if (signature == kSignatureCMYK) {
        // The library's floating-point CMYK is ink percentage.
        for (double& ink : in) {
            // Input is 0 to 1, so 0.25 becomes 25. Other spaces go in unscaled, Lab in its natural
            // ranges.
            ink *= 100.0;
        }
    }
    std::array<double, 3> out{};
    cmsDoTransform(doubles.get(), in.data(), out.data(), 1);
    // Floating-point results may fall outside 0 to 1 for colours that sRGB cannot show, such as a
    // strong Lab green.
    for (double& value : out) {
        value = std::clamp(value, 0.0, 1.0);
    }
    return out;
}

void IccTransform::Convert8(std::span<const std::uint8_t> input,
                            std::span<std::uint8_t> rgb) const {
    const auto width = static_cast<std::size_t>(components);
    // Rounds both spans down to whole pixels: 10 CMYK bytes and room for 7 output bytes give
    // min(2, 2) = 2 pixels. The width is 1, 3 or 4, so it never divides by zero.
    std::size_t pixels = std::min(input.size() / width, rgb.size() / 3);
    // The library counts pixels in 32 bits: hand over long rows in pieces.
    constexpr std::size_t kChunk = std::size_t{1} << 24;
    for (std::size_t done = 0; pixels > 0;) {
        // For 20,000,000 pixels the pieces are 16,777,216 and 3,222,784; done counts pixels, so
        // each span scales it by its own bytes per pixel.
        const std::size_t count = std::min(pixels, kChunk);
        cmsDoTransform(bytes.get(), input.data() + done * width, rgb.data() + done * 3,
                       static_cast<cmsUInt32Number>(count));
        done += count;
        pixels -= count;
    }
}

} // namespace Vantrel::Platform::Color
