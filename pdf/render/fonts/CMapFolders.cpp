/*
 * Turns a CMap name into a file path and reads such a file under a size limit. Find checks the
 * name first, then searches the program's folder and after it the user's, each directly and then
 * one level down in its collection folders. File system errors count as "not found" during the
 * search, so an absent folder needs no special care. ReadCMapFile is separate and takes any path,
 * whether found here or fetched.
 */
#include "pdf/render/fonts/CMapFolders.h"

#include "common/ProgramFolder.h"
#include "common/UserDataFolder.h"
#include "pdf/render/fonts/CMapName.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace Vantrel::QST::CMaps {
namespace {

// getenv gives null for an unset variable, and a string_view must not be built from null. The view
// points into the environment, so it holds only while the variable is unchanged.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// The error_code overload makes a missing or unreachable path simply false instead of an
// exception.
bool IsFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// The collection folders of one CMap folder, in name order so that a name in two collections
// always resolves the same way.
std::vector<std::filesystem::path> Collections(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // Only folders count towards the cap; plain files lying beside them do not use it up.
        if (found.size() >= CMapFolders::kMaxCollections) {
            break;
        }
        // Kept apart from the loop's own error, so an entry whose kind cannot be read is skipped
        // without ending the listing.
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& folder,
                                            std::string_view name) {
    // An empty folder joined with "Both" would be the relative path "Both", searched in the
    // current directory.
    if (folder.empty()) {
        return std::nullopt;
    }
    if (std::filesystem::path file = folder / name; IsFile(file)) {
        return file;
    }
    for (const std::filesystem::path& collection : Collections(folder)) {
        if (std::filesystem::path file = collection / name; IsFile(file)) {
            return file;
        }
    }
    return std::nullopt;
}

} // namespace

CMapFolders CMapFolders::FromEnvironment() {
    std::filesystem::path user;
    if (const auto data =
            Common::ChooseUserDataFolder(Environment("XDG_DATA_HOME"), Environment("HOME"))) {
        user = *data / "CMaps";
    }
    return CMapFolders(Common::GetProgramFolder() / "CMaps", std::move(user));
}

std::optional<std::filesystem::path> CMapFolders::Find(std::string_view name) const {
    // Must come before any path is built: joining a folder with an absolute name discards the
    // folder, and ".." climbs out of it.
    if (!IsSafeCMapName(name)) {
        return std::nullopt;
    }
    if (auto file = FindIn(programFolder, name)) {
        return file;
    }
    return FindIn(userFolder, name);
}

std::optional<std::vector<std::uint8_t>> ReadCMapFile(const std::filesystem::path& file,
                                                      std::int64_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kBlock = 64 * 1024;
    // A negative limit becomes 0, which only an empty file meets; cast directly, -1 would turn
    // into a huge limit.
    const auto limit = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0));
    for (;;) {
        const std::size_t at = bytes.size();
        // Grows by a block, reads, then shrinks to what arrived. A file of 70000 bytes gives
        // 65536, then 4464 with the end of file set, which ends the loop.
        bytes.resize(at + kBlock);
        in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(kBlock));
        bytes.resize(at + static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so an endless file is given up at most one block past the
        // limit. With a limit of 4096, 4096 bytes pass and 4097 do not.
        if (bytes.size() > limit) {
            return std::nullopt;
        }
        if (!in) {
            break;
        }
    }
    // Reaching the end sets the eof and fail bits, which is normal here; only the bad bit tells of
    // a real read error.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace Vantrel::QST::CMaps
