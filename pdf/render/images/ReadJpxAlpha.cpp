/*
 * Reads a JPEG 2000 image's embedded opacity by decoding its stored bytes again and keeping the
 * last sample of each pixel. The record supplies the pixel count, and the bytes per pixel follow
 * from the length of the decoded data, so output that does not divide evenly is refused.
 */
#include "pdf/render/images/ReadJpxAlpha.h"

#include "pdf/reader/PopplerBridge.h"
#include "pdf/render/S_PDF_XObject.h"
#include "pdf/render/images/ImageSampleLayout.h"

namespace Vantrel::QST {

namespace {

// JPXDecode as the stream's only filter: its stored bytes are the JPEG 2000 data.
bool OnlyJpx(const S_PDF_Object& dictionary) {
    const S_PDF_Object* filter = dictionary.Lookup("Filter");
    if (filter != nullptr && filter->Is(PdfType::Array) && filter->ChildCount() == 1) {
        filter = filter->firstChild.get();
    }
    return filter != nullptr && filter->IsName("JPXDecode");
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadJpxAlpha(const S_PDF_XObject& record,
                                                      std::size_t capBytes) {
    const S_PDF_Object* dictionary = record.dictionary.get();
    if (dictionary == nullptr || record.width <= 0 || record.height <= 0 || !OnlyJpx(*dictionary)) {
        return std::nullopt;
    }
    const S_PDF_Object* inData = dictionary->Lookup("SMaskInData");
    const std::optional<std::int64_t> mode =
        inData != nullptr ? inData->GetInteger() : std::nullopt;
    // An empty optional differs from both numbers, so a missing or non-integer entry also returns
    // here and *mode below has a value.
    if (mode != 1 && mode != 2) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> data = dictionary->Payload();
    std::vector<std::uint8_t> samples;
    S_PDF_JpxParams params;
    params.smaskInData = *mode;
    const DecodeStatus status = DecodeJpx(data, params, samples, capBytes);
    if (status != DecodeStatus::Complete) {
        return std::nullopt;
    }
    const auto pixels =
        static_cast<std::uint64_t>(record.width) * static_cast<std::uint64_t>(record.height);
    // Width and height were checked to be positive, so the divisor is not zero.
    const std::uint64_t perPixel = samples.size() / pixels;
    const std::uint64_t sampleBytes = ReadJpxLayout(data).bits > 8 ? 2 : 1;
    // At least one colour sample and the alpha sample in every pixel.
    if (samples.size() % pixels != 0 || perPixel < 2 * sampleBytes || perPixel % sampleBytes != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(pixels));
    for (std::uint64_t i = 0; i < pixels; ++i) {
        // The last sample starts sampleBytes before the pixel's end: with four 8-bit samples pixel
        // 0 uses index 4 - 1 = 3, with four 16-bit ones index 8 - 2 = 6.
        alpha[static_cast<std::size_t>(i)] =
            samples[static_cast<std::size_t>((i + 1) * perPixel - sampleBytes)];
    }
    return alpha;
}

} // namespace Vantrel::QST
