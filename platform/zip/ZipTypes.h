#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::Platform::Zip {

// The outcome of a ZIP operation: empty when it worked, else a message for the user or the log
// that names the archive entry concerned.
struct ZipResult {
    std::string message;
    [[nodiscard]] explicit operator bool() const { return message.empty(); }
};

enum class ZipMethod { Store, Deflate };

// Bounds on what a reader accepts and produces. The defaults are far above any package we read
// (an XPS document of a thousand pages has a few thousand parts of a few megabytes) and below
// what would exhaust a desktop's memory or disk.
struct ZipLimits {
    std::size_t maxEntries = 50000;
    std::uint64_t maxEntryBytes = std::uint64_t{1} << 30; // 1 GiB inflated, per entry
    std::uint64_t maxTotalBytes = std::uint64_t{4} << 30; // 4 GiB inflated by one reader
};

// One entry of an archive as its central directory declares it. Sizes are the declared ones;
// reading checks what the data really produces.
struct ZipEntryInfo {
    std::string name; // as stored: "/" separators, a directory ends with "/"
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    bool isDirectory = false;
    bool isLink = false; // a Unix symbolic link: never followed or extracted
};

} // namespace Vantrel::Platform::Zip
