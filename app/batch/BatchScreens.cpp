// qst-batch-screens OUTDIR: pictures of the batch dialog with its list of files and of the
// summary after a batch over good and bad files, and of the summary of the same batch stopped
// in its fourth file, as a display shows them (run under xvfb-run): OUTDIR/batch-dialog.png,
// OUTDIR/batch-summary.png and OUTDIR/batch-summary-stopped.png.
#include "app/batch/C_BatchSummaryDialog.h"
#include "app/batch/C_Dialog_BatchConversion.h"
#include "convert/model/IProgressSink.h"
#include "platform/ui/LeakSuppressions.h"
#include "tests/fixtures/TempDir.h"
#include "writers/batch/C_BatchConverter.h"
#include "writers/batch/testing/BatchFixture.h"
#include "writers/run/ConversionWriters.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QThread>

#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// A progress without a window; asked to stop once file `stopFile` (counted from 0) has polled
// `pollsBeforeStop` times, as an Esc during that file would.
class QuietProgress final : public QST::IBatchProgress {
  public:
    QuietProgress() = default;
    QuietProgress(std::size_t stopFile, int pollsBeforeStop)
        : stopFile(stopFile), pollsBeforeStop(pollsBeforeStop) {}
    void FileStarted(std::size_t index, std::size_t, const fs::path&) override { current = index; }
    QST::IProgressSink& Pages() override { return pages; }
    bool StopRequested() override { return current == stopFile && ++polls > pollsBeforeStop; }

  private:
    QST::NullProgressSink pages;
    std::size_t stopFile = static_cast<std::size_t>(-1);
    int pollsBeforeStop = 0;
    std::size_t current = 0;
    int polls = 0;
};

bool Grab(QWidget& window, const fs::path& file) {
    window.show();
    window.raise();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const bool saved = window.grab().save(QString::fromStdString(file.string()), "PNG");
    std::cout << file.string() << (saved ? "" : " (not saved)") << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: qst-batch-screens OUTDIR\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    const Testing::TempDir work;
    const Testing::BatchFolder inputs = Testing::MakeBatchFolder(work / "Documents");
    const fs::path converted = work / "Converted";
    fs::create_directories(converted);

    QST::C_Dialog_BatchConversion dialog;
    for (const fs::path& file : inputs.All()) {
        dialog.AddFiles({QString::fromStdString(file.string())});
    }
    dialog.SetOutputFolder(converted);
    dialog.KindBox().setCurrentText(QStringLiteral("RTF Standard"));
    dialog.CodeEdit().setText(dialog.ConfirmationCode().left(4).toLower());
    bool ok = Grab(dialog, outDir / "batch-dialog.png");
    dialog.hide();

    QST::S_BatchSettings settings;
    settings.outputFolder = converted;
    settings.kind = &dialog.Kind();
    const std::unique_ptr<QST::IConversionWriters> writers = QST::MakeEngineWriters();
    QST::C_BatchConverter converter(*writers, settings);
    QuietProgress progress;
    const QST::S_BatchSummary summary = converter.Run(dialog.Files().Files(), progress);
    QST::C_BatchSummaryDialog shown(summary);
    ok = Grab(shown, outDir / "batch-summary.png") && ok;
    shown.hide();

    // The same batch stopped during its fourth file (report.pdf, three pages).
    settings.outputFolder = work / "Stopped";
    fs::create_directories(settings.outputFolder);
    QST::C_BatchConverter stopping(*writers, settings);
    QuietProgress escape(3, 1);
    const QST::S_BatchSummary stopped = stopping.Run(dialog.Files().Files(), escape);
    QST::C_BatchSummaryDialog shownStopped(stopped);
    ok = Grab(shownStopped, outDir / "batch-summary-stopped.png") && ok;
    return ok ? 0 : 1;
}
