#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace Vantrel::Common {
class CWinRegKey;
}

namespace Vantrel::QST {

class C_QST_Frame;

// The File menu's most recently opened files, newest first, at most `capacity` of them, kept in
// the profile section as "Recent File 1" to "Recent File N" (a stored name that is empty, not
// absolute or seen before is dropped when read). One thread.
class C_RecentFileList {
  public:
    static constexpr std::size_t kDefaultCapacity = 4;
    explicit C_RecentFileList(std::size_t capacity = kDefaultCapacity) : capacity(capacity) {}

    void Load(Common::CWinRegKey& section);
    void Save(Common::CWinRegKey& section) const;
    // Puts the file first (absolute, without "." and ".." parts), dropping the oldest beyond
    // the capacity.
    void Add(const std::filesystem::path& file);
    void Remove(const std::filesystem::path& file);
    [[nodiscard]] const std::vector<std::filesystem::path>& Entries() const { return entries; }

  private:
    std::size_t capacity;
    std::vector<std::filesystem::path> entries;
};

// The program's list, read from the profile on first use.
[[nodiscard]] C_RecentFileList& RecentFiles();
// Records a file the user opened (the profile is written at once, so a crash keeps it).
void AddRecentFile(const std::filesystem::path& file);
// The folder of the newest entry, or empty when there is none.
[[nodiscard]] std::filesystem::path RecentFolder();

// The File menu's "Recent File" entry refilled with the list each time the menu opens (the
// entry itself, disabled, while the list is empty), and the entries' commands: an entry opens
// its file; a file that is gone is told ("<path> was not found.") and dropped from the list.
void InstallRecentFileMenu(C_QST_Frame& frame);

} // namespace Vantrel::QST
