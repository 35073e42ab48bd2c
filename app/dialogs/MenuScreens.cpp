// qst-menus-screens OUTDIR: pictures of the viewer as a display shows them (run under
// xvfb-run): the Convert menu and the File menu with its recent files opened over the frame,
// each page of the options dialog, the about box, the attachments, bookmarks and Publisher
// panels over open documents, and the conversions' dialogs. Writes OUTDIR/menu-convert.png,
// menu-file.png, options-general.png, options-word.png, options-excel.png, about.png,
// attachments-panel.png, bookmarks-panel.png, publisher-panel.png, opendocument-choice.png,
// publisher-choice.png and drawing-options.png. Uses a private settings store.
#include "app/batch/C_BatchConversionCommand.h"
#include "app/convert/ConversionCommands.h"
#include "app/dialogs/ACAD_Select.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ConvertChoiceDialogs.h"
#include "app/dialogs/DialogCommands.h"
#include "app/dialogs/OptionsDlg.h"
#include "app/edit/EditCommands.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/SideBarSet.h"
#include "app/view/ViewerDocuments.h"
#include "app/view/testing/AttachmentsFixture.h"
#include "app/view/testing/ViewerFixture.h"
#include "common/CWinRegKey.h"
#include "tests/fixtures/TempDir.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QThread>

#include <cstdlib>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// Runs the event loop for 25 rounds with a 20 ms pause after each, at least half a second in all,
// so that layout, painting and short timers are done before a picture is taken.
void Settle() {
    for (int i = 0; i < 25; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Prints the path either way and marks a failed one, so the output tells which picture is missing
// while the run goes on.
bool Saved(const QPixmap& picture, const fs::path& file) {
    const bool saved = picture.save(QString::fromStdString(file.string()), "PNG");
    std::cout << file.string() << (saved ? "" : " (not saved)") << '\n';
    return saved;
}

// Draws the widget itself into a picture, so other windows lying over it do not appear. It leaves
// the window shown; the caller hides it.
bool Grab(QWidget& window, const fs::path& file) {
    window.show();
    window.raise();
    Settle();
    return Saved(window.grab(), file);
}

} // namespace

int main(int argc, char** argv) {
    // Declared first and so destroyed last, after the application objects that may still use the
    // folder.
    const Testing::TempDir work;
    // Set before any application object exists, so the settings are already directed to the
    // private folder when InitInstance runs.
    setenv("QST_REGISTRY_DIR", (work / "registry").string().c_str(), 1);
    QApplication qtApplication(argc, argv);
    // Checked after QApplication is built, because Qt removes the options it knows, such as
    // -platform, from argc and argv.
    if (argc != 2) {
        std::cerr << "usage: qst-menus-screens OUTDIR\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    QST::C_QST_Application application;
    if (!application.InitInstance()) {
        return 1;
    }
    // The commands sent further down are handled by what these calls install, so they come before
    // the first document is opened.
    QST::InstallViewerDocuments(application);
    QST::InstallConversionCommands(application);
    QST::InstallBatchConversion(application);
    QST::InstallEditCommands(application);
    QST::InstallDialogCommands(*application.Frame());
    QST::C_QST_Frame& frame = *application.Frame();
    // The same 1280 by 800 area at the screen's corner is cut out for the menu pictures below.
    frame.setGeometry(0, 0, 1280, 800);
    Settle();

    const fs::path outlined = work / "outlined.pdf";
    // Five pages with four bookmarks; page 4 has none, so the last entry jumps from page 3 to page
    // 5.
    Testing::WriteNumberedPdf(outlined, 5,
                              {{"Introduction", "/Dest [PAGE1 /Fit]"},
                               {"Chapter 1: Reading", "/Dest [PAGE2 /Fit]"},
                               {"Chapter 2: Converting", "/Dest [PAGE3 /Fit]"},
                               {"Appendix", "/Dest [PAGE5 /Fit]"}});
    const fs::path attached = work / "attached.pdf";
    Testing::WriteAttachmentsPdf(attached);
    bool ok = QST::OpenViewerFile(outlined) != nullptr;
    Settle();
    frame.SendCommand(QST::Command::kShowBookmarks);
    // The call stands left of "&& ok", so it runs even after an earlier failure, and one failed
    // picture does not stop the rest.
    ok = Grab(frame, outDir / "bookmarks-panel.png") && ok;
    ok = QST::OpenViewerFile(attached) != nullptr && ok;
    Settle();
    frame.SendCommand(QST::Command::kShowAttachments);
    ok = Grab(frame, outDir / "attachments-panel.png") && ok;

    // Sent with the attachments document opened last, so the Publisher panel is pictured over that
    // one.
    frame.SendCommand(QST::Command::kConvertToPublisher);
    ok = Grab(frame, outDir / "publisher-panel.png") && ok;

    // The Convert and File menus opened under their titles, taken from the screen with the frame.
    const std::pair<const char*, const char*> menus[] = {{"Convert", "menu-convert.png"},
                                                         {"File", "menu-file.png"}};
    for (const auto& [title, file] : menus) {
        for (QAction* top : frame.menuBar()->actions()) {
            if (top->text() == QLatin1String(title) && top->menu() != nullptr) {
                frame.menuBar()->setActiveAction(top);
                Settle();
                // An open menu is a window of its own and would be missing from a grab of the
                // frame, so the picture comes from the screen; window 0 means the whole screen.
                ok = Saved(frame.screen()->grabWindow(0, 0, 0, 1280, 800), outDir / file) && ok;
                // Closed again so that it does not cover the next picture.
                top->menu()->hide();
            }
        }
        Settle();
    }

    QST::C_OpenDocument_Selection_Dialog openDocument(nullptr);
    ok = Grab(openDocument, outDir / "opendocument-choice.png") && ok;
    openDocument.hide();
    QST::ConvertToPublisherDlg publisher(nullptr);
    ok = Grab(publisher, outDir / "publisher-choice.png") && ok;
    publisher.hide();
    // The dialog holds a reference to this section, so it has to live at least as long as the
    // dialog.
    Common::CWinRegKey section = QST::OpenProfileSection();
    QST::ACAD_Select drawing(nullptr, section);
    ok = Grab(drawing, outDir / "drawing-options.png") && ok;
    drawing.hide();

    QST::OptionsDlg options(nullptr, QST::g_conversionOptions, {});
    const char* pages[] = {"options-general.png", "options-word.png", "options-excel.png"};
    // The page number is both the tab to show and the place of its file name, so page 1 goes to
    // options-word.png. The names have to follow the tab order.
    for (int page = 0; page < 3; ++page) {
        options.Pages().setCurrentIndex(page);
        ok = Grab(options, outDir / pages[page]) && ok;
    }
    options.hide();
    QST::AboutDlg about(nullptr);
    ok = Grab(about, outDir / "about.png") && ok;
    about.hide();
    application.ExitInstance();
    // Gives 1 when a document did not open or a picture was not saved; a wrong call has already
    // returned 2.
    return ok ? 0 : 1;
}
