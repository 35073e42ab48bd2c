#include "pdf/reader/DecodeFlate.h"

#include <algorithm>
#include <array>
#include <limits>
#include <zlib.h>

namespace Vantrel::QST {

namespace {

struct InflateGuard {
    z_stream* stream;
    ~InflateGuard() { inflateEnd(stream); }
};

// Output is produced in chunks of this size, which also bounds how far past the cap a single
// inflate call may write before the cap check sees it (not at all: the chunk is checked before
// it is appended).
constexpr std::size_t kChunkBytes = 64 * 1024;

// zlib counts input in 32-bit units; larger inputs are fed in slices.
constexpr std::size_t kMaxInputSlice = std::numeric_limits<uInt>::max();

DecodeStatus EndOfData(const std::vector<std::uint8_t>& output) {
    return output.empty() ? DecodeStatus::Failed : DecodeStatus::Damaged;
}

} // namespace

DecodeStatus DecodeFlate(std::span<const std::uint8_t> input,
                         std::vector<std::uint8_t>& output,
                         std::size_t capBytes) {
    output.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return DecodeStatus::Failed;
    }
    InflateGuard guard{&stream};
    std::array<std::uint8_t, kChunkBytes> chunk{};
    std::size_t consumed = 0;
    for (;;) {
        if (stream.avail_in == 0 && consumed < input.size()) {
            const std::size_t slice = std::min(input.size() - consumed, kMaxInputSlice);
            // zlib's interface is not const-correct; it never writes through next_in.
            stream.next_in = const_cast<Bytef*>(input.data() + consumed);
            stream.avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (!AppendWithinCap(output, std::span(chunk.data(), produced), capBytes)) {
            return DecodeStatus::TooLarge;
        }
        if (result == Z_STREAM_END) {
            return DecodeStatus::Complete;
        }
        if (result == Z_BUF_ERROR && stream.avail_in == 0 && consumed == input.size()) {
            return EndOfData(output); // input cut short
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            return EndOfData(output); // data error, bad checksum, preset dictionary
        }
    }
}

} // namespace Vantrel::QST
