/*
 * Encodes premultiplied pixels as a PNG stream, one row at a time. Each row is converted to
 * samples, reduced to its difference from the row above and passed to IdatWriter, which compresses
 * it and emits a chunk whenever its buffer fills. The chunk order is fixed: header, optional
 * density, image data, end marker. A failure stops the work at once, so the output stream may then
 * hold a partial file.
 */
#include "platform/gfx/PngEncoder.h"

#include <algorithm>
#include <array>
#include <vector>
#include <zlib.h>

namespace Vantrel::Platform::Gfx {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;
constexpr std::uint8_t kFilterUp = 2;
// Compressed bytes gathered before an IDAT chunk is written.
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

// PNG stores its integers with the most significant byte first.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

bool WriteChunk(std::ostream& out, const char (&type)[5], std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> head;
    // The length counts the body alone, while the checksum covers the type and the body.
    PutBigEndian(head, static_cast<std::uint32_t>(body.size()));
    // The array has a fifth element for the terminating zero, which is not written.
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0L, head.data() + 4, 4);
    // zlib answers a null buffer with the initial value, which would drop the type's sum.
    if (!body.empty()) {
        crc = crc32(crc, body.data(), static_cast<uInt>(body.size()));
    }
    std::vector<std::uint8_t> tail;
    PutBigEndian(tail, static_cast<std::uint32_t>(crc));
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(body.data()),
              static_cast<std::streamsize>(body.size()));
    out.write(reinterpret_cast<const char*>(tail.data()),
              static_cast<std::streamsize>(tail.size()));
    // A failed stream stays failed, so this one test covers all three writes.
    return static_cast<bool>(out);
}

std::uint8_t Unpremultiply(std::uint32_t value, std::uint32_t alpha) {
    // Adding half of alpha rounds to nearest: value 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. The cap handles a colour larger than its alpha, such as 200 at alpha 100, which would
    // give 510. Alpha must not be 0.
    return static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha));
}

// One row as PNG samples: R G B (and A) per pixel.
void RowSamples(std::span<const std::uint32_t> row, bool alpha, std::span<std::uint8_t> out) {
    std::size_t at = 0;
    for (const std::uint32_t p : row) {
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Without alpha each pixel is opaque, so the premultiplied colours are already the plain
        // ones.
        if (!alpha) {
            out[at] = static_cast<std::uint8_t>(r);
            out[at + 1] = static_cast<std::uint8_t>(g);
            out[at + 2] = static_cast<std::uint8_t>(b);
            at += 3;
            continue;
        }
        const bool visible = a != 0;
        out[at] = visible ? Unpremultiply(r, a) : 0;
        out[at + 1] = visible ? Unpremultiply(g, a) : 0;
        out[at + 2] = visible ? Unpremultiply(b, a) : 0;
        out[at + 3] = static_cast<std::uint8_t>(a);
        at += 4;
    }
}

// Deflates filtered rows into IDAT chunks of about kChunkBytes.
class IdatWriter {
  public:
    explicit IdatWriter(std::ostream& target) : out(target), buffer(kChunkBytes) {
        // Failure cannot be returned from here; it stays in ok and makes the first Add return
        // false.
        ok = deflateInit(&stream, 1) == Z_OK;
        initialised = ok;
    }
    ~IdatWriter() {
        if (initialised) {
            deflateEnd(&stream);
        }
    }
    // The compressor's internal state belongs to a single z_stream, and a copy would release it
    // twice.
    IdatWriter(const IdatWriter&) = delete;
    IdatWriter& operator=(const IdatWriter&) = delete;

    // Takes the next bytes of the image data; `last` ends the stream and writes what is left.
    bool Add(std::span<const std::uint8_t> bytes, bool last) {
        stream.next_in = const_cast<Bytef*>(bytes.data()); // zlib only reads through it
        stream.avail_in = static_cast<uInt>(bytes.size());
        int result = Z_OK;
        // One call may fill the buffer several times. On the last call the loop runs until deflate
        // reports the stream's end, because it can still hold output after taking all input;
        // otherwise it stops once the input is used up.
        do {
            stream.next_out = buffer.data() + used;
            stream.avail_out = static_cast<uInt>(buffer.size() - used);
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            used = buffer.size() - stream.avail_out;
            // A partly filled buffer is kept for the next call, and only the end of the stream
            // writes out a short chunk.
            if (used == buffer.size() || (result == Z_STREAM_END && used > 0)) {
                ok = ok && WriteChunk(out, "IDAT", std::span(buffer).first(used));
                used = 0;
            }
        } while (ok && (last ? result != Z_STREAM_END : stream.avail_in > 0));
        return ok;
    }

  private:
    std::ostream& out;
    std::vector<std::uint8_t> buffer;
    // Bytes waiting at the front of buffer; they carry over from one Add to the next.
    std::size_t used = 0;
    z_stream stream{};
    // Separate from ok, which can turn false later while the compressor still has to be released.
    bool initialised = false;
    bool ok = false;
};

} // namespace

bool WritePremultipliedPng(
    std::span<const std::uint32_t> pixels, int width, int height, std::ostream& out, double dpi) {
    // The sides are widened before multiplying, so the product does not overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    const bool alpha =
        std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p < 0xFF000000U; });
    const std::size_t channels = alpha ? 4 : 3;
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // Eight bits per sample, the colour type, then zeros for deflate, the standard filter set and
    // no interlacing.
    header.insert(header.end(), {8, alpha ? kColourRgba : kColourRgb, 0, 0, 0});
    out.write(reinterpret_cast<const char*>(kSignature.data()),
              static_cast<std::streamsize>(kSignature.size()));
    if (!WriteChunk(out, "IHDR", header)) {
        return false;
    }
    // The upper bound keeps the converted value within 32 bits, and NaN fails both comparisons. At
    // 96 dpi the result is 3780 pixels per metre.
    if (dpi > 0 && dpi < 1e6) {
        // pHYs: pixels per metre on both axes, unit 1 (the metre).
        const auto perMetre = static_cast<std::uint32_t>(dpi / 0.0254 + 0.5);
        std::vector<std::uint8_t> density;
        PutBigEndian(density, perMetre);
        PutBigEndian(density, perMetre);
        density.push_back(1);
        if (!WriteChunk(out, "pHYs", density)) {
            return false;
        }
    }
    IdatWriter idat(out);
    // The Up filter treats the row above the first one as zeros.
    std::vector<std::uint8_t> previous(w * channels, 0);
    std::vector<std::uint8_t> current(w * channels);
    // One extra byte in front of the samples names the row's filter.
    std::vector<std::uint8_t> filtered(w * channels + 1);
    filtered[0] = kFilterUp;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        RowSamples(pixels.subspan(y * w, w), alpha, current);
        for (std::size_t i = 0; i < current.size(); ++i) {
            // The difference wraps modulo 256: 5 under 250 is stored as 11, and a reader adding
            // 250 + 11 gets 5 back.
            filtered[i + 1] = static_cast<std::uint8_t>(current[i] - previous[i]);
        }
        if (!idat.Add(filtered, y + 1 == static_cast<std::size_t>(height))) {
            return false;
        }
        // The old previous row becomes scratch space, which the next RowSamples call overwrites
        // completely.
        previous.swap(current);
    }
    return WriteChunk(out, "IEND", {});
}

} // namespace Vantrel::Platform::Gfx
