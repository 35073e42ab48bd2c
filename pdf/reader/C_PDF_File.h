#pragma once

#include "pdf/reader/C_PDF_Lex_Source.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Vantrel::QST {

// A whole PDF file as a byte source, read into memory when it is opened. The reader never maps
// the user's file: a document is often regenerated while it is viewed, and touching a mapped
// page that a truncation took away ends the process (SIGBUS). The copy keeps the file as it was
// when opened, whatever happens to it afterwards. Regular files are read in one pass sized by
// their length; pipes and special files are read to their end. When the file cannot be opened
// or read, message 11 is reported and Length() is -1; the owner tests it. Throws
// C_PDF_Exception 2 when the file holds more than maxBytes bytes (checked before anything is
// allocated for a regular file, as the bytes come for the others), and bad_alloc. Immutable
// after construction.
class C_PDF_File final : public C_PDF_Lex_Source {
  public:
    C_PDF_File(const std::filesystem::path& path, std::int64_t maxBytes);

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const override { return bytes; }
    [[nodiscard]] std::int64_t Length() const override {
        return opened ? static_cast<std::int64_t>(bytes.size()) : -1;
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

  private:
    [[nodiscard]] bool ReadWhole(int descriptor);
    [[nodiscard]] bool ReadKnownSize(int descriptor, std::uint64_t sizeBytes);
    [[nodiscard]] bool ReadToEnd(int descriptor);
    void CheckSize(std::uint64_t sizeBytes) const;

    std::filesystem::path path;
    std::int64_t maxBytes;
    std::vector<std::uint8_t> bytes;
    bool opened = false;
};

} // namespace Vantrel::QST
