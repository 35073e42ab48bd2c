#include "pdf/reader/DecodeFlate.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace Vantrel::QST {

namespace {

// DecodeFlate takes the output in chunks of this size, each checked against the cap before
// it is appended.
constexpr std::size_t kChunkBytes = 64 * 1024;

// The first room a call of Inflate gives zlib; it doubles while zlib fills it.
constexpr std::size_t kFirstRoomBytes = 64 * 1024;

// zlib counts input and output in 32-bit units; larger ones are fed in slices.
constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();

} // namespace

C_FlateInflater::C_FlateInflater(std::span<const std::uint8_t> input)
    : input(input), stream(std::make_unique<z_stream_s>()) {
    if (inflateInit(stream.get()) != Z_OK) {
        stream.reset();
        ended = true;
        status = DecodeStatus::Failed;
    }
}

C_FlateInflater::~C_FlateInflater() {
    if (stream) {
        inflateEnd(stream.get());
    }
}

bool C_FlateInflater::Inflate(std::vector<std::uint8_t>& out, std::size_t bytes) {
    const std::size_t start = out.size();
    bytes = std::min(bytes, kMaxSlice);
    while (!ended && out.size() == start) {
        if (stream->avail_in == 0 && consumed < input.size()) {
            const std::size_t slice = std::min(input.size() - consumed, kMaxSlice);
            // zlib's interface is not const-correct; it never writes through next_in.
            stream->next_in = const_cast<Bytef*>(input.data() + consumed);
            stream->avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        // The room grows as output comes, so a short stream never has a whole piece of
        // output zeroed for it; the output is the same as one call with all the room.
        std::size_t room = std::min(bytes, kFirstRoomBytes);
        out.resize(start + room);
        stream->next_out = out.data() + start;
        stream->avail_out = static_cast<uInt>(room);
        int result = inflate(stream.get(), Z_NO_FLUSH);
        while (result == Z_OK && stream->avail_out == 0 && room < bytes) {
            const std::size_t filled = room;
            room = std::min(bytes, room * 2);
            out.resize(start + room);
            stream->next_out = out.data() + start + filled;
            stream->avail_out = static_cast<uInt>(room - filled);
            result = inflate(stream.get(), Z_NO_FLUSH);
            if (result == Z_BUF_ERROR && stream->avail_out == room - filled) {
                result = Z_OK; // nothing more for now: as the one call would have ended
            }
        }
        const std::size_t made = room - stream->avail_out;
        out.resize(start + made);
        produced += made;
        const bool inputDone = stream->avail_in == 0 && consumed == input.size();
        if (result == Z_STREAM_END) {
            ended = true;
            status = DecodeStatus::Complete;
        } else if ((result == Z_BUF_ERROR && inputDone) ||
                   (result != Z_OK && result != Z_BUF_ERROR)) {
            // Input cut short; or a data error, a bad checksum, a preset dictionary.
            ended = true;
            status = produced == 0 ? DecodeStatus::Failed : DecodeStatus::Damaged;
        }
    }
    return out.size() > start;
}

DecodeStatus DecodeFlate(std::span<const std::uint8_t> input,
                         std::vector<std::uint8_t>& output,
                         std::size_t capBytes) {
    output.clear();
    C_FlateInflater inflater(input);
    std::vector<std::uint8_t> chunk;
    chunk.reserve(kChunkBytes);
    for (;;) {
        chunk.clear();
        if (!inflater.Inflate(chunk, kChunkBytes)) {
            return inflater.Status();
        }
        if (!AppendWithinCap(output, chunk, capBytes)) {
            return DecodeStatus::TooLarge;
        }
    }
}

} // namespace Vantrel::QST
