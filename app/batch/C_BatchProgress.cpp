/*
 * Feeds one progress window from two sides: the converter announces each file, which rewrites the
 * text and resets the bar, and the writers then move the bar page by page.
 */
#include "app/batch/C_BatchProgress.h"

#include "app/shell/ShellStrings.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

C_BatchProgress::C_BatchProgress(QWidget* parent) : dialog(parent) {}

void C_BatchProgress::FileStarted(std::size_t index,
                                  std::size_t count,
                                  const std::filesystem::path& file) {
    currentFile = index;
    std::u16string text = LoadResourceString(kStrBatchProgress);
    // The index counts from 0 but is shown from 1, so index 1 of 3 files reads " (2/3): " before
    // the file name.
    text += Platform::Utf8ToUtf16Replacing(std::string(" (") + std::to_string(index + 1) + "/" +
                                           std::to_string(count) + "): ");
    text += Platform::Utf8ToUtf16Replacing(file.filename().string());
    dialog.SetText(text);
    dialog.SetRange(0, 1);
    dialog.SetPosition(0);
    if (!dialog.isVisible()) {
        dialog.Show();
    }
}

void C_BatchProgress::SetPosition(std::int32_t position) {
    dialog.SetPosition(position);
    if (onStep) {
        onStep(dialog);
    }
}

bool C_BatchProgress::StopRequested() {
    return dialog.CancelRequested();
}

} // namespace Vantrel::QST
