/*
 * Opens a file through qpdf and makes it the current document, with an empty one in its place
 * while the file's password is missing. The file constructor and Unlock both go through Open,
 * which changes members only once qpdf has accepted the file. Page checks a number against qpdf's
 * page list, and MediaBox relies on that check.
 */
#include "platform/pdfedit/PdfEditDocument.h"

#include "platform/pdfedit/EncryptionCarrier.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <stdexcept>

namespace Vantrel::Platform::PdfEdit {

std::shared_ptr<QPDF> NewQuietPdf() {
    auto pdf = std::make_shared<QPDF>();
    pdf->setSuppressWarnings(true);
    return pdf;
}

PdfEditDocument::PdfEditDocument() : pdf(NewQuietPdf()) {
    pdf->emptyPDF();
}

PdfEditDocument::PdfEditDocument(const std::filesystem::path& path, const std::string& password)
    : file(path) {
    try {
        Open(password);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() != qpdf_e_password) {
            throw;
        }
        // Open threw before it assigned anything, so pdf is still null here; the empty document
        // keeps Pdf() usable while locked.
        locked = true;
        pdf = NewQuietPdf();
        pdf->emptyPDF();
    }
}

void PdfEditDocument::Open(const std::string& password) {
    auto opened = NewQuietPdf();
    opened->processFile(file.c_str(), password.empty() ? nullptr : password.c_str());
    std::shared_ptr<const EncryptionCarrier> encryption;
    if (opened->isEncrypted()) {
        encryption = EncryptionCarrier::CopyOf(*opened, password);
    }
    // From here on the old state is replaced. Whatever throws above leaves pdf, locked and the
    // captures as they were, which is what lets Unlock return false without undoing anything.
    pdf = std::move(opened);
    loadedEncryption = std::move(encryption);
    ownerPasswordMatched = pdf->ownerPasswordMatched();
    userPasswordMatched = pdf->userPasswordMatched();
    locked = false;
    selectedPage = 1;
    captures.clear();
    outlines.clear();
    wrappedPages.clear();
}

bool PdfEditDocument::Unlock(const std::string& password) {
    // A document created empty has no path to read again.
    if (file.empty()) {
        return false;
    }
    try {
        Open(password);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() != qpdf_e_password) {
            throw;
        }
        return false;
    }
    return true;
}

int PdfEditDocument::PageCount() {
    if (locked) {
        return 0;
    }
    return static_cast<int>(pdf->getAllPages().size());
}

QPDFObjectHandle PdfEditDocument::Page(int number) {
    const auto& pages = pdf->getAllPages();
    if (locked || number < 1 || static_cast<std::size_t>(number) > pages.size()) {
        throw std::out_of_range("page " + std::to_string(number) + " does not exist");
    }
    return pages[static_cast<std::size_t>(number - 1)];
}

PdfRect PdfEditDocument::MediaBox(int number) {
    QPDFPageObjectHelper page(Page(number));
    auto box = page.getMediaBox();
    if (!box.isRectangle()) {
        throw std::runtime_error("page " + std::to_string(number) + " has no media box");
    }
    const auto r = box.getArrayAsRectangle();
    // A rectangle may name its opposite corners in either order: [200 100 0 0] comes out as 0, 0,
    // 200, 100.
    return {std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx),
            std::max(r.lly, r.ury)};
}

void PdfEditDocument::KeepSource(const std::shared_ptr<QPDF>& source) {
    if (source == pdf || std::find(sources.begin(), sources.end(), source) != sources.end()) {
        return;
    }
    sources.push_back(source);
}

} // namespace Vantrel::Platform::PdfEdit
