#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The RTF text a conversion writes, as 8-bit text: control words, numbers and escaped
// characters. Numbers are formatted with std::to_chars, so the file never depends on the
// process locale. The emitters append at the end and may look back at what they wrote (a
// trailing "\line" is taken back, tab stops are inserted into a paragraph's head). Owns its
// text; grows as needed (std::bad_alloc when memory runs out). One thread.
class C_RtfOutput {
  public:
    void Append(std::string_view text) { body.append(text); }
    void Append(char c) { body.push_back(c); }
    // The decimal value, without a blank.
    void AppendNumber(std::int64_t value);
    // A control word and its decimal parameter: ("\\li", 20) gives "\li20".
    void AppendControl(std::string_view word, std::int64_t value);
    // The bytes as lower-case hexadecimal digits, two a byte, in lines of `bytesPerLine` bytes
    // (at least 1), each line ended by a line feed; nothing for no bytes. The text grows once
    // for the whole run of digits: pictures are the bulk of a document's text.
    void AppendHexLines(std::string_view bytes, std::size_t bytesPerLine);

    // Inserts `text` at `position` (at most the length); what followed moves behind it.
    void InsertAt(std::size_t position, std::string_view text);
    // Writes `text` over the characters from `position` on, as far as the text reaches (the
    // length stays).
    void Overwrite(std::size_t position, std::string_view text);
    // Cuts the text back to `length` (no change when it is shorter already).
    void Truncate(std::size_t length);

    [[nodiscard]] bool EndsWith(std::string_view tail) const { return body.ends_with(tail); }
    // Whether "\line" stands at `position` (a position before the start never matches).
    [[nodiscard]] bool LineBreakAt(std::int64_t position) const;

    [[nodiscard]] std::size_t Length() const { return body.size(); }
    [[nodiscard]] std::string_view Text() const { return body; }
    // Hands the text over and leaves the output empty (the large-document mode flushes a page).
    [[nodiscard]] std::string Take();
    void Clear() { body.clear(); }

  private:
    std::string body;
};

} // namespace Vantrel::QST
