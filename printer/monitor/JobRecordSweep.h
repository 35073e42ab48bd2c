#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

// Which job records an opening port may drop. Every job runs its own backend, so a port opens
// once per job: records that a consumer has yet to read (the waiting creation library, the
// print dispatcher's creator program) are in flight and stay. Only a record that names this
// port and has its verdict may go, when its PostScript file is gone or it has waited far longer
// than any consumer would. Thread rule: one thread (it works on the caller's registry store).
namespace Vantrel::Printer {

// A finished job (StatusCode 1 or 2) whose consumer has not taken it for this long is lost.
inline constexpr std::chrono::seconds kMaxPendingAge = std::chrono::hours(24 * 7);
// A failed job's verdict is read within a poll or two (the library polls every 500 ms); after
// this its record only takes room.
inline constexpr std::chrono::seconds kMaxFailedAge = std::chrono::minutes(10);

struct JobRecordState {
    std::optional<std::uint32_t> statusCode;
    bool postScriptExists = false;
    std::optional<std::int64_t> finishedAt; // seconds since the epoch ("Finished")
};

[[nodiscard]] bool IsStaleJobRecord(const JobRecordState& record, std::int64_t now);

// Drops the stale records of `port` from the current user's "Jobs" key; records of other ports,
// records still being written and records waiting for their consumer stay. Failures are
// ignored. Returns how many records were dropped.
std::size_t SweepStaleJobRecords(std::u16string_view port, std::int64_t now);

// Seconds since the epoch as the "Finished" value writes them, and back.
[[nodiscard]] std::u16string FormatFinishedTime(std::int64_t seconds);
[[nodiscard]] std::optional<std::int64_t> ParseFinishedTime(std::u16string_view text);

inline constexpr std::u16string_view kFinishedValue = u"Finished";

} // namespace Vantrel::Printer
