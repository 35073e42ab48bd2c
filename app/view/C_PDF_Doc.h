#pragma once

#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_ViewSelection.h"
#include "app/view/ExcelTemplateEditing.h"
#include "app/view/ViewerFileType.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/Document.h"

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vantrel::Platform::PdfEdit {
class PdfEditLibrary;
}

namespace Vantrel::QST {

class C_Document;
class C_Minimal_4_Conversion_Document;

// The viewer's document: one open PDF, XPS package or raster image (every frame of a TIFF is a
// page), read by content through the engine's document object, which the view draws, and, for
// a PDF, loaded a second time into the PDF editing library with its snapshot ring; after an
// edit, Undo or Redo the engine's object is read again from the snapshot. A file that cannot
// be opened shows its reason and leaves no document. One thread.
class C_PDF_Doc final : public Ui::Document {
  public:
    using AskPassword = std::function<std::optional<std::string>()>;

    // The library may be null (then a PDF opens for viewing only, without snapshots).
    C_PDF_Doc(Platform::PdfEdit::PdfEditLibrary* library, AskPassword askPassword);
    ~C_PDF_Doc() override;

    [[nodiscard]] bool OnOpenDocument(const std::filesystem::path& file) override;
    void OnCloseDocument() override;

    // The engine's document; null before a successful open.
    [[nodiscard]] C_Document* SourceDocument() const { return sourceDocument.get(); }
    [[nodiscard]] bool IsImageDocument() const { return fileType == ViewerFileType::Image; }
    [[nodiscard]] ViewerFileType FileType() const { return fileType; }
    // The file the engine's document was read from: the opened file, or the snapshot after an
    // edit, Undo or Redo.
    [[nodiscard]] const std::filesystem::path& CurrentFile() const { return currentFile; }
    [[nodiscard]] C_DocumentSnapshots* Snapshots() const { return snapshots.get(); }
    // The editing library the snapshots live in; null when the document has none.
    [[nodiscard]] Platform::PdfEdit::PdfEditLibrary* Library() const {
        return snapshots ? library : nullptr;
    }

    // After the library's document was edited: saved into the next snapshot and read again.
    // False (the document as it was, the reason told) when either step fails.
    bool ReloadDocumentAfterEdit();
    bool UndoDocumentEdit();
    bool RedoDocumentEdit();
    // Makes a document just opened from a file that goes away (a temporary file) an untitled,
    // modified one: no path (Save asks for a name), the title given, and the engine's document
    // read again from the first snapshot, so the opened file is no longer needed. False (the
    // reason told) when the snapshot cannot be read.
    bool AdoptAsUntitled(const QString& title);
    // Writes the document to the file (replaced only once the new one is complete).
    bool OnSaveDocument(const std::filesystem::path& file);

    // The encryption the document is saved with: the editing library's text for it (empty:
    // saved without encryption), whether it needs a password to open and whether it has a
    // master password. Taken from the file when it opens; changed by Set and Remove Password.
    [[nodiscard]] const std::u16string& EncryptionText() const { return encryptionText; }
    [[nodiscard]] bool UserPasswordSet() const { return userPasswordSet; }
    [[nodiscard]] bool MasterPasswordSet() const { return masterPasswordSet; }
    void SetEncryption(std::u16string text, bool userPassword, bool masterPassword);
    // Reads the library's document back from the current snapshot (after a refused change).
    bool ReloadCurrentHistoryFile();
    void SetModified() { modified = true; }

    // Raised when the engine's document was replaced; the view draws again and clears it.
    [[nodiscard]] bool ContentChanged() const { return contentChanged; }
    void ClearContentChanged() { contentChanged = false; }
    [[nodiscard]] bool IsModified() const override { return modified; }

    // What the user selected for conversions, and how a drag selects (a row band, or a
    // rectangle; image documents always take rectangles).
    [[nodiscard]] C_ViewSelection& Selection() { return selection; }
    [[nodiscard]] const C_ViewSelection& Selection() const { return selection; }
    [[nodiscard]] C_ViewSelection::Kind SelectionKind() const {
        return IsImageDocument() ? C_ViewSelection::Kind::Rectangle : selectionKind;
    }
    void SetSelectionKind(C_ViewSelection::Kind kind) { selectionKind = kind; }

    // The document's own conversion options (taken from the program's when it opened): made
    // current when its window becomes active, written back when a panel changes them.
    [[nodiscard]] const ConversionOptions& Options() const { return options; }
    void StoreOptions(const ConversionOptions& value) { options = value; }
    // The conversion panels' per-document settings, kept here for them (their own type).
    [[nodiscard]] std::any& PanelSettings() { return panelSettings; }

    // The custom Excel state: the engine's document holds the template (its mode, lines, header
    // lines, types) and every page's row lines and sections; the document keeps the rows' and
    // columns' switches. CustomExcelFlags gives them together.
    [[nodiscard]] C_Minimal_4_Conversion_Document* ConversionDocument() const;
    [[nodiscard]] S_CustomExcelFlags CustomExcelFlags() const;
    [[nodiscard]] S_CustomExcelFlags& CustomExcelSwitches() { return customExcel; }
    // Whether there is a template to save: the template's column lines, or lines drawn on the
    // pages in the custom mode.
    [[nodiscard]] bool CustomExcelSavable() const;
    // Reads a template file into the engine's document: true when it was read (the document is
    // then in custom Excel mode, its template path and the last template path name the file).
    bool LoadCustomExcelTemplate(const std::filesystem::path& file);
    // Writes the template (".tqst" appended unless the name holds it): the file written, or
    // nullopt when it could not be.
    std::optional<std::filesystem::path>
    SaveCustomExcelTemplate(const std::filesystem::path& chosen);
    // Leaves the custom Excel mode: no template lines, both header lines at 12, every page's row
    // lines and sections dropped, the switches off.
    void ClearCustomExcelTemplate();

    // Set while a conversion of this document runs: its window refuses to close.
    [[nodiscard]] bool IsConverting() const { return converting > 0; }
    void BeginConversion() { ++converting; }
    void EndConversion() { --converting; }

  private:
    bool Reopen(const std::filesystem::path& file);

    Platform::PdfEdit::PdfEditLibrary* library;
    AskPassword askPassword;
    std::u16string encryptionText;
    bool userPasswordSet = false;
    bool masterPasswordSet = false;
    std::unique_ptr<C_Document> sourceDocument;
    std::unique_ptr<C_DocumentSnapshots> snapshots;
    std::filesystem::path currentFile;
    ViewerFileType fileType = ViewerFileType::Pdf;
    bool contentChanged = false;
    bool modified = false;
    C_ViewSelection selection;
    C_ViewSelection::Kind selectionKind = C_ViewSelection::Kind::Band;
    ConversionOptions options = g_conversionOptions;
    std::any panelSettings;
    int converting = 0;
    S_CustomExcelFlags customExcel;
};

// The template last loaded or saved by any document (empty: none).
[[nodiscard]] const std::filesystem::path& LastCustomExcelTemplate();

// Marks the document as converting for the length of a scope (also when it ends by an
// exception).
class ScopedConversion {
  public:
    explicit ScopedConversion(C_PDF_Doc& doc) : doc(doc) { doc.BeginConversion(); }
    ~ScopedConversion() { doc.EndConversion(); }
    ScopedConversion(const ScopedConversion&) = delete;
    ScopedConversion& operator=(const ScopedConversion&) = delete;

  private:
    C_PDF_Doc& doc;
};

} // namespace Vantrel::QST
