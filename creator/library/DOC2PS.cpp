/*
 * Turns a document into PostScript by printing a copy of it on a virtual printer's queue. DOC2PS
 * runs the steps in a fixed order: find the queue, check it, copy the document, create the job's
 * registry record, print, wait for the queue, then read the answer from the record. The job id
 * made with the copy ties these together, as it stands in the copy's file name, in the title
 * looked for in the queue and in the path of the record. Failures leave the steps through Fail,
 * and the code after each call counts on it not returning.
 */
#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "creator/library/CZAROdadazo.h"
#include "creator/library/FileTypes.h"
#include "creator/library/ScopedRemoval.h"
#include "platform/spool/SpoolQueueState.h"
#include "platform/spool/SpoolServer.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::KRD {

namespace {

// The device of our virtual printer's queues: "<backend>:/<port>".
constexpr std::string_view kBackendScheme = "qs3krd2portmon:";
// Jobs looked at in one round of the queue.
constexpr std::size_t kQueueJobsLooked = 100;

// Gives log texts one shape: Line("DOC2PS", "done") becomes "CZAROdadazo::DOC2PS: done".
std::string Line(std::string_view method, std::string_view text) {
    return std::string("CZAROdadazo::").append(method) + ": " + std::string(text);
}

// Used both for the copy's file name and for the search in the queue, so the two must stay the
// same. The closing marker keeps an id from matching a longer id that begins with it.
std::u16string MakeJobDocumentName(std::u16string_view jobId) {
    std::u16string marker(Common::kJobIdMarker);
    marker.append(jobId);
    marker.append(Common::kJobIdMarker);
    return marker;
}

// The PostScript file that a job record names is taken only when it is a regular file (not a
// link) directly inside the folder the library gave the virtual printer: the record is written
// by another process, and the file is deleted once it has been converted.
bool IsOwnPostScriptFile(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // The folder is resolved through links, while the file's parent is only normalised as text.
    // The record therefore has to name the file by the resolved folder path, and a path into a
    // subfolder fails the comparison.
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::weakly_canonical(folder, error);
    if (error || file.parent_path().lexically_normal() != parent.lexically_normal()) {
        return false;
    }
    struct stat info {};
    // lstat does not follow a link, so a link shows up as one and fails S_ISREG; stat would report
    // its target instead. The file must also belong to the user this process runs as.
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

// Returns code 0 and sets psFile on success. The job id, the copy's path and keyMade live outside
// the lambda because the cleanup after Guard needs them, whichever step ended the work. An error
// from an inner step is passed on unchanged, so its location id names that step and not DOC2PS.
CError CZAROdadazo::DOC2PS(const std::filesystem::path& document,
                           std::filesystem::path& psFile,
                           const std::filesystem::path& hbcFile,
                           IOptions* options) {
    constexpr TMethodId kMethod = TMethodId::DOC2PS;
    std::u16string jobId;
    std::filesystem::path copy;
    bool keyMade = false;
    CError result = Guard("CZAROdadazo::DOC2PS", kMethod, [&]() -> CError {
        InfoText(Line("DOC2PS", "..."));
        NotifyProgress(TProgressStage::DocumentJobStart);
        if (!FileExists(document) || options == nullptr) {
            // The location id packs module, method and site: 0x14, 0x69 and 0x0A give 0x14690A.
            Fail(Line("DOC2PS", "parameters validation failed. Source file path is empty or "
                                "doesn't exist or PS file path is empty"),
                 MakeError(TRN::kWrongParameter, kMethod, 0x0A));
        }
        CheckAbortStatus(true);
        std::string printer;
        if (CError error = GetPrinterName(printer); error.code != 0) {
            return error;
        }
        CheckAbortStatus(true);
        NotifyProgress(TProgressStage::PrinterFound);
        if (CError error = CheckPrinterStatus(printer); error.code != 0) {
            return error;
        }
        CheckAbortStatus(true);
        NotifyProgress(TProgressStage::BeforeDocumentCopy);
        if (CError error = CreateDocumentCopy(document, jobId, copy); error.code != 0) {
            return error;
        }
        CheckAbortStatus(true);
        Common::CWinRegKey jobs;
        // A StatusCode left in an old record would be taken by CheckPrintResult as the answer to
        // this job. When the parent key cannot be opened the removal is skipped, and the Create
        // below decides whether the job can go on.
        if (jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(Common::kJobsKey),
                      Platform::KEY_ALL_ACCESS)) {
            (void)jobs.DeleteSubKeyTree(jobId); // a leftover of an earlier job with this id
        }
        InfoText(Line("DOC2PS", "creating reg key for the job"));
        Common::CWinRegKey key;
        // The record has to exist before printing starts, because CheckPrintResult fails at once
        // when it cannot open it and does not wait for it to appear.
        if (!key.Create(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(jobId),
                        Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_WRITE)) {
            Fail(Line("DOC2PS", "cannot create job reg key"),
                 MakeError(TRN::kCannotCreateJobKey, kMethod, 0x0F,
                           static_cast<std::uint32_t>(key.GetLastError())));
        }
        // Set only after Create succeeded, so the cleanup below does not go after a record that
        // this call failed to make.
        keyMade = true;
        InfoText(Line("DOC2PS", "adding temp folder to the key's values"));
        // This is the same folder that CheckPrintResult later demands as the parent of the
        // PostScript file. A failed write is logged as a warning and the job still goes on.
        if (!key.WriteString(u"TempDir",
                             Platform::Utf8ToUtf16Replacing(Settings().tempFolder.string()))) {
            WarningText(Line("DOC2PS", "cannot set reg value (temp path)"),
                        {TRN::kUnknownError, 0, static_cast<std::uint32_t>(key.GetLastError())});
        }
        key.Close();
        jobs.Close();
        CheckAbortStatus(true);
        NotifyProgress(TProgressStage::JobKeyWritten);
        // Print is given bare pointers into these strings, so they are named locals that outlive
        // the call. An empty hbcFile is passed as a null pointer, not as an empty text.
        const std::u16string copyText = Platform::Utf8ToUtf16Replacing(copy.string());
        const std::u16string printerText = Platform::Utf8ToUtf16Replacing(printer);
        const std::u16string hbcText = Platform::Utf8ToUtf16Replacing(hbcFile.string());
        if (CError error = Print(copyText.c_str(), printerText.c_str(),
                                 hbcFile.empty() ? nullptr : hbcText.c_str(), 1, options);
            error.code != 0) {
            return error;
        }
        CheckAbortStatus(true);
        NotifyProgress(TProgressStage::HandedToPrinter);
        // The search relies on the queue showing the copy's file name in the job title. Leaving
        // the queue does not prove success; the verdict comes from the record read next.
        if (CError error =
                WaitForDocToBePrinted(printer, Platform::Utf16ToUtf8(MakeJobDocumentName(jobId)));
            error.code != 0) {
            return error;
        }
        CheckAbortStatus(true);
        NotifyProgress(TProgressStage::BeforeJobResult);
        if (CError error = CheckPrintResult(jobId, psFile); error.code != 0) {
            return error;
        }
        NotifyProgress(TProgressStage::PostScriptKnown);
        InfoText(Line("DOC2PS", "done"));
        return {};
    });
    std::error_code ignored;
    // The path is filled only once the copy is complete, so a non-empty value means there is a
    // file to delete. A failed removal is ignored and leaves the result as it is. The PostScript
    // file stays, since psFile hands it to the caller.
    if (!copy.empty()) {
        std::filesystem::remove(copy, ignored);
    }
    if (keyMade) {
        Common::CWinRegKey jobs;
        if (jobs.Open(Platform::HKEY_CURRENT_USER, std::u16string(Common::kJobsKey),
                      Platform::KEY_ALL_ACCESS)) {
            (void)jobs.DeleteSubKeyTree(jobId);
        }
    }
    return result;
}

// Takes the first queue whose device belongs to our backend; further matches are not looked at.
// Going by device instead of name means a renamed queue is still found.
CError CZAROdadazo::GetPrinterName(std::string& printer) {
    constexpr TMethodId kMethod = TMethodId::GetPrinterName;
    return Guard("CZAROdadazo::GetPrinterName", kMethod, [&]() -> CError {
        InfoText(Line("GetPrinterName", "..."));
        InfoText(Line("GetPrinterName", "search for printer ports"));
        printer.clear();
        std::vector<Platform::SpoolPrinter> printers;
        if (const Platform::SpoolResult listed = Platform::ListSpoolPrinters(printers);
            !listed.ok) {
            Fail(Line("GetPrinterName", "EnumPrinters() failed"),
                 MakeError(TRN::kCannotFindPrinter, kMethod, 0x0E, listed.status));
        }
        if (printers.empty()) {
            // The same message and error code serve two cases, and the site tells them apart:
            // 0x14650D means the system has no queues at all, 0x14650F that none of them uses our
            // backend.
            Fail(Line("GetPrinterName", "no printers were found"),
                 MakeError(TRN::kCannotFindPrinter, kMethod, 0x0D));
        }
        for (const Platform::SpoolPrinter& candidate : printers) {
            if (candidate.deviceUri.starts_with(kBackendScheme)) {
                printer = candidate.name;
                break;
            }
        }
        if (printer.empty()) {
            Fail(Line("GetPrinterName", "no printers were found"),
                 MakeError(TRN::kCannotFindPrinter, kMethod, 0x0F));
        }
        InfoText(Line("GetPrinterName", "printer(s) found"));
        InfoText(Line("GetPrinterName", "done"));
        return {};
    });
}

// Stops the job early when the queue cannot take it, and wakes a paused queue. The error state is
// tested first, so a queue that is both in error and paused fails without being resumed.
CError CZAROdadazo::CheckPrinterStatus(const std::string& printer) {
    constexpr TMethodId kMethod = TMethodId::CheckPrinterStatus;
    return Guard("CZAROdadazo::CheckPrinterStatus", kMethod, [&]() -> CError {
        InfoText(Line("CheckPrinterStatus", "..."));
        Platform::SpoolQueueStatus status;
        if (const Platform::SpoolResult read = Platform::GetSpoolQueueStatus(printer, status);
            !read.ok) {
            // An unreadable status is no verdict on the printer: it is logged and counts as
            // success, and the later steps find out whether printing works.
            WarningText(Line("CheckPrinterStatus", "cannot open printer"),
                        {TRN::kUnknownError, 0, read.status});
            return {};
        }
        if (status.InError()) {
            Fail(Line("CheckPrinterStatus", "printer is in error status"),
                 MakeError(TRN::kPrinterError, kMethod, 0x0B));
        }
        if (status.Paused()) {
            WarningText(Line("CheckPrinterStatus", "printer is paused"));
            if (const Platform::SpoolResult resumed = Platform::ResumeSpoolQueue(printer);
                !resumed.ok) {
                Fail(Line("CheckPrinterStatus", "cannot resume printer"),
                     MakeError(TRN::kPrinterPaused, kMethod, 0x0C, resumed.status));
            }
        } else {
            InfoText(Line("CheckPrinterStatus", "printer status is ok or not important"));
        }
        InfoText(Line("CheckPrinterStatus", "done"));
        return {};
    });
}

// Copies the document into the temp folder under a name that holds a new job id. Both outputs are
// cleared first and set together after a successful copy, which DOC2PS relies on when it decides
// what to delete.
CError CZAROdadazo::CreateDocumentCopy(const std::filesystem::path& document,
                                       std::u16string& jobId,
                                       std::filesystem::path& copy) {
    constexpr TMethodId kMethod = TMethodId::CreateDocumentCopy;
    return Guard("CZAROdadazo::CreateDocumentCopy", kMethod, [&]() -> CError {
        InfoText(Line("CreateDocumentCopy", "..."));
        jobId.clear();
        copy.clear();
        // The copy keeps the extension because the way a file is printed is chosen by it; a name
        // without one, or ending in a full stop, is refused here.
        const std::string extension = ExtensionOfFileName(document);
        if (extension.empty()) {
            Fail(
                Line("CreateDocumentCopy", "document has no extension, cannot determine it's type"),
                MakeError(TRN::kUnknownDocumentType, kMethod, 0x0A));
        }
        const auto thread = static_cast<std::uint32_t>(::gettid());
        // Thread and instance stay the same through the loop, so the attempt number is what
        // changes the id. The bound is inclusive, which allows 65536 names.
        for (std::uint32_t attempt = 0; attempt <= 0xFFFF; ++attempt) {
            const std::u16string id = Common::FormatJobId(thread, InstanceId(), attempt);
            const std::filesystem::path target =
                Settings().tempFolder /
                (Platform::Utf16ToUtf8(MakeJobDocumentName(id)) + "." + extension);
            std::error_code error;
            // With copy_options::none an existing target is an error and is not overwritten. The
            // copy itself thus tests whether the name is free, and file_exists leads on to the
            // next attempt.
            if (std::filesystem::copy_file(document, target, std::filesystem::copy_options::none,
                                           error)) {
                jobId = id;
                copy = target;
                InfoText(Line("CreateDocumentCopy", "done"));
                return {};
            }
            if (error != std::errc::file_exists) {
                break; // the document cannot be read, or the folder not written: no other name
                       // helps
            }
        }
        // Reached both when the copy failed for another reason and when all the names were taken.
        Fail(Line("CreateDocumentCopy", "cannot create temp file name"),
             MakeError(TRN::kCannotCreateFile, kMethod, 0x0B));
    });
}

// Polls the queue until no listed job has the marker in its title. A job that is not listed counts
// as finished, even in the first round, so a quick job that has already gone is no error.
CError CZAROdadazo::WaitForDocToBePrinted(const std::string& printer, const std::string& marker) {
    constexpr TMethodId kMethod = TMethodId::WaitForDocToBePrinted;
    return Guard("CZAROdadazo::WaitForDocToBePrinted", kMethod, [&]() -> CError {
        InfoText(Line("WaitForDocToBePrinted", "..."));
        // The steady clock keeps the limit unaffected by changes to the system time.
        const auto end = std::chrono::steady_clock::now() + Settings().print.queue;
        for (;;) {
            CheckAbortStatus(true);
            std::vector<Platform::SpoolQueueJob> jobs;
            // A failed listing ends the wait at once; it must not be mistaken for an empty queue,
            // which would mean that the job is done.
            if (const Platform::SpoolResult listed =
                    Platform::ListSpoolQueueJobs(printer, kQueueJobsLooked, jobs);
                !listed.ok) {
                Fail(Line("WaitForDocToBePrinted", "EnumJobs() failed"),
                     MakeError(TRN::kCannotEnumeratePrintJobs, kMethod, 0x0C, listed.status));
            }
            const auto job = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) {
                return j.title.find(marker) != std::string::npos;
            });
            if (job == jobs.end()) {
                InfoText(Line("WaitForDocToBePrinted", "done"));
                return {};
            }
            // A held job is released and polling goes on, still under the same deadline. A stopped
            // one is cancelled before the failure is raised, so that it does not stay behind in
            // the queue.
            if (job->held) {
                ErrorText(Line("WaitForDocToBePrinted", "the document is paused"));
                (void)Platform::ReleaseSpoolJob(job->id);
            } else if (job->state == Platform::SpoolJobState::Stopped) {
                (void)Platform::CancelSpoolJob(job->id);
                Fail(Line("WaitForDocToBePrinted", "document is in error status"),
                     MakeError(TRN::kCannotPrintDocument, kMethod, 0x0B));
            }
            // Tested after the look at the queue, so the queue is listed at least once however
            // short the limit is.
            if (std::chrono::steady_clock::now() >= end) {
                // Our own job: it goes, so that it cannot print after we gave up on it.
                (void)Platform::CancelSpoolJob(job->id);
                Fail(Line("WaitForDocToBePrinted", "the document did not leave the queue in time"),
                     MakeError(TRN::kCannotPrintDocument, kMethod, 0x0D));
            }
            (void)Nap(Settings().print.poll);
        }
    });
}

// Polls the job record until StatusCode appears, then either takes the PostScript path from it or
// raises the failure it reports. psFile stays empty until the path has passed its check.
CError CZAROdadazo::CheckPrintResult(const std::u16string& jobId, std::filesystem::path& psFile) {
    constexpr TMethodId kMethod = TMethodId::CheckPrintResult;
    return Guard("CZAROdadazo::CheckPrintResult", kMethod, [&]() -> CError {
        InfoText(Line("CheckPrintResult", "..."));
        psFile.clear();
        // A limit of its own, counted from here and not from the start of printing: the time spent
        // in the queue does not use it up.
        const auto end = std::chrono::steady_clock::now() + Settings().print.jobRecord;
        for (;;) {
            CheckAbortStatus(true);
            Common::CWinRegKey key;
            // The record is opened anew in each round. One that cannot be opened is a failure at
            // once, while a record without StatusCode merely means that no answer has come yet.
            if (!key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(jobId),
                          Platform::KEY_READ)) {
                Fail(Line("CheckPrintResult", "cannot open job key"),
                     MakeError(TRN::kCannotOpenJobKey, kMethod, 0x0A,
                               static_cast<std::uint32_t>(key.GetLastError())));
            }
            std::uint32_t status = 0;
            if (!key.ReadDWORD(u"StatusCode", status)) {
                // Closed before the nap so that the handle is not held while waiting.
                key.Close();
                if (std::chrono::steady_clock::now() >= end) {
                    Fail(Line("CheckPrintResult", "printer monitor did not answer in time"),
                         MakeError(TRN::kPrinterDriverError, kMethod, 0x0E));
                }
                (void)Nap(Settings().print.poll);
                continue;
            }
            // 1 is the success value. For others the record's own EEC is reported if there is one;
            // otherwise an id is built here, 0x14810C for status 4 and 0x14810D for the rest.
            if (status != 1) {
                std::uint32_t eec = 0;
                if (!key.ReadDWORD(u"EEC", eec)) {
                    eec = MakeEEC(kMethod, status == 4 ? 0x0C : 0x0D);
                }
                Fail(Line("CheckPrintResult", "printer monitor failed"),
                     {TRN::kPrinterDriverError, eec, 0});
            }
            std::u16string path;
            // There is no second try here, so PSFile must already be in the record when StatusCode
            // reads 1. A missing value and a path that IsOwnPostScriptFile refuses end in the same
            // error.
            if (!key.ReadString(u"PSFile", path) ||
                !IsOwnPostScriptFile(Platform::Utf16ToUtf8(path), Settings().tempFolder)) {
                Fail(Line("CheckPrintResult", "cannot get PS file path from the job reg key"),
                     MakeError(TRN::kInternalInconsistency, kMethod, 0x0B,
                               static_cast<std::uint32_t>(key.GetLastError())));
            }
            psFile = Platform::Utf16ToUtf8(path);
            InfoText(Line("CheckPrintResult", "done"));
            return {};
        }
    });
}

} // namespace Vantrel::KRD
