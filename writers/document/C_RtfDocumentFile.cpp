/*
 * Gathers the pages of an RTF document in a temporary file and puts the finished document in the
 * target's place in one step. The body file is opened at construction or later by StartBodyFile,
 * AppendBody adds to its end, and Write copies header, body file and tail into a pending file,
 * whose Commit renames it over the target. Until that rename succeeds the target is untouched, and
 * the pending file is removed when its object goes out of scope.
 */
#include "writers/document/C_RtfDocumentFile.h"

#include "common/TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Vantrel::QST {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// One write may take only part of the bytes, so the view shrinks by what was taken and the loop
// goes on; a call interrupted by a signal is repeated.
void WriteAll(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(what);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A new file beside the target, removed unless it was renamed into place.
class C_PendingFile {
  public:
    explicit C_PendingFile(const std::filesystem::path& target) {
        // A rename works only within one file system, so the new file is made in the target's own
        // folder.
        const std::filesystem::path folder =
            target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        path = Common::MakeTempFile(
            folder, std::string(".").append(target.filename().string()).append("."));
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            // The error is saved before remove() can overwrite errno. The file is removed here
            // because no destructor runs for an object whose constructor throws.
            const int error = errno;
            std::filesystem::remove(path);
            throw std::system_error(error, std::generic_category(), "cannot open " + path.string());
        }
    }
    ~C_PendingFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!committed) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
    C_PendingFile(const C_PendingFile&) = delete;
    C_PendingFile& operator=(const C_PendingFile&) = delete;

    void Commit(const std::filesystem::path& target) {
        struct stat existing {};
        // A replaced file hands on its permission bits; a new one gets 0666 less the umask, so
        // 0644 under a umask of 022.
        const mode_t mode = ::stat(target.c_str(), &existing) == 0
                                ? existing.st_mode & 07777
                                : static_cast<mode_t>(0666 & ~CurrentUmask());
        // fsync comes before the rename, so that the target's name is not given to data the system
        // has yet to store.
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
            ThrowErrno("cannot write " + target.string());
        }
        if (::close(fd) != 0) {
            // The descriptor counts as gone even after a failed close, which keeps the destructor
            // from closing it again.
            fd = -1;
            ThrowErrno("cannot write " + target.string());
        }
        fd = -1;
        if (::rename(path.c_str(), target.c_str()) != 0) {
            ThrowErrno("cannot replace " + target.string());
        }
        committed = true;
    }

    int fd = -1;

  private:
    static mode_t CurrentUmask() {
        // umask() tells the old mask only while setting a new one, so the old one is put back at
        // once.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mask;
    }

    std::filesystem::path path;
    bool committed = false;
};

// Pieces in which the body file is copied into the document.
constexpr std::size_t kCopyBytes = 1 << 16;

} // namespace

C_RtfDocumentFile::C_RtfDocumentFile(bool largeDocument) {
    if (largeDocument) {
        StartBodyFile();
    }
}

void C_RtfDocumentFile::StartBodyFile() {
    if (bodyFileTried) {
        return;
    }
    bodyFileTried = true;
    try {
        std::filesystem::path file = Common::MakeTempFile("buf");
        bodyFd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        if (bodyFd < 0) {
            std::filesystem::remove(file);
            return;
        }
        bodyFile = std::move(file);
    } catch (const std::exception&) {
        // Without a private temporary file the whole document stays in memory.
        bodyFile.reset();
    }
}

C_RtfDocumentFile::~C_RtfDocumentFile() {
    if (bodyFd >= 0) {
        ::close(bodyFd);
    }
    if (bodyFile) {
        std::error_code ignored;
        std::filesystem::remove(*bodyFile, ignored);
    }
}

// Without a body file the text is not kept here: in memory mode the caller holds it and passes it
// to Write as the tail.
void C_RtfDocumentFile::AppendBody(std::string_view text) {
    if (bodyFd >= 0) {
        WriteAll(bodyFd, text, "cannot write the temporary document file");
    }
}

void C_RtfDocumentFile::Write(const std::filesystem::path& target,
                              std::string_view header,
                              std::string_view bodyTail) {
    C_PendingFile pending(target);
    const std::string what = "cannot write " + target.string();
    WriteAll(pending.fd, header, what);
    if (bodyFd >= 0) {
        std::vector<char> piece(kCopyBytes);
        for (off_t offset = 0;;) {
            const ssize_t got = ::pread(bodyFd, piece.data(), piece.size(), offset);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                ThrowErrno("cannot read the temporary document file");
            }
            if (got == 0) {
                break;
            }
            WriteAll(pending.fd, std::string_view(piece.data(), static_cast<std::size_t>(got)),
                     what);
            offset += got;
        }
    }
    WriteAll(pending.fd, bodyTail, what);
    pending.Commit(target);
}

} // namespace Vantrel::QST
