/*
 * Opens a file, checks its kind and size on the open descriptor, and maps it privately for
 * reading. The descriptor closes when the constructor ends, while the mapping stays until Unmap.
 * An object without a mapping has a null address and size zero, which is also the state after a
 * move.
 */
#include "platform/files/MappedFile.h"

#include "platform/files/ScopedFd.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace Vantrel::Platform::Files {
namespace {

// Callers pass errno as an argument, so its value is taken before building the message can change
// it.
[[noreturn]] void Fail(int error, const std::filesystem::path& file) {
    throw std::system_error(error, std::generic_category(), "cannot map " + file.string());
}

} // namespace

MappedFile::MappedFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a FIFO put where a file was expected would wait for a writer.
    const ScopedFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
        Fail(errno, file);
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(EINVAL, file);
    }
    // A regular file's size is never negative.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        Fail(EFBIG, file);
    }
    // Cannot lose bits: the size was compared at full width and is at most maxBytes, itself a
    // size_t.
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size == 0) {
        return; // mmap refuses a length of zero
    }
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
    if (mapped == MAP_FAILED) {
        Fail(errno, file);
    }
    address = mapped;
    sizeBytes = size;
}

MappedFile::~MappedFile() {
    Unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : address(std::exchange(other.address, nullptr)), sizeBytes(std::exchange(other.sizeBytes, 0)) {
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // The old mapping has to go first, or its address would be lost. The self-check keeps a
        // self-move from unmapping its own bytes.
        Unmap();
        address = std::exchange(other.address, nullptr);
        sizeBytes = std::exchange(other.sizeBytes, 0);
    }
    return *this;
}

void MappedFile::Unmap() noexcept {
    if (address != nullptr) {
        ::munmap(address, sizeBytes);
    }
    address = nullptr;
    sizeBytes = 0;
}

} // namespace Vantrel::Platform::Files
