/*
 * Derives a memory status from the text of /proc/meminfo and keeps the latest one in CSysInfo. The
 * text is cut into lines, recognised lines are stored as byte counts, and the totals, available
 * amounts and load are computed once all lines are read. Update adds the virtual figures from this
 * process's own mapping count and replaces the stored status in a single assignment at the end, so
 * an early return leaves the old figures whole. The shared object starts with zeros until an
 * Update succeeds.
 */
#include "common/CSysInfo.h"

#include "common/CheckedMath.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Vantrel::Common {

namespace {

// The user address space of a 64-bit Linux process (47 bits on x86-64 and arm64 without
// five-level paging); the kernel does not publish the figure.
constexpr std::uint64_t kUserAddressSpaceBytes = std::uint64_t{1} << 47;

std::string_view TrimLeft(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The kB figure of the line "<key>: <number> kB" in bytes, if the line is that key.
std::optional<std::uint64_t> FieldBytes(std::string_view line, std::string_view key) {
    // The key must start the line and be followed directly by the colon, so "Cached" matches
    // neither "SwapCached:" nor a longer name that begins with it. The size test guards the index
    // after it.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') {
        return std::nullopt;
    }
    const std::string_view rest = TrimLeft(line.substr(key.size() + 1));
    std::uint64_t kib = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kib);
    // A recognised key with a bad number gives 0, not nullopt, because nullopt means "some other
    // key". The bound keeps the multiplication by 1024 within 64 bits.
    if (error != std::errc{} || kib > std::numeric_limits<std::uint64_t>::max() / 1024) {
        return std::uint64_t{0};
    }
    return kib * 1024;
}

// Only memAvailable is optional: its absence selects the fallback sum, while a reading of 0 is
// used as it is.
struct MemInfoFields {
    std::uint64_t memTotal = 0;
    std::uint64_t memFree = 0;
    std::optional<std::uint64_t> memAvailable;
    std::uint64_t buffers = 0;
    std::uint64_t cached = 0;
    std::uint64_t swapTotal = 0;
    std::uint64_t swapFree = 0;
};

void ReadLine(std::string_view line, MemInfoFields& fields) {
    struct Key {
        std::string_view name;
        // The member to fill, so that one loop serves all the keys of the table.
        std::uint64_t MemInfoFields::*field;
    };
    static constexpr Key kKeys[] = {
        {"MemTotal", &MemInfoFields::memTotal},   {"MemFree", &MemInfoFields::memFree},
        {"Buffers", &MemInfoFields::buffers},     {"Cached", &MemInfoFields::cached},
        {"SwapTotal", &MemInfoFields::swapTotal}, {"SwapFree", &MemInfoFields::swapFree},
    };
    if (const auto available = FieldBytes(line, "MemAvailable")) {
        fields.memAvailable = available;
        return;
    }
    for (const auto& key : kKeys) {
        if (const auto bytes = FieldBytes(line, key.name)) {
            fields.*key.field = *bytes;
            return;
        }
    }
}

// Stays at the largest 64-bit value on overflow, where a plain sum would wrap to a small one.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return CheckedAdd(a, b).value_or(std::numeric_limits<std::uint64_t>::max());
}

// Bytes of address space this process has mapped (first field of /proc/self/statm, in pages).
std::optional<std::uint64_t> MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages)) {
        return std::nullopt;
    }
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    // The bound leaves room for pages of up to 65536 bytes, so the product below fits in 64 bits.
    if (pageBytes <= 0 || pages > std::numeric_limits<std::uint64_t>::max() / 65536) {
        return std::nullopt;
    }
    return pages * static_cast<std::uint64_t>(pageBytes);
}

} // namespace

SMemoryStatus ParseMemInfo(std::string_view text) noexcept {
    MemInfoFields fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        ReadLine(text.substr(0, end), fields);
        // Drops the line together with its line break. A last line without a break consumes the
        // rest, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    SMemoryStatus status;
    status.totalPhys = fields.memTotal;
    const std::uint64_t available = fields.memAvailable.value_or(
        SaturatingAdd(fields.memFree, SaturatingAdd(fields.buffers, fields.cached)));
    // Without this limit, an available figure above the total would make the unsigned subtraction
    // for the load wrap.
    status.availPhys = std::min(available, fields.memTotal);
    status.totalPageFile = SaturatingAdd(status.totalPhys, fields.swapTotal);
    status.availPageFile =
        SaturatingAdd(status.availPhys, std::min(fields.swapFree, fields.swapTotal));
    if (status.totalPhys != 0) {
        // Floating point keeps the multiplication by 100 from overflowing. The cast drops the
        // fraction, so 2 used of 3 gives 66.
        const long double used = static_cast<long double>(status.totalPhys - status.availPhys);
        status.memoryLoad = static_cast<std::uint32_t>(used * 100 / status.totalPhys);
    }
    return status;
}

void CSysInfo::Update() noexcept {
    try {
        std::ifstream file("/proc/meminfo");
        if (!file) {
            return;
        }
        std::ostringstream text;
        text << file.rdbuf();
        SMemoryStatus fresh = ParseMemInfo(text.str());
        // No usable MemTotal was found, so the previous figures stay.
        if (fresh.totalPhys == 0) {
            return;
        }
        fresh.totalVirtual = kUserAddressSpaceBytes;
        // An unreadable mapping count is taken as 0 and one above the limit is cut to it, so the
        // difference cannot wrap.
        fresh.availVirtual =
            kUserAddressSpaceBytes - std::min(MappedBytes().value_or(0), kUserAddressSpaceBytes);
        status = fresh;
    } catch (...) {
        // The figures only steer cache release; stale figures are better than a failed draw.
        return;
    }
}

CSysInfo& ProcessSysInfo() noexcept {
    static CSysInfo instance;
    return instance;
}

} // namespace Vantrel::Common
