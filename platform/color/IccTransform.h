#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Vantrel::Platform::Color {

class IccContext;
class IccProfile;

// A colour transform from a profile's data space (gray, RGB, CMYK or Lab) to sRGB, with the
// perceptual intent, for single colours in floating point and for rows of 8-bit samples. It
// owns its own library context and reads the profile again from the profile's bytes, so it
// does not depend on the IccProfile living on. One thread (the library's transforms keep a
// cache per call site; give each thread its own transform). Never throws for bad profiles:
// ToSRGB gives null.
class IccTransform {
  public:
    // Null when the data space is none of the four or the library cannot link the profile.
    [[nodiscard]] static std::unique_ptr<IccTransform> ToSRGB(const IccProfile& profile);

    ~IccTransform();
    using Handle = std::unique_ptr<void, void (*)(void*)>;
    IccTransform(const IccTransform&) = delete;
    IccTransform& operator=(const IccTransform&) = delete;

    [[nodiscard]] int InputComponents() const { return components; }

    // One colour. Components as a PDF gives them: 0 to 1 for gray, RGB and CMYK; L 0 to 100
    // and a, b about -128 to 127 for Lab. Missing components read as 0, extra ones are ignored.
    // Gives red, green and blue in 0 to 1.
    [[nodiscard]] std::array<double, 3> Convert(std::span<const double> input) const;

    // Whole pixels of 8-bit samples, InputComponents() bytes each (Lab: L scaled to 0-255, a
    // and b offset by 128); writes three bytes per pixel. Only as many pixels as both spans
    // hold are converted.
    void Convert8(std::span<const std::uint8_t> input, std::span<std::uint8_t> rgb) const;

  private:
    struct MadeTag {};

  public:
    IccTransform(MadeTag,
                 std::unique_ptr<IccContext> context,
                 Handle doubles,
                 Handle bytes,
                 std::uint32_t signature,
                 int components);

  private:
    std::unique_ptr<IccContext> context; // outlives both transforms (declared first)
    Handle doubles;                      // library transform for doubles
    Handle bytes;                        // library transform for 8-bit samples
    std::uint32_t signature;
    int components;
};

} // namespace Vantrel::Platform::Color
