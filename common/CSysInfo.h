#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::Common {

// The machine's memory figures, as the renderer and the page caches read them to decide when
// to release caches (above 80 percent load). Byte counts are 64-bit; "page file" is physical
// memory plus swap, all the memory that allocations can be committed to.
struct SMemoryStatus {
    std::uint32_t memoryLoad = 0; // percent of physical memory in use, 0 to 100
    std::uint64_t totalPhys = 0;
    std::uint64_t availPhys = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availPageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availVirtual = 0;
};

// The figures in the text of /proc/meminfo ("MemTotal:  16318480 kB" lines). Lines that are
// missing, malformed or would overflow count as 0; MemAvailable falls back to
// MemFree + Buffers + Cached on old kernels. The virtual figures are left 0. Pure.
[[nodiscard]] SMemoryStatus ParseMemInfo(std::string_view text) noexcept;

// The process-wide system-information object: keeps the latest memory status. Update reads
// /proc/meminfo and this process's address-space use; when those cannot be read the figures
// stay as they were. One thread (the user-interface thread), like its users.
class CSysInfo {
  public:
    // Refreshes the figures. Never throws.
    void Update() noexcept;

    [[nodiscard]] std::uint32_t GetMemoryLoad() const noexcept { return status.memoryLoad; }
    [[nodiscard]] const SMemoryStatus& GetStatus() const noexcept { return status; }

  private:
    SMemoryStatus status;
};

// The one instance of the process.
[[nodiscard]] CSysInfo& ProcessSysInfo() noexcept;

} // namespace Vantrel::Common
