#pragma once

#include "platform/zip/EntryName.h"
#include "platform/zip/ZipTypes.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Vantrel::Platform::Zip {

// Writes a ZIP archive to `target` without touching it until the archive is complete: the
// entries go to an exclusive temporary file beside the target, and Finish renames that over the
// target. Entries carry a fixed time stamp (1980-01-01 00:00) and Unix mode 0644, so equal
// input gives equal bytes; names are UTF-8 (flagged as such) and must pass IsSafeEntryName and
// be new to the archive. The first failure sticks: later calls return it, and the temporary
// file is removed when the writer goes, as it is for a writer never finished. Move-only, one
// thread; nothing throws but std::bad_alloc.
class ZipWriter {
  public:
    explicit ZipWriter(const std::filesystem::path& target);
    ~ZipWriter();
    ZipWriter(ZipWriter&&) noexcept;
    ZipWriter& operator=(ZipWriter&&) noexcept;
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Empty while nothing has failed.
    [[nodiscard]] const ZipResult& Status() const { return status; }

    // Adds one file entry with the whole of its content. Stored entries get no extra field, so
    // their data starts 30 bytes plus the name's length after the local header.
    [[nodiscard]] ZipResult
    AddEntry(std::string_view name, std::string_view bytes, ZipMethod method = ZipMethod::Deflate);

    // Writes the central directory, flushes, and renames the archive over the target.
    [[nodiscard]] ZipResult Finish();

    // Gives the archive up with this message unless it already failed (the temporary file
    // goes, the target stays), for callers that find their own content unwritable. Returns
    // Status().
    ZipResult Abandon(std::string message);

  private:
    struct Archive;

    std::filesystem::path target;
    std::unique_ptr<Archive> archive; // null once finished or failed
    std::set<std::string, std::less<>> names;
    ZipResult status;
};

} // namespace Vantrel::Platform::Zip
