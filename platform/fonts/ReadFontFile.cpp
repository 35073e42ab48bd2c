#include "platform/fonts/ReadFontFile.h"

#include "platform/fonts/FontError.h"

#include <fstream>
#include <system_error>

namespace Vantrel::Platform::Fonts {

std::vector<std::uint8_t> ReadFontFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        throw FontError("cannot read font file " + file.string() + ": " + error.message());
    }
    if (size == 0 || size > maxBytes) {
        throw FontError("font file " + file.string() + " has an unusable size of " +
                        std::to_string(size) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank while being read must not hand out a tail of zeros as font data.
    if (!in || static_cast<std::size_t>(in.gcount()) != bytes.size()) {
        throw FontError("short read of font file " + file.string());
    }
    return bytes;
}

} // namespace Vantrel::Platform::Fonts
