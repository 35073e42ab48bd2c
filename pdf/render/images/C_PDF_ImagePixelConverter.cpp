/*
 * Turns rows of packed image samples into ARGB pixels. The constructor checks the format, picks
 * one conversion path and precomputes its tables, so that decoding and, where possible, colour
 * conversion happen once per sample value and not once per pixel. ConvertRow then sends simple
 * rows through direct table loops and the rest through Sample, the colour-key test and Convert.
 * Samples missing at the end of a short row count as 0. Images with more than four components also
 * share a one-pixel memory between calls, so converting changes the object.
 */
#include "pdf/render/images/C_PDF_ImagePixelConverter.h"

#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using Platform::Gfx::Argb;
using Platform::Gfx::MakeArgb;

namespace {

// The range the 8-bit values of a component stand for: what the colour-space entry's
// eight-bit conversion reads (Lab: L 0 to 100, a and b over the Range; others 0 to 1).
std::array<double, 2> NormalRange(const S_PDF_ColorSpace& space, int component) {
    if (space.typeCode == S_PDF_ColorSpace::kLab) {
        const auto& r = space.labRange;
        if (component == 0) {
            return {0.0, 100.0};
        }
        return component == 1 ? std::array<double, 2>{double(r[0]), double(r[1])}
                              : std::array<double, 2>{double(r[2]), double(r[3])};
    }
    return {0.0, 1.0};
}

std::uint8_t ClampByte(double value) {
    // Written as a negation so that NaN gives 0 too, and does not reach the rounding.
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= 255.0 ? 255 : static_cast<std::uint8_t>(std::lround(value));
}

Argb Opaque(const std::array<std::uint8_t, 3>& rgb) {
    return MakeArgb(255, rgb[0], rgb[1], rgb[2]);
}

} // namespace

C_PDF_ImagePixelConverter::C_PDF_ImagePixelConverter(S_PDF_XObject& record,
                                                     S_PDF_ColorSpaceEntry* space,
                                                     int componentCount,
                                                     int bitsPerComponent,
                                                     Argb maskColour,
                                                     bool opaqueBackground)
    : entry(space), components(componentCount), bits(bitsPerComponent) {
    const bool knownBits = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
    // The upper limit matters because raw samples are held in arrays of kMaxComponents.
    if (!knownBits || components < 1 || components > kMaxComponents) {
        return;
    }
    // Tables have at most 256 slots, so a 16-bit sample is looked up by its high byte: 0xABCD uses
    // slot 0xAB.
    lutShift = bits == 16 ? 8 : 0;
    if (record.imageMask != 0) {
        if (components != 1) {
            return;
        }
        path = Path::Mask;
        // Decode [0 1] (the default) paints where the sample is 0, [1 0] where it is 1.
        const bool inverted =
            !record.decode.empty() ? record.decode[0] >= 0.5 : record.decodeInverted != 0;
        // The painted sample is either 0 or the largest one: 1 for 1 bit, 255 for 8 bits, 65535
        // for 16 bits.
        paintSample = static_cast<std::uint16_t>(inverted ? (1U << bits) - 1U : 0U);
        painted = maskColour | 0xFF000000U;
        // Unpainted pixels are opaque white on an opaque background, otherwise white with alpha 0.
        unpainted = opaqueBackground ? 0xFFFFFFFFU : 0x00FFFFFFU;
        maskTable.assign(std::size_t{1} << (bits >= 8 ? 8 : bits), unpainted);
        // A 16-bit mask gets no painted slot. The high byte 0xFF covers 0xFF00 as well as 0xFFFF,
        // so such masks are compared by their full sample in Convert.
        if (bits <= 8) {
            maskTable[paintSample] = painted;
        }
        valid = true;
        return;
    }
    // Checked only after the mask branch, because a mask takes its colour from maskColour and
    // needs no colour space.
    if (entry == nullptr || entry->colorSpace == nullptr) {
        return;
    }
    // A colour key of the wrong length is ignored: the image is drawn opaque.
    if (record.colourKey.size() == static_cast<std::size_t>(2 * components)) {
        colourKey = record.colourKey;
    }
    MakeTables(record);
    valid = true;
}

// Fills one table per component, from sample value to the byte that the colour space reads, and
// then chooses the path. The constructor calls it only after checking the entry, its colour space
// and the component count.
void C_PDF_ImagePixelConverter::MakeTables(S_PDF_XObject& record) {
    S_PDF_ColorSpace& space = *entry->colorSpace;
    const bool indexed = space.typeCode == S_PDF_ColorSpace::kIndexed;
    const int lutSize = bits >= 8 ? 256 : 1 << bits;
    const double maxLut = lutSize - 1;
    const double maxSample = bits == 16 ? 65535.0 : maxLut;
    luts.resize(static_cast<std::size_t>(components));
    for (int c = 0; c < components; ++c) {
        const std::array<double, 2> normal =
            indexed ? std::array<double, 2>{0.0, maxSample} : NormalRange(space, c);
        const auto at = static_cast<std::size_t>(2 * c);
        // A component without a full Decode pair falls back to its normal range, while the
        // components before it keep theirs.
        const bool given = record.decode.size() >= at + 2;
        const double d0 = given ? record.decode[at] : normal[0];
        const double d1 = given ? record.decode[at + 1] : normal[1];
        for (int i = 0; i < lutSize; ++i) {
            // Maps slot 0 to d0 and the last slot to d1. For 2-bit gray, slot 1 gives 1/3 and thus
            // byte 85; with Decode [1 0] it gives 2/3 and byte 170.
            const double value = d0 + i * (d1 - d0) / maxLut;
            luts[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                indexed ? ClampByte(std::min<double>(value, space.hival))
                        : ClampByte((value - normal[0]) * 255.0 / (normal[1] - normal[0]));
        }
    }
    // With one component the final colour depends on one slot alone, so the colour space is asked
    // at most 256 times for the whole image.
    if (components == 1) {
        path = Path::Table;
        table.resize(static_cast<std::size_t>(lutSize));
        for (int i = 0; i < lutSize; ++i) {
            const std::uint8_t v = luts[0][static_cast<std::size_t>(i)];
            table[static_cast<std::size_t>(i)] = space.typeCode == S_PDF_ColorSpace::kDeviceGray
                                                     ? MakeArgb(255, v, v, v)
                                                     : Opaque(entry->ToRGB8(v, 255, 255, 255, 8));
        }
        return;
    }
    if (components == 3 && space.typeCode == S_PDF_ColorSpace::kDeviceRGB) {
        path = Path::Rgb;
    } else if (components <= 4) {
        path = Path::Entry;
    } else {
        path = Path::Many;
        many.resize(static_cast<std::size_t>(components));
    }
}

std::uint64_t C_PDF_ImagePixelConverter::RowBytes(std::int64_t width) const {
    // A negative width counts as 0. Rows end on a byte border: three 4-bit samples are 12 bits and
    // take 2 bytes.
    const auto samples = static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0)) *
                         static_cast<std::uint64_t>(components);
    return (samples * static_cast<std::uint64_t>(bits) + 7) / 8;
}

std::uint16_t C_PDF_ImagePixelConverter::Sample(std::span<const std::uint8_t> row,
                                                std::uint64_t index) const {
    switch (bits) {
    case 8:
        return index < row.size() ? row[index] : 0;
    case 16: {
        const std::uint64_t at = 2 * index;
        // The high byte comes first, and a pair cut in half by the row's end reads as 0.
        return at + 1 < row.size() ? static_cast<std::uint16_t>((row[at] << 8) | row[at + 1]) : 0;
    }
    default: {
        const std::uint64_t bit = index * static_cast<std::uint64_t>(bits);
        const std::uint64_t at = bit / 8;
        if (at >= row.size()) {
            return 0;
        }
        // Samples are packed from the high bits down. For 2-bit samples, index 5 starts at bit 10,
        // which is byte 1 with a shift of 4.
        const auto shift = static_cast<unsigned>(8 - bits - static_cast<int>(bit % 8));
        return static_cast<std::uint16_t>((row[at] >> shift) & ((1U << bits) - 1U));
    }
    }
}

// True when each component lies within its low and high bound, both included. It compares raw
// samples, before Decode, and needs a non-empty colour key.
bool C_PDF_ImagePixelConverter::KeyedOut(
    const std::array<std::uint16_t, kMaxComponents>& raw) const {
    for (int c = 0; c < components; ++c) {
        const auto at = static_cast<std::size_t>(2 * c);
        if (raw[static_cast<std::size_t>(c)] < colourKey[at] ||
            raw[static_cast<std::size_t>(c)] > colourKey[at + 1]) {
            return false;
        }
    }
    return true;
}

Argb C_PDF_ImagePixelConverter::Convert(const std::array<std::uint16_t, kMaxComponents>& raw) {
    const auto lut = [&](int c) {
        return luts[static_cast<std::size_t>(c)][raw[static_cast<std::size_t>(c)] >> lutShift];
    };
    switch (path) {
    case Path::Mask:
        // Compares the full sample without the shift, which keeps 16-bit masks exact.
        return raw[0] == paintSample ? painted : unpainted;
    case Path::Table:
        return table[raw[0] >> lutShift];
    case Path::Rgb:
        return MakeArgb(255, lut(0), lut(1), lut(2));
    case Path::Entry:
        // Components that the image does not have are passed as 255.
        return Opaque(entry->ToRGB8(lut(0), lut(1), components > 2 ? lut(2) : 255,
                                    components > 3 ? lut(3) : 255, 8));
    case Path::Many:
        return ConvertMany(raw);
    }
    return 0;
}

Argb C_PDF_ImagePixelConverter::ConvertMany(const std::array<std::uint16_t, kMaxComponents>& raw) {
    // Runs of equal pixels skip the costly conversion. Comparing the whole arrays works because
    // ConvertRow zeroes the slots beyond the component count and never writes them.
    if (lastValid && raw == lastRaw) {
        return lastPixel;
    }
    for (int c = 0; c < components; ++c) {
        many[static_cast<std::size_t>(c)] =
            luts[static_cast<std::size_t>(c)][raw[static_cast<std::size_t>(c)] >> lutShift] / 255.0;
    }
    const std::uint32_t packed = entry->colorSpace->ToRGB(many);
    lastRaw = raw;
    // The packed colour holds red in its lowest byte, then green, then blue.
    lastPixel = MakeArgb(255, static_cast<std::uint8_t>(packed & 0xFF),
                         static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                         static_cast<std::uint8_t>((packed >> 16) & 0xFF));
    lastValid = true;
    return lastPixel;
}

// Gives the same pixels as Sample followed by Convert, but with one table read each. Callers must
// keep out keyed images and 16-bit masks, whose answer depends on more than the slot.
void C_PDF_ImagePixelConverter::ConvertOneComponentRow(std::span<const std::uint8_t> row,
                                                       std::span<Argb> out) const {
    const std::span<const Argb> pixelOf =
        path == Path::Mask ? std::span<const Argb>(maskTable) : std::span<const Argb>(table);
    if (bits >= 8) {
        // 16-bit samples by their high byte, the first of the pair.
        const std::size_t step = bits == 16 ? 2 : 1;
        const std::size_t whole = std::min(out.size(), row.size() / step);
        for (std::size_t x = 0; x < whole; ++x) {
            out[x] = pixelOf[row[x * step]];
        }
        // Slot 0 is the colour of a missing sample, the value that Sample returns past the row's
        // end.
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(whole), out.end(), pixelOf[0]);
        return;
    }
    const auto width = static_cast<unsigned>(bits);
    const unsigned perByte = 8U / width;
    const unsigned valueMask = (1U << width) - 1U;
    std::size_t x = 0;
    for (std::size_t at = 0; at < row.size() && x < out.size(); ++at) {
        const unsigned byte = row[at];
        // Stops at the last pixel even inside a byte, so padding bits are not drawn. With 2 bits
        // the shifts run 6, 4, 2, 0.
        for (unsigned k = 1; k <= perByte && x < out.size(); ++k, ++x) {
            out[x] = pixelOf[(byte >> (8U - width * k)) & valueMask];
        }
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(x), out.end(), pixelOf[0]);
}

void C_PDF_ImagePixelConverter::ConvertRow(std::span<const std::uint8_t> row, std::span<Argb> out) {
    std::array<std::uint16_t, kMaxComponents> raw{};
    const auto n = static_cast<std::uint64_t>(components);
    const bool keyed = !colourKey.empty();
    // A keyed image cannot take this way, because the key needs the raw sample and the table
    // yields only its colour.
    if ((path == Path::Table || (path == Path::Mask && bits <= 8)) && !keyed) {
        ConvertOneComponentRow(row, out);
        return;
    }
    if (bits == 8 && path == Path::Rgb && !keyed) {
        for (std::size_t x = 0; x < out.size(); ++x) {
            const std::size_t at = 3 * x;
            // A pixel whose three bytes are not all present is drawn as if all of them were 0.
            if (at + 2 >= row.size()) {
                out[x] = MakeArgb(255, luts[0][0], luts[1][0], luts[2][0]);
                continue;
            }
            out[x] = MakeArgb(255, luts[0][row[at]], luts[1][row[at + 1]], luts[2][row[at + 2]]);
        }
        return;
    }
    for (std::size_t x = 0; x < out.size(); ++x) {
        for (std::uint64_t c = 0; c < n; ++c) {
            raw[c] = Sample(row, x * n + c);
        }
        // Keyed-out pixels become white with alpha 0 and skip the colour conversion.
        out[x] = keyed && KeyedOut(raw) ? 0x00FFFFFFU : Convert(raw);
    }
}

} // namespace Vantrel::QST
