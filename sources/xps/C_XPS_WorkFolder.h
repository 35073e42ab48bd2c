#pragma once

#include "platform/files/ScopedFd.h"

#include <filesystem>
#include <memory>

namespace Vantrel::QST {

// The private folder one XPS document is unpacked into, under the XPS work root (a private
// folder of the user, mode 0700). The folder is made with an unpredictable name and holds the
// marker "QSTcontrolFile", locked (flock) for the life of the object: the lock, not the open
// file, tells every other instance that the folder is in use, and it goes with the process
// however the process ends. The destructor removes the folder and everything in it without
// following links. One thread.
class C_XPS_WorkFolder {
  public:
    // Makes a work folder under `root` (made private when missing), after clearing the root
    // of what earlier runs left (see ClearWorkRoot). Throws C_XPS_Exception when the root or
    // the folder cannot be made or the root is not private.
    explicit C_XPS_WorkFolder(const std::filesystem::path& root);
    ~C_XPS_WorkFolder();
    C_XPS_WorkFolder(const C_XPS_WorkFolder&) = delete;
    C_XPS_WorkFolder& operator=(const C_XPS_WorkFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder; }
    // The folder the package is unpacked into (inside Folder(), beside the marker).
    [[nodiscard]] std::filesystem::path PackageFolder() const { return folder / "package"; }

    // The XPS work root of this user: "xps_temp" in the user's private temporary folder.
    [[nodiscard]] static std::filesystem::path DefaultRoot();

  private:
    std::filesystem::path folder;
    std::unique_ptr<Platform::Files::ScopedFd> marker;
};

// Removes from `root` every entry left by earlier runs: loose files and links (the link
// itself, never its target) and work folders whose marker no running instance holds locked.
// A folder whose marker is locked is kept, as is any folder younger than a minute (another
// instance may be making it). Errors on single entries are skipped.
void ClearWorkRoot(const std::filesystem::path& root);

// The name of the marker file inside a work folder.
inline constexpr const char* kXpsMarkerName = "QSTcontrolFile";

} // namespace Vantrel::QST
