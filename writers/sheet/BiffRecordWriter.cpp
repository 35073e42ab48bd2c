/*
 * Serialises records into one growing byte string. The wider Put calls split their value and pass
 * the low part down first until Put8 appends it, which makes the result little-endian on any host.
 * Begin and End must come in pairs, one record at a time.
 */
#include "writers/sheet/BiffRecordWriter.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace Vantrel::QST {

void BiffRecordWriter::Begin(std::uint16_t recordNumber) {
    // End finds the header through this one position, so a second Begin before End would lose the
    // first record.
    recordStart = bytes.size();
    Put16(recordNumber);
    Put16(0);
}

void BiffRecordWriter::End() {
    // The four header bytes are not counted: a record that takes 10 bytes in all stores a length
    // of 6.
    const std::size_t length = bytes.size() - recordStart - 4;
    assert(length <= kMaxRecordData);
    bytes[recordStart + 2] = static_cast<char>(length & 0xFF);
    bytes[recordStart + 3] = static_cast<char>((length >> 8) & 0xFF);
}

void BiffRecordWriter::Put8(std::uint8_t value) {
    bytes += static_cast<char>(value);
}

void BiffRecordWriter::Put16(std::uint16_t value) {
    Put8(static_cast<std::uint8_t>(value & 0xFF));
    Put8(static_cast<std::uint8_t>(value >> 8));
}

void BiffRecordWriter::Put32(std::uint32_t value) {
    Put16(static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(static_cast<std::uint16_t>(value >> 16));
}

void BiffRecordWriter::PutDouble(double value) {
    // The low half goes first: 1.0 is written as six zero bytes, then F0 and 3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Put32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFU));
    Put32(static_cast<std::uint32_t>(bits >> 32));
}

void BiffRecordWriter::PutUtf16(std::u16string_view text) {
    for (char16_t c : text) {
        Put16(static_cast<std::uint16_t>(c));
    }
}

void BiffRecordWriter::PutShortText(std::u16string_view text) {
    const std::u16string_view cut = text.substr(0, 255);
    Put8(static_cast<std::uint8_t>(cut.size()));
    Put8(1);
    PutUtf16(cut);
}

void BiffRecordWriter::PutText(std::u16string_view text, std::size_t maxUnits) {
    // The count must fit its 16-bit field, whatever limit the caller gives.
    const std::u16string_view cut = text.substr(0, std::min<std::size_t>(maxUnits, 0xFFFF));
    Put16(static_cast<std::uint16_t>(cut.size()));
    Put8(1);
    PutUtf16(cut);
}

void BiffRecordWriter::Patch32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace Vantrel::QST
