/*
 * Connects menu commands to handlers on the main frame, and to update callbacks that set the check
 * mark or the enabled state of their entries. The handlers work on the shared conversion options,
 * on the frame's bars or on the active document window, and some also write a flag to the user's
 * profile section. File Close and the menu bar's close button both end in CloseActiveDocument, so
 * they ask the same question about unsaved changes. The handlers hold the frame by reference and
 * may run only while it exists.
 */
#include "app/shell/FrameCommands.h"

#include "app/shell/CXBalloonMsg.h"
#include "app/shell/CZAROdadazoBar.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MainTlbr.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellSettings.h"
#include "common/CWinRegKey.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialogs.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>

#include <string>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kYesNo = 4;
constexpr std::uint32_t kYesNoCancel = 3;
// Combined with a button style by |, outside the low bits that choose the buttons: 4 | 0x100 =
// 0x104 asks Yes or No with No as the default.
constexpr std::uint32_t kSecondButtonDefault = 0x100;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
constexpr std::uint32_t kCreatePdfBrowse = 1667;

// The static is made on first use, so the opener can be set or read at any point of start-up. It
// is returned by reference because SetWebPageOpener assigns through it.
std::function<void(const QString&)>& WebPageOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

void OpenWebPage(const char* address) {
    const QString text = QString::fromLatin1(address);
    // An opener in place takes the address and reports nothing back, so the warning below belongs
    // to the desktop's browser alone.
    if (WebPageOpener()) {
        WebPageOpener()(text);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(text))) {
        ShowWarningMessage(std::u16string(u"The web page could not be opened: ") +
                           text.toStdU16String());
    }
}

// Stores the flag as 1 or 0. The result of the write is dropped, so a failed write leaves the
// option as set for this run and the user is not told.
void SaveProfileFlag(std::u16string_view name, bool on) {
    Common::CWinRegKey section = OpenProfileSection();
    (void)section.WriteDWORD(std::u16string(name), on ? 1U : 0U);
}

// An Excel switch: on is saved at once; off asks whether it stops being the default, and only
// Yes saves it (No keeps it off for this run).
void ToggleExcelSwitch(bool& option, std::u16string_view name, std::u16string_view question) {
    // The option changes before the question is asked, so the answer decides only what later runs
    // start with.
    option = !option;
    if (option) {
        SaveProfileFlag(name, true);
        return;
    }
    // No is the default button, so a plain Enter leaves the saved value on, as does any answer
    // other than Yes.
    if (AskQuestion(kYesNo | kSecondButtonDefault, question) == kAnswerYes) {
        SaveProfileFlag(name, false);
    }
}

void AddSwitches(C_QST_Frame& frame) {
    // Capturing this reference by reference ties the lambdas to the shared options object, not to
    // the local name, so they stay valid after this function returns.
    ConversionOptions& options = g_conversionOptions;
    frame.OnCommand(Command::kExcelFonts, [&options] {
        ToggleExcelSwitch(options.bExcelFonts, u"bExcelFonts",
                          u"Do you want to turn off Excel Fonts as the default conversion option?");
    });
    frame.OnUpdate(Command::kExcelFonts,
                   [&options](Ui::CommandUpdate& update) { update.SetCheck(options.bExcelFonts); });
    frame.OnCommand(Command::kExcelSpacing, [&options] {
        ToggleExcelSwitch(
            options.bExcelSpacing, u"bExcelSpacing",
            u"Do you want to turn off Excel Spacing as the default conversion option?");
    });
    frame.OnUpdate(Command::kExcelSpacing, [&options](Ui::CommandUpdate& update) {
        update.SetCheck(options.bExcelSpacing);
    });
    // The OCR mode of this run; not saved.
    const std::pair<std::uint32_t, std::int32_t> ocrModes[] = {
        {Command::kOcrDefault, 1}, {Command::kOcrPerform, 2}, {Command::kOcrNone, 3}};
    for (const auto& [id, mode] : ocrModes) {
        // The mode is copied into each handler, since the array ends with this function. All three
        // entries test the same option, so choosing one clears the others: with OCR_mode at 2 only
        // kOcrPerform is checked.
        frame.OnCommand(id, [&options, &frame, mode = mode] {
            options.OCR_mode = mode;
            frame.update();
        });
        frame.OnUpdate(id, [&options, mode = mode](Ui::CommandUpdate& update) {
            update.SetCheck(options.OCR_mode == mode);
        });
    }
    // Unlike the Excel switches, this one is saved in both directions without a question.
    frame.OnCommand(Command::kShowTipBalloons, [&options] {
        options.ShowHelperBalloons = !options.ShowHelperBalloons;
        SaveProfileFlag(u"Show Helper Balloons", options.ShowHelperBalloons);
    });
    frame.OnUpdate(Command::kShowTipBalloons, [&options](Ui::CommandUpdate& update) {
        update.SetCheck(options.ShowHelperBalloons);
    });
    frame.OnCommand(Command::kToggleMainToolbar,
                    [&frame] { frame.MainToolbar().setVisible(!frame.IsMainToolbarVisible()); });
    frame.OnUpdate(Command::kToggleMainToolbar, [&frame](Ui::CommandUpdate& update) {
        update.SetCheck(frame.IsMainToolbarVisible());
    });
}

void AddWebPages(C_QST_Frame& frame) {
    frame.OnCommand(Command::kHelpTopics, [] { OpenWebPage(kHelpPageAddress); });
    frame.OnCommand(Command::kRequestFeature, [] { OpenWebPage(kFeatureRequestAddress); });
    frame.OnCommand(Command::kTellAFriend, [] { OpenWebPage(kRecommendAddress); });
}

// The close button at the right end of the menu bar, shown while the active document window
// is maximised.
void AddMaximisedCloseButton(C_QST_Frame& frame) {
    auto* button = new QToolButton(frame.menuBar());
    button->setObjectName(QStringLiteral("MenuBarCloseButton"));
    button->setText(QStringLiteral("\u2715"));
    button->setToolTip(QStringLiteral("Close the document"));
    button->setAutoRaise(true);
    frame.menuBar()->setCornerWidget(button, Qt::TopRightCorner);
    // The button starts hidden; from here on follow alone decides whether it shows.
    button->hide();
    QObject::connect(button, &QToolButton::clicked, &frame,
                     [&frame] { (void)CloseActiveDocument(frame); });
    // With no active window the pointer is null and the button is hidden, so closing the last
    // document also removes it.
    const auto follow = [&frame, button] {
        const QMdiSubWindow* child = frame.MdiClient().activeSubWindow();
        button->setVisible(child != nullptr && child->isMaximized());
    };
    QObject::connect(&frame.MdiClient(), &QMdiArea::subWindowActivated, button, follow);
    // Maximising or restoring a window need not change which one is active, so the activation
    // signal alone could miss it. The update of the Close command therefore calls follow as well.
    frame.OnUpdate(Command::kFileClose, [&frame, follow](Ui::CommandUpdate& update) {
        follow();
        update.Enable(frame.MdiClient().activeSubWindow() != nullptr);
    });
}

// "Browse" of the Create PDF panel: the chosen file becomes the source; the third step of the
// walk-through follows the second.
void AddCreatePdfBrowse(C_QST_Frame& frame) {
    frame.OnCommand(kCreatePdfBrowse, [&frame] {
        // The cast gives null when the panel does not exist or is of another type, and the command
        // then does nothing.
        auto* panel = dynamic_cast<CZAROdadazoBar*>(frame.SideBars().Panel(kCreatePdfPanel));
        if (panel == nullptr) {
            return;
        }
        const std::optional<std::filesystem::path> file = Ui::GetOpenFilePath(
            &frame, QStringLiteral("Create PDF from file"),
            QStringLiteral("All files (*);;Office files (*.doc *.docx *.xls *.xlsx *.ppt *.pptx "
                           "*.rtf *.pub);;OpenDocument files (*.odt *.ods *.odp *.odg);;Text "
                           "files (*.txt *.ini *.log);;Image files (*.bmp *.jpg *.jpeg *.gif "
                           "*.png *.tif *.tiff)"));
        // Without a chosen file the source stays as it was and the walk-through does not advance.
        if (!file) {
            return;
        }
        panel->SourceEdit().setText(QString::fromStdString(file->string()));
        // The balloon appears only at step 1, and moving on to 2 afterwards keeps a second Browse
        // from showing it again.
        if (g_conversionOptions.ShowHelperBalloons && frame.CreatePdfBalloonStep() == 1) {
            // The point is worked out in the frame's own coordinates for a panel at its right
            // edge, then mapped to the screen. With a frame 1000 wide, a panel 250 wide and the
            // toolbar's bottom at 100 it is (800, 270).
            const QPoint at =
                frame.mapToGlobal(QPoint(frame.width() - panel->width() + 50,
                                         frame.MainToolbar().geometry().bottom() + 170));
            // The balloon belongs to the Browse control when it can be found by its object name,
            // otherwise to the whole panel.
            auto* browse = panel->findChild<QWidget*>(QStringLiteral("ctl1667"));
            ShowHelperBalloon(QStringLiteral("STEP 3 for CREATE PDF"),
                              QStringLiteral("Select your creation options if desired, then click "
                                             "the \u201cCreate PDF\u201d button to complete "
                                             "creation"),
                              browse != nullptr ? browse : panel, &frame, &at);
            frame.SetCreatePdfBalloonStep(2);
        }
    });
}

} // namespace

void SetWebPageOpener(std::function<void(const QString& address)> opener) {
    WebPageOpener() = std::move(opener);
}

bool CloseActiveDocument(C_QST_Frame& frame) {
    QMdiSubWindow* child = frame.MdiClient().activeSubWindow();
    if (child == nullptr) {
        return false;
    }
    const Ui::Document* document = frame.ActiveDocument();
    // A window without a document, or with an unchanged one, closes without a question.
    if (document != nullptr && document->IsModified()) {
        const int answer =
            AskQuestion(kYesNoCancel, u"Your document contains unsaved data. Save it?");
        if (answer == kAnswerYes) {
            (void)frame.SendCommand(Command::kSavePdf);
            // The pointers are compared first, so IsModified is called only while this document is
            // still the active one. A document still modified means that the save failed or was
            // given up.
            if (frame.ActiveDocument() == document && document->IsModified()) {
                return false; // the save did not take: nothing is lost by closing
            }
        } else if (answer != kAnswerNo) {
            // Any answer besides Yes and No counts as Cancel and keeps the window open.
            return false;
        }
    }
    // The window can still refuse to close, and the caller then gets false.
    return child->close();
}

void InstallFrameCommands(C_QST_Frame& frame) {
    AddSwitches(frame);
    AddWebPages(frame);
    // Only the handler is set here. The update that enables Close is set in
    // AddMaximisedCloseButton, because the same pass keeps the button in step.
    frame.OnCommand(Command::kFileClose, [&frame] { (void)CloseActiveDocument(frame); });
    AddMaximisedCloseButton(frame);
    AddCreatePdfBrowse(frame);
}

} // namespace Vantrel::QST
