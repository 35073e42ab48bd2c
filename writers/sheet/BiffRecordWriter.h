#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// Builds the records of a BIFF8 stream in memory: each record is a 16-bit number, a 16-bit data
// length and the data, all little-endian. A record's data is collected with the Put calls
// between Begin and End; End fills in the length. Records longer than kMaxRecordData are a
// programming error (assert): callers cut their texts first. One thread.
class BiffRecordWriter {
  public:
    static constexpr std::size_t kMaxRecordData = 8224;

    void Begin(std::uint16_t recordNumber);
    void End();
    void Put8(std::uint8_t value);
    void Put16(std::uint16_t value);
    void Put32(std::uint32_t value);
    void PutDouble(double value);
    // A text as UTF-16 units, without a length.
    void PutUtf16(std::u16string_view text);
    // A text with an 8-bit length and the option byte (1: 16-bit characters), at most 255 units.
    void PutShortText(std::u16string_view text);
    // A text with a 16-bit length and the option byte, at most `maxUnits` units.
    void PutText(std::u16string_view text, std::size_t maxUnits);

    [[nodiscard]] std::size_t Size() const { return bytes.size(); }
    // Overwrites four bytes already written (a stream offset known only later).
    void Patch32(std::size_t at, std::uint32_t value);
    [[nodiscard]] const std::string& Bytes() const { return bytes; }

  private:
    std::string bytes;
    std::size_t recordStart = 0;
};

} // namespace Vantrel::QST
