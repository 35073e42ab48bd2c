/*
 * Builds the RTF text in a single string and lets its callers correct what is already there.
 * Positions are byte offsets into that string, so an insertion shifts the offsets behind it. A
 * position past the end is clipped, ignored or not matched, and raises no error.
 */
#include "writers/document/C_RtfOutput.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Vantrel::QST {

void C_RtfOutput::AppendNumber(std::int64_t value) {
    std::array<char, 24> digits{};
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    body.append(digits.data(), result.ptr);
}

void C_RtfOutput::AppendControl(std::string_view word, std::int64_t value) {
    body.append(word);
    AppendNumber(value);
}

void C_RtfOutput::AppendHexLines(std::string_view bytes, std::size_t bytesPerLine) {
    static constexpr char kDigits[] = "0123456789abcdef";
    if (bytes.empty()) {
        return;
    }
    bytesPerLine = std::max<std::size_t>(bytesPerLine, 1);
    // Rounded up to count a part-filled last line: 5 bytes at 2 a line give 3 lines, so the text
    // grows by 10 digits and 3 line feeds.
    const std::size_t lines = (bytes.size() + bytesPerLine - 1) / bytesPerLine;
    std::size_t at = body.size();
    body.resize(at + bytes.size() * 2 + lines);
    char* out = body.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[at++] = kDigits[byte >> 4];
        out[at++] = kDigits[byte & 0x0F];
        if ((i + 1) % bytesPerLine == 0 || i + 1 == bytes.size()) {
            out[at++] = '\n';
        }
    }
}

void C_RtfOutput::InsertAt(std::size_t position, std::string_view text) {
    body.insert(std::min(position, body.size()), text);
}

void C_RtfOutput::Truncate(std::size_t length) {
    if (length < body.size()) {
        body.resize(length);
    }
}

bool C_RtfOutput::LineBreakAt(std::int64_t position) const {
    if (position <= 0 || static_cast<std::uint64_t>(position) > body.size()) {
        return false;
    }
    return std::string_view(body).substr(static_cast<std::size_t>(position)).starts_with("\\line");
}

std::string C_RtfOutput::Take() {
    std::string text = std::move(body);
    // A moved-from string may still hold text, so it is emptied explicitly.
    body.clear();
    return text;
}

void C_RtfOutput::Overwrite(std::size_t position, std::string_view text) {
    if (position >= body.size()) {
        return;
    }
    // Writing "XYZ" at position 4 of "abcdef" gives "abcdXY"; the Z is dropped.
    const std::size_t count = std::min(text.size(), body.size() - position);
    body.replace(position, count, text.substr(0, count));
}

} // namespace Vantrel::QST
