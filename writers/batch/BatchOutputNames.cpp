/*
 * Chooses the output names of a run: Take builds numbered candidates and passes each to Reserve,
 * which returns false to have the next number tried. `given` holds each name handed out, while
 * `placeholders` holds just those for which an empty file was created. With replaceExisting no
 * file is created, so Release has nothing to delete.
 */
#include "writers/batch/BatchOutputNames.h"

#include "platform/files/ScopedFd.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace Vantrel::QST {

namespace {

// More names than any batch's titles can clash on; past it the folder is taken as unusable.
constexpr int kMaxNumberedNames = 1000;

} // namespace

std::filesystem::path ExtractFileTitle(const std::filesystem::path& file) {
    return file.stem();
}

C_BatchOutputNames::C_BatchOutputNames(std::filesystem::path folder, bool replaceExisting)
    : folder(std::move(folder)), replaceExisting(replaceExisting) {}

bool C_BatchOutputNames::Reserve(const std::filesystem::path& candidate) {
    if (given.contains(candidate)) {
        return false;
    }
    if (replaceExisting) {
        // Only something that is not a regular file (a folder, a link) is never replaced.
        std::error_code error;
        // symlink_status examines the link itself; status would follow it and report a link to a
        // regular file as regular.
        const std::filesystem::file_status status =
            std::filesystem::symlink_status(candidate, error);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            return false;
        }
        given.insert(candidate);
        return true;
    }
    const Platform::Files::ScopedFd made(
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (made.Get() < 0) {
        // Only an existing name is worth another number. Other errors, such as a missing folder,
        // would recur for each candidate, so they end the search at once.
        if (errno == EEXIST) {
            return false;
        }
        throw std::system_error(errno, std::generic_category(),
                                std::string("cannot create ") + candidate.string());
    }
    given.insert(candidate);
    placeholders.insert(candidate);
    return true;
}

std::filesystem::path C_BatchOutputNames::Take(const std::filesystem::path& title,
                                               std::string_view extension) {
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        std::string name = title.string();
        if (number > 1) {
            name += std::string(" (") + std::to_string(number) + ")";
        }
        // Appended, not set with replace_extension, which would turn the title "v1.2" into
        // "v1.txt" where "v1.2.txt" is wanted.
        name += extension;
        const std::filesystem::path candidate = folder / name;
        if (Reserve(candidate)) {
            return candidate;
        }
    }
    throw std::runtime_error(std::string("no free output name for ") + title.string() + " in " +
                             folder.string());
}

void C_BatchOutputNames::Release(const std::filesystem::path& name) {
    // Erasing first makes a second Release of the same name do nothing.
    if (placeholders.erase(name) == 0) {
        return;
    }
    struct stat info {};
    // A file with content is output and stays; lstat keeps a link now standing at that name from
    // being followed.
    if (::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
    }
}

} // namespace Vantrel::QST
