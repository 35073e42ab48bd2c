#pragma once

#include "writers/batch/C_BatchConverter.h"
#include "writers/run/ConversionWriters.h"

#include <functional>
#include <memory>

class QWidget;

namespace Vantrel::QST {

class C_BatchProgress;
class C_QST_Application;
class C_QST_Frame;
class C_Dialog_BatchConversion;

// The frame's "Batch Conversion..." command: the batch dialog, then the batch under the
// progress window (Esc stops it after the page in hand; the program's windows stay painted),
// then the summary. The kind chosen is remembered for the next run. Made once per frame; one
// thread.
class C_BatchConversionCommand {
  public:
    explicit C_BatchConversionCommand(C_QST_Frame& frame);

    // The writers (the engine's; tests give their own).
    void SetWriters(std::unique_ptr<IConversionWriters> replacement) {
        writers = std::move(replacement);
    }
    // The whole command.
    void Run();
    // The batch of the dialog's choices, with its summary shown; the summary.
    S_BatchSummary RunBatch(const C_Dialog_BatchConversion& dialog);
    [[nodiscard]] bool Running() const { return running; }

    // Told after each page step of a batch, with its progress (tests press Esc there).
    std::function<void(C_BatchProgress&)> onProgress;
    // Told when the summary is up, before it runs modally (the screenshots grab it).
    std::function<void(QWidget&)> onSummary;

  private:
    C_QST_Frame& frame;
    std::unique_ptr<IConversionWriters> writers;
    bool running = false;
};

// Adds the command to the started application's frame (once, after the conversions).
C_BatchConversionCommand* InstallBatchConversion(C_QST_Application& application);
// The command of the running frame, or null.
[[nodiscard]] C_BatchConversionCommand* BatchConversionCommand();

} // namespace Vantrel::QST
