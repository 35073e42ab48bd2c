/*
 * Turns a source file into a PDF through the creator library and shows the result in the viewer as
 * an untitled document. The panel's two commands read the source field and call
 * CreatePdfFromSource, which first sorts out files it cannot or need not convert, then picks a
 * free name in the private folder, loads the creator, converts, opens the result and deletes the
 * intermediate file. The update handlers look at the same field, so the buttons follow what is
 * typed there.
 */
#include "app/tools/CreatePdfCommands.h"

#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/C_SidePanel.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "common/TempFolder.h"
#include "frontend/creator/ui/CreatorModule.h"
#include "platform/text/Utf.h"

#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>
#include <system_error>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kCreateFromSource = 1874;
constexpr std::uint32_t kSecureFromSource = 1013;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The Create PDF panel's source field, when the panel is there.
QLineEdit* SourceField(C_QST_Frame& frame) {
    // Looked up anew on each call, so no pointer to the field is kept that could outlive the
    // panel.
    QWidget* panel = frame.SideBars().MadePanel(kCreatePdfPanel);
    return panel != nullptr ? panel->findChild<QLineEdit*>(QStringLiteral("ctl1873")) : nullptr;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives that on every return path, and copying is deleted because a copy would restore a second
// time.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Checks the field again although the update handlers disable the commands for an empty one. The
// result is dropped here.
void CreateFromPanel(C_QST_Frame& frame, bool secure) {
    QLineEdit* field = SourceField(frame);
    if (field != nullptr && !field->text().isEmpty()) {
        static_cast<void>(CreatePdfFromSource(field->text().toStdString(), secure));
    }
}

} // namespace

// For report.docx it tries "report.pdf", then "report (1).pdf" and so on up to "report
// (1000).pdf". The name is only tested, not reserved. A failed test does not throw: it counts as
// not there, and that name is returned.
std::optional<std::filesystem::path> CreationTarget(const std::filesystem::path& folder,
                                                    const std::filesystem::path& source) {
    const std::string name = source.stem().string();
    std::error_code ignored;
    std::filesystem::path target = folder / std::string(name).append(".pdf");
    for (int n = 1; std::filesystem::exists(target, ignored); ++n) {
        if (n > 1000) {
            return std::nullopt;
        }
        target = folder / std::string(name).append(" (").append(std::to_string(n)).append(").pdf");
    }
    return target;
}

// The steps go from cheap to costly: the extension and the target name are settled before the
// creator library is loaded.
bool CreatePdfFromSource(const std::filesystem::path& source, bool secure) {
    WaitCursor wait;
    const std::string extension = Lower(source.extension().string());
    if (extension.empty() || extension == ".zip") {
        ShowWarningMessage(u"This file cannot be printed, so no PDF can be made from it. Open "
                           u"it in its own program and print it to the PDF printer.");
        return false;
    }
    // The PDF is opened, yet the answer is false, because true is kept for a PDF that was made
    // here.
    if (extension == ".pdf") {
        static_cast<void>(OpenViewerFile(source));
        return false;
    }
    // The PDF is made in the private folder and removed once the viewer holds it.
    const std::optional<std::filesystem::path> target =
        CreationTarget(Common::GetTempFolder(), source);
    if (!target) {
        return false;
    }
    // The creator library is loaded the first time a PDF is made: the viewer starts without it.
    std::string loadError;
    const TRN::S_CreatorModule* creator = TRN::LoadCreatorModule(loadError);
    if (creator == nullptr) {
        std::u16string text(u"The PDF creator could not be loaded: ");
        text.append(Platform::Utf8ToUtf16Replacing(loadError));
        ShowErrorMessage(text);
        return false;
    }
    std::u16string pdfFile = target->u16string();
    std::u16string userPassword;
    std::u16string ownerPassword;
    const bool made =
        creator->doc2pdf(MainFrame(), source.u16string(), pdfFile, TRN::kAppTypeMainProgram,
                         secure ? TRN::kSecureAlways : TRN::kSecureNever, userPassword,
                         ownerPassword, nullptr, nullptr);
    // Done before the result is tested, so the password strings are overwritten on failure as well
    // as on success.
    std::fill(userPassword.begin(), userPassword.end(), u'\0');
    std::fill(ownerPassword.begin(), ownerPassword.end(), u'\0');
    if (!made) {
        return false;
    }
    // The title comes from the source, not from the intermediate file, whose name may carry a
    // number: "letter (1).pdf" still opens as "letter".
    C_PDF_View* view = OpenUntitledViewerFile(std::filesystem::path(pdfFile),
                                              QString::fromStdString(source.stem().string()));
    std::error_code ignored;
    // Removed even when no view was opened. A failure to delete is ignored; a file left behind
    // merely makes CreationTarget go on to the next number.
    std::filesystem::remove(std::filesystem::path(pdfFile), ignored);
    return view != nullptr;
}

// The handlers hold the frame by reference and look up the field when they run, so they can be
// installed before the panel has been made.
void InstallCreatePdfCommands(C_QST_Frame& frame) {
    frame.OnCommand(kCreateFromSource, [&frame] { CreateFromPanel(frame, false); });
    frame.OnCommand(kSecureFromSource, [&frame] { CreateFromPanel(frame, true); });
    for (const std::uint32_t id : {kCreateFromSource, kSecureFromSource}) {
        frame.OnUpdate(id, [&frame](Ui::CommandUpdate& update) {
            QLineEdit* field = SourceField(frame);
            update.Enable(field != nullptr && !field->text().isEmpty());
        });
    }
}

} // namespace Vantrel::QST
