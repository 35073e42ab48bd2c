#include "app/edit/ExtractMergeCommands.h"

#include "app/edit/CDlgExtractPage.h"
#include "app/edit/CDlgMerge.h"
#include "app/edit/EditCommandParts.h"
#include "app/edit/ExtractMerge.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/OpenDocumentList.h"
#include "app/view/ViewerDocuments.h"
#include "common/MessageBoxModel.h"
#include "common/TempFolder.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"
#include "platform/ui/ModalResponder.h"

#include <QGuiApplication>

#include <algorithm>
#include <system_error>

namespace Vantrel::QST {

namespace {

// A temporary file in the private folder, removed when the command ends.
class CommandTempFile {
  public:
    CommandTempFile() {
        try {
            path = Common::MakeTempFile("qst");
        } catch (const std::exception& error) {
            reason = Platform::Utf8ToUtf16Replacing(error.what());
        }
    }
    ~CommandTempFile() {
        std::error_code ignored;
        if (!path.empty()) {
            std::filesystem::remove(path, ignored);
        }
    }
    CommandTempFile(const CommandTempFile&) = delete;
    CommandTempFile& operator=(const CommandTempFile&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    [[nodiscard]] const std::u16string& Reason() const { return reason; }

  private:
    std::filesystem::path path;
    std::u16string reason;
};

class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The name an open document goes by in the merge dialog: its path, or the title of an
// untitled one.
QString DocumentName(const C_PDF_Doc& doc) {
    return doc.Path().empty() ? doc.Title() : QString::fromStdString(doc.Path().string());
}

// The open PDF documents that can take part in a merge.
std::vector<C_PDF_Doc*> MergeableDocuments() {
    std::vector<C_PDF_Doc*> documents;
    for (C_PDF_View* view : OpenDocumentList::Instance().Views()) {
        if (view->Doc().Snapshots() != nullptr && !view->Doc().IsImageDocument()) {
            documents.push_back(&view->Doc());
        }
    }
    return documents;
}

// "Untitled", or "Untitled2", "Untitled3", ... while that is taken, so that every open document
// keeps a name of its own for the merge list.
QString NextUntitledTitle() {
    for (int number = 1;; ++number) {
        const QString title =
            number == 1 ? QStringLiteral("Untitled") : QStringLiteral("Untitled%1").arg(number);
        const std::vector<C_PDF_Doc*> open = MergeableDocuments();
        if (std::none_of(open.begin(), open.end(),
                         [&title](const C_PDF_Doc* doc) { return DocumentName(*doc) == title; })) {
            return title;
        }
    }
}

C_PDF_Doc* FindOpenDocumentByName(const QString& name) {
    for (C_PDF_Doc* doc : MergeableDocuments()) {
        if (DocumentName(*doc) == name) {
            return doc;
        }
    }
    return nullptr;
}

// Writes the pages as a temporary file and opens it as a new untitled window.
void ExtractToWindow(C_PDF_Doc& doc, const std::vector<int>& pages) {
    const CommandTempFile temp;
    if (temp.Path().empty()) {
        ShowErrorMessage(temp.Reason());
        return;
    }
    std::u16string reason;
    {
        const WaitCursor wait;
        reason = ExtractPagesToFile(*doc.Library(), doc.Snapshots()->LibraryHandle(), pages,
                                    temp.Path());
    }
    if (!reason.empty()) {
        ShowErrorMessage(reason);
        return;
    }
    // The new document is saved with the encryption of the one its pages came from.
    if (C_PDF_View* opened = OpenUntitledViewerFile(temp.Path(), NextUntitledTitle());
        opened != nullptr) {
        opened->Doc().SetEncryption(doc.EncryptionText(), doc.UserPasswordSet(),
                                    doc.MasterPasswordSet());
    }
}

bool SplitToFiles(C_PDF_Doc& doc, const S_ExtractChoice& choice) {
    const std::vector<std::filesystem::path> names =
        SplitFileNames(choice.folder, choice.prefix, choice.sections.size());
    std::u16string reason;
    {
        const WaitCursor wait;
        reason =
            SplitDocument(*doc.Library(), doc.Snapshots()->LibraryHandle(), choice.sections, names);
    }
    if (!reason.empty()) {
        ShowErrorMessage(reason);
        return false;
    }
    return true;
}

void ExtractPdf() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    C_PDF_Doc& doc = view->Doc();
    std::error_code ignored;
    const std::filesystem::path folder = doc.Path().has_parent_path()
                                             ? doc.Path().parent_path()
                                             : std::filesystem::current_path(ignored);
    QString prefix = doc.Title();
    if (const qsizetype dot = prefix.lastIndexOf(QLatin1Char('.')); dot > 0) {
        prefix.truncate(dot);
    }
    CDlgExtractPage dialog(MainFrame(), PageCountOf(*view), view->ShownPage(), folder, prefix);
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.Extract().pages.empty()) {
        return;
    }
    const S_ExtractChoice& choice = dialog.Extract();
    if (choice.split) {
        if (!SplitToFiles(doc, choice)) {
            return;
        }
    } else {
        ExtractToWindow(doc, choice.pages);
    }
    if (!choice.deleteAfter) {
        return;
    }
    bool stopped = false;
    RunEdit(*view, [&](PdfEditLibrary& library, int id) {
        S_DeleteExtracted deleted = DeleteExtractedPages(library, id, choice.pages);
        stopped = deleted.stoppedAtLastPage;
        return deleted.reason;
    });
    if (stopped) {
        ShowWarningMessage(u"Only one page is left in the source document, it can't be delete!");
    }
}

// The merge's output: the target the user named (asked before an existing file is replaced),
// or a temporary file.
bool ConfirmReplace(const std::filesystem::path& target) {
    std::error_code error;
    if (!std::filesystem::exists(target, error)) {
        return true;
    }
    std::u16string question = Platform::Utf8ToUtf16Replacing(target.string());
    question += u" already exists.\nDo you want to replace it?";
    return AskQuestion(Common::kMbYesNo, question) == Common::kIdYes;
}

void MergePdf() {
    C_PDF_View* view = PageEditableView();
    if (view == nullptr) {
        return;
    }
    QStringList names;
    for (const C_PDF_Doc* doc : MergeableDocuments()) {
        names.push_back(DocumentName(*doc));
    }
    CDlgMerge dialog(MainFrame(), names);
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.NamesOut().size() < 2) {
        return;
    }
    std::vector<S_MergeInput> inputs;
    for (const QString& name : dialog.NamesOut()) {
        const C_PDF_Doc* doc = FindOpenDocumentByName(name);
        if (doc == nullptr) {
            ShowErrorMessage(u"Unable to find document: " + name.toStdU16String() + u"!");
            return;
        }
        inputs.push_back({doc->Snapshots()->CurrentFile(), doc->Path()});
    }
    const std::filesystem::path& target = dialog.Target();
    const CommandTempFile temp;
    const std::filesystem::path output = target.empty() ? temp.Path() : target;
    if (output.empty()) {
        ShowErrorMessage(temp.Reason());
        return;
    }
    if (std::u16string refused = CheckMergeTarget(inputs, output); !refused.empty()) {
        ShowErrorMessage(refused);
        return;
    }
    if (!target.empty() && !ConfirmReplace(target)) {
        return;
    }
    PdfEditLibrary& library = *view->Doc().Library();
    std::u16string reason;
    {
        const WaitCursor wait;
        library.SetTempPath(Common::GetTempFolder());
        reason = MergeDocuments(library, inputs, output);
    }
    if (!reason.empty()) {
        ShowErrorMessage(reason);
        return;
    }
    if (target.empty()) {
        OpenUntitledViewerFile(output, NextUntitledTitle());
    } else {
        OpenViewerFile(output);
    }
}

} // namespace

void InstallExtractMergeCommands(C_QST_Frame& frame) {
    frame.OnCommand(Command::kExtractPdf, [] { ExtractPdf(); });
    frame.OnCommand(Command::kMergePdf, [] { MergePdf(); });
}

} // namespace Vantrel::QST
