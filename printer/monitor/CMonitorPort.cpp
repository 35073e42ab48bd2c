/*
 * Spools one print job at a time into a PostScript file and keeps a registry record that carries
 * the job's outcome. The order of calls is open, start, any number of writes, end or abandon, then
 * close. StartDoc sorts the job into library or user job, and that choice decides later whether a
 * failed job's record is kept with a verdict or deleted. A failed write only sets a flag, which
 * EndDoc turns into the result. The Mon* functions wrap the methods, turning exceptions into log
 * lines and return values.
 */
#include "printer/monitor/CMonitorPort.h"

#include "common/JobId.h"
#include "common/PrintDispatcherChannel.h"
#include "common/TempFolder.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/text/Utf.h"
#include "printer/monitor/JobRecordSweep.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Printer {
namespace {

using Common::CWinRegKey;
namespace Reg = Platform;

constexpr std::uint32_t kModule = 0x54;
// The method part of a location id. EndDoc reports a failed close under kWrite, so the number
// tells the kind of step and not always the function.
constexpr std::uint8_t kStartDoc = 0x01;
constexpr std::uint8_t kEndDoc = 0x02;
constexpr std::uint8_t kWrite = 0x03;
// How many fresh random ids a user's job tries before it gives up on an exclusive record.
constexpr int kJobIdAttempts = 16;
constexpr auto kDispatcherTimeout = std::chrono::seconds(5);

// Whole seconds since the Unix epoch. The finish time in a record and the sweep of stale records
// both use this clock, so they can be compared.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::uint32_t RandomWord() {
    std::uint32_t value = 0;
    if (getrandom(&value, sizeof(value), 0) != static_cast<ssize_t>(sizeof(value))) {
        // No entropy source: the job number alone still names the job; the exclusive create
        // below catches a repeat.
        value = static_cast<std::uint32_t>(Now()) ^ static_cast<std::uint32_t>(getpid());
    }
    return value;
}

std::string Narrow(std::u16string_view text) {
    return Platform::Utf16ToUtf8(text);
}

// Take this before any other library or system call, since those may overwrite errno.
std::uint32_t ErrnoCode() {
    return static_cast<std::uint32_t>(errno);
}

} // namespace

CMonitorPort::CMonitorPort(std::u16string portName, std::ostream& log)
    : portName(std::move(portName)), log(log) {
    ResetJob();
}

// Only the descriptor is released here. The spool file and the record stay as they are, so a
// running job has to be ended or abandoned first.
CMonitorPort::~CMonitorPort() {
    ClosePostScriptFile();
}

// Forgets the job but keeps the port's name and log, so the port can take another job. It deletes
// nothing: whoever wants the spool file gone must remove it before this clears the path.
void CMonitorPort::ResetJob() {
    printerName.clear();
    jobNumber = 0;
    docName.clear();
    ClosePostScriptFile();
    psFilePath.clear();
    // Starts as true on purpose. If an exception interrupts the opening of a library's record,
    // AbandonJob then writes a verdict into it instead of deleting a record that this port did not
    // make.
    libraryJob = true;
    jobKey.Close();
    jobId.clear();
    writeFailed = false;
}

// Setting the descriptor to -1 makes repeated calls harmless. The result of close is dropped here;
// EndDoc closes the file itself because there it matters.
void CMonitorPort::ClosePostScriptFile() {
    if (psFile >= 0) {
        close(psFile);
        psFile = -1;
    }
}

void CMonitorPort::LogMessage(LogKind kind,
                              std::string_view text,
                              std::string_view operation,
                              std::uint32_t systemError,
                              std::uint8_t method,
                              std::uint8_t site) {
    std::string line;
    if (kind == LogKind::Information) {
        line = "DEBUG: ";
        line.append(operation).append(": ").append(text);
    } else {
        // For example, method 0x01 and site 0x0D give 0x0054010D.
        const std::uint32_t location = kModule << 16 | std::uint32_t{method} << 8 | site;
        (void)jobKey.WriteDWORD(u"EEC", location); // a closed key makes this a no-op
        char eec[16];
        std::snprintf(eec, sizeof(eec), "0x%08X", location);
        const char* level = kind == LogKind::Warning ? "WARNING" : "ERROR";
        // The level appears twice: first as the prefix CUPS reads, then inside the message. A
        // denied open (errno 13 on Linux) gives "ERROR: MonStartDocPort: ERROR: ZV_EEC:
        // 0x0054010D: failed to create temp file: SEC: 0x0000000D: Permission denied. ".
        line.append(level).append(": ").append(operation).append(": ").append(level);
        line.append(": ZV_EEC: ").append(eec).append(": ").append(text);
        if (systemError != 0) {
            char sec[16];
            std::snprintf(sec, sizeof(sec), "0x%08X", systemError);
            line.append("SEC: ").append(sec).append(": ");
            line.append(std::strerror(static_cast<int>(systemError))).append(". ");
        }
    }
    log << line << '\n';
    log.flush();
}

// False is no failure of the job: StartDoc then treats it as a user's job. On success the key
// stays open in jobKey for the rest of the job, and `tempDir` stays empty if the record names no
// folder.
bool CMonitorPort::OpenLibraryRecord(std::u16string& tempDir) {
    LogMessage(LogKind::Information, "opening job's reg key...", "MonStartDocPort", 0, 0, 0);
    if (!jobKey.Open(Reg::HKEY_CURRENT_USER, Common::JobRecordKey(jobId),
                     Reg::KEY_READ | Reg::KEY_CREATE_SUB_KEY | Reg::KEY_SET_VALUE)) {
        LogMessage(LogKind::Warning,
                   "failed to open job's reg key. Probably not a library's printing",
                   "MonStartDocPort", 0, kStartDoc, 0x01);
        return false;
    }
    (void)jobKey.ReadString(u"TempDir", tempDir);
    return true;
}

bool CMonitorPort::CreateUserRecord() {
    LogMessage(LogKind::Information, "creating job's reg key...", "MonStartDocPort", 0, 0, 0);
    // A JobId from a title whose record is missing is tried first; then fresh ids until one
    // names no record, so that no other job's record is ever taken over.
    for (int attempt = 0; attempt < kJobIdAttempts; ++attempt) {
        // The first pass keeps an id taken from the title; later passes, or a job without one,
        // draw a new id.
        if (attempt > 0 || jobId.empty()) {
            jobId = Common::MakeUserJobId(jobNumber, RandomWord());
        }
        CWinRegKey existing;
        // This asks for read access only, so it also finds a record that OpenLibraryRecord could
        // not open for writing, and moves on to another id.
        if (existing.Open(Reg::HKEY_CURRENT_USER, Common::JobRecordKey(jobId), Reg::KEY_READ)) {
            continue;
        }
        if (jobKey.Create(Reg::HKEY_CURRENT_USER, Common::JobRecordKey(jobId),
                          Reg::REG_OPTION_NON_VOLATILE, Reg::KEY_ALL_ACCESS)) {
            return true;
        }
        // Only an id already in use is worth another try; a failed create ends the loop at once.
        break;
    }
    LogMessage(LogKind::Error, "failed to create job's reg key: ", "MonStartDocPort",
               static_cast<std::uint32_t>(jobKey.GetLastError()), kStartDoc, 0x0A);
    return false;
}

bool CMonitorPort::CreatePostScriptFile(const std::u16string& tempDir) {
    std::filesystem::path folder;
    if (!tempDir.empty()) {
        folder = Narrow(tempDir);
        // A relative folder would depend on the backend's current directory, so it is refused.
        if (!folder.is_absolute()) {
            LogMessage(LogKind::Error, "failed to get temp path: ", "MonStartDocPort", EINVAL,
                       kStartDoc, 0x0B);
            return false;
        }
    } else {
        try {
            folder = Common::GetTempFolder();
        } catch (const std::exception& e) {
            LogMessage(LogKind::Error, std::string("failed to get temp path: ") + e.what(),
                       "MonStartDocPort", 0, kStartDoc, 0x0B);
            return false;
        }
    }
    try {
        psFilePath = Common::MakeTempFile(folder, "psf");
    } catch (const std::system_error& e) {
        LogMessage(LogKind::Error, "failed to get temp file name: ", "MonStartDocPort",
                   static_cast<std::uint32_t>(e.code().value()), kStartDoc, 0x0C);
        return false;
    }
    // There is no O_CREAT, so the file must already exist from MakeTempFile. O_NOFOLLOW makes the
    // open fail if the name has become a symbolic link.
    psFile = open(psFilePath.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (psFile < 0) {
        LogMessage(LogKind::Error, "failed to create temp file: ", "MonStartDocPort", ErrnoCode(),
                   kStartDoc, 0x0D);
        std::error_code ignored;
        std::filesystem::remove(psFilePath, ignored);
        // With the path cleared, the AbandonJob that follows in StartDoc does not try to remove
        // the file again.
        psFilePath.clear();
        return false;
    }
    return true;
}

bool CMonitorPort::StartDoc(std::u16string_view printer,
                            std::uint32_t number,
                            const std::optional<std::u16string>& name) {
    LogMessage(LogKind::Information, "...", "MonStartDocPort", 0, 0, 0);
    ResetJob();
    printerName = printer;
    jobNumber = number;
    // Only a missing name is replaced; a name that is present but empty stays empty.
    docName = name ? *name : u"Document";
    std::u16string tempDir;
    if (const auto found = Common::FindJobIdInDocName(docName)) {
        LogMessage(LogKind::Information, "job was identified as Library's printing",
                   "MonStartDocPort", 0, 0, 0);
        jobId = *found;
        libraryJob = OpenLibraryRecord(tempDir);
    } else {
        LogMessage(LogKind::Information, "creating an ID for the job...", "MonStartDocPort", 0, 0,
                   0);
        libraryJob = false;
    }
    // The record comes before the file, so that a failure to create the file can leave its EEC
    // there. A title with an id but no usable record also arrives here as a user's job, with jobId
    // still set and `tempDir` empty.
    if ((!libraryJob && !CreateUserRecord()) || !CreatePostScriptFile(tempDir)) {
        AbandonJob("MonStartDocPort");
        return false;
    }
    LogMessage(LogKind::Information, "done", "MonStartDocPort", 0, 0, 0);
    return true;
}

// Returns true even when the disk fails; callers must look at WriteFailed() and `written`. Once a
// write has failed, later blocks are dropped, so the file never continues after a gap.
bool CMonitorPort::Write(std::span<const std::uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (psFile < 0 || writeFailed) {
        writeFailed = true;
        return true;
    }
    // A single write may take only part of the block: of 65536 bytes it may take 40960, and the
    // next pass offers the remaining 24576.
    while (written < bytes.size()) {
        const ssize_t put = write(psFile, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 does not set errno, so it is reported as ENOSPC.
        if (put <= 0) {
            LogMessage(LogKind::Error, "WriteFile() failed: ", "MonWritePort",
                       put < 0 ? ErrnoCode() : static_cast<std::uint32_t>(ENOSPC), kWrite, 0x0A);
            writeFailed = true;
            break;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

bool CMonitorPort::FinishRecord() {
    (void)jobKey.WriteString(u"Port", portName);
    if (!jobKey.WriteString(u"PSFile", Platform::Utf8ToUtf16Replacing(psFilePath.string()))) {
        LogMessage(LogKind::Error, "failed to set PS file path: ", "MonEndDocPort",
                   static_cast<std::uint32_t>(jobKey.GetLastError()), kEndDoc, 0x0B);
        return false;
    }
    return true;
}

void CMonitorPort::NotifyDispatcher() {
    LogMessage(LogKind::Information, "launching print dipatcher...", "MonEndDocPort", 0, 0, 0);
    Platform::IpcMessage message;
    message.kind = Common::kPrintDispatcherJobKind;
    // The id travels as UTF-16, low byte first, with a closing zero: "7A" becomes 37 00 41 00 00
    // 00.
    for (const char16_t c : jobId + u'\0') {
        message.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        message.data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    // The effective user is the printing user by now, and selects the folder in which the
    // dispatcher's endpoint is looked up.
    const uid_t uid = geteuid();
    const auto result =
        Platform::SendIpcMessage(Platform::IpcFolderForUser(uid),
                                 Platform::IpcEndpointName(Common::kPrintDispatcherWindowClass,
                                                           Common::kPrintDispatcherWindowTitle),
                                 uid, message, kDispatcherTimeout);
    if (result == Platform::IpcResult::Delivered) {
        LogMessage(LogKind::Information, "print dispatcher successfully told", "MonEndDocPort", 0,
                   0, 0);
        return;
    }
    // The job is complete and recorded: it waits for the dispatcher rather than being lost.
    LogMessage(LogKind::Warning, "print dispatcher not reachable; the job's record waits for it",
               "MonEndDocPort", static_cast<std::uint32_t>(result), kEndDoc, 0x0E);
}

bool CMonitorPort::EndDoc() {
    LogMessage(LogKind::Information, "...", "MonEndDocPort", 0, 0, 0);
    bool succeeded = false;
    // Some file systems report a delayed write error only at close, so a failure here counts as a
    // failed write.
    if (psFile >= 0 && close(psFile) != 0) {
        LogMessage(LogKind::Error, "WriteFile() failed: ", "MonEndDocPort", ErrnoCode(), kWrite,
                   0x0A);
        writeFailed = true;
    }
    // Cleared even after a failed close: Linux has released the number by then, and a second close
    // could hit another file.
    psFile = -1;
    // The path and finish time go in before StatusCode, so whoever sees the verdict finds the rest
    // already there.
    if (FinishRecord()) {
        (void)jobKey.WriteString(std::u16string(kFinishedValue), FormatFinishedTime(Now()));
        if (writeFailed) {
            // An incomplete file is no document: it goes, and the job is reported as failed.
            std::error_code ignored;
            std::filesystem::remove(psFilePath, ignored);
            (void)jobKey.WriteDWORD(u"StatusCode", 4);
        } else if (libraryJob) {
            LogMessage(LogKind::Information, "library printing finished", "MonEndDocPort", 0, 0, 0);
            succeeded = jobKey.WriteDWORD(u"StatusCode", 1);
        } else {
            (void)jobKey.WriteString(u"DocName", docName);
            succeeded = jobKey.WriteDWORD(u"StatusCode", 2);
            // The dispatcher is told only after status 2 is stored, since the message carries just
            // the id and the details are in the record.
            if (succeeded) {
                NotifyDispatcher();
            }
        }
    }
    // Reached when the spooled data was written in full but the record could not be completed.
    if (!succeeded && !writeFailed) {
        LogMessage(LogKind::Information, "deleting the job due to an error", "MonEndDocPort", 0, 0,
                   0);
        std::error_code ignored;
        std::filesystem::remove(psFilePath, ignored);
        if (libraryJob) {
            (void)jobKey.WriteDWORD(u"StatusCode", 3); // the waiting library needs a verdict
        } else {
            DeleteRecord();
        }
    }
    LogMessage(LogKind::Information, "done", "MonEndDocPort", 0, 0, 0);
    ResetJob();
    return succeeded;
}

void CMonitorPort::DeleteRecord() {
    CWinRegKey jobs;
    // If the parent key cannot be opened, jobKey is still open and the status below goes through
    // it. If the deletion fails, the record is opened again for the same purpose.
    if (jobs.Open(Reg::HKEY_CURRENT_USER, std::u16string(Common::kJobsKey), Reg::KEY_ALL_ACCESS)) {
        jobKey.Close();
        if (jobs.DeleteSubKeyTree(jobId)) {
            return;
        }
        (void)jobKey.Open(jobs, jobId, Reg::KEY_ALL_ACCESS);
    }
    LogMessage(LogKind::Information, "job is abandoned", "MonEndDocPort", 0, 0, 0);
    (void)jobKey.WriteDWORD(u"StatusCode", 3);
}

// Can be called at any stage. Without a path no file is removed, and without an open key no record
// is touched, so on an idle port it only logs and resets.
void CMonitorPort::AbandonJob(std::string_view operation) {
    ClosePostScriptFile();
    if (!psFilePath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(psFilePath, ignored);
    }
    if (jobKey.IsOpen()) {
        if (libraryJob) {
            // The library waits for a verdict; the EEC of the failure is already in the record.
            (void)jobKey.WriteString(std::u16string(kFinishedValue), FormatFinishedTime(Now()));
            (void)jobKey.WriteDWORD(u"StatusCode", 3);
        } else {
            DeleteRecord();
        }
    }
    LogMessage(LogKind::Information, "job abandoned", operation, 0, 0, 0);
    ResetJob();
}

bool MonOpenPort(std::u16string_view portName,
                 bool portListed,
                 std::ostream& log,
                 std::unique_ptr<CMonitorPort>& port) {
    // The sweep of old records comes before the port check, so it also runs for a port that is not
    // listed, and its result does not affect the opening.
    try {
        (void)SweepStaleJobRecords(portName, Now());
        if (!portListed) {
            log << "ERROR: MonOpenPort: the port " << Narrow(portName)
                << " is not in the port registry\n";
            return false;
        }
        port = std::make_unique<CMonitorPort>(std::u16string(portName), log);
        port->LogMessage(LogKind::Information, "...", "MonOpenPort", 0, 0, 0);
        port->LogMessage(LogKind::Information, "done", "MonOpenPort", 0, 0, 0);
        return true;
    } catch (...) {
        log << "ERROR: MonOpenPort: unknown exception raised\n";
        return false;
    }
}

bool MonStartDocPort(CMonitorPort* port,
                     std::u16string_view printerName,
                     std::uint32_t jobNumber,
                     const std::optional<std::u16string>& docName) {
    if (port == nullptr) {
        return false;
    }
    // StartDoc abandons the job itself when it returns false; only an exception leads to the
    // AbandonJob below. The error is logged first, while the record's key is still open to take
    // the EEC.
    try {
        return port->StartDoc(printerName, jobNumber, docName);
    } catch (const std::bad_alloc&) {
        port->LogMessage(LogKind::Error, "not enough memory to complete operation",
                         "MonStartDocPort", 0, kStartDoc, 0x01);
    } catch (...) {
        port->LogMessage(LogKind::Error, "unknown exception raised", "MonStartDocPort", 0,
                         kStartDoc, 0x02);
    }
    port->AbandonJob("MonStartDocPort");
    return false;
}

// False means that there is no port. A disk failure is not reported this way, so check
// WriteFailed() after each call.
bool MonWritePort(CMonitorPort* port, std::span<const std::uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (port == nullptr) {
        return false;
    }
    try {
        return port->Write(bytes, written);
    } catch (...) {
        port->LogMessage(LogKind::Error, "unknown exception raised", "MonWritePort", 0, kWrite,
                         0x02);
        return true;
    }
}

bool MonEndDocPort(CMonitorPort* port) {
    if (port == nullptr) {
        return false;
    }
    try {
        return port->EndDoc();
    } catch (...) {
        port->LogMessage(LogKind::Error, "unknown exception raised", "MonEndDocPort", 0, kEndDoc,
                         0x02);
        // After an exception the job may be half finished; this removes its file, settles its
        // record and leaves the port empty.
        port->AbandonJob("MonEndDocPort");
        return false;
    }
}

// Takes ownership and destroys the port, so the pointer is gone for the caller afterwards. It
// gives the job no verdict: call MonEndDocPort or AbandonJob first.
bool MonClosePort(std::unique_ptr<CMonitorPort> port) {
    if (!port) {
        return false;
    }
    port->LogMessage(LogKind::Information, "...", "MonClosePort", 0, 0, 0);
    port.reset();
    return true;
}

} // namespace Vantrel::Printer
