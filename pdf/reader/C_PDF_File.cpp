#include "pdf/reader/C_PDF_File.h"

#include "common/MessageReporting.h"
#include "pdf/reader/C_PDF_Exception.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kMessageCannotOpen = 11;
constexpr std::uint32_t kSeverityError = 1;

// One read call asks for at most this much: Linux transfers at most about 2 GiB per call, and
// smaller pieces change nothing for the page cache.
constexpr std::size_t kReadPieceBytes = std::size_t{1} << 30;

// Growth step for sources of unknown length (pipes): the pipe buffer of a default system
// holds 64 KiB, so each call can empty it.
constexpr std::size_t kStreamPieceBytes = 65536;

// Closes a descriptor on every path out of the constructor.
struct DescriptorGuard {
    int descriptor;
    ~DescriptorGuard() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

// Reads up to room bytes at `into`, retrying when a signal interrupts; -1 on error.
ssize_t ReadSome(int descriptor, std::uint8_t* into, std::size_t room) {
    for (;;) {
        const ssize_t got = ::read(descriptor, into, std::min(room, kReadPieceBytes));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

} // namespace

C_PDF_File::C_PDF_File(const std::filesystem::path& file, std::int64_t maxBytes)
    : path(file), maxBytes(maxBytes) {
    DescriptorGuard guard{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    opened = guard.descriptor >= 0 && ReadWhole(guard.descriptor);
    if (!opened) {
        bytes = {};
        view = {};
        Vantrel::Common::ReportMessage(kMessageCannotOpen, kSeverityError);
    } else if (mapped == nullptr) {
        view = bytes;
    }
}

C_PDF_File::~C_PDF_File() {
    if (mapped != nullptr) {
        ::munmap(mapped, view.size());
    }
}

void C_PDF_File::CheckSize(std::uint64_t sizeBytes) const {
    if (maxBytes < 0 || sizeBytes > static_cast<std::uint64_t>(maxBytes)) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "the file holds more than " + std::to_string(maxBytes) +
                                  " bytes, the most the reader opens");
    }
}

bool C_PDF_File::ReadWhole(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    // A regular file of length 0 may still give bytes (files of virtual file systems).
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto sizeBytes = static_cast<std::uint64_t>(info.st_size);
        CheckSize(sizeBytes);
        return CopyPrivately(descriptor, sizeBytes) || ReadKnownSize(descriptor, sizeBytes);
    }
    return ReadToEnd(descriptor);
}

// The copy is the file's first sizeBytes bytes, or fewer when it shrinks meanwhile (then what
// was there). Sealed, the copy can neither shrink nor change, so its mapping never faults.
bool C_PDF_File::CopyPrivately(int descriptor, std::uint64_t sizeBytes) {
    DescriptorGuard copy{::memfd_create("pdf-file", MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    if (copy.descriptor < 0) {
        return false;
    }
    off_t offset = 0;
    std::uint64_t filled = 0;
    while (filled < sizeBytes) {
        const ssize_t sent =
            ::sendfile(copy.descriptor, descriptor, &offset,
                       std::min<std::uint64_t>(sizeBytes - filled, kReadPieceBytes));
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0) {
            return false; // the file is read instead (a read error is reported there)
        }
        if (sent == 0) {
            break;
        }
        filled += static_cast<std::uint64_t>(sent);
    }
    constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;
    if (::fcntl(copy.descriptor, F_ADD_SEALS, kSeals) != 0) {
        return false;
    }
    if (filled == 0) {
        return true; // an empty file: mmap refuses a length of zero, and there is nothing to map
    }
    void* address = ::mmap(nullptr, static_cast<std::size_t>(filled), PROT_READ, MAP_SHARED,
                           copy.descriptor, 0);
    if (address == MAP_FAILED) {
        return false;
    }
    mapped = address;
    view = {static_cast<const std::uint8_t*>(address), static_cast<std::size_t>(filled)};
    return true;
}

// The length taken when the file was opened: a file that shrinks while it is read gives what
// was there, and bytes appended meanwhile are not part of this reading of it.
bool C_PDF_File::ReadKnownSize(int descriptor, std::uint64_t sizeBytes) {
    CheckSize(sizeBytes);
    if (::lseek(descriptor, 0, SEEK_SET) != 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(sizeBytes));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ReadSome(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return true;
}

bool C_PDF_File::ReadToEnd(int descriptor) {
    std::size_t filled = 0;
    for (;;) {
        bytes.resize(filled + kStreamPieceBytes);
        const ssize_t got = ReadSome(descriptor, bytes.data() + filled, kStreamPieceBytes);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        CheckSize(filled);
    }
    bytes.resize(filled);
    return true;
}

} // namespace Vantrel::QST
