/*
 * Walks the segments of an embedded JBIG2 stream from header to header, without decoding, and
 * looks for a pattern dictionary that claims too much work. One reader carries the position
 * through the loop: ReadHeader leaves it at the start of the segment's data, the dictionary check
 * looks at a view of those data, and Skip moves on to the next header. Input that cannot be
 * followed ends the walk with true, so false means just one thing: an oversized dictionary was
 * found.
 */
#include "pdf/reader/Jbig2WorkBound.h"

#include <algorithm>
#include <optional>

namespace Vantrel::QST {
namespace {

constexpr std::uint8_t kPatternDictionary = 16;
constexpr std::uint8_t kEndOfFile = 51;
constexpr std::uint32_t kUnknownLength = 0xFFFFFFFF;

// A reader of big-endian fields that fails, and stays failed, past the end of the data.
class FieldReader {
  public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    [[nodiscard]] std::optional<std::uint32_t> Read(std::size_t size) {
        // The position never passes bytes.size(), so this subtraction cannot wrap, whereas a sum
        // of position and a large size could.
        if (size > bytes.size() - at) {
            at = bytes.size();
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = (value << 8U) | bytes[at + i];
        }
        at += size;
        return value;
    }
    [[nodiscard]] bool Skip(std::uint64_t size) {
        if (size > bytes.size() - at) {
            at = bytes.size();
            return false;
        }
        at += static_cast<std::size_t>(size);
        return true;
    }
    [[nodiscard]] std::span<const std::uint8_t> Rest() const { return bytes.subspan(at); }
    [[nodiscard]] bool AtEnd() const { return at >= bytes.size(); }

  private:
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

struct SegmentHeader {
    std::uint8_t type = 0;
    std::uint32_t dataLength = 0;
};

// The header of the segment at the reader's position (7.2 of the format: number, flags,
// referred-to segments with their retention bits, page association, data length).
std::optional<SegmentHeader> ReadHeader(FieldReader& in) {
    const std::optional<std::uint32_t> number = in.Read(4);
    const std::optional<std::uint32_t> flags = in.Read(1);
    const std::optional<std::uint32_t> referred = in.Read(1);
    if (!number || !flags || !referred) {
        return std::nullopt;
    }
    std::uint64_t count = *referred >> 5U;
    // The top three bits hold a short count; 7 marks the long form, whose count is the low 29 bits
    // of four bytes.
    if (count == 7) {
        const std::optional<std::uint32_t> rest = in.Read(3);
        if (!rest) {
            return std::nullopt;
        }
        count = ((std::uint64_t{*referred} << 24U) | *rest) & 0x1FFFFFFFU;
        // One retention bit for each referred-to segment and one for this segment, rounded up to
        // bytes: a count of 9 gives (9 + 8) / 8 = 2.
        if (!in.Skip((count + 8) / 8)) {
            return std::nullopt;
        }
    }
    // The segment's own number sets the width of the numbers it refers to. Segment 70000 with nine
    // references and a long page association skips 9 * 4 + 4 = 40 bytes.
    const std::uint64_t numberSize = *number <= 256 ? 1 : (*number <= 65536 ? 2 : 4);
    const std::uint64_t pageSize = (*flags & 0x40U) != 0 ? 4 : 1;
    if (!in.Skip(count * numberSize + pageSize)) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> length = in.Read(4);
    if (!length) {
        return std::nullopt;
    }
    return SegmentHeader{static_cast<std::uint8_t>(*flags & 0x3FU), *length};
}

// A pattern dictionary's data begin with its flags, the pattern width and height and the
// greatest gray value (7.4.4.1).
bool PatternDictionaryWithinBounds(std::span<const std::uint8_t> data) {
    FieldReader in(data);
    const std::optional<std::uint32_t> flags = in.Read(1);
    const std::optional<std::uint32_t> width = in.Read(1);
    const std::optional<std::uint32_t> height = in.Read(1);
    const std::optional<std::uint32_t> grayMax = in.Read(4);
    if (!flags || !width || !height || !grayMax) {
        return true; // cut short: the decoder finds nothing to decode
    }
    // Widened before the addition, since a gray value of 0xFFFFFFFF would wrap to 0 patterns in 32
    // bits and pass.
    const std::uint64_t patterns = std::uint64_t{*grayMax} + 1;
    return patterns <= kMaxJbig2Patterns && patterns * *width * *height <= kMaxJbig2PatternPixels;
}

} // namespace

bool Jbig2WithinWorkBounds(std::span<const std::uint8_t> segments) {
    FieldReader in(segments);
    while (!in.AtEnd()) {
        const std::optional<SegmentHeader> header = ReadHeader(in);
        if (!header || header->dataLength == kUnknownLength || header->type == kEndOfFile) {
            return true;
        }
        // The view is clipped to the stated length, so the fields are not read out of the
        // following segment, and the reader itself does not move.
        if (header->type == kPatternDictionary &&
            !PatternDictionaryWithinBounds(
                in.Rest().first(std::min<std::size_t>(in.Rest().size(), header->dataLength)))) {
            return false;
        }
        if (!in.Skip(header->dataLength)) {
            return true;
        }
    }
    return true;
}

} // namespace Vantrel::QST
