/*
 * Turns the bytes of a profile into an immutable IccProfile, and builds a few standard profiles as
 * bytes. Opening checks the length, lets the library parse the data in a context that lives for
 * one call, then keeps a copy of the bytes and two facts from the header. The builders go the
 * other way, from a library profile through SaveToMemory to bytes. In both directions a library
 * profile must be closed before its context is deleted.
 */
#include "platform/color/IccProfile.h"

#include "common/Log.h"
#include "platform/color/IccContext.h"

#include <algorithm>
#include <lcms2.h>
#include <limits>
#include <utility>

namespace Vantrel::Platform::Color {

namespace {

// The 128-byte header plus the tag count: anything shorter cannot be a profile.
constexpr std::size_t kMinProfileBytes = 132;

struct ProfileClose {
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileClose>;

cmsContext ContextOf(const IccContext& context) {
    return static_cast<cmsContext>(context.Handle());
}

// Takes ownership of raw, null included, so it is closed on every return. The library is asked
// twice: without a buffer it reports the size, then it fills a buffer of that size. An empty
// result means failure.
std::vector<std::uint8_t> SaveToMemory(cmsHPROFILE raw) {
    const ProfileHandle profile(raw);
    if (!profile) {
        return {};
    }
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) {
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

} // namespace

std::unique_ptr<IccProfile> IccProfile::OpenFromMemory(std::span<const std::uint8_t> bytes,
                                                       std::size_t maxBytes) {
    // The library takes a 32-bit length, so this cap keeps the cast below exact even when maxBytes
    // is larger.
    const std::size_t cap =
        std::min<std::size_t>(maxBytes, std::numeric_limits<cmsUInt32Number>::max());
    if (bytes.size() < kMinProfileBytes || bytes.size() > cap) {
        Common::LogMessage(Common::LogLevel::Warning, "colour profile: size out of bounds");
        return nullptr;
    }
    const IccContext context;
    const ProfileHandle profile(cmsOpenProfileFromMemTHR(
        ContextOf(context), bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!profile) {
        return nullptr;
    }
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    const cmsInt32Number channels = cmsChannelsOfColorSpace(space);
    return std::make_unique<IccProfile>(
        OpenedTag{}, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
        static_cast<std::uint32_t>(space), channels > 0 ? channels : 0);
}

std::vector<std::uint8_t> IccProfile::MakeSRGBProfileBytes() {
    const IccContext context;
    return SaveToMemory(cmsCreate_sRGBProfileTHR(ContextOf(context)));
}

std::vector<std::uint8_t> IccProfile::MakeGrayProfileBytes(double gamma) {
    const IccContext context;
    cmsToneCurve* curve = cmsBuildGamma(ContextOf(context), gamma);
    if (curve == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> bytes =
        SaveToMemory(cmsCreateGrayProfileTHR(ContextOf(context), cmsD50_xyY(), curve));
    // The profile was given its own copy of the curve, so this one still has to be freed here.
    cmsFreeToneCurve(curve);
    return bytes;
}

std::vector<std::uint8_t> IccProfile::MakeLabProfileBytes() {
    const IccContext context;
    return SaveToMemory(cmsCreateLab4ProfileTHR(ContextOf(context), nullptr));
}

} // namespace Vantrel::Platform::Color
