/*
 * Picks a grid of output cells, converts and averages the image's samples onto it, then multiplies
 * in the alpha of a mask. The grid is settled first and handed to both the image and its mask, so
 * two sources of different sizes give planes of the same size. Samples are obtained before any
 * spans are worked out, because a JPEG may come out of its decoder smaller than the record says.
 * Ordinary failures travel back as an ImageBitmapFailure, while a failed allocation is thrown
 * through the helpers and turned into one at the outermost function.
 */
#include "pdf/render/images/CreateBitmapFromImageRecord.h"

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "pdf/render/images/C_PDF_ImagePixelConverter.h"
#include "pdf/render/images/DecodeJpegImage.h"
#include "pdf/render/images/ImageSampleLayout.h"
#include "pdf/render/images/ReadJpxAlpha.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <optional>

namespace Vantrel::QST {

using Platform::Gfx::Argb;
using Platform::Gfx::Bitmap;

namespace {

// Sides above this are always reduced: a bitmap of 6,600 x 6,600 pixels stays within what the
// graphics layer holds in one bitmap (Bitmap::kMaxPixels), and no page needs more to look right.
constexpr std::int32_t kReduceAbove = 6600;

// The reduction factor of one side: side / (side / 10 + 1000), integer inner division, at least
// 1: a side of 20,000 pixels becomes 3,000 and one of 6,601 becomes 1,660.
double SideFactor(std::int32_t side) {
    // The floor of 1 matters for small sides when a request asks for reduction: 1,000 / 1,100 is
    // below 1 and would enlarge the image.
    return std::max(1.0, side / static_cast<double>(side / 10 + 1000));
}

// The device footprint's factor: whole blocks only, so averaging stays a plain box.
double DeviceFactor(std::int32_t side, std::int64_t device) {
    // An unknown footprint, or one less than twice as coarse as the image, leaves the side alone.
    // With 1,000 samples over 300 device pixels the factor is floor(3.33) = 3, which gives 333
    // cells, still no coarser than the device.
    if (device <= 0 || side < 2 * device) {
        return 1.0;
    }
    return std::floor(static_cast<double>(side) / static_cast<double>(device));
}

// The reduced image and the part of it that becomes the bitmap.
struct S_Grid {
    // The reduced size describes the whole image, and the start and size below it a window in
    // those same cells. Spans are therefore computed from the reduced size, while buffers are
    // sized from width and height.
    std::int32_t reducedWidth = 0;
    std::int32_t reducedHeight = 0;
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Empty when the record has no size or the visible part covers no whole cell, which the caller
// reports as BadSize.
std::optional<S_Grid> GridFor(const S_PDF_XObject& record, const S_ImageBitmapRequest& request) {
    const S_ImageReduction reduced = ImageReductionFor(record, request);
    if (reduced.width <= 0 || reduced.height <= 0) {
        return std::nullopt;
    }
    S_Grid grid{reduced.width, reduced.height, 0, 0, reduced.width, reduced.height};
    if (const std::array<float, 4>* part = request.visiblePart) {
        // The extra half cell keeps truncation from losing a cell when a fraction is stored
        // slightly too low: cell 25 of 100, as 0.25, gives 25.125 and so 25, and a fraction of 1
        // gives 100.5 and so 100.
        const double w = reduced.width + 0.5;
        const double h = reduced.height + 0.5;
        const auto at = [](double v) {
            // Clamped while still a double, since converting an out-of-range double to an integer
            // is undefined.
            return static_cast<std::int32_t>(std::clamp(v, 0.0, double(kReduceAbove) * 8));
        };
        // The start is held to the last cell, and the size below to what remains after it, so the
        // window stays inside the reduced image.
        grid.startColumn = std::min(at((*part)[0] * w), reduced.width - 1);
        grid.startRow = std::min(at((*part)[1] * h), reduced.height - 1);
        grid.width = std::min(at((*part)[2] * w), reduced.width - grid.startColumn);
        grid.height = std::min(at((*part)[3] * h), reduced.height - grid.startRow);
    }
    if (grid.width <= 0 || grid.height <= 0) {
        return std::nullopt;
    }
    return grid;
}

// The samples of one image as they are read: the record's decoded bytes, or a JPEG decoded now
// (scaled down by the decoder when the grid is much coarser).
struct S_Samples {
    // Points into the record's decoded bytes or into `jpeg` below, just as `space` may point to
    // `ownSpace`. This object must therefore outlive whatever reads through them.
    std::span<const std::uint8_t> data;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int components = 0;
    int bits = 0;
    S_PDF_ColorSpaceEntry* space = nullptr;
    S_JpegImage jpeg;
    std::unique_ptr<S_PDF_ColorSpaceEntry> ownSpace;
};

// Takes the smaller of the two whole ratios so that neither side is decoded coarser than the grid.
// An image of 4,000 x 3,000 on a grid of 500 x 400 has ratios 8 and 7, so it is scaled by 4 and
// the averaging does the rest.
int JpegScaleFor(const S_PDF_XObject& image, const S_Grid& grid) {
    const std::int64_t across = image.width / std::max(grid.reducedWidth, 1);
    const std::int64_t down = image.height / std::max(grid.reducedHeight, 1);
    const std::int64_t whole = std::min(across, down);
    for (const int d : {8, 4, 2}) {
        if (whole >= d) {
            return d;
        }
    }
    return 1;
}

std::int32_t DeviceSpaceFor(int components) {
    switch (components) {
    case 3:
        return S_PDF_ColorSpace::kDeviceRGB;
    case 4:
        return S_PDF_ColorSpace::kDeviceCMYK;
    default:
        return S_PDF_ColorSpace::kDeviceGray;
    }
}

// The colour components of decoded JPEG 2000 samples: the codestream's count includes an alpha
// channel, which the decoder leaves out, so whole pixels of the data tell how many there are.
int JpxColourComponents(const S_PDF_XObject& image, int bits, int fromHeader) {
    // For 100 x 100 pixels at 8 bits, 30,000 bytes mean three components even if the header counts
    // four. A size that is not whole pixels, or a count with no device space such as two, falls
    // back to the header's count.
    const auto pixelBytes = static_cast<std::uint64_t>(image.width) *
                            static_cast<std::uint64_t>(image.height) *
                            static_cast<std::uint64_t>(bits / 8);
    if (pixelBytes == 0 || image.decoded.size() % pixelBytes != 0) {
        return fromHeader;
    }
    const std::uint64_t components = image.decoded.size() / pixelBytes;
    return components == 1 || components == 3 || components == 4 ? static_cast<int>(components)
                                                                 : fromHeader;
}

// Fills `out` from the record first, then overwrites what the JPEG 2000 or JPEG decoder decides
// differently. `out` keeps ownership of anything made here.
ImageBitmapFailure
ReadSamples(S_PDF_XObject& image, const S_Grid& grid, const S_PDF_Limits& limits, S_Samples& out) {
    const S_ImageSampleLayout layout = ImageSampleLayout(image);
    out.space = image.colorSpace;
    out.components = layout.components;
    out.bits = layout.bits;
    out.width = image.width;
    out.height = image.height;
    if (layout.fromJpx) {
        out.bits = layout.bits > 8 ? 16 : 8; // the decoder gives whole bytes per sample
        out.components = JpxColourComponents(image, out.bits, layout.components);
        // The record's colour space is replaced by a device space matching the count just found,
        // so the converter's components and space agree.
        out.ownSpace = S_PDF_ColorSpaceEntry::MakeDevice(DeviceSpaceFor(out.components));
        out.space = out.ownSpace.get();
    }
    if (image.encoding != S_PDF_XObject::Encoding::Jpeg) {
        out.data = image.decoded;
        return ImageBitmapFailure::None;
    }
    // The tighter of the stream limit and four bytes per permitted pixel, raised to 0 so that a
    // negative limit does not wrap to a huge size_t.
    const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(
        0, std::min<std::int64_t>(limits.maxDecodedBytesPerStream, limits.maxImagePixels * 4)));
    if (image.dictionary == nullptr ||
        !DecodeJpegImage(image.dictionary->Payload(), layout.components, JpegScaleFor(image, grid),
                         cap, out.jpeg)) {
        return ImageBitmapFailure::JpegFailed;
    }
    out.data = out.jpeg.samples;
    // The decoder may have scaled the image down, so rows and spans must be measured by its size
    // from here on.
    out.width = out.jpeg.width;
    out.height = out.jpeg.height;
    out.bits = 8;
    return ImageBitmapFailure::None;
}

// Source columns (or rows) [first, last) that make output column (row) i of a side of
// `reduced` cells over `source` samples: whole blocks when reducing, one sample when enlarging.
struct S_Span {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
S_Span SpanOf(std::int64_t i, std::int64_t reduced, std::int64_t source) {
    // Ten samples over three cells give [0, 3), [3, 6) and [6, 10), without gaps or overlaps. Two
    // samples over four cells give 0, 0, 1, 1, because `last` is raised to at least first + 1.
    // `source` must be at least 1, or the clamp bounds would be reversed.
    const std::int64_t first = std::min(i * source / reduced, source - 1);
    const std::int64_t last = std::clamp((i + 1) * source / reduced, first + 1, source);
    return {first, last};
}

// Sums of premultiplied channels over one output row.
struct S_Sums {
    std::uint64_t a = 0;
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;
    std::uint64_t n = 0;
};

// Colour is weighted by alpha, so a transparent pixel adds to the count but not to the colour.
void Add(S_Sums& s, Argb p) {
    const std::uint64_t a = Platform::Gfx::AlphaOf(p);
    s.a += a;
    s.r += Platform::Gfx::RedOf(p) * a;
    s.g += Platform::Gfx::GreenOf(p) * a;
    s.b += Platform::Gfx::BlueOf(p) * a;
    ++s.n;
}

// Colour is divided by the alpha sum and alpha by the pixel count. One opaque red and one
// transparent pixel give alpha 255 / 2 = 127 with red still 255, so edges do not darken.
Argb Average(const S_Sums& s) {
    // With no alpha there is no colour to recover and the division below would be by zero, so the
    // cell becomes transparent white.
    if (s.a == 0) {
        return 0x00FFFFFFU;
    }
    const auto channel = [&](std::uint64_t v) { return static_cast<std::uint8_t>(v / s.a); };
    return Platform::Gfx::MakeArgb(static_cast<std::uint8_t>(s.a / s.n), channel(s.r), channel(s.g),
                                   channel(s.b));
}

// Builds the output plane row by row from the source rows that each output row spans, remembering
// the last converted row so that repeats cost no second conversion. It holds references, so the
// samples, converter and grid must outlive it.
class PlaneMaker {
  public:
    PlaneMaker(const S_Samples& samples, C_PDF_ImagePixelConverter& converter, const S_Grid& grid)
        : samples(samples), converter(converter), grid(grid),
          rowBytes(converter.RowBytes(samples.width)),
          completeRows(rowBytes > 0 ? samples.data.size() / rowBytes : 0),
          row(static_cast<std::size_t>(samples.width)) {}

    std::vector<Argb> Make() {
        const auto width = static_cast<std::size_t>(grid.width);
        std::vector<Argb> out(width * static_cast<std::size_t>(grid.height));
        // Column spans are the same for every row, so they are worked out once.
        std::vector<S_Span> columns(width);
        bool single = true;
        for (std::size_t c = 0; c < width; ++c) {
            columns[c] =
                SpanOf(std::int64_t(c) + grid.startColumn, grid.reducedWidth, samples.width);
            single = single && columns[c].last == columns[c].first + 1;
        }
        // Every column its own source column: rows are converted straight into the plane.
        const bool direct = single && grid.startColumn == 0 && grid.width == samples.width;
        std::vector<S_Sums> sums;
        for (std::int32_t r = 0; r < grid.height; ++r) {
            const S_Span rows = SpanOf(r + grid.startRow, grid.reducedHeight, samples.height);
            const std::span<Argb> target =
                std::span(out).subspan(static_cast<std::size_t>(r) * width, width);
            if (direct && rows.last == rows.first + 1) {
                ConvertInto(rows.first, target);
                continue;
            }
            // One source row and one source column per cell: pixels are picked from the converted
            // row without averaging, which also serves a cropped or enlarged source.
            if (single && rows.last == rows.first + 1) {
                const std::span<const Argb> source = Row(rows.first);
                for (std::size_t c = 0; c < width; ++c) {
                    target[c] = source[static_cast<std::size_t>(columns[c].first)];
                }
                continue;
            }
            // Clears the sums left by the previous output row while reusing their storage.
            sums.assign(width, {});
            for (std::int64_t y = rows.first; y < rows.last; ++y) {
                const std::span<const Argb> source = Row(y);
                for (std::size_t c = 0; c < width; ++c) {
                    for (auto x = static_cast<std::size_t>(columns[c].first);
                         x < static_cast<std::size_t>(columns[c].last); ++x) {
                        Add(sums[c], source[x]);
                    }
                }
            }
            for (std::size_t c = 0; c < width; ++c) {
                target[c] = Average(sums[c]);
            }
        }
        return out;
    }

  private:
    // The source row that row y reads: rows past the data repeat the last complete one.
    [[nodiscard]] std::uint64_t SourceIndex(std::int64_t y) const {
        // With 60 complete rows of an image 100 high, row 75 reads row 59, and a partial row 60 is
        // passed over. With no complete row, index 0 is used, so whatever bytes exist are still
        // read.
        return completeRows == 0 ? 0 : std::min<std::uint64_t>(std::uint64_t(y), completeRows - 1);
    }

    // The span is shorter than a row only when the data holds no complete row, and empty when
    // there is no data; the converter reads the absent samples as 0.
    [[nodiscard]] std::span<const std::uint8_t> SourceBytes(std::uint64_t index) const {
        const std::uint64_t start = index * rowBytes;
        return start < samples.data.size()
                   ? samples.data.subspan(
                         start, std::min<std::uint64_t>(rowBytes, samples.data.size() - start))
                   : std::span<const std::uint8_t>();
    }

    // Source row y converted.
    std::span<const Argb> Row(std::int64_t y) {
        // The result views the shared `row` buffer, so it holds good only until a call for a
        // different source row. The initial `converted` value matches no real index, which forces
        // the first conversion.
        const std::uint64_t index = SourceIndex(y);
        if (index != converted) {
            converter.ConvertRow(SourceBytes(index), row);
            converted = index;
        }
        return row;
    }

    // Source row y converted into `target` (a row of the plane as wide as the source); a row
    // that repeats the one before is copied from it.
    void ConvertInto(std::int64_t y, std::span<Argb> target) {
        // `directRow` views an earlier row of the plane being built, so that plane must not be
        // resized while rows are added.
        const std::uint64_t index = SourceIndex(y);
        if (index == directIndex && !directRow.empty()) {
            std::copy(directRow.begin(), directRow.end(), target.begin());
        } else {
            converter.ConvertRow(SourceBytes(index), target);
        }
        directIndex = index;
        directRow = target;
    }

    const S_Samples& samples;
    C_PDF_ImagePixelConverter& converter;
    const S_Grid& grid;
    std::uint64_t rowBytes;
    std::uint64_t completeRows;
    std::vector<Argb> row;
    std::uint64_t converted = ~std::uint64_t{0};
    std::span<const Argb> directRow;
    std::uint64_t directIndex = ~std::uint64_t{0};
};

// Used for the image and for its mask alike. An empty result comes with the reason in `failure`.
std::optional<std::vector<Argb>> MakePlane(S_PDF_XObject& image,
                                           const S_Grid& grid,
                                           Argb maskColour,
                                           bool opaqueBackground,
                                           const S_PDF_Limits& limits,
                                           ImageBitmapFailure& failure) {
    // The product is taken in 64 bits, so two large sides cannot overflow before the limit is
    // tested. This comes before any decoding.
    if (image.width <= 0 || image.height <= 0 ||
        std::int64_t{image.width} * image.height > limits.maxImagePixels) {
        failure = ImageBitmapFailure::BadSize;
        return std::nullopt;
    }
    S_Samples samples;
    failure = ReadSamples(image, grid, limits, samples);
    if (failure != ImageBitmapFailure::None) {
        return std::nullopt;
    }
    C_PDF_ImagePixelConverter converter(image, samples.space, samples.components, samples.bits,
                                        maskColour, opaqueBackground);
    // Spans need at least one source row and column, and PlaneMaker needs a nonzero row length to
    // find the rows, so both are settled before it is built.
    if (!converter.Valid() || samples.width <= 0 || samples.height <= 0 ||
        converter.RowBytes(samples.width) == 0) {
        failure = ImageBitmapFailure::NoColours;
        return std::nullopt;
    }
    return PlaneMaker(samples, converter, grid).Make();
}

// The soft mask's gray, where the stencil mask paints, or the alpha channel of the image's own
// JPEG 2000 data becomes the pixels' alpha.
void ApplyMasks(S_PDF_XObject& record,
                const S_Grid& grid,
                const S_PDF_Limits& limits,
                std::vector<Argb>& pixels) {
    ImageBitmapFailure ignored = ImageBitmapFailure::None;
    // A soft mask wins over a stencil mask, and alpha inside the JPEG 2000 data is looked for only
    // when the record has neither.
    S_PDF_XObject* mask = record.softMask ? record.softMask.get() : record.stencilMask.get();
    std::unique_ptr<S_PDF_ColorSpaceEntry> grayForAlpha;
    S_PDF_XObject alphaInData;
    if (mask == nullptr) {
        std::optional<std::vector<std::uint8_t>> alpha = ReadJpxAlpha(
            record,
            static_cast<std::size_t>(std::max<std::int64_t>(0, limits.maxDecodedBytesPerStream)));
        if (!alpha) {
            return;
        }
        // The alpha bytes are dressed as an 8-bit gray image of the record's size, so they pass
        // through the same conversion and averaging as a real soft mask. The record borrows its
        // colour space from `grayForAlpha`, which must live as long.
        alphaInData.kind = S_PDF_XObject::Kind::Image;
        alphaInData.width = record.width;
        alphaInData.height = record.height;
        alphaInData.bitsPerComponent = 8;
        alphaInData.decoded = std::move(*alpha);
        alphaInData.length = static_cast<std::int64_t>(alphaInData.decoded.size());
        grayForAlpha = S_PDF_ColorSpaceEntry::MakeDevice(S_PDF_ColorSpace::kDeviceGray);
        alphaInData.colorSpace = grayForAlpha.get();
        mask = &alphaInData;
    }
    // True for the alpha record too, since its address differs from the null stencil pointer in
    // that case.
    const bool soft = mask != record.stencilMask.get();
    // White paint on a transparent background lets a stencil's coverage be read from alpha, and
    // averaging turns its edges into partial coverage. A soft mask carries its value in the gray,
    // for which red stands.
    const std::optional<std::vector<Argb>> plane =
        MakePlane(*mask, grid, 0xFFFFFFFFU, false, limits, ignored);
    // A mask that fails leaves the pixels as they were, and its reason does not reach the caller.
    if (!plane || plane->size() != pixels.size()) {
        return;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t cover =
            soft ? Platform::Gfx::RedOf((*plane)[i]) : Platform::Gfx::AlphaOf((*plane)[i]);
        // Multiplied rather than replaced, so pixels already transparent from a colour key or
        // image mask stay so: alpha 127 under cover 128 gives 63. Colour bits are kept, as the
        // pixels are not premultiplied.
        const std::uint32_t alpha = Platform::Gfx::AlphaOf(pixels[i]) * cover / 255;
        pixels[i] = (pixels[i] & 0x00FFFFFFU) | (alpha << 24);
    }
}

} // namespace

S_ImageReduction ImageReductionFor(const S_PDF_XObject& record,
                                   const S_ImageBitmapRequest& request) {
    const std::int32_t w = record.width;
    const std::int32_t h = record.height;
    if (w <= 0 || h <= 0) {
        return {};
    }
    double fx = 1.0;
    double fy = 1.0;
    // One side over the threshold sends both through SideFactor, but each gets its own factor. At
    // 8,000 x 1,000 the width falls to about 1,800 and the height stays, so the reduced image need
    // not keep the record's proportions.
    if (request.reduce || w > kReduceAbove || h > kReduceAbove) {
        fx = SideFactor(w);
        fy = SideFactor(h);
    }
    // The stronger reduction wins: a side of 8,000 over 1,000 device pixels has factors of about
    // 4.4 and 8, and ends at 1,000.
    fx = std::max(fx, DeviceFactor(w, request.deviceWidth));
    fy = std::max(fy, DeviceFactor(h, request.deviceHeight));
    S_ImageReduction out;
    // Very thin images keep at least one cell per side.
    out.width = std::max(1, static_cast<std::int32_t>(w / fx));
    out.height = std::max(1, static_cast<std::int32_t>(h / fy));
    // Starts from the reduced size, so device footprints that lead to the same size do not split
    // the key. The key holds nothing that identifies the image itself.
    std::uint64_t key = (std::uint64_t(std::uint32_t(out.width)) << 32) | std::uint32_t(out.height);
    const auto mix = [&key](std::uint64_t v) {
        key ^= v + 0x9E3779B97F4A7C15ULL + (key << 6) + (key >> 2);
    };
    // The paint counts only for image masks, and without its alpha, which the conversion does not
    // use; other images share a key whatever the paint.
    mix(record.imageMask != 0 ? request.maskColour & 0x00FFFFFFU : 0);
    mix(request.opaqueBackground ? 1 : 0);
    if (const std::array<float, 4>* part = request.visiblePart) {
        for (const float v : *part) {
            mix(std::bit_cast<std::uint32_t>(v) + 1);
        }
    }
    out.key = key;
    return out;
}

std::unique_ptr<Bitmap> CreateBitmapFromImageRecord(S_PDF_XObject& record,
                                                    const S_ImageBitmapRequest& request,
                                                    const S_PDF_Limits& limits,
                                                    ImageBitmapFailure* failure) {
    ImageBitmapFailure why = ImageBitmapFailure::None;
    std::unique_ptr<Bitmap> bitmap;
    try {
        const std::optional<S_Grid> grid = GridFor(record, request);
        if (!grid) {
            why = ImageBitmapFailure::BadSize;
        } else {
            // Written before conversion, so the record has its reduced size even when making the
            // pixels then fails.
            record.reducedWidth = grid->reducedWidth;
            record.reducedHeight = grid->reducedHeight;
            std::optional<std::vector<Argb>> pixels =
                MakePlane(record, *grid, request.maskColour, request.opaqueBackground, limits, why);
            if (pixels) {
                // Masks must be applied before the pixels are moved into the bitmap.
                ApplyMasks(record, *grid, limits, *pixels);
                bitmap = std::make_unique<Bitmap>(grid->width, grid->height, grid->width,
                                                  std::move(*pixels));
            }
        }
    } catch (const std::bad_alloc&) {
        // Also reached when allocation fails while a mask is being read, in which case the image
        // is given up rather than drawn without its mask.
        why = ImageBitmapFailure::OutOfMemory;
        bitmap.reset();
    }
    // Written on success as well, as None, so the caller need not initialise it.
    if (failure != nullptr) {
        *failure = why;
    }
    return bitmap;
}

} // namespace Vantrel::QST
