/*
 * Removes a port's leftover job records from the current user's registry. The sweep lists the
 * record names, skips records of other ports, reads each remaining one into a JobRecordState and
 * lets IsStaleJobRecord decide on that snapshot and the caller's time. The decision touches
 * neither registry nor disk, so it can be checked with plain values. Finish times are stored as
 * decimal text, and text that does not parse counts as no time at all.
 */
#include "printer/monitor/JobRecordSweep.h"

#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "platform/text/Utf.h"

#include <charconv>
#include <filesystem>
#include <list>
#include <string>

namespace Vantrel::Printer {
namespace {

using Common::CWinRegKey;

JobRecordState ReadState(CWinRegKey& record) {
    JobRecordState state;
    std::uint32_t status = 0;
    if (record.ReadDWORD(u"StatusCode", status)) {
        state.statusCode = status;
    }
    std::u16string psFile;
    if (record.ReadString(u"PSFile", psFile) && !psFile.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a bad path from throwing; a file that cannot be examined
        // counts as gone.
        state.postScriptExists =
            std::filesystem::is_regular_file(Platform::Utf16ToUtf8(psFile), ignored);
    }
    std::u16string finished;
    if (record.ReadString(std::u16string(kFinishedValue), finished)) {
        state.finishedAt = ParseFinishedTime(finished);
    }
    return state;
}

} // namespace

bool IsStaleJobRecord(const JobRecordState& record, std::int64_t now) {
    if (!record.statusCode) {
        return false; // still being written, or a library's record waiting for its job
    }
    const auto olderThan = [&](std::chrono::seconds age) {
        // Without a finish time this is false. The limit itself is not yet too old: a pending
        // record goes at 604801 seconds, not at 604800.
        return record.finishedAt && now - *record.finishedAt > age.count();
    };
    if (*record.statusCode == 1 || *record.statusCode == 2) {
        return !record.postScriptExists || olderThan(kMaxPendingAge);
    }
    // Any other status is a failure. One without a finish time goes at once, since its age could
    // never be shown; otherwise it stays for 600 seconds.
    return !record.finishedAt || olderThan(kMaxFailedAge);
}

std::size_t SweepStaleJobRecords(std::u16string_view port, std::int64_t now) {
    CWinRegKey jobs;
    if (!jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(Common::kJobsKey),
                   Platform::KEY_ALL_ACCESS)) {
        return 0;
    }
    std::list<std::u16string> names;
    if (!jobs.EnumSubKeys(names)) {
        return 0;
    }
    std::size_t dropped = 0;
    // The names were collected beforehand, so deleting keys does not disturb the enumeration.
    for (const auto& name : names) {
        CWinRegKey record;
        std::u16string recordPort;
        if (!record.Open(jobs, name, Platform::KEY_READ) ||
            !record.ReadString(u"Port", recordPort) || recordPort != port) {
            continue;
        }
        const JobRecordState state = ReadState(record);
        // The handle is closed before its own key is deleted.
        record.Close();
        if (IsStaleJobRecord(state, now) && jobs.DeleteSubKeyTree(name)) {
            ++dropped;
        }
    }
    return dropped;
}

std::u16string FormatFinishedTime(std::int64_t seconds) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), seconds);
    (void)ec;
    return std::u16string(digits, end);
}

std::optional<std::int64_t> ParseFinishedTime(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) {
        // Signs and spaces are refused too. Up to 20 digits get through, and from_chars then
        // rejects a number that overflows, such as 9223372036854775808.
        if (c < u'0' || c > u'9' || narrow.size() > 19) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(c));
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (ec != std::errc() || end != narrow.data() + narrow.size() || narrow.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace Vantrel::Printer
