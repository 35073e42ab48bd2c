/*
 * Keeps two readings of one document in step: the engine's object that the view draws and, for a
 * PDF with a library, the snapshot ring over the library's own document. An edit happens in the
 * library first; the ring then saves it or moves one step and returns a slot file, and Reopen
 * reads the engine's object again from that file. Saving goes through the ring alone, so the
 * engine's object plays no part in it. When opening, saving or a ring step fails, TellFailure
 * shows the reason and the method returns false.
 */
#include "app/view/C_PDF_Doc.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellStrings.h"
#include "common/MessageBoxModel.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/PageCustomLines.h"
#include "platform/text/Utf.h"
#include "sources/document/C_Document.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

void TellFailure(const std::filesystem::path& file, std::string_view reason) {
    std::u16string text = Platform::Utf8ToUtf16Replacing(file.filename().string());
    text += u":\n";
    text += Platform::Utf8ToUtf16Replacing(reason);
    ShowErrorMessage(text);
}

} // namespace

C_PDF_Doc::C_PDF_Doc(Platform::PdfEdit::PdfEditLibrary* library, AskPassword askPassword)
    : library(library), askPassword(std::move(askPassword)) {}

// Defaulted here and not in the header, because the unique_ptr to C_Document needs the complete
// type, which the header only declares.
C_PDF_Doc::~C_PDF_Doc() = default;

bool C_PDF_Doc::OnOpenDocument(const std::filesystem::path& file) {
    const std::optional<ViewerFileType> type = ViewerFileTypeOf(file);
    if (!type) {
        ShowMessageBox(GetMessageBoxOwner(), LoadResourceString(kStrMessageCaption),
                       LoadResourceString(kStrCannotOpenType),
                       Common::kMbOk | Common::kMbIconWarning);
        return false;
    }
    fileType = *type;
    // The password is used for this open only: the snapshots are written without encryption.
    std::string password;
    // Runs on every return below. It is declared after the password and so destroyed before it,
    // while the reference still holds; the fill comes first because clear() alone only sets the
    // length to zero.
    struct Eraser {
        std::string& text;
        ~Eraser() {
            std::fill(text.begin(), text.end(), '\0');
            text.clear();
        }
    } eraser{password};
    S_DocumentOpenOptions options;
    options.askPassword = [this, &password]() -> std::optional<std::string> {
        if (!askPassword) {
            return std::nullopt;
        }
        std::optional<std::string> answer = askPassword();
        if (answer) {
            // Kept because the same file is opened a second time by Load, which takes the password
            // as text and cannot ask. It stays empty when no question was asked.
            password = *answer;
        }
        return answer;
    };
    try {
        sourceDocument = C_Document::Open(file, options);
    } catch (const std::exception& error) {
        TellFailure(file, error.what());
        return false;
    }
    currentFile = file;
    // An image, an XPS package or a null library gets no ring; the edit, Undo, Redo and save
    // methods then return false without a message.
    if (sourceDocument->Kind() == DocumentKind::Pdf && library != nullptr) {
        try {
            snapshots = std::make_unique<C_DocumentSnapshots>(*library);
        } catch (const std::exception& error) {
            TellFailure(file, error.what());
            return false;
        }
        if (!snapshots->Load(file, password)) {
            TellFailure(file, snapshots->LastError());
            snapshots.reset();
            return false;
        }
        // Carried over so that a plain save writes the file with the encryption it came with,
        // although the slots have none.
        const C_DocumentSnapshots::S_Encryption& encryption = snapshots->OpenedEncryption();
        SetEncryption(encryption.text, encryption.userPasswordSet, encryption.masterPasswordSet);
    }
    SetPath(file);
    SetTitle(QString::fromStdString(file.filename().string()));
    return true;
}

void C_PDF_Doc::OnCloseDocument() {
    snapshots.reset();
    sourceDocument.reset();
}

// Opens into a local first, so a file that cannot be read leaves sourceDocument, currentFile and
// both flags as they were.
bool C_PDF_Doc::Reopen(const std::filesystem::path& file) {
    std::unique_ptr<C_Document> reopened;
    try {
        // The snapshots are written without encryption: no password is needed.
        reopened = C_Document::Open(file, S_DocumentOpenOptions{});
    } catch (const std::exception& error) {
        TellFailure(file, error.what());
        return false;
    }
    // The custom Excel template and the lines drawn on the pages belong to the user's work,
    // not to the file: they stay over the reopened document (pages it no longer has drop
    // theirs).
    if (C_Minimal_4_Conversion_Document* old = ConversionDocument()) {
        // Must come before sourceDocument is replaced below, which destroys the old document that
        // holds this state.
        const S_CustomExcelState state = TakeCustomExcelState(*old);
        RestoreCustomExcelState(reopened->Source().Document(), state);
    }
    sourceDocument = std::move(reopened);
    currentFile = file;
    contentChanged = true;
    // Set for Undo and Redo too: open (slot 0), edit (slot 1), Undo (slot 0) still counts as
    // modified until a save.
    modified = true;
    return true;
}

bool C_PDF_Doc::ReloadDocumentAfterEdit() {
    if (!snapshots) {
        return false;
    }
    const std::optional<std::filesystem::path> slot = snapshots->SaveEdit();
    if (!slot) {
        TellFailure(Path(), snapshots->LastError());
        return false;
    }
    return Reopen(*slot);
}

bool C_PDF_Doc::UndoDocumentEdit() {
    // The end of the ring is a quiet false; once past this test, a missing slot is a real failure
    // and is told.
    if (!snapshots || !snapshots->CanUndo()) {
        return false;
    }
    const std::optional<std::filesystem::path> slot = snapshots->Undo();
    if (!slot) {
        TellFailure(Path(), snapshots->LastError());
        return false;
    }
    return Reopen(*slot);
}

bool C_PDF_Doc::RedoDocumentEdit() {
    if (!snapshots || !snapshots->CanRedo()) {
        return false;
    }
    const std::optional<std::filesystem::path> slot = snapshots->Redo();
    if (!slot) {
        TellFailure(Path(), snapshots->LastError());
        return false;
    }
    return Reopen(*slot);
}

bool C_PDF_Doc::AdoptAsUntitled(const QString& title) {
    if (!snapshots || !Reopen(snapshots->CurrentFile())) {
        return false;
    }
    // Only after Reopen succeeded, so a failed call keeps the old path and title.
    SetPath({});
    SetTitle(title);
    return true;
}

// Only stores the values; they take effect at the next OnSaveDocument. The modified flag is not
// set here, so a caller that changes the encryption calls SetModified itself.
void C_PDF_Doc::SetEncryption(std::u16string text, bool userPassword, bool masterPassword) {
    encryptionText = std::move(text);
    userPasswordSet = userPassword;
    masterPasswordSet = masterPassword;
}

// Restores the library's side only. The engine's object is not read again, since it still shows
// the current slot and a refused change never reached it.
bool C_PDF_Doc::ReloadCurrentHistoryFile() {
    if (!snapshots || !snapshots->Revert()) {
        if (snapshots) {
            TellFailure(Path(), snapshots->LastError());
        }
        return false;
    }
    return true;
}

bool C_PDF_Doc::OnSaveDocument(const std::filesystem::path& file) {
    if (!snapshots) {
        return false;
    }
    if (!snapshots->SaveAs(file, encryptionText)) {
        TellFailure(file, snapshots->LastError());
        return false;
    }
    // Path, title and flag change only once the target is written. currentFile stays, as the
    // engine's object is still read from the same file as before.
    modified = false;
    SetPath(file);
    SetTitle(QString::fromStdString(file.filename().string()));
    return true;
}

} // namespace Vantrel::QST
