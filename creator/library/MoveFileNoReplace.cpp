/*
 * Tries an atomic rename first and falls back to a copy only when source and target lie on
 * different file systems. The copy is written beside the target, so the second rename stays within
 * one file system and can again refuse an existing target.
 */
#include "creator/library/MoveFileNoReplace.h"

#include "platform/files/TemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace Vantrel::KRD {

namespace {

std::error_code RenameNoReplace(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        return {errno, std::generic_category()};
    }
    return {};
}

std::error_code CopyInto(const std::filesystem::path& from, int fd) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    std::vector<char> block(1 << 16);
    // The last read comes up short and ends the loop, but gcount still tells what arrived: 100,000
    // bytes are written as 65,536 and then 34,464.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        // write may take only part of the block, so it goes on from where it stopped.
        for (std::size_t done = 0; done < count;) {
            const ssize_t written = ::write(fd, block.data() + done, count - done);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return {errno, std::generic_category()};
            }
            done += static_cast<std::size_t>(written);
        }
    }
    if (in.bad()) {
        return std::make_error_code(std::errc::io_error);
    }
    // Flushed before the rename, so that the target name never stands for data still unwritten.
    if (::fsync(fd) != 0) {
        return {errno, std::generic_category()};
    }
    return {};
}

} // namespace

std::error_code MoveFileNoReplace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
    std::error_code error = RenameNoReplace(from, to);
    // Success and every other error, EEXIST included, end here.
    if (error.value() != EXDEV) {
        return error;
    }
    auto copy = Platform::Files::TemporaryFile::CreateBeside(to, error);
    if (!copy) {
        return error;
    }
    if ((error = CopyInto(from, copy->Fd()))) {
        return error;
    }
    if ((error = RenameNoReplace(copy->Path(), to))) {
        return error;
    }
    std::filesystem::remove(from, error);
    return {};
}

} // namespace Vantrel::KRD
