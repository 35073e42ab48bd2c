#pragma once

#include "pdf/reader/C_PDF_Lex_Source.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Vantrel::QST {

// A whole PDF file as a byte source, copied when it is opened. The reader never maps the user's
// file: a document is often regenerated while it is viewed, and touching a mapped page that a
// truncation took away ends the process (SIGBUS). The copy keeps the file as it was when opened,
// whatever happens to it afterwards. A regular file is copied by the kernel into a private
// in-memory file (memfd) sealed against shrinking and writing, and that copy is mapped: no byte
// passes through the process to make it, and only the pages the reader touches become part of
// the process's memory (text extraction never touches most of a file of scanned pictures). Where
// that cannot be made, and for pipes and special files, the bytes are read into memory instead.
// When the file cannot be opened or read, message 11 is reported and Length() is -1; the owner
// tests it. Throws C_PDF_Exception 2 when the file holds more than maxBytes bytes (checked before
// anything is allocated for a regular file, as the bytes come for the others), and bad_alloc.
// Immutable after construction.
class C_PDF_File final : public C_PDF_Lex_Source {
  public:
    C_PDF_File(const std::filesystem::path& path, std::int64_t maxBytes);

    C_PDF_File(const C_PDF_File&) = delete;
    C_PDF_File& operator=(const C_PDF_File&) = delete;
    ~C_PDF_File() override;

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const override { return view; }
    [[nodiscard]] std::int64_t Length() const override {
        return opened ? static_cast<std::int64_t>(view.size()) : -1;
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

  private:
    [[nodiscard]] bool ReadWhole(int descriptor);
    [[nodiscard]] bool ReadKnownSize(int descriptor, std::uint64_t sizeBytes);
    // The private sealed copy of a regular file, mapped; false (nothing kept) where the kernel
    // cannot make it, so the caller reads the file instead.
    [[nodiscard]] bool CopyPrivately(int descriptor, std::uint64_t sizeBytes);
    [[nodiscard]] bool ReadToEnd(int descriptor);
    void CheckSize(std::uint64_t sizeBytes) const;

    std::filesystem::path path;
    std::int64_t maxBytes;
    std::vector<std::uint8_t> bytes; // the bytes read, when there is no private copy
    void* mapped = nullptr;          // the private copy's mapping, of view.size() bytes
    std::span<const std::uint8_t> view;
    bool opened = false;
};

} // namespace Vantrel::QST
