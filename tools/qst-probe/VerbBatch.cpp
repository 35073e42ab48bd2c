#include "convert/model/IProgressSink.h"
#include "platform/office/S_OfficeSettings.h"
#include "platform/process/StopRequest.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ConvertSteps.h"
#include "tools/qst-probe/ProbeVerb.h"
#include "tools/qst-probe/TerminalPageProgress.h"
#include "writers/batch/BatchFileList.h"
#include "writers/batch/C_BatchConverter.h"
#include "writers/run/ConversionWriters.h"

#include <iostream>

namespace Vantrel::Probe {

namespace {

// The batch's progress on a terminal: the file begun and its pages; Ctrl-C stops.
class TerminalBatchProgress final : public QST::IBatchProgress {
  public:
    void
    FileStarted(std::size_t index, std::size_t count, const std::filesystem::path& file) override {
        if (pages.OnTerminal() != nullptr) {
            std::cerr << "file " << index + 1 << " of " << count << ": " << file.string() << '\n';
        }
    }
    QST::IProgressSink& Pages() override {
        QST::IProgressSink* shown = pages.OnTerminal();
        return shown != nullptr ? *shown : quiet;
    }
    bool StopRequested() override { return Platform::Process::StopRequested(); }

  private:
    TerminalPageProgress pages{4};
    QST::NullProgressSink quiet;
};

std::string KindNames() {
    std::string names;
    for (const QST::S_BatchKind& kind : QST::BatchKinds()) {
        names += names.empty() ? "" : ", ";
        names += kind.name;
    }
    return names;
}

} // namespace

// `batch OUTDIR KIND FILE... [--replace]`: every FILE (PDF or XPS) converted into OUTDIR by
// the batch converter, named after its title with the kind's extension (" (2)" when taken;
// existing files kept unless --replace). Prints "FILE -> OUTPUT" per converted file and
// "error: FILE: message" per failure; exit 0 when every file converted, 3 when any failed, 4
// when an interrupt stopped the batch (after the page in hand).
int RunBatchVerb(std::span<const std::string> args) {
    std::vector<std::string> plain;
    bool replace = false;
    for (const std::string& arg : args) {
        if (arg == "--replace") {
            replace = true;
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() < 3) {
        throw UsageError("OUTDIR, KIND and at least one FILE are needed");
    }
    const QST::S_BatchKind* kind = QST::BatchKindNamed(std::string_view(plain[1]));
    if (kind == nullptr) {
        throw UsageError("unknown kind '" + plain[1] + "' (kinds: " + KindNames() + ")");
    }
    std::error_code error;
    if (!std::filesystem::is_directory(plain[0], error)) {
        return ReportFailure(plain[0] + ": not a folder");
    }
    QST::C_BatchFileList list;
    for (std::size_t i = 2; i < plain.size(); ++i) {
        list.Add(plain[i]);
    }
    QST::S_BatchSettings settings;
    settings.outputFolder = plain[0];
    settings.kind = kind;
    settings.replaceExisting = replace;
    settings.office = Platform::Office::OfficeSettingsFromEnvironment();
    const std::unique_ptr<QST::IConversionWriters> writers = QST::MakeEngineWriters();
    QST::C_BatchConverter converter(*writers, settings);
    TerminalBatchProgress progress;
    const QST::S_BatchSummary summary = converter.Run(list.Files(), progress);
    for (const QST::S_BatchFileResult& file : summary.files) {
        PrintWarnings(file.warnings);
        if (file.status == QST::S_BatchFileResult::Status::Converted) {
            std::cout << file.input.string() << " -> " << file.output.string() << '\n';
        }
    }
    for (const std::string& problem : summary.Problems()) {
        std::cerr << "error: " << problem << '\n';
    }
    std::cout << summary.Headline() << '\n';
    if (summary.StoppedAt() != nullptr ||
        summary.Count(QST::S_BatchFileResult::Status::NotStarted) > 0) {
        return kExitCancelled;
    }
    return summary.AllConverted() ? kExitOk : kExitFailed;
}

} // namespace Vantrel::Probe
