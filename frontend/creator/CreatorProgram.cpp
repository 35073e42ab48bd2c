/*
 * Turns the argument list into one run of the creator: the switches become a command,
 * contradictory or incomplete commands are refused, and the rest goes down the job road or the
 * file road. The job road checks id, record, status, file path and lock in that order before it
 * makes a PDF. A refusal shows its own box, except for a lock that cannot be taken, which ends the
 * run silently. The file road leaves the source alone unless a PDF was made and deletion was asked
 * for. Exceptions from either road are caught in the entry function and shown as boxes.
 */
#include "frontend/creator/CreatorProgram.h"

#include "common/ErrorBox.h"
#include "common/JobId.h"
#include "common/PrintJobRecord.h"
#include "frontend/creator/PdfCreation.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace Vantrel::TRN {
namespace {

constexpr std::u16string_view kContext = u"CDirectCreatorApp::InitInstance: ";

// The location is the base with `site` OR-ed in, so 0x0C gives 0x1A20A0C. Keep each site below
// 0x100 and unique, or the base bits change and two failures can no longer be told apart.
void Report(std::u16string_view ending,
            TErrorCode code,
            std::uint32_t site,
            std::uint32_t sec = 0) {
    std::u16string context(kContext);
    context.append(ending);
    Common::ShowErrorBox(nullptr, context, CError{code, 0x1A20A00u | site, sec});
}

struct S_CreatorCommand {
    bool job = false;
    bool file = false;
    bool deleteSource = false;
    bool secure = false;
    // Unset when nothing follows the last switch, which is a wrong parameter count; set but empty
    // when an empty argument follows, which the job and file roads report themselves.
    std::optional<std::string> value;
};

S_CreatorCommand ParseCommand(std::span<const std::string> args) {
    S_CreatorCommand command;
    // {"-d", "-c", "a.ps"} ends with index 1 and takes "a.ps"; {"-c", "a.ps", "-d"} ends with
    // index 2 and has no value. Arguments that are neither a switch nor the value are ignored.
    std::optional<std::size_t> lastSwitch;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-j" || arg == "-c" || arg == "-d" || arg == "-s") {
            command.job = command.job || arg == "-j";
            command.file = command.file || arg == "-c";
            command.deleteSource = command.deleteSource || arg == "-d";
            command.secure = command.secure || arg == "-s";
            lastSwitch = i;
        }
    }
    if (lastSwitch && *lastSwitch + 1 < args.size()) {
        command.value = args[*lastSwitch + 1];
    }
    return command;
}

// The PostScript file stays locked for the run, so that a second creator started for the same
// job (a dispatcher's retry) leaves it alone; the lock goes with the process.
class CJobClaim {
  public:
    // O_NOFOLLOW makes the open fail when the last path component is a link, and O_CLOEXEC keeps
    // programs started during the run from inheriting the descriptor and holding the lock longer
    // than this process.
    explicit CJobClaim(const std::filesystem::path& psFile)
        : fd(::open(psFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~CJobClaim() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // A copy would close the same descriptor a second time and drop the lock early.
    CJobClaim(const CJobClaim&) = delete;
    CJobClaim& operator=(const CJobClaim&) = delete;
    // Never waits: false comes back at once, both when the file could not be opened and when the
    // lock is held elsewhere.
    [[nodiscard]] bool Take() const { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

  private:
    int fd;
};

void RunJob(const std::string& value, ICreatorUi& ui) {
    if (value.empty()) {
        Report(u"no job ID provided", kWrongParameter, 0x0C);
        return;
    }
    const std::u16string jobId = Platform::Utf8ToUtf16Replacing(value);
    if (!Common::IsValidJobId(jobId)) {
        // Not an id the printer makes: nothing is read and nothing is deleted in its name.
        Report(u"wrong job ID", kWrongParameter, 0x14);
        return;
    }
    Common::S_PrintJobRecord record;
    std::int32_t registryError = 0;
    if (!Common::ReadPrintJobRecord(jobId, record, registryError)) {
        Report(u"cannot open job registry key", kUnknownError, 0x0D,
               static_cast<std::uint32_t>(registryError));
        return;
    }
    if (record.statusCode != Common::kUserJobHandedOver) {
        // Still being written, or a job of the creation library: another consumer's record.
        Report(u"job is not ready for the creator", kWrongParameter, 0x15);
        return;
    }
    // Without a path there is no file to remove, so only the record goes.
    if (!record.psFile) {
        Report(u"cannot get PS file path", kUnknownError, 0x0E, 2);
        Common::RemovePrintJob(jobId, std::nullopt);
        return;
    }
    const std::filesystem::path psPath(Platform::Utf16ToUtf8(*record.psFile));
    if (!Common::IsOwnSpoolFile(psPath)) {
        Report(u"PS file is not in the user's spool folder", kAccessDenied, 0x16);
        Common::RemovePrintJob(jobId, std::nullopt); // the file is not ours to delete
        return;
    }
    // Declared before the creation and destroyed after the last line of the function, so the lock
    // also covers the removal of the record and the file. When it cannot be taken, both are left
    // for the creator that holds them.
    const CJobClaim claim(psPath);
    if (!claim.Take()) {
        return; // another creator has this job
    }
    // A missing name skips the creation but not the removal below, and the creation's result is
    // dropped because the job is finished either way.
    if (record.docName) {
        std::u16string pdfFile;
        (void)CreatePdfFromPostScript(ui, nullptr, *record.psFile, *record.docName, pdfFile,
                                      kAppTypePrintJob, nullptr);
    } else {
        Report(u"cannot get document name", kUnknownError, 0x0F, 2);
    }
    Common::RemovePrintJob(jobId, record.psFile);
}

void RunFile(const S_CreatorCommand& command, ICreatorUi& ui) {
    // The caller has already checked that the value is set; only its emptiness is left to test
    // here.
    if (command.value->empty()) {
        Report(u"no source file provided", kWrongParameter, 0x11);
        return;
    }
    const std::u16string source = Platform::Utf8ToUtf16Replacing(*command.value);
    std::u16string pdfFile;
    std::u16string userPassword;
    std::u16string ownerPassword;
    const bool made = CreatePdfFromDocument(ui, nullptr, source, pdfFile, kAppTypeFile,
                                            command.secure ? kSecureAlways : kSecureFollowSettings,
                                            userPassword, ownerPassword, nullptr, nullptr);
    // The source goes only once its PDF exists: a failed or cancelled creation keeps it.
    if (made && command.deleteSource) {
        std::error_code ignored;
        // Uses the argument's own bytes, not the converted text. A failed removal is ignored,
        // since the PDF exists by then.
        std::filesystem::remove(*command.value, ignored);
    }
}

} // namespace

int RunCreatorProgram(std::span<const std::string> args, ICreatorUi& ui) {
    try {
        const S_CreatorCommand command = ParseCommand(args);
        // Tested first, so {"-j", id, "-c", "x"} is a conflict although it has a value. "-d" or
        // "-s" alone falls through to "no command specified".
        if (command.job && command.file) {
            Report(u"conflicting commands specified", kWrongParameter, 0x13);
        } else if (command.job && !command.value) {
            Report(u"wrong number of parameters", kWrongParameter, 0x0B);
        } else if (command.file && !command.value) {
            Report(u"wrong number of parameters", kWrongParameter, 0x10);
        } else if (!command.job && !command.file) {
            Report(u"no command specified", kWrongParameter, 0x0A);
        } else if (command.job) {
            RunJob(*command.value, ui);
        } else {
            RunFile(command, ui);
        }
    } catch (const std::bad_alloc&) {
        Report(u"not enough memory to complete operation", kNotEnoughMemory, 0x01);
    } catch (...) {
        Report(u"unknown exception raised", kUnknownError, 0x02);
    }
    return 0;
}

} // namespace Vantrel::TRN
