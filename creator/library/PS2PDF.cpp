/*
 * Runs one PostScript-to-PDF job inside Guard: check the arguments, copy the PostScript, merge the
 * HBC data, let Ghostscript write an intermediate PDF, post-process it and move it to the target.
 * Files made on the way are registered with a ScopedRemoval and released from it only once the job
 * has succeeded, so an early exit at any step deletes them. Abort checks stand between the steps.
 */
#include "creator/library/CZAROdadazo.h"
#include "creator/library/HBCMerge.h"
#include "creator/library/MoveFileNoReplace.h"
#include "creator/library/PS2PDFPostProcessing.h"
#include "creator/library/ScopedRemoval.h"
#include "frontend/options/IOptions.h"

namespace Vantrel::KRD {

namespace {

constexpr std::string_view kName = "CZAROdadazo::PS2PDF";
constexpr TMethodId kMethod = TMethodId::PS2PDF;

std::string Line(std::string_view text) {
    return std::string(kName) + ": " + std::string(text);
}

} // namespace

CError CZAROdadazo::PS2PDF(const char16_t* psFile,
                           const char16_t* pdfFile,
                           const char16_t* hbcFile,
                           IOptions* options) {
    return Guard(kName, kMethod, [&]() -> CError {
        InfoText(Line("..."));
        if (psFile == nullptr || pdfFile == nullptr || options == nullptr || *psFile == 0 ||
            *pdfFile == 0) {
            // Fail does not come back: the code below uses the pointers without testing them
            // again.
            Fail(Line("wrong parameters"), MakeError(TRN::kWrongParameter, kMethod, 0x0A));
        }
        S_PS2PDFJob job;
        job.target = PathFromText(pdfFile);
        const std::filesystem::path given = PathFromText(psFile);
        if (!FileExists(given)) {
            Fail(Line("PS file doesn't exist"), MakeError(TRN::kCannotOpenFile, kMethod, 0x0B));
        }
        NotifyProgress(TProgressStage::PdfCreationStart);

        ScopedRemoval made;
        CheckAbortStatus(true);
        // Inside Create the given file is the job's own and is worked on directly. Otherwise a
        // copy is used, because the merge works on job.psFile and the caller's file must stay as
        // it was.
        if (insideCreate) {
            job.psFile = given;
        } else {
            GetTempFile("psf", job.psFile, true);
            made.Add(job.psFile);
            std::error_code error;
            std::filesystem::copy_file(given, job.psFile,
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                Fail(Line("CopyFile() failed"),
                     MakeError(TRN::kCannotCopyFile, kMethod, 0x0E,
                               static_cast<std::uint32_t>(error.value())));
            }
        }
        CheckAbortStatus(true);
        GetTempFile("pdf", job.intermediate, true);
        made.Add(job.intermediate);

        CheckAbortStatus(true);
        // A failed merge is only logged; the job goes on without it.
        if (!MergeHBCData(job.psFile, PathFromText(hbcFile), *options)) {
            WarningText(Line("failed to merge HBC data"));
        }
        CheckAbortStatus(true);
        if (CError error = GSPerformCreation(job.psFile, job.intermediate, *options);
            error.code != 0) {
            return error;
        }
        CheckAbortStatus(true);
        if (CError error = PostProcessPdf(*this, job, *options); error.code != 0) {
            return error;
        }
        // Per-page files are registered here and released at the end. An unsplit job's only result
        // is the intermediate, which is registered already.
        for (const auto& file : job.results) {
            if (job.split) {
                made.Add(file);
            }
        }
        NotifyProgress(TProgressStage::PdfComplete);
        // Split files already lie beside the target, so nothing is moved, and the intermediate
        // stays registered and is deleted.
        if (!job.split) {
            if (const std::error_code error = MoveFileNoReplace(job.intermediate, job.target)) {
                Fail(Line("MoveFile() failed"),
                     MakeError(TRN::kCannotSaveFile, kMethod, 0x15,
                               static_cast<std::uint32_t>(error.value())));
            }
            made.Keep(job.intermediate);
        }
        for (const auto& file : job.results) {
            made.Keep(file);
        }
        InfoText(Line("done"));
        return {};
    });
}

} // namespace Vantrel::KRD
