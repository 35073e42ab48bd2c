#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two forms of a registry value: the bytes the Win32 calls exchange (UTF-16LE strings,
// little-endian numbers) and the column the database keeps (UTF-8 text, an integer, a blob, or
// NULL for a string written with zero bytes). Pure functions, safe on any thread.
namespace Vantrel::Platform {

struct StoredColumn {
    enum class Kind { Null, Integer, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    std::string_view bytes; // text or blob content
};

// The column for data handed to RegSetValueEx; nullopt when the data is not a valid value of
// that type (an odd-sized string, a number that is not 4 bytes, more than kMaxValueBytes).
// `text` receives the bytes the column's view points at.
[[nodiscard]] std::optional<StoredColumn>
ToStoredColumn(std::uint32_t type, std::span<const std::uint8_t> data, std::string& text);

// The bytes RegQueryValueEx hands out for a stored column; nullopt when the stored column does
// not fit its type (another process or a damaged file wrote it) or would exceed the bounds.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> FromStoredColumn(std::uint32_t type,
                                                                        const StoredColumn& column);

} // namespace Vantrel::Platform
