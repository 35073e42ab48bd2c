#pragma once

#include "app/shell/C_Conversion_ProgressDialog.h"
#include "writers/batch/C_BatchConverter.h"

#include <functional>
#include <string>

namespace Vantrel::QST {

// A batch's progress in the program's progress window: "Performing Batch Conversion" with the
// file's number and name, the bar following the file's pages; the window's Esc poll (which
// keeps the program's windows painted) is the batch's stop test, so Esc ends the batch after
// the page in hand. One thread.
class C_BatchProgress final : public IBatchProgress, private IProgressSink {
  public:
    explicit C_BatchProgress(QWidget* parent);

    void
    FileStarted(std::size_t index, std::size_t count, const std::filesystem::path& file) override;
    IProgressSink& Pages() override { return *this; }
    bool StopRequested() override;

    [[nodiscard]] C_Conversion_ProgressDialog& Dialog() { return dialog; }
    // The file in hand, from 0.
    [[nodiscard]] std::size_t CurrentFile() const { return currentFile; }
    // Told after every page step, with the window (tests press Esc, the harness grabs it).
    std::function<void(C_Conversion_ProgressDialog&)> onStep;

  private:
    void SetRange(std::int32_t low, std::int32_t high) override { dialog.SetRange(low, high); }
    void SetPosition(std::int32_t position) override;
    // The writers' own texts give way to the file's.
    void SetText(std::u16string_view /*text*/) override {}
    void Show() override {}

    C_Conversion_ProgressDialog dialog;
    std::size_t currentFile = 0;
};

} // namespace Vantrel::QST
