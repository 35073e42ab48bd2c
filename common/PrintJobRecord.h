#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A user's print job as the virtual printer's backend leaves it for the creator program: the
// record under the current user's "Software\Vantrel\Quillstone\3.0\Jobs\<JobId>" and its
// PostScript file in the user's private spool folder. Consumers take only what is theirs: a
// valid JobId, a record whose verdict is "handed to the dispatcher" (StatusCode 2), and a
// PostScript file that the user's backend made. Thread rule: one thread (the registry store).
namespace Vantrel::Common {

inline constexpr std::uint32_t kUserJobHandedOver = 2;

struct S_PrintJobRecord {
    std::optional<std::u16string> psFile;
    std::optional<std::u16string> docName;
    std::optional<std::uint32_t> statusCode;
};

// Reads the record; false (with the registry's result in `registryError`) when it cannot be
// opened. Values that are missing stay empty. `jobId` must be valid (IsValidJobId).
[[nodiscard]] bool ReadPrintJobRecord(std::u16string_view jobId,
                                      S_PrintJobRecord& record,
                                      std::int32_t& registryError);

// The folders a user's backend writes its PostScript into: the private temporary folder this
// process uses, and the one a backend picks for the same user without a session environment.
[[nodiscard]] std::vector<std::filesystem::path> UserSpoolFolders();

// True for a regular file (not a link) named "psf..." directly inside one of the user's spool
// folders and owned by this user: the only PostScript files a consumer may read and delete.
[[nodiscard]] bool IsOwnSpoolFile(const std::filesystem::path& path);

// Removes the PostScript file when it is the user's own (IsOwnSpoolFile), then the record.
// Failures are silent.
void RemovePrintJob(std::u16string_view jobId, const std::optional<std::u16string>& psFile);

// The JobIds of the user's records that wait for a creator program (valid id, StatusCode 2),
// in the registry's order.
[[nodiscard]] std::vector<std::u16string> ListPendingUserJobs();

} // namespace Vantrel::Common
