#pragma once

#include "pdf/reader/C_PDF_Lex_Source.h"

#include <filesystem>
#include <vector>

namespace Vantrel::QST {

// A whole PDF file as a byte source. The file is mapped read-only (64-bit sizes), and read into
// memory when it cannot be mapped (pipes, special files). When the file cannot be opened, message
// 11 is reported and Length() is -1; the owner tests it. Never throws except bad_alloc.
// Immutable after construction.
class C_PDF_File final : public C_PDF_Lex_Source {
  public:
    explicit C_PDF_File(const std::filesystem::path& path);
    ~C_PDF_File() override;
    C_PDF_File(const C_PDF_File&) = delete;
    C_PDF_File& operator=(const C_PDF_File&) = delete;

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const override { return view; }
    [[nodiscard]] std::int64_t Length() const override { return opened ? Size() : -1; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

  private:
    [[nodiscard]] std::int64_t Size() const { return static_cast<std::int64_t>(view.size()); }
    bool MapOrRead(int descriptor);

    std::filesystem::path path;
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    std::vector<std::uint8_t> copy; // used when the file could not be mapped
    std::span<const std::uint8_t> view;
    bool opened = false;
};

} // namespace Vantrel::QST
