/*
 * Ends a conversion: writes the RTF file, then turns it into a Word document or simply shows it,
 * and records the outcome in the result. FinishRtfRun comes first and picks the path, which is a
 * temporary file when useTempRtf is set and the output path otherwise. Unless rtfOnly is set it
 * goes on to RunWordStep, which calls SaveWordDocument for a temporary RTF. When that step fails,
 * the result still names the RTF, so the converted text is not lost.
 */
#include "writers/document/RunWordStep.h"

#include "common/MessageCatalogue.h"
#include "common/TempFolder.h"
#include "platform/office/ShowDocument.h"
#include "platform/office/WordDocument.h"
#include "platform/text/Utf.h"
#include "writers/document/C_RtfDocumentFile.h"
#include "writers/document/KeepBesideTarget.h"
#include "writers/document/S_LayoutWriterRequest.h"

#include <filesystem>
#include <system_error>

namespace Vantrel::QST {

namespace {

// Message 10: the converted document could not be saved.
constexpr std::uint32_t kCannotSaveMessage = 10;

// Replaces the RTF path before building the message, so the text names the place where the file is
// kept and not its earlier temporary path.
void Fail(const S_LayoutWriterRequest& request,
          S_LayoutWriterResult& result,
          const std::string& what) {
    result.rtfPath = KeepBesideTarget(result.rtfPath, request.outputPath, ".rtf");
    result.status = S_LayoutWriterResult::Status::Failed;
    result.message = what + ". The RTF is kept at " + result.rtfPath.string();
}

std::string NotWritten(const S_LayoutWriterRequest& request, const std::string& cause) {
    return Platform::Utf16ToUtf8(Common::GetMessageText(kCannotSaveMessage)) + ": " +
           request.outputPath.string() + " was not written: " + cause;
}

void SaveWordDocument(const S_LayoutWriterRequest& request, S_LayoutWriterResult& result) {
    // The target's name is checked before the word processor is probed, so an unsuitable extension
    // fails without that work.
    const auto format = Platform::Office::WordFormatForTarget(request.outputPath);
    if (!format) {
        Fail(request, result,
             NotWritten(request, "a Word document is saved only under a .doc or .docx name"));
        return;
    }
    // LibreOffice's private folders go into the user's private temporary folder.
    Platform::Office::S_OfficeSettings office = request.office;
    // The request is const, so the folder is filled in on a copy; a folder set by the caller is
    // kept.
    if (office.workFolder.empty()) {
        office.workFolder = Common::GetTempFolder();
    }
    const Platform::Office::S_WordProbe probe = Platform::Office::ProbeWord(office);
    if (!probe.present) {
        Fail(request, result,
             "Saving " + request.outputPath.string() +
                 " needs LibreOffice as the word processor, and it is not available (" +
                 probe.message + ")");
        return;
    }
    result.wordVersion = probe.version;
    const Platform::Office::S_OfficeResult saved =
        Platform::Office::SaveAsWord(office, result.rtfPath, request.outputPath, *format);
    if (!saved) {
        Fail(request, result, NotWritten(request, saved.message));
        return;
    }
    // The RTF is removed only once the Word document has been saved. Failing to delete it does not
    // fail the run, and the path is cleared so that the result no longer points to it.
    std::error_code ignored;
    std::filesystem::remove(result.rtfPath, ignored);
    result.rtfPath.clear();
    static_cast<void>(Platform::Office::ShowDocument(office, request.outputPath));
}

} // namespace

// Being noexcept, it reports a standard exception as a Failed status with a message, so its caller
// needs no handler.
void RunWordStep(const S_LayoutWriterRequest& request, S_LayoutWriterResult& result) noexcept {
    try {
        // Without a temporary RTF the output path already holds the finished file, so it is shown
        // and nothing is converted.
        if (!request.useTempRtf) {
            static_cast<void>(Platform::Office::ShowDocument(request.office, request.outputPath));
            return;
        }
        SaveWordDocument(request, result);
    } catch (const std::exception& e) {
        result.status = S_LayoutWriterResult::Status::Failed;
        result.message = std::string("the Word step failed: ") + e.what() +
                         ". The RTF is kept at " + result.rtfPath.string();
    }
}

void FinishRtfRun(C_RtfDocumentFile& file,
                  std::string_view header,
                  std::string_view bodyTail,
                  bool cancelled,
                  const S_LayoutWriterRequest& request,
                  S_LayoutWriterResult& result) {
    result.rtfPath = request.useTempRtf ? Common::MakeTempFile("rtf") : request.outputPath;
    try {
        file.Write(result.rtfPath, header, bodyTail);
    } catch (...) {
        // Just the temporary file is cleaned up; a partly written file at the user's own path is
        // left in place. The exception then goes on to the caller.
        if (request.useTempRtf) {
            std::error_code ignored;
            std::filesystem::remove(result.rtfPath, ignored);
        }
        throw;
    }
    // Set before the Word step, which changes the status only when it fails. A cancelled run
    // therefore still gets its document and stays Cancelled.
    result.status = cancelled ? S_LayoutWriterResult::Status::Cancelled
                              : S_LayoutWriterResult::Status::Succeeded;
    if (!request.rtfOnly) {
        RunWordStep(request, result);
    }
}

} // namespace Vantrel::QST
