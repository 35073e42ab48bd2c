#pragma once

#include "platform/pdfedit/PageContent.h"
#include "platform/pdfedit/PageGeometry.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantrel::Platform::PdfEdit {

class EncryptionCarrier;

// One document of the editing library: its qpdf document and what the library keeps for it
// (selected page, captured pages, outline items, the encryption to apply when it is saved).
// A document whose file needs a password it was not given is "locked": it has no pages until
// a password opens it. Owned by the library; one thread. Throws what qpdf throws.
class PdfEditDocument {
  public:
    // A new empty document (no pages).
    PdfEditDocument();
    // The file, opened with the password (empty: none). A file that needs another password
    // gives a locked document; any other failure throws.
    PdfEditDocument(const std::filesystem::path& file, const std::string& password);

    [[nodiscard]] bool Locked() const { return locked; }
    // Opens a locked document (or re-opens an open one) with the password; false when the
    // password is refused (the document is as before).
    [[nodiscard]] bool Unlock(const std::string& password);

    [[nodiscard]] QPDF& Pdf() { return *pdf; }
    [[nodiscard]] const std::shared_ptr<QPDF>& SharedPdf() const { return pdf; }
    [[nodiscard]] int PageCount();
    // Page `number` (1-based); throws std::out_of_range outside 1..PageCount().
    [[nodiscard]] QPDFObjectHandle Page(int number);
    [[nodiscard]] PdfRect MediaBox(int number);

    // The documents whose objects this one's pages copy: qpdf reads a copied stream's data from
    // its source when the document is written, so each source lives as long as this document.
    void KeepSource(const std::shared_ptr<QPDF>& source);

    int selectedPage = 1;
    int nextCaptureId = 1;
    std::map<int, CapturedPage> captures;
    // Outline items by the library's ids, for the items it made and those it walked to; one id
    // per item.
    int nextOutlineId = 1;
    std::map<int, QPDFObjectHandle> outlines;
    std::map<QPDFObjGen, int> outlineIds;
    // Pages whose own content was already put between q and Q before something was drawn on
    // them, so that its graphics state cannot leak into the drawing.
    std::set<QPDFObjGen> wrappedPages;
    // Drawings written as forms, by their content, resources, opacity and page box, so that
    // the same drawing on many pages is one form (PageDrawing.h); content streams by their
    // text, shared by the pages that show the same one.
    std::map<std::string, QPDFObjectHandle> drawings;
    std::map<std::string, QPDFObjectHandle> contentStreams;
    // Fonts and images added for drawing: standard fonts by number, images by the library's
    // image id.
    std::map<int, QPDFObjectHandle> standardFonts;
    std::map<int, QPDFObjectHandle> images;
    // Set by Encrypt or an encryption text: the file is written encrypted from then on.
    std::shared_ptr<const EncryptionCarrier> pendingEncryption;
    // The encryption the file had when it was opened (null for a plain file).
    std::shared_ptr<const EncryptionCarrier> loadedEncryption;
    bool ownerPasswordMatched = false;
    bool userPasswordMatched = false;

  private:
    void Open(const std::string& password);

    std::filesystem::path file;
    std::shared_ptr<QPDF> pdf;
    std::vector<std::shared_ptr<QPDF>> sources;
    bool locked = false;
};

// A new qpdf document that keeps its warnings to itself (qpdf would print them).
[[nodiscard]] std::shared_ptr<QPDF> NewQuietPdf();

} // namespace Vantrel::Platform::PdfEdit
