#pragma once

#include "pdf/reader/C_PDF_Reader.h"
#include "tests/fixtures/PdfBuilder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantrel::Testing {

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string Text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Opens bytes unattended with an optional password.
std::unique_ptr<QST::C_PDF_Reader> OpenBytes(std::vector<std::uint8_t> bytes,
                                             std::string password = {});

// Appends an incremental update: the objects (number, body), a classic section for them and a
// trailer with /Prev pointing at the file's last section.
std::vector<std::uint8_t> AppendUpdate(std::vector<std::uint8_t> file,
                                       const std::vector<std::pair<int, std::string>>& objects,
                                       std::string_view trailerEntries);

// Replaces the number after the last "startxref".
std::vector<std::uint8_t> SetStartXref(std::vector<std::uint8_t> file, std::string_view value);

// Runs a shell command; gives its standard output, or empty with ok=false on failure.
std::string RunCommand(const std::vector<std::string>& args, bool& ok);

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file);

// The decoded bytes of a stream object as resolved by a reader.
std::string DecodedStream(QST::C_PDF_Reader& reader, int number, int generation = 0);

// Compares every stream the reader finds with qpdf's filtered data of the same object (a
// GoogleTest failure per difference); gives how many streams were compared.
int ExpectStreamsMatchQpdf(QST::C_PDF_Reader& reader,
                           const std::string& path,
                           const std::string& password);

} // namespace Vantrel::Testing
