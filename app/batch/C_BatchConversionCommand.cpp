/*
 * Carries a batch from the menu command to the closing summary: the accepted dialog and the
 * remembered choices become settings, the converter runs under a progress window, and a modal
 * summary ends it. The command is created once for a frame and lives until that frame is
 * destroyed. One flag, set while the converter runs, greys the command and turns away a second
 * run.
 */
#include "app/batch/C_BatchConversionCommand.h"

#include "app/batch/C_BatchProgress.h"
#include "app/batch/C_BatchSummaryDialog.h"
#include "app/batch/C_Dialog_BatchConversion.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "platform/office/S_OfficeSettings.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QComboBox>

namespace Vantrel::QST {

namespace {

C_BatchConversionCommand* installed = nullptr;

// The wait cursor and the running mark for the length of a batch.
class ScopedBatchRun {
  public:
    explicit ScopedBatchRun(bool& running) : running(running) {
        running = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~ScopedBatchRun() {
        QApplication::restoreOverrideCursor();
        running = false;
    }
    ScopedBatchRun(const ScopedBatchRun&) = delete;
    ScopedBatchRun& operator=(const ScopedBatchRun&) = delete;

  private:
    bool& running;
};

} // namespace

C_BatchConversionCommand* BatchConversionCommand() {
    return installed;
}

C_BatchConversionCommand* InstallBatchConversion(C_QST_Application& application) {
    C_QST_Frame* frame = application.Frame();
    if (frame == nullptr) {
        return nullptr;
    }
    auto* command = new C_BatchConversionCommand(*frame);
    // The frame's end deletes the command, so no caller may delete it. The pointer is cleared only
    // if it still names this command, which keeps a later installation intact.
    QObject::connect(frame, &QObject::destroyed, [command] {
        if (installed == command) {
            installed = nullptr;
        }
        delete command;
    });
    installed = command;
    return command;
}

C_BatchConversionCommand::C_BatchConversionCommand(C_QST_Frame& frame)
    : frame(frame), writers(MakeEngineWriters()) {
    frame.OnCommand(Command::kBatchConversion, [this] { Run(); });
    frame.OnUpdate(Command::kBatchConversion,
                   [this](Ui::CommandUpdate& update) { update.Enable(!running); });
}

void C_BatchConversionCommand::Run() {
    if (running) {
        return;
    }
    C_Dialog_BatchConversion dialog(&frame);
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Files().Empty()) {
        return;
    }
    static_cast<void>(RunBatch(dialog));
}

S_BatchSummary C_BatchConversionCommand::RunBatch(const C_Dialog_BatchConversion& dialog) {
    S_BatchSettings settings;
    // SetOutputFolder writes the folder straight into the shared choices, so it is read from there
    // and not from the dialog.
    settings.outputFolder = BatchChoices().outputFolder;
    settings.kind = &dialog.Kind();
    settings.replaceExisting = dialog.ReplaceExisting();
    settings.office = Platform::Office::OfficeSettingsFromEnvironment();
    S_BatchSummary summary;
    {
        // Declared first in the block, so it is destroyed last: the progress window goes, then the
        // cursor and the flag are restored, all before the summary opens.
        const ScopedBatchRun run(running);
        C_BatchProgress progress(&frame);
        progress.onStep = [this, &progress](C_Conversion_ProgressDialog&) {
            if (onProgress) {
                onProgress(progress);
            }
        };
        C_BatchConverter converter(*writers, settings);
        summary = converter.Run(dialog.Files().Files(), progress);
    }
    // The kind is remembered only once a batch has run; a cancelled dialog leaves the old one.
    BatchChoices().kindIndex = dialog.KindBox().currentIndex();
    C_BatchSummaryDialog shown(summary, &frame);
    if (onSummary) {
        onSummary(shown);
    }
    Ui::RunModal(shown);
    return summary;
}

} // namespace Vantrel::QST
