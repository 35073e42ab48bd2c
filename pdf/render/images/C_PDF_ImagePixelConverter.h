#pragma once

#include "platform/gfx/GfxTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

struct S_PDF_XObject;

struct S_PDF_ColorSpaceEntry;

// Turns rows of an image's packed samples into ARGB pixels: samples of 1, 2, 4, 8 or 16 bits
// (16-bit samples by their high byte), mapped through the image's Decode array (or the colour
// space's default range) and converted through its colour space (device spaces directly,
// one-component spaces and Indexed through a table made once, others through the colour-space
// entry with its one-pixel memo, DeviceN of more than four inks through its tint transform). An
// image mask paints the mask colour where its sample says so; a colour-key Mask makes the
// samples inside its ranges transparent. Borrows the record and its colour-space entry for its
// life. One thread. Never throws except std::bad_alloc.
class C_PDF_ImagePixelConverter {
  public:
    // `space` is the colour space to convert through (the record's, or one that a decoder's
    // output implies). `components` and `bits` describe the samples as they are (the record's
    // values, or what a decoder gave). Not Valid when they cannot be converted (no colour space, no
    // components, more than 32, or another bit depth).
    C_PDF_ImagePixelConverter(S_PDF_XObject& record,
                              S_PDF_ColorSpaceEntry* space,
                              int components,
                              int bits,
                              Platform::Gfx::Argb maskColour,
                              bool opaqueBackground);

    [[nodiscard]] bool Valid() const { return valid; }
    // Bytes of one row of `width` pixels, rounded up to whole bytes (64-bit, unchecked input).
    [[nodiscard]] std::uint64_t RowBytes(std::int64_t width) const;
    // Converts the first out.size() pixels of a row; pixels past the row's bytes read as 0.
    void ConvertRow(std::span<const std::uint8_t> row, std::span<Platform::Gfx::Argb> out);

    static constexpr int kMaxComponents = 32;

  private:
    void MakeTables(S_PDF_XObject& record);
    // One-component rows without a colour key: each sample looked up in its table.
    void ConvertOneComponentRow(std::span<const std::uint8_t> row,
                                std::span<Platform::Gfx::Argb> out) const;
    [[nodiscard]] std::uint16_t Sample(std::span<const std::uint8_t> row,
                                       std::uint64_t index) const;
    [[nodiscard]] Platform::Gfx::Argb Convert(const std::array<std::uint16_t, kMaxComponents>& raw);
    [[nodiscard]] Platform::Gfx::Argb
    ConvertMany(const std::array<std::uint16_t, kMaxComponents>& raw);
    [[nodiscard]] bool KeyedOut(const std::array<std::uint16_t, kMaxComponents>& raw) const;

    enum class Path : std::uint8_t { Mask, Table, Rgb, Entry, Many };

    S_PDF_ColorSpaceEntry* entry = nullptr;
    int components = 0;
    int bits = 0;
    int lutShift = 0; // 8 for 16-bit samples, whose high byte indexes the tables
    bool valid = false;
    Path path = Path::Entry;
    Platform::Gfx::Argb painted = 0;                 // image masks: the paint
    Platform::Gfx::Argb unpainted = 0;               // and the background
    std::uint16_t paintSample = 0;                   // the mask sample that paints
    std::vector<std::array<std::uint8_t, 256>> luts; // per component: sample to 8-bit value
    std::vector<Platform::Gfx::Argb> table;          // one-component spaces: sample to pixel
    std::vector<Platform::Gfx::Argb> maskTable;      // image masks: sample to paint or background
    std::vector<std::int32_t> colourKey;
    std::vector<double> many; // scratch of the DeviceN path
    std::array<std::uint16_t, kMaxComponents> lastRaw{};
    Platform::Gfx::Argb lastPixel = 0;
    bool lastValid = false;
};

} // namespace Vantrel::QST
