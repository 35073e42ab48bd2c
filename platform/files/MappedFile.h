#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace Vantrel::Platform::Files {

// The whole of one file mapped read-only: its pages are read from the page cache when they are
// first touched, so a reader that looks at a few parts of a large file (a font's tables) pays for
// those parts only, and nothing is copied or zero-filled up front. The mapping outlives the
// descriptor it was made from and keeps the file as it was when mapped, also after a new file is
// renamed over it. A file shrunk in place while mapped is different: touching one of its lost
// pages ends the process with SIGBUS, so callers map only files that nothing rewrites in place.
// One owner (moves, no copies); the bytes are immutable and may be read from any thread.
class MappedFile {
  public:
    // Maps `file`. Throws std::system_error, naming the file, when it cannot be opened or
    // mapped, is not a regular file (errc::invalid_argument) or has more than maxBytes bytes
    // (errc::file_too_large; the size is checked before anything is mapped). An empty file
    // gives empty bytes and maps nothing.
    MappedFile(const std::filesystem::path& file, std::size_t maxBytes);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept {
        return {static_cast<const std::uint8_t*>(address), sizeBytes};
    }

  private:
    void Unmap() noexcept;

    void* address = nullptr;
    std::size_t sizeBytes = 0;
};

} // namespace Vantrel::Platform::Files
