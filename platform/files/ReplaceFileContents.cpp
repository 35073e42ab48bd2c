#include "platform/files/ReplaceFileContents.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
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

// An open descriptor of the temporary file; unless kept, the file is removed with it.
class TemporaryFile {
  public:
    TemporaryFile(int fd, std::filesystem::path path) : fd(fd), path(std::move(path)) {}
    ~TemporaryFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!kept) {
            ::unlink(path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int Fd() const { return fd; }
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    // Closes the descriptor, reporting a failed close (a late write error on some systems).
    [[nodiscard]] std::error_code Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? std::error_code{} : LastError();
    }
    void Keep() { kept = true; }

  private:
    int fd;
    std::filesystem::path path;
    bool kept = false;
};

std::string RandomSuffix(std::mt19937& generator) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kLetters[pick(generator)];
    }
    return suffix;
}

// Creates "<folder>/.<name>.<random>.tmp" exclusively; mode 0666 so the umask applies.
std::unique_ptr<TemporaryFile> CreateBeside(const std::filesystem::path& file,
                                            std::error_code& error) {
    std::random_device seed;
    std::mt19937 generator(seed());
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path candidate =
            folder / ("." + file.filename().string() + "." + RandomSuffix(generator) + ".tmp");
        const int fd =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            return std::make_unique<TemporaryFile>(fd, std::move(candidate));
        }
        if (errno != EEXIST) {
            error = LastError();
            return nullptr;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return nullptr;
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// The target's permission bits go to the new file, so a replaced file is as readable as before.
std::error_code KeepPermissions(const std::filesystem::path& file, int fd) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return ::fchmod(fd, status.st_mode & 07777) == 0 ? std::error_code{} : LastError();
}

} // namespace

std::error_code ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    if (file.filename().empty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::error_code error;
    const std::unique_ptr<TemporaryFile> temporary = CreateBeside(file, error);
    if (!temporary) {
        return error;
    }
    if ((error = WriteAll(temporary->Fd(), bytes)) ||
        (error = KeepPermissions(file, temporary->Fd()))) {
        return error;
    }
    if (::fsync(temporary->Fd()) != 0) {
        return LastError();
    }
    if ((error = temporary->Close())) {
        return error;
    }
    if (::rename(temporary->Path().c_str(), file.c_str()) != 0) {
        return LastError();
    }
    temporary->Keep();
    return {};
}

} // namespace Vantrel::Platform::Files
