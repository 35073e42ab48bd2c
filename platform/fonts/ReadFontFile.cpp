/*
 * Loads a whole font file in one of two ways. OpenFontFile asks OnlyTheSystemRewrites which one
 * fits: a file that passes is mapped, and one that does not goes through ReadFontFile into a heap
 * buffer. Both ways take the caller's maxBytes, refuse an empty file and report failure as
 * FontError.
 */
#include "platform/fonts/ReadFontFile.h"

#include "platform/fonts/FontError.h"

#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace Vantrel::Platform::Fonts {
namespace {

[[noreturn]] void ThrowUnusableSize(const std::filesystem::path& file, std::uintmax_t size) {
    throw FontError("font file " + file.string() + " has an unusable size of " +
                    std::to_string(size) + " bytes");
}

// Whether only the superuser can shrink the file in place (see OpenFontFile).
bool OnlyTheSystemRewrites(const std::filesystem::path& file) {
    // stat follows symbolic links, so the owner and mode tested are those of the target. A failed
    // stat gives false, which sends the file to ReadFontFile, where the error gets its message.
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == 0 &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::vector<std::uint8_t> ReadFontFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        throw FontError("cannot read font file " + file.string() + ": " + error.message());
    }
    if (size == 0 || size > maxBytes) {
        ThrowUnusableSize(file, size);
    }
    // A failed open needs no test of its own: the read then fails too and ends in the short read
    // error below.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank while being read must not hand out a tail of zeros as font data.
    if (!in || static_cast<std::size_t>(in.gcount()) != bytes.size()) {
        throw FontError("short read of font file " + file.string());
    }
    return bytes;
}

FontFileBytes OpenFontFile(const std::filesystem::path& file, std::size_t maxBytes) {
    if (!OnlyTheSystemRewrites(file)) {
        return FontFileBytes(ReadFontFile(file, maxBytes));
    }
    try {
        Files::MappedFile mapping(file, maxBytes);
        if (mapping.Bytes().empty()) {
            ThrowUnusableSize(file, 0);
        }
        return FontFileBytes(std::move(mapping));
    } catch (const std::system_error& failure) {
        throw FontError(std::string("cannot read font file: ") + failure.what());
    }
}

} // namespace Vantrel::Platform::Fonts
