/*
 * Answers the creation front end's questions with modal Qt dialogs and turns their outcomes into
 * the codes and enums the callers test. Cancelling or closing is reported as a result of its own,
 * not as a default choice. The save dialog also works on the caller's options and settings while
 * it is open. CreatorUiForProcess decides for each call whether these dialogs or the unattended
 * answers are used.
 */
#include "frontend/creator/ui/CQtCreatorUi.h"

#include "frontend/creator/CUnattendedCreatorUi.h"
#include "frontend/creator/OutputFileChoice.h"
#include "frontend/creator/ui/CReplaceConfirmationDlg.h"
#include "frontend/creator/ui/CSplashWnd.h"
#include "frontend/options/COptions.h"
#include "frontend/options/dialogs/OptionsDialogs.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace Vantrel::TRN {
namespace {

// The save dialog's own page mask: every page but Word/Excel and Output.
constexpr unsigned kSaveDialogPages = 0xFFFEFEFF;

// The length is passed along because a string view need not end in a null character.
QString FromText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Severities 0 and 1 are critical, 2 is a warning and higher ones are information.
QMessageBox::Icon IconOf(QSR::TMessageSeverity severity) {
    if (severity <= 1) {
        return QMessageBox::Critical;
    }
    return severity == 2 ? QMessageBox::Warning : QMessageBox::Information;
}

} // namespace

// path carries the proposal in and the choice out, and stays unchanged on cancel. The check box
// writes to settings at once, so that change remains even when the dialog is cancelled.
CError CQtCreatorUi::ShowSaveAsDialog(Common::NativeWindow parent,
                                      std::u16string& path,
                                      KRD::IOptions& options,
                                      COptions& settings) {
    const QFileInfo proposed(FromText(path));
    // "/home/a/x.pdf" opens in "/home/a" with "x.pdf" filled in, while an empty path starts in the
    // documents folder.
    const QString folder =
        path.empty() ? FromText(GetMyDocumentsFolder()) : proposed.absolutePath();
    QFileDialog dialog(static_cast<QWidget*>(parent), QStringLiteral("Create Adobe PDF file as"),
                       folder, QStringLiteral("Adobe PDF files(*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets one: "report" comes back as "report.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog); // it carries two controls of ours
    // An existing file is handled by the replace rule after the dialog, not asked about twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(proposed.fileName());
    auto* open = new QCheckBox(QStringLiteral("Open PDF in a viewer"), &dialog);
    open->setObjectName(QStringLiteral("ctl11022"));
    open->setChecked(settings.GetOpenResultInViewer());
    auto* edit = new QPushButton(QStringLiteral("&Options..."), &dialog);
    edit->setObjectName(QStringLiteral("ctl11021"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Rows count from 0, so the row count is the index of the first free row: with rows 0 to 2
        // in use, the controls go into row 3.
        const int row = grid->rowCount();
        grid->addWidget(open, row, 0, 1, 2);
        grid->addWidget(edit, row, 2);
    }
    // Connected after the initial setChecked, so filling in the stored value does not write it
    // back.
    QObject::connect(open, &QCheckBox::toggled, &dialog,
                     [&settings](bool checked) { settings.SetOpenResultInViewer(checked); });
    QObject::connect(edit, &QPushButton::clicked, &dialog, [&] {
        if (ShowOptionsDialog(&options, nullptr, kSaveDialogPages, &dialog).code == kNoError) {
            open->setChecked(settings.GetOpenResultInViewer());
        }
    });
    // An accepted dialog with no file selected also counts as cancelled, which guarantees front()
    // an element below.
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {kAbortedByCaller, 0, 0};
    }
    path = dialog.selectedFiles().front().toStdU16String();
    return {};
}

ReplaceChoice CQtCreatorUi::ConfirmReplace(Common::NativeWindow parent, std::u16string_view path) {
    CReplaceConfirmationDlg dialog(FromText(path), static_cast<QWidget*>(parent));
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return ReplaceChoice::Cancel;
    }
    // The radio choice counts only after OK. Closing the dialog has already returned Cancel, so no
    // file is overwritten by default.
    return dialog.Overwrite() ? ReplaceChoice::Overwrite : ReplaceChoice::NewName;
}

CError CQtCreatorUi::ShowWizard(KRD::IOptions& options, Common::NativeWindow parent) {
    return ShowWizardDialog(&options, parent);
}

std::unique_ptr<ISplashWindow> CQtCreatorUi::ShowSplash(Common::NativeWindow parent) {
    auto splash = std::make_unique<CSplashWnd>(static_cast<QWidget*>(parent));
    // show() alone leaves the painting to the event loop, but the creation is about to occupy this
    // thread. Repainting and handling pending events now puts the window on screen first.
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

void CQtMessageListener::ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) {
    // Severities above 4 and empty texts are dropped without a box.
    if (severity > 4 || text.empty()) {
        return;
    }
    QMessageBox box(IconOf(severity), QStringLiteral("Quillstone"), FromText(text),
                    QMessageBox::Ok);
    (void)Ui::RunModal(box);
}

QSR::TAskAnswer CQtMessageListener::Ask(QSR::TMessageSeverity severity,
                                        QSR::TAskButtons buttons,
                                        std::u16string_view text) {
    using B = QMessageBox::StandardButton;
    // Indexed by the value of buttons, so the rows must keep the order of QSR::TAskButtons, with
    // kYesNoCancel last.
    const struct {
        QMessageBox::StandardButtons shown;
    } kSets[] = {{B::Abort | B::Retry | B::Ignore},
                 {B::Ok | B::Cancel},
                 {B::Retry | B::Cancel},
                 {B::Yes | B::No},
                 {B::Yes | B::No | B::Cancel}};
    // A value past the table falls back to OK and Cancel instead of reading beyond its end.
    const auto shown = buttons <= QSR::kYesNoCancel ? kSets[buttons].shown : B::Ok | B::Cancel;
    QMessageBox box(IconOf(severity), QStringLiteral("Quillstone"), FromText(text), shown);
    switch (Ui::RunModal(box)) {
    case B::Ok:
        return QSR::kAnswerOk;
    case B::Yes:
        return QSR::kAnswerYes;
    case B::No:
        return QSR::kAnswerNo;
    case B::Abort:
        return QSR::kAnswerAbort;
    case B::Retry:
        return QSR::kAnswerRetry;
    case B::Ignore:
        return QSR::kAnswerIgnore;
    // Covers the Cancel button and any result not listed above, so an unclear outcome is never
    // taken as consent.
    default:
        return QSR::kAnswerCancel;
    }
}

// Both objects live until the process ends, so the returned reference stays valid. The application
// is looked up on each call. With none, or one that is not a QApplication, the cast gives null and
// the unattended answers are used, because widgets need a QApplication.
ICreatorUi& CreatorUiForProcess() {
    static CQtCreatorUi dialogs;
    static CUnattendedCreatorUi unattended;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        return dialogs;
    }
    return unattended;
}

} // namespace Vantrel::TRN
