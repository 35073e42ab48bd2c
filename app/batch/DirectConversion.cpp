/*
 * Carries one conversion from the command line through to an exit code. RunDirectConversion checks
 * the input, takes the output folder from UserDocumentsFolder, and hands one file to the batch
 * converter with a progress object that stays silent. It then reports on the two streams: warnings
 * first, then either the failure or the output's path. Each failed check returns at once through
 * Fail, so the removal of the input, the last step, comes only after the output has been found on
 * disk.
 */
#include "app/batch/DirectConversion.h"

#include "convert/model/IProgressSink.h"
#include "platform/office/S_OfficeSettings.h"
#include "platform/office/ShowDocument.h"
#include "writers/batch/BatchKinds.h"
#include "writers/batch/C_BatchConverter.h"
#include "writers/run/ConversionWriters.h"

#include <cstdlib>
#include <ostream>

namespace Vantrel::QST {

namespace {

// A direct conversion asks nothing and shows no progress.
class SilentBatchProgress final : public IBatchProgress {
  public:
    void FileStarted(std::size_t, std::size_t, const std::filesystem::path&) override {}
    IProgressSink& Pages() override { return quiet; }
    bool StopRequested() override { return false; }

  private:
    NullProgressSink quiet;
};

int Fail(std::ostream& err, const std::string& reason) {
    err << "quillstone: " << reason << '\n';
    return 1;
}

// A relative value counts as unset, so the result does not depend on the working directory: "docs"
// gives an empty path, "/srv/docs" gives itself.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

} // namespace

std::filesystem::path UserDocumentsFolder() {
    if (std::filesystem::path folder = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR");
        !folder.empty()) {
        return folder;
    }
    const std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    // An empty home is returned as it is; appending to it would give the relative path
    // "Documents".
    return home.empty() ? home : home / "Documents";
}

int RunDirectConversion(const C_QST_CommandLineInfo& line,
                        const Platform::Office::S_OfficeSettings& office,
                        std::ostream& out,
                        std::ostream& err) {
    const std::filesystem::path& input = line.directFile;
    std::error_code error;
    // With an error_code a failed lookup gives false instead of throwing, so a missing file and a
    // folder end in the same message.
    if (!std::filesystem::is_regular_file(input, error)) {
        return Fail(err, input.string() + ": no such file");
    }
    const std::filesystem::path folder = UserDocumentsFolder();
    if (folder.empty()) {
        return Fail(err, "no documents folder: neither XDG_DOCUMENTS_DIR nor HOME is set");
    }
    std::filesystem::create_directories(folder, error);
    // This check decides, not the creation's own result: a folder that was already there passes, a
    // plain file of that name does not.
    if (!std::filesystem::is_directory(folder, error)) {
        return Fail(err, folder.string() + ": the documents folder cannot be made");
    }
    S_BatchSettings settings;
    settings.outputFolder = folder;
    settings.kind = BatchKindNamed(std::string_view(
        line.directKind == C_QST_CommandLineInfo::DirectKind::Word ? "word-standard" : "excel"));
    settings.replaceExisting = false;
    settings.office = office;
    settings.office.showResults = false; // shown below, once the result is known
    const std::unique_ptr<IConversionWriters> writers = MakeEngineWriters();
    C_BatchConverter converter(*writers, settings);
    SilentBatchProgress progress;
    const S_BatchFileResult result = converter.ConvertBatchFile(input, progress);
    for (const std::string& warning : result.warnings) {
        err << "quillstone: warning: " << warning << '\n';
    }
    // The status alone is not enough. The named output must also exist, because the input may be
    // deleted further down.
    if (result.status != S_BatchFileResult::Status::Converted || result.output.empty() ||
        !std::filesystem::is_regular_file(result.output, error)) {
        return Fail(err,
                    input.string() + ": " +
                        (result.message.empty() ? std::string("not converted") : result.message));
    }
    out << result.output.string() << '\n';
    // This reads the caller's settings, as the converter's copy was switched off above. A failure
    // to show the output does not change the exit code.
    if (office.showResults) {
        (void)Platform::Office::ShowDocument(office, result.output);
    }
    // The output's path is already printed here, so a failed removal gives 1 although the
    // converted file stays.
    if (line.deleteInput && !std::filesystem::remove(input, error)) {
        return Fail(err, input.string() +
                             ": converted, but it could not be removed: " + error.message());
    }
    return 0;
}

} // namespace Vantrel::QST
