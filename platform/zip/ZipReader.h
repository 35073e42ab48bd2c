#pragma once

#include "platform/zip/EntryName.h"
#include "platform/zip/ZipTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::Zip {

// Reads a ZIP archive (an XPS document, an OpenDocument package) from a file that is hostile
// input: the entry count is checked against the limits before any entry is listed, and reading
// inflates in chunks with the limits applied to the bytes really produced, so a small entry
// that inflates to gigabytes stops at the cap. A damaged or truncated archive gives a message,
// never a crash; an entry whose data does not match its CRC or declared size is an error.
// Encrypted entries and methods other than stored and deflated are refused. Holds the file
// open until destroyed or opened again. Not copyable, one thread (reading moves minizip's
// position); nothing throws but std::bad_alloc.
class ZipReader {
  public:
    ZipReader();
    ~ZipReader();
    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive and lists its entries; on failure the reader holds nothing.
    [[nodiscard]] ZipResult Open(const std::filesystem::path& file, const ZipLimits& limits = {});

    [[nodiscard]] std::span<const ZipEntryInfo> Entries() const { return entries; }
    // The first entry of exactly this name, or null.
    [[nodiscard]] const ZipEntryInfo* Find(std::string_view name) const;
    // The same with ASCII letters matched without case (XPS part names), or null.
    [[nodiscard]] const ZipEntryInfo* FindCaseless(std::string_view name) const;

    // Replaces `out` with the entry's inflated content. Fails for a missing name, a directory
    // or link, an entry past maxEntryBytes, or one that would take this reader's inflated total
    // past maxTotalBytes.
    [[nodiscard]] ZipResult ReadEntry(std::string_view name, std::string& out) const;

    // Writes every entry under `folder` (created with mode 0700 when missing): directories
    // 0700, files 0600, created exclusively. Before anything is written, every name must pass
    // IsSafeEntryName and no entry may be a link; no existing link is followed. On a failure
    // part way, what was written stays and the message names the entry.
    [[nodiscard]] ZipResult ExtractTo(const std::filesystem::path& folder) const;

  private:
    struct Archive;
    struct EntryPosition {
        std::uint64_t offsetInDirectory;
        std::uint64_t index;
        // An entry whose sizes and place only its ZIP64 extra field gives is read from its
        // local header on (minizip would take the directory's 0xFFFFFFFF for them).
        bool zip64 = false;
        std::uint64_t localHeaderOffset = 0;
        std::uint32_t crc = 0;
    };
    template <typename Sink> ZipResult Inflate(std::size_t index, Sink&& sink) const;
    template <typename Take>
    ZipResult InflateZip64(std::size_t index, std::uint64_t method, Take&& take) const;
    ZipResult ExtractEntry(int folderFd, std::size_t index) const;
    const ZipEntryInfo* FindIndex(std::string_view name, bool caseless, std::size_t& index) const;

    std::unique_ptr<Archive> archive;
    std::vector<ZipEntryInfo> entries;
    std::vector<EntryPosition> positions; // parallel to entries
    ZipLimits limits;
    mutable std::uint64_t totalInflated = 0;
};

} // namespace Vantrel::Platform::Zip
