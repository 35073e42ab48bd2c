#include "pdf/reader/C_PDF_File.h"

#include "common/MessageReporting.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kMessageCannotOpen = 11;
constexpr std::uint32_t kSeverityError = 1;

// Closes a descriptor on every path out of the constructor.
struct DescriptorGuard {
    int descriptor;
    ~DescriptorGuard() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

} // namespace

C_PDF_File::C_PDF_File(const std::filesystem::path& file) : path(file) {
    DescriptorGuard guard{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    opened = guard.descriptor >= 0 && MapOrRead(guard.descriptor);
    if (!opened) {
        view = {};
        Vantrel::Common::ReportMessage(kMessageCannotOpen, kSeverityError);
    }
}

C_PDF_File::~C_PDF_File() {
    if (mapping != nullptr) {
        ::munmap(mapping, mappingBytes);
    }
}

bool C_PDF_File::MapOrRead(int descriptor) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                              MAP_PRIVATE, descriptor, 0);
        if (mapped != MAP_FAILED) {
            mapping = mapped;
            mappingBytes = static_cast<std::size_t>(info.st_size);
            view = {static_cast<const std::uint8_t*>(mapping), mappingBytes};
            return true;
        }
    }
    // Not mappable: read it all; a read error leaves the file unopened.
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        copy.insert(copy.end(), chunk, chunk + got);
    }
    view = copy;
    return true;
}

} // namespace Vantrel::QST
