/*
 * Reads print job records from the registry, picks out those that are waiting, and clears finished
 * ones together with their PostScript file. ListPendingUserJobs walks the subkeys of the jobs key
 * and passes each valid name to ReadPrintJobRecord. RemovePrintJob deletes a file only after
 * IsOwnSpoolFile accepts it, and that check compares the path's parent with what UserSpoolFolders
 * returns. File names in a record are UTF-16 and go through PathOf before they reach the file
 * system.
 */
#include "common/PrintJobRecord.h"

#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "common/TempFolder.h"
#include "platform/text/Utf.h"

#include <list>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Common {
namespace {

std::filesystem::path PathOf(std::u16string_view text) {
    return std::filesystem::path(Platform::Utf16ToUtf8(text));
}

// With lstat a symbolic link fails S_ISDIR even when it points to a directory. The mask 077 covers
// the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and fails.
bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

} // namespace

bool ReadPrintJobRecord(std::u16string_view jobId,
                        S_PrintJobRecord& record,
                        std::int32_t& registryError) {
    record = {};
    CWinRegKey key;
    if (!IsValidJobId(jobId) ||
        !key.Open(Platform::HKEY_CURRENT_USER, JobRecordKey(jobId), Platform::KEY_ALL_ACCESS)) {
        registryError = key.GetLastError();
        return false;
    }
    std::u16string text;
    if (key.ReadString(u"PSFile", text)) {
        record.psFile = text;
    }
    // The buffer is shared with the read above, so a field is set only on success; a missing
    // DocName must not pick up the PSFile text.
    if (key.ReadString(u"DocName", text)) {
        record.docName = text;
    }
    std::uint32_t status = 0;
    if (key.ReadDWORD(u"StatusCode", status)) {
        record.statusCode = status;
    }
    registryError = 0;
    return true;
}

std::vector<std::filesystem::path> UserSpoolFolders() {
    std::vector<std::filesystem::path> folders;
    try {
        folders.push_back(GetTempFolder());
    } catch (const std::exception&) {
        // No usable folder of our own: only the backend's choice below can hold jobs.
    }
    const unsigned uid = ::geteuid();
    const std::string runtime = "/run/user/" + std::to_string(uid);
    struct stat status {};
    const bool hasRuntime =
        ::lstat(runtime.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == uid;
    // The empty second argument keeps this process's TMPDIR out of the choice: user 1000 gets
    // /run/user/1000/vantrel, or /tmp/vantrel-1000 without a runtime folder.
    const auto backendFolder = ChooseTempFolder(hasRuntime ? runtime : "", "", uid);
    if (folders.empty() || folders.front() != backendFolder) {
        folders.push_back(backendFolder);
    }
    return folders;
}

bool IsOwnSpoolFile(const std::filesystem::path& path) {
    if (!path.is_absolute() || !path.filename().string().starts_with("psf")) {
        return false;
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (normal != path) {
        return false; // "..", "." or doubled separators: not a name a backend writes
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return false;
    }
    for (const auto& folder : UserSpoolFolders()) {
        // The parent must equal the folder exactly, so a file in a subfolder is refused.
        if (path.parent_path() == folder && IsPrivateFolder(folder)) {
            return true;
        }
    }
    return false;
}

void RemovePrintJob(std::u16string_view jobId, const std::optional<std::u16string>& psFile) {
    // The file is handled before the id is checked, so an invalid id still lets the user's own
    // file go.
    if (psFile && IsOwnSpoolFile(PathOf(*psFile))) {
        std::error_code ignored;
        std::filesystem::remove(PathOf(*psFile), ignored);
    }
    if (!IsValidJobId(jobId)) {
        return; // never a key named by anything else
    }
    CWinRegKey jobs;
    if (jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(kJobsKey),
                  Platform::KEY_ALL_ACCESS)) {
        (void)jobs.DeleteSubKeyTree(std::u16string(jobId));
    }
}

std::vector<std::u16string> ListPendingUserJobs() {
    std::vector<std::u16string> pending;
    CWinRegKey jobs;
    std::list<std::u16string> names;
    if (!jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(kJobsKey), Platform::KEY_READ) ||
        !jobs.EnumSubKeys(names)) {
        return pending;
    }
    for (const auto& name : names) {
        S_PrintJobRecord record;
        std::int32_t error = 0;
        // An empty statusCode compares unequal to the constant, so a record without StatusCode is
        // not pending.
        if (IsValidJobId(name) && ReadPrintJobRecord(name, record, error) &&
            record.statusCode == kUserJobHandedOver) {
            pending.push_back(name);
        }
    }
    return pending;
}

} // namespace Vantrel::Common
