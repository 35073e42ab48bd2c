// qst-creator-screens FOLDER: shows each dialog of the creation front end on the display and
// saves a picture of it into FOLDER (options-<page>.png for every page of the creation options
// dialog, options-watermark-file.png, wizard-general.png, wizard-security.png,
// confirmation.png, progress.png, save.png), for looking at the dialogs as a user sees them
// (run under xvfb-run).
#include "frontend/creator/ui/CReplaceConfirmationDlg.h"
#include "frontend/creator/ui/CSplashWnd.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/COptionsDlg.h"
#include "frontend/options/dialogs/CSecurityDlg.h"
#include "frontend/options/dialogs/CSecurityWizard.h"
#include "frontend/options/dialogs/CWatermarkDlg.h"
#include "platform/ui/LeakSuppressions.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QThread>

#include <cstdio>
#include <filesystem>

namespace {

// The widget is shown without exec(), so nothing would lay it out or paint it by itself. The loop
// handles events 20 times with 10 ms between them, about 200 ms in all, before the picture is
// taken. A picture that cannot be written is reported on stderr and the run goes on with the next
// one.
void Save(QWidget& widget, const std::filesystem::path& file) {
    widget.show();
    widget.raise();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    if (!widget.grab().save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot save %s\n", file.c_str());
    }
    widget.hide();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qst-creator-screens FOLDER\n");
        return 2;
    }
    QApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // One options object serves the options dialog and the wizard. The library creates it and the
    // matching delete call at the end releases it, so it must outlive both.
    Vantrel::KRD::IOptions* options = nullptr;
    if (ZV_KRD2_CreateOptionsInstance(&options).code != 0) {
        return 1;
    }
    (void)options->SetTitle(u"Quarterly report");
    (void)options->SetAuthor(u"Ann Example");
    (void)options->SetSecurePDF(1);
    (void)options->SetEncryption128(1);
    (void)options->SetOpenPassword(u"secret");
    (void)options->InsertWatermark();
    (void)options->SetWatermarkText(u"CONFIDENTIAL");
    (void)options->InsertWatermark();
    (void)options->SetWatermarkType(1);
    (void)options->SetFileWatermarkPath(u"/home/ann/Pictures/logo.png");
    Vantrel::TRN::COptions settings;
    settings.SetOutputDirectory(u"/home/ann/Documents");
    {
        Vantrel::TRN::COptionsDlg dialog(options, &settings, 0x1FF | (1u << 16), nullptr);
        QTabWidget& tabs = dialog.Tabs();
        for (int i = 0; i < tabs.count(); ++i) {
            tabs.setCurrentIndex(i);
            // The tab's label becomes part of the file name. A slash in it would be read as a
            // folder separator, so a tab "A/B" is saved as options-a-b.png.
            QString name = tabs.tabText(i).toLower();
            name.replace(QLatin1Char('/'), QLatin1Char('-'));
            Save(dialog, folder / ("options-" + name.toStdString() + ".png"));
        }
        // Two watermarks were inserted above, one with text and one with a picture file. Row 1 is
        // the second entry of the list, so the page is pictured once more with the other entry
        // selected.
        tabs.setCurrentWidget(dialog.Watermark());
        dialog.Watermark()->findChild<QListWidget*>(QStringLiteral("ctl1010"))->setCurrentRow(1);
        Save(dialog, folder / "options-watermark-file.png");
    }
    {
        // restart() puts the wizard on its first page. next() moves on only if that page
        // validates, and hiding the wizard inside Save does not reset the page, so the second
        // picture shows the following one.
        Vantrel::TRN::CSecurityWizard wizard(*options, nullptr);
        wizard.restart();
        Save(wizard, folder / "wizard-general.png");
        wizard.next();
        Save(wizard, folder / "wizard-security.png");
    }
    {
        Vantrel::TRN::CReplaceConfirmationDlg dialog(
            QStringLiteral("/home/ann/Documents/Quarterly report.pdf"), nullptr);
        Save(dialog, folder / "confirmation.png");
    }
    {
        Vantrel::TRN::CSplashWnd splash(nullptr);
        splash.SetText(u"Adding document information...");
        Save(splash, folder / "progress.png");
    }
    {
        QFileDialog dialog(nullptr, QStringLiteral("Create Adobe PDF file as"),
                           QStringLiteral("/tmp"), QStringLiteral("Adobe PDF files(*.pdf)"));
        // Qt has to draw the dialog with its own widgets: grab() renders a QWidget and could not
        // capture a dialog drawn by the platform.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QStringLiteral("Quarterly report.pdf"));
        Save(dialog, folder / "save.png");
    }
    (void)ZV_KRD2_DeleteOptionsInstance(options);
    return 0;
}
