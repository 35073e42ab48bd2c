/*
 * Converts values between the bytes callers exchange and the columns the database keeps, choosing
 * by type: REG_SZ becomes text, REG_DWORD an integer, and other types stay raw bytes. A string
 * loses one terminator when stored and gains one when read, so text written without a terminator
 * comes back with it.
 */
#include "platform/registry/RegistryValue.h"

#include "platform/registry/Registry.h"
#include "platform/text/Utf.h"

namespace Vantrel::Platform {
namespace {

// Joins byte pairs low byte first, so 0x41 0x00 becomes u'A'. One trailing NUL is dropped at most;
// a second one stays as part of the text.
std::u16string StringFromBytes(std::span<const std::uint8_t> data) {
    std::u16string text;
    text.reserve(data.size() / 2);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    if (!text.empty() && text.back() == u'\0') {
        text.pop_back();
    }
    return text;
}

std::vector<std::uint8_t> BytesFromString(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> StringFromColumn(const StoredColumn& column) {
    if (column.kind == StoredColumn::Kind::Null) {
        return std::vector<std::uint8_t>{};
    }
    if (column.kind == StoredColumn::Kind::Integer || column.bytes.size() > kMaxValueBytes) {
        return std::nullopt;
    }
    auto bytes = BytesFromString(Utf8ToUtf16Replacing(column.bytes));
    // The extra two bytes leave room for the terminator added on reading, so a string stored
    // without one at exactly the limit can still be returned.
    if (bytes.size() > kMaxValueBytes + sizeof(char16_t)) {
        return std::nullopt;
    }
    return bytes;
}

// The shifts fix the byte order whatever the host's own is: 0x12345678 gives 78 56 34 12.
std::optional<std::vector<std::uint8_t>> NumberFromColumn(const StoredColumn& column) {
    if (column.kind != StoredColumn::Kind::Integer || column.integer < 0 ||
        column.integer > 0xFFFFFFFFll) {
        return std::nullopt;
    }
    const auto value = static_cast<std::uint32_t>(column.integer);
    return std::vector<std::uint8_t>{
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

} // namespace

std::optional<StoredColumn>
ToStoredColumn(std::uint32_t type, std::span<const std::uint8_t> data, std::string& text) {
    if (data.size() > kMaxValueBytes) {
        return std::nullopt;
    }
    StoredColumn column;
    if (type == REG_SZ) {
        if (data.size() % 2 != 0) {
            return std::nullopt;
        }
        if (data.empty()) {
            return column; // Null: a string of zero bytes, which has not even a terminator
        }
        text = Utf16ToUtf8(StringFromBytes(data));
        column.kind = StoredColumn::Kind::Text;
        column.bytes = text;
        return column;
    }
    if (type == REG_DWORD) {
        if (data.size() != 4) {
            return std::nullopt;
        }
        column.kind = StoredColumn::Kind::Integer;
        // The top byte is widened before the shift. FF FF FF FF has to become 4294967295; shifted
        // as a 32-bit int it would turn negative, and NumberFromColumn refuses negative numbers.
        column.integer =
            data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::int64_t>(data[3]) << 24);
        return column;
    }
    text.assign(data.begin(), data.end());
    column.kind = StoredColumn::Kind::Blob;
    column.bytes = text;
    return column;
}

std::optional<std::vector<std::uint8_t>> FromStoredColumn(std::uint32_t type,
                                                          const StoredColumn& column) {
    if (type == REG_SZ) {
        return StringFromColumn(column);
    }
    if (type == REG_DWORD) {
        return NumberFromColumn(column);
    }
    // A Null column passes this check and yields an empty value, as its view has no bytes.
    if (column.kind == StoredColumn::Kind::Integer || column.bytes.size() > kMaxValueBytes) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(column.bytes.begin(), column.bytes.end());
}

} // namespace Vantrel::Platform
