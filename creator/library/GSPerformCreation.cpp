/*
 * Makes a PDF from a PostScript file by running Ghostscript as a child process. It finds the
 * program, checks the paths, copies the merge files, writes the argument file, runs the child and
 * then judges the result, in that order. No step returns after calling Fail: the code relies on
 * Fail ending the run and on Guard handing the error back to the caller. Temporary files and an
 * unfinished output are registered for removal as they come up, so success and failure clean up
 * the same way.
 */
#include "creator/library/CZAROdadazo.h"
#include "creator/library/GSArgumentFile.h"
#include "creator/library/GhostscriptLocation.h"
#include "creator/library/ScopedRemoval.h"
#include "frontend/options/IOptions.h"
#include "platform/files/ReplaceFileContents.h"
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <fstream>

namespace Vantrel::KRD {

namespace {

constexpr std::string_view kName = "CZAROdadazo::GSPerformCreation";
// Goes into every error built by MakeError, beside a number that tells the failing step. That
// number ends up as the low byte of EEC: step 0x14, the time-out, is reported as 0x146B14.
constexpr TMethodId kMethod = TMethodId::GSPerformCreation;
// How much of Ghostscript's own output a failure line quotes.
constexpr std::size_t kQuotedOutputBytes = 400;

std::string Line(std::string_view text) {
    return std::string(kName) + ": " + std::string(text);
}

// The end of Ghostscript's messages, on one line, for the log.
std::string OutputTail(const std::filesystem::path& output) {
    std::ifstream in(output, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. If the file cannot be opened, the text is simply empty.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > kQuotedOutputBytes) {
        // Keeps the end, where the final error stands: of 1000 bytes the first 600 go.
        text.erase(0, text.size() - kQuotedOutputBytes);
    }
    for (char& c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be blanked as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    return text;
}

// Ghostscript's exit code 0 says the output was written; the file itself must say so too.
bool IsPdfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[5] = {};
    in.read(head, sizeof head);
    // The count is tested first, so a missing file or one shorter than five bytes is no PDF. The
    // length is given to the view because head has no terminating zero.
    return in.gcount() == 5 && std::string_view(head, 5) == "%PDF-";
}

} // namespace

CError CZAROdadazo::GSPerformCreation(const std::filesystem::path& psFile,
                                      const std::filesystem::path& pdfFile,
                                      const IOptions& options) {
    return Guard(kName, kMethod, [&]() -> CError {
        InfoText(Line("..."));
        InfoText(Line("locating GS..."));
        // The path is a member that outlives the call. While it is filled, a changed setting or
        // PATH goes unnoticed.
        if (!ghostscriptPath.empty()) {
            InfoText(Line("skipped, using GS path from the previous operation"));
        } else if (auto found = LocateGhostscript()) {
            ghostscriptPath = *found;
        } else {
            Fail(Line("GS was not found"), MakeError(TRN::kNoGhostScript, kMethod, 0x0B));
        }
        InfoText(Line("GS was found at: ") + ghostscriptPath.string());

        // Absolute paths: a name beginning with "|" or "%" would be a pipe or a device to
        // Ghostscript, and one beginning with "-" a switch.
        const std::filesystem::path input = std::filesystem::absolute(psFile);
        const std::filesystem::path output = std::filesystem::absolute(pdfFile);
        // Checked before anything is created, because the argument file has no way to write such a
        // path.
        if (!PathIsWritable(input) || !PathIsWritable(output)) {
            Fail(Line("a path holds a double quote or a control character"),
                 MakeError(TRN::kWrongParameter, kMethod, 0x18));
        }

        // Declared outside the loop so that the copies still exist when Ghostscript reads them.
        ScopedRemoval made;
        // Index 0 holds the files that go before the input, index 1 those after it, each in the
        // order of its option.
        std::vector<std::filesystem::path> lists[2];
        const std::u16string mergeOptions[2] = {options.GetMergeBefore(), options.GetMergeAfter()};
        for (int list = 0; list < 2; ++list) {
            for (const std::u16string& name : QuotedPaths(mergeOptions[list])) {
                std::filesystem::path copy;
                GetTempFile("pdf", copy, true);
                // Registered before copying, so a copy that fails halfway is removed as well.
                made.Add(copy);
                std::error_code error;
                std::filesystem::copy_file(PathFromText(name.c_str()), copy,
                                           std::filesystem::copy_options::overwrite_existing,
                                           error);
                if (error) {
                    // The step number tells which option named the file: 0x15 for the files before
                    // the input, 0x16 for those after it. The system's error value goes along.
                    Fail(Line("cannot copy file to merge"),
                         MakeError(TRN::kCannotCopyFile, kMethod, list == 0 ? 0x15 : 0x16,
                                   static_cast<std::uint32_t>(error.value())));
                }
                lists[list].push_back(copy);
            }
        }

        InfoText(Line("get temp file name for GS parameters"));
        std::filesystem::path argumentFile;
        GetTempFile("pcp", argumentFile, true);
        made.Add(argumentFile);
        InfoText(Line("write GS parameters to temp file"));
        const std::string text = BuildGSArgumentText(options, input, output, lists[0], lists[1]);
        if (const std::error_code error =
                Platform::Files::ReplaceFileContents(argumentFile, text)) {
            Fail(Line("cannot write to temp file"),
                 MakeError(TRN::kFileIoError, kMethod, 0x0E,
                           static_cast<std::uint32_t>(error.value())));
        }
        InfoText(Line("write done"));

        std::filesystem::path messages;
        GetTempFile("gso", messages, true);
        made.Add(messages);
        Platform::Process::S_ChildRequest request;
        request.program = ghostscriptPath;
        // The options travel in the file, so the command line is this one argument.
        request.arguments = {std::string("@").append(argumentFile.string())};
        request.outputFile = messages;
        request.timeout = GhostscriptTimeout();
        request.abortEvent = AbortEventOrNull();
        // From here until Ghostscript has succeeded, the output is removed on the way out.
        made.Add(output);
        InfoText(Line("launch GS"));
        InfoText(Line("waiting for GS to finish"));
        // The results are tested from the outside in: not started, aborted, timed out, and only
        // then the exit code, so a child that was ended on purpose is not reported as a failure of
        // its own.
        const Platform::Process::S_ChildResult result = Platform::Process::RunChild(request);
        if (!result.started) {
            Fail(Line("CreateProcess() failed: ") + result.error,
                 MakeError(TRN::kCannotCreateProcess, kMethod, 0x0F, ENOENT));
        }
        if (result.aborted) {
            Fail(Line("\"Abort\" event occured"), {TRN::kAbortedByCaller, 0, 0});
        }
        if (result.timedOut) {
            Fail(Line("GS did not finish in time and was ended"),
                 MakeError(TRN::kSynchronizationFailed, kMethod, 0x14, ETIMEDOUT));
        }
        InfoText(Line("checking GS exit code"));
        // A negative code stands for an end by signal, and the signal's number is reported in
        // place of an exit code.
        if (result.exitCode < 0) {
            Fail(Line("GS ended by signal ") + std::to_string(result.signal),
                 MakeError(TRN::kCannotGetExitCode, kMethod, 0x11,
                           static_cast<std::uint32_t>(result.signal)));
        }
        if (result.exitCode != 0) {
            Fail(Line("GS failed: ") + OutputTail(messages),
                 MakeError(TRN::kProcessReturnedError, kMethod, 0x12,
                           static_cast<std::uint32_t>(result.exitCode)));
        }
        if (!IsPdfFile(output)) {
            Fail(Line("GS wrote no PDF file: ") + OutputTail(messages),
                 MakeError(TRN::kProcessReturnedError, kMethod, 0x17));
        }
        // Must come after the last check. It spares the output alone; the copies, the argument
        // file and the messages still go.
        made.Keep(output);
        InfoText(Line("done"));
        return {};
    });
}

} // namespace Vantrel::KRD
