/*
 * Puts the writers behind one interface and turns their differing results into S_WriterOutcome, so
 * that a caller can treat every kind of output alike. Each entry runs its writer to the end before
 * it returns, then passes the result to one of the small converters at the top. Layout and
 * spreadsheet results carry a status that can be cancelled; HTML, presentation and text results
 * are reduced to written or failed. Page images are converted on the spot, as they can yield many
 * files.
 */
#include "writers/run/ConversionWriters.h"

#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/RunWordWriter.h"
#include "writers/sheet/C_HtmlWriter.h"
#include "writers/sheet/C_OdpWriter.h"
#include "writers/sheet/ExportPagesAsText.h"

namespace Vantrel::QST {

namespace {

// The result of a writer that either wrote its file or failed with a message.
S_WriterOutcome WrittenOrFailed(bool written,
                                const std::string& message,
                                const std::vector<std::string>& warnings,
                                const std::filesystem::path& output) {
    // Cancelled is never reported from here, as a single flag cannot tell a cancelled run from a
    // failed one. On failure the path is not listed, even if a file of that name exists.
    S_WriterOutcome outcome;
    outcome.status = written ? S_WriterOutcome::Status::Done : S_WriterOutcome::Status::Failed;
    outcome.message = message;
    outcome.warnings = warnings;
    if (written) {
        outcome.written.push_back(output);
    }
    return outcome;
}

// A writer's result of one output file: done, cancelled (the pages finished kept) or failed.
template <class Result, class Status>
S_WriterOutcome OutcomeOf(const Result& result,
                          Status done,
                          Status cancelled,
                          const std::filesystem::path& output) {
    S_WriterOutcome outcome;
    // A status that is neither of the two passed in counts as Failed, so a value added to a
    // writer's enum later is not taken for success.
    outcome.status = result.status == done        ? S_WriterOutcome::Status::Done
                     : result.status == cancelled ? S_WriterOutcome::Status::Cancelled
                                                  : S_WriterOutcome::Status::Failed;
    outcome.message = result.message;
    outcome.warnings = result.warnings;
    // Succeeded is also true for a cancelled run, so its output path is listed too.
    if (outcome.Succeeded()) {
        outcome.written.push_back(output);
    }
    return outcome;
}

S_WriterOutcome FromLayout(const S_LayoutWriterResult& result,
                           const std::filesystem::path& output) {
    return OutcomeOf(result, S_LayoutWriterResult::Status::Succeeded,
                     S_LayoutWriterResult::Status::Cancelled, output);
}

// Holds no state of its own: each call builds what it needs, so one call leaves nothing in this
// object for the next.
class EngineWriters final : public IConversionWriters {
  public:
    S_WriterOutcome WriteWord(IConversionSource& source,
                              const S_LayoutWriterRequest& request,
                              bool textMethod) override {
        return FromLayout(RunWordWriter(source, request, textMethod), request.outputPath);
    }
    S_WriterOutcome WriteLayout(IConversionSource& source,
                                const S_LayoutWriterRequest& request) override {
        return FromLayout(C_LayoutDocumentWriter(source, request).Result(), request.outputPath);
    }
    S_WriterOutcome WriteSpreadsheet(IConversionSource& source,
                                     const S_SpreadsheetRequest& request) override {
        // A session serves a single request and is closed when the outcome has been built.
        C_SpreadsheetSession session(source);
        return OutcomeOf(session.Convert(request), S_SpreadsheetResult::Status::Done,
                         S_SpreadsheetResult::Status::Cancelled, request.outputPath);
    }
    S_WriterOutcome WriteHtml(IConversionSource& source,
                              const S_HtmlWriterRequest& request) override {
        // The constructor performs the whole conversion; Result only reads what it left behind.
        const C_HtmlWriter writer(source, request);
        return WrittenOrFailed(writer.Result().written, writer.Result().message,
                               writer.Result().warnings, request.outputPath);
    }
    S_WriterOutcome WritePresentation(IConversionSource& source,
                                      const S_OdpWriterRequest& request) override {
        const C_OdpWriter writer(source, request);
        return WrittenOrFailed(writer.Result().written, writer.Result().message,
                               writer.Result().warnings, request.outputPath);
    }
    S_WriterOutcome WriteText(IConversionSource& source,
                              const std::filesystem::path& file,
                              IProgressSink& progress) override {
        const C_TextExportBuffer result = WritePagesAsText(file, source, progress);
        // The text export passes on no warnings, so a caller sees an empty list here, not a sign
        // that every page had text.
        return WrittenOrFailed(result.fileWritten, result.message, {}, file);
    }
    S_WriterOutcome WriteImages(IConversionSource& source,
                                const S_ImageExportRequest& request) override {
        const S_ImageExportResult result = ExportPagesAsImages(source, request);
        S_WriterOutcome outcome;
        // The files are listed whatever the status becomes, unlike in the other entries. If three
        // pages were saved and the export then reported a message, the outcome is Failed with
        // three paths in `written`.
        outcome.written = result.written;
        outcome.warnings = result.warnings;
        outcome.message = result.message;
        // An export that saved nothing and gave no reason would otherwise pass as Done below,
        // where an empty message means success.
        if (outcome.message.empty() && outcome.written.empty()) {
            outcome.message = "no page image was written";
        }
        outcome.status = outcome.message.empty() ? S_WriterOutcome::Status::Done
                                                 : S_WriterOutcome::Status::Failed;
        return outcome;
    }
};

} // namespace

std::unique_ptr<IConversionWriters> MakeEngineWriters() {
    return std::make_unique<EngineWriters>();
}

} // namespace Vantrel::QST
