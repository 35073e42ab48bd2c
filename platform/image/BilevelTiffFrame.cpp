/*
 * Decodes one page of a one-bit TIFF held in memory into grey pixels, one byte each, 0 for black
 * and 255 for white. libtiff does the parsing and decompression, reaching the bytes through the
 * callbacks below, which share one MemoryTiff as their file position. ReadBilevelTiffFrame opens
 * the file, selects the page, has LayoutOf check its format and size before any pixel memory is
 * allocated, then expands it line by line through a lookup table. Failures end in an empty
 * optional, never a partly filled frame.
 */
#include "platform/image/BilevelTiffFrame.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <tiffio.h>

namespace Vantrel::Platform::Image {

namespace {

// The largest single allocation libtiff may make for a frame: far above the strip and line
// buffers of any page (a 32767-pixel fax line is 4 KB), a bound on what a header can ask for.
constexpr tmsize_t kMaxTiffAllocation = tmsize_t{64} << 20;

// The file as libtiff reads it: the caller's bytes and a read position.
struct MemoryTiff {
    // Not owned: the caller's bytes must stay alive until the TIFF handle is closed.
    std::span<const std::byte> bytes;
    // May lie past the end after a seek; ReadBytes then returns 0.
    std::uint64_t position = 0;
};

// The handle is the MemoryTiff address that OpenInMemory gives to libtiff.
MemoryTiff& FileOf(thandle_t handle) {
    return *static_cast<MemoryTiff*>(handle);
}

// Copies what is left when less than `size` remains: with 10 bytes, position 8 and a request for
// 4, it returns 2. The position test comes first because the unsigned subtraction below would wrap
// for a position past the end.
tmsize_t ReadBytes(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryTiff& file = FileOf(handle);
    if (size <= 0 || file.position >= file.bytes.size()) {
        return 0;
    }
    const std::uint64_t count =
        std::min(static_cast<std::uint64_t>(size), file.bytes.size() - file.position);
    std::memcpy(buffer, file.bytes.data() + file.position, static_cast<std::size_t>(count));
    file.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteNothing(thandle_t /*handle*/, void* /*buffer*/, tmsize_t /*size*/) {
    return 0;
}

// Any `whence` other than SEEK_CUR and SEEK_END counts from the start. From position 100, an
// offset of 2^64 - 20 becomes a step of -20 and lands on 80.
toff_t SeekTo(thandle_t handle, toff_t offset, int whence) {
    MemoryTiff& file = FileOf(handle);
    const auto size = static_cast<std::int64_t>(file.bytes.size());
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<std::int64_t>(file.position);
    } else if (whence == SEEK_END) {
        base = size;
    }
    // libtiff hands a backward step as the offset's two's complement.
    const auto step = static_cast<std::int64_t>(offset);
    // Tests for overflow before adding, as signed overflow is undefined. A refused seek leaves the
    // position as it was; a target beyond the end is accepted.
    if ((step > 0 && base > std::numeric_limits<std::int64_t>::max() - step) || base + step < 0) {
        return static_cast<toff_t>(-1);
    }
    file.position = static_cast<std::uint64_t>(base + step);
    return static_cast<toff_t>(file.position);
}

// TIFFClose calls this, but there is nothing to release, the bytes being the caller's.
int CloseNothing(thandle_t /*handle*/) {
    return 0;
}

toff_t SizeOf(thandle_t handle) {
    return static_cast<toff_t>(FileOf(handle).bytes.size());
}

// Returning 0 tells libtiff that no mapping exists, so it keeps to ReadBytes and SeekTo.
int MapNothing(thandle_t /*handle*/, void** /*base*/, toff_t* /*size*/) {
    return 0;
}

void UnmapNothing(thandle_t /*handle*/, void* /*base*/, toff_t /*size*/) {}

int Silent(TIFF* /*tiff*/,
           void* /*data*/,
           const char* /*module*/,
           const char* /*format*/,
           va_list /*arguments*/) {
    return 1; // handled: libtiff's process-wide handler, which prints, is not called
}

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const noexcept { TIFFOpenOptionsFree(options); }
};
struct TiffClose {
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffClose>;

// The returned handle keeps a pointer to `file`, which must therefore outlive it. The options are
// needed only during the open call and are freed on return. Null means that the options could not
// be allocated or libtiff rejected the data.
TiffHandle OpenInMemory(MemoryTiff& file) {
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (options == nullptr) {
        return nullptr;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Silent, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxTiffAllocation);
    // "m": read through the procedures, never map.
    return TiffHandle(TIFFClientOpenExt("frame", "rm", &file, ReadBytes, WriteNothing, SeekTo,
                                        CloseNothing, SizeOf, MapNothing, UnmapNothing,
                                        options.get()));
}

// Each byte of a bilevel line as its eight pixels, the most significant bit first, for a frame
// that takes 0 for black.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kPixelsOfByte = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            // Bit 7 is the leftmost pixel: 0xA0 gives 255, 0, 255 and then five zeros.
            table[value][bit] = ((value >> (7 - bit)) & 1U) != 0 ? 255 : 0;
        }
    }
    return table;
}();

struct BilevelLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool blackIsOne = false;
};

// Accepts only untiled pages with one sample of one bit per pixel, since the caller reads
// scanlines, which tiled files do not offer. Bit depth and sample count may be missing from the
// file, as TIFF defaults both to 1; width, height and photometric must be present.
std::optional<BilevelLayout> LayoutOf(TIFF* tiff, const ImageLimits& limits) {
    BilevelLayout layout;
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t photometric = 0;
    if (TIFFIsTiled(tiff) != 0 || TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) != 1 ||
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) != 1 ||
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1 || bits != 1 || samples != 1) {
        return std::nullopt;
    }
    if (photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK) {
        return std::nullopt;
    }
    const auto maxSide =
        static_cast<std::uint64_t>(std::min(limits.maxSide, Gfx::Bitmap::kMaxSide));
    const auto maxPixels =
        static_cast<std::uint64_t>(std::min(limits.maxPixels, Gfx::Bitmap::kMaxPixels));
    // The product is taken in 64 bits, since 65536 by 65536 would wrap to 0 in 32 and pass the
    // limit.
    if (layout.width == 0 || layout.height == 0 || layout.width > maxSide ||
        layout.height > maxSide ||
        std::uint64_t{layout.width} * std::uint64_t{layout.height} > maxPixels) {
        return std::nullopt;
    }
    layout.blackIsOne = photometric == PHOTOMETRIC_MINISWHITE;
    return layout;
}

} // namespace

std::optional<GreyFrame>
ReadBilevelTiffFrame(std::span<const std::byte> bytes, int index, const ImageLimits& limits) {
    // Checked before the cast below, which would turn a negative index into a large directory
    // number.
    if (index < 0) {
        return std::nullopt;
    }
    // Declared before `tiff`, so that it is destroyed after it: closing the handle may still use
    // the callbacks.
    MemoryTiff file{bytes};
    const TiffHandle tiff = OpenInMemory(file);
    if (tiff == nullptr || TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(index)) != 1) {
        return std::nullopt;
    }
    const std::optional<BilevelLayout> layout = LayoutOf(tiff.get(), limits);
    const tmsize_t lineBytes = layout ? TIFFScanlineSize(tiff.get()) : 0;
    const std::size_t width = layout ? layout->width : 0;
    // The line buffer must hold one bit per pixel, rounded up to whole bytes: 10 pixels need 2.
    // The expansion loop relies on this to stay inside `line`.
    if (!layout || lineBytes <= 0 || static_cast<std::uint64_t>(lineBytes) < (width + 7) / 8) {
        return std::nullopt;
    }
    GreyFrame frame;
    frame.width = static_cast<int>(layout->width);
    frame.height = static_cast<int>(layout->height);
    frame.pixels.resize(width * layout->height);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    // The table takes 0 for black, so pages where 1 is black have their bits inverted first: 0xF0
    // becomes 0x0F, four black pixels and then four white.
    const std::uint8_t flip = layout->blackIsOne ? 0xFF : 0x00;
    // Lines are read from the top down, the order in which compressed strips decode.
    for (std::uint32_t y = 0; y < layout->height; ++y) {
        if (TIFFReadScanline(tiff.get(), line.data(), y, 0) < 0) {
            return std::nullopt;
        }
        std::uint8_t* out = frame.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; x += 8) {
            const auto& pixels = kPixelsOfByte[static_cast<std::uint8_t>(line[x / 8] ^ flip)];
            // Rows are packed without padding, so the last copy is cut to the pixels left: at
            // width 10 the second step copies 2. A full 8 would spill into the next row, or past
            // the buffer on the last one.
            std::memcpy(out + x, pixels.data(), std::min<std::size_t>(8, width - x));
        }
    }
    return frame;
}

} // namespace Vantrel::Platform::Image
