/*
 * Asks the user for one path through a modal file dialog. Each public function sets up a
 * QFileDialog for opening, saving or picking a folder and hands it to Run, which shows it and
 * turns the outcome into a path or nullopt.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/ui/ModalResponder.h"

#include <QFileDialog>

namespace Vantrel::Ui {

namespace {

// Cancelling, an empty selection and an empty name all give nullopt, so a caller has a single case
// to test for.
std::optional<std::filesystem::path> Run(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

} // namespace

std::optional<std::filesystem::path> GetOpenFilePath(QWidget* parent,
                                                     const QString& caption,
                                                     const QString& filter,
                                                     const QString& folder) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode lets the user choose a single file, so Run can take the front entry alone.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

std::optional<std::filesystem::path> GetSaveFilePath(QWidget* parent,
                                                     const QString& caption,
                                                     const QString& filter,
                                                     const QString& suggestedName,
                                                     const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends the suffix when the typed name has none: "report" with "pdf" becomes
    // "report.pdf".
    dialog.setDefaultSuffix(defaultSuffix);
    // Asking before replacing a file is the dialog's own step.
    dialog.selectFile(suggestedName);
    return Run(dialog);
}

std::optional<std::filesystem::path> BrowseForFolder(QWidget* parent, const QString& caption) {
    QFileDialog dialog(parent, caption);
    dialog.setFileMode(QFileDialog::Directory);
    // Files are left out of the listing; the chosen folder comes back through selectedFiles just
    // as a file does.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return Run(dialog);
}

} // namespace Vantrel::Ui
