#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// A compound document (the structured-storage container of workbook files, version 3: 512-byte
// sectors) holding one stream in its root storage. A stream shorter than the mini-stream cut-off
// (4096 bytes) is padded with zero bytes to it, so that it lives in ordinary sectors and the
// file needs no mini stream; readers of the stream's records stop at its last record. The
// allocation table is as long as the sectors need, with its own sector list continued in extra
// sectors past the header's 109 entries. Returns the file's bytes, or nothing when the stream
// is longer than kMaxStreamBytes or its name is empty or longer than 31 units. Pure.
[[nodiscard]] std::optional<std::string> BuildCompoundDocument(std::u16string_view streamName,
                                                               std::string_view streamBytes);

inline constexpr std::uint64_t kMaxCompoundStreamBytes = 1ULL << 30;

} // namespace Vantrel::QST
