#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Vantrel::Platform::Color {

// Data colour-space signatures of a profile header: four ASCII letters read big-endian.
inline constexpr std::uint32_t kSignatureRGB = 0x52474220;  // "RGB "
inline constexpr std::uint32_t kSignatureCMYK = 0x434D594B; // "CMYK"
inline constexpr std::uint32_t kSignatureGray = 0x47524159; // "GRAY"
inline constexpr std::uint32_t kSignatureLab = 0x4C616220;  // "Lab "
inline constexpr std::uint32_t kSignatureXYZ = 0x58595A20;  // "XYZ "

// An ICC profile read from memory (an embedded profile stream's decoded bytes; never through a
// file), with what its header says: the data colour space and its component count. It keeps a
// copy of the bytes so that transforms can be made from it later. Immutable; any thread.
// Opening never throws for bad bytes: it gives null and logs the library's reason.
class IccProfile {
  public:
    // Embedded profiles are a few hundred bytes to a few megabytes; the largest printer
    // profiles seen stay under 4 MiB. 16 MiB leaves room and keeps a forged stream from
    // making the library allocate its tag tables for a huge input.
    static constexpr std::size_t kMaxProfileBytes = std::size_t{16} << 20;

    // Null when the bytes are empty, longer than maxBytes, or no readable profile.
    [[nodiscard]] static std::unique_ptr<IccProfile>
    OpenFromMemory(std::span<const std::uint8_t> bytes, std::size_t maxBytes = kMaxProfileBytes);

    // Profiles the library builds itself: sRGB, a gray profile with a D50 white point and the
    // given gamma, and a CIE Lab (v4) profile. Used for the device spaces and by tests.
    [[nodiscard]] static std::vector<std::uint8_t> MakeSRGBProfileBytes();
    [[nodiscard]] static std::vector<std::uint8_t> MakeGrayProfileBytes(double gamma);
    [[nodiscard]] static std::vector<std::uint8_t> MakeLabProfileBytes();

    [[nodiscard]] std::uint32_t ColorSpaceSignature() const { return signature; }
    // Components of the data colour space; 0 for a space the library does not know.
    [[nodiscard]] int ComponentCount() const { return components; }
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return bytes; }

  private:
    struct OpenedTag {};

  public:
    // Made by OpenFromMemory only (the tag cannot be named outside this class).
    IccProfile(OpenedTag, std::vector<std::uint8_t> bytes, std::uint32_t signature, int components)
        : bytes(std::move(bytes)), signature(signature), components(components) {}

  private:
    std::vector<std::uint8_t> bytes;
    std::uint32_t signature;
    int components;
};

} // namespace Vantrel::Platform::Color
