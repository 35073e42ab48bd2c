/*
 * Makes and removes the folder a package is unpacked into, and clears what ended processes left
 * behind. The constructor secures the root, clears it, makes a folder, then locks a marker in it;
 * ProbeMarker tests that same lock from other processes. The lock belongs to the open descriptor,
 * so marker must stay open as long as the folder is used.
 */
#include "sources/xps/C_XPS_WorkFolder.h"

#include "common/TempFolder.h"
#include "platform/files/RunTemporaries.h"
#include "sources/xps/C_XPS_Exception.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::QST {

namespace {

namespace fs = std::filesystem;

// A minute covers the moment between making a folder and locking its marker: younger folders
// are left to the next clean-up.
constexpr auto kUnmarkedGrace = std::chrono::seconds(60);

void RemoveQuietly(const fs::path& entry) {
    std::error_code ignored;
    // remove_all removes a link itself, never what it points at.
    fs::remove_all(entry, ignored);
}

// lstat reports on a link itself, so a link to a directory does not pass as one and ClearWorkRoot
// removes the link.
bool IsRealDirectory(const fs::path& entry, struct stat& status) {
    return ::lstat(entry.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether the folder's marker is locked by a running instance (without following links).
enum class MarkerState { Locked, Free, Missing };

MarkerState ProbeMarker(const fs::path& folder) {
    // O_NONBLOCK keeps open from waiting when the name belongs to a FIFO; with O_NOFOLLOW a link
    // fails to open and counts as Free.
    const Platform::Files::ScopedFd fd(
        ::open((folder / kXpsMarkerName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        return errno == ENOENT ? MarkerState::Missing : MarkerState::Free;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? MarkerState::Locked : MarkerState::Free;
    }
    return MarkerState::Free; // the lock goes with the descriptor
}

// A folder's mtime moves when entries are added to it, so the minute runs from the last such
// change: 58 seconds ago is young, 61 is not. A time in the future gives a negative difference and
// counts as young.
bool Young(const struct stat& status) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto changed = std::chrono::seconds(status.st_mtim.tv_sec);
    return now - changed < kUnmarkedGrace;
}

} // namespace

void ClearWorkRoot(const fs::path& root) {
    std::error_code error;
    fs::directory_iterator it(root, error);
    if (error) {
        return;
    }
    for (const fs::directory_entry& entry : it) {
        struct stat status {};
        if (!IsRealDirectory(entry.path(), status)) {
            RemoveQuietly(entry.path());
            continue;
        }
        const MarkerState marker = ProbeMarker(entry.path());
        if (marker == MarkerState::Locked || Young(status)) {
            continue;
        }
        RemoveQuietly(entry.path());
    }
}

fs::path C_XPS_WorkFolder::DefaultRoot() {
    try {
        return Common::GetTempFolder() / "xps_temp";
    } catch (const std::exception& e) {
        throw C_XPS_Exception(std::string("no private temporary folder: ") + e.what());
    }
}

C_XPS_WorkFolder::C_XPS_WorkFolder(const fs::path& root) {
    try {
        Common::EnsurePrivateFolder(root);
    } catch (const std::exception& e) {
        throw C_XPS_Exception(std::string("the XPS work root cannot be used: ") + e.what());
    }
    ClearWorkRoot(root);
    // mkdtemp writes the chosen name over the six X characters, so pattern holds the real path
    // once it succeeds.
    std::string pattern = (root / "xps-XXXXXX").string();
    folder = Platform::Files::MakeRunTemporary([&]() -> std::filesystem::path {
        return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                                    : std::filesystem::path();
    });
    if (folder.empty()) {
        throw C_XPS_Exception("the work folder cannot be made: " +
                              std::string(std::strerror(errno)));
    }
    const int fd = ::open((folder / kXpsMarkerName).c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    marker = std::make_unique<Platform::Files::ScopedFd>(fd);
    // The order matters: no flock on a failed descriptor, and no package folder until the lock is
    // held.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::mkdir(PackageFolder().c_str(), 0700) != 0) {
        // The reason is taken first because the clean-up calls may change errno. They are needed
        // here since the destructor does not run when a constructor throws.
        const std::string why = std::strerror(errno);
        marker.reset();
        Platform::Files::RemoveRunTemporary(folder);
        throw C_XPS_Exception("the work folder cannot be marked: " + why);
    }
}

C_XPS_WorkFolder::~C_XPS_WorkFolder() {
    // The folder goes before its lock, so no other instance sees it unlocked and half removed.
    Platform::Files::RemoveRunTemporary(folder);
    marker.reset();
}

} // namespace Vantrel::QST
