/*
 * Creates a file next to a target, lets the caller write through its descriptor, and renames it
 * over the target on commit. CreateBeside opens it through MakeRunTemporary, so a stopped run
 * removes it too; the destructor takes it off that list and deletes it unless CommitTo reached its
 * rename. A commit can be tried only once, as closing the file gives up the descriptor.
 */
#include "platform/files/TemporaryFile.h"

#include "platform/files/RunTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform::Files {

namespace {

// Name clashes with a stray file of an earlier crash are retried with a new name.
constexpr int kNameAttempts = 32;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::string RandomSuffix(std::mt19937& generator) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // sizeof counts the closing null and both bounds are inclusive, hence minus 2: 62 letters give
    // a sizeof of 63 and indexes 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kLetters[pick(generator)];
    }
    return suffix;
}

// The target's permission bits go to the new file, so a replaced file is as readable as before.
std::error_code KeepPermissions(const std::filesystem::path& file, int fd) {
    struct stat status {};
    // A target that is missing or no regular file has no bits to hand on. That is no error: the
    // new file keeps the mode it was created with.
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return ::fchmod(fd, status.st_mode & 07777) == 0 ? std::error_code{} : LastError();
}

} // namespace

std::unique_ptr<TemporaryFile> TemporaryFile::CreateBeside(const std::filesystem::path& target,
                                                           std::error_code& error) {
    if (target.filename().empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return nullptr;
    }
    std::random_device seed;
    std::mt19937 generator(seed());
    // A bare name such as "notes.txt" has no parent path; its temporary goes into the current
    // folder.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path candidate = folder / std::string(".")
                                                       .append(target.filename().string())
                                                       .append(".")
                                                       .append(RandomSuffix(generator))
                                                       .append(".tmp");
        // Mode 0666 so the umask applies, as for any new file.
        int fd = -1;
        (void)MakeRunTemporary([&]() -> std::filesystem::path {
            fd =
                ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            return fd >= 0 ? candidate : std::filesystem::path();
        });
        if (fd >= 0) {
            return std::make_unique<TemporaryFile>(fd, std::move(candidate));
        }
        if (errno != EEXIST) {
            error = LastError();
            return nullptr;
        }
    }
    // Reached only when all 32 names were taken.
    error = std::make_error_code(std::errc::file_exists);
    return nullptr;
}

TemporaryFile::TemporaryFile(int fd, std::filesystem::path path) : fd(fd), path(std::move(path)) {}

TemporaryFile::~TemporaryFile() {
    if (fd >= 0) {
        ::close(fd);
    }
    if (kept) {
        ForgetRunTemporary(path);
    } else {
        RemoveRunTemporary(path);
    }
}

std::error_code TemporaryFile::CommitTo(const std::filesystem::path& target) {
    if (fd < 0) {
        return std::make_error_code(std::errc::bad_file_descriptor);
    }
    if (std::error_code error = KeepPermissions(target, fd)) {
        return error;
    }
    // The content must be on disk before the rename, or a crash could leave the target's name on a
    // file whose data was not yet written.
    if (::fsync(fd) != 0) {
        return LastError();
    }
    // A failed close can be a late write error on some systems.
    const int closed = ::close(fd);
    // Cleared even when close failed: the destructor would otherwise close the number again, and
    // by then it may belong to another file.
    fd = -1;
    if (closed != 0) {
        return LastError();
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return LastError();
    }
    kept = true;
    return {};
}

} // namespace Vantrel::Platform::Files
