/*
 * Lists the files embedded in a PDF, decodes the bytes of a chosen one, and derives a file name to
 * offer for it. Both readers walk the same entries and the listing skips none before its cap, so a
 * position in the returned list is the index the data reader expects. The listing copies just
 * names and claimed sizes; file data is fetched and decoded on request.
 */
#include "sources/document/DocumentAttachments.h"

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_NameDictionary.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "platform/text/Utf.h"

#include <stdexcept>

namespace Vantrel::QST {

namespace {

const std::vector<S_PDF_EmbeddedFileEntry>& Entries(const C_PDF_Document& document) {
    // Gives the returned reference something that outlives the call when the document has no name
    // dictionary.
    static const std::vector<S_PDF_EmbeddedFileEntry> none;
    const C_PDF_NameDictionary* names = document.NameDictionary();
    return names != nullptr ? names->EmbeddedFiles() : none;
}

} // namespace

std::vector<S_DocumentAttachment> ReadDocumentAttachments(C_PDF_Document& document) {
    std::vector<S_DocumentAttachment> attachments;
    for (const S_PDF_EmbeddedFileEntry& entry : Entries(document)) {
        if (attachments.size() >= kMaxDocumentAttachments) {
            break;
        }
        S_DocumentAttachment attachment;
        attachment.name = Platform::Utf16ToUtf8(entry.name);
        attachment.fileName = Platform::Utf16ToUtf8(entry.FileName());
        if (entry.stream) {
            attachment.sizeBytes = entry.stream->sizeBytes;
        }
        attachments.push_back(std::move(attachment));
    }
    return attachments;
}

std::vector<std::uint8_t>
ReadDocumentAttachmentData(C_PDF_Document& document, std::size_t index, std::size_t maxBytes) {
    const std::vector<S_PDF_EmbeddedFileEntry>& entries = Entries(document);
    if (index >= entries.size() || index >= kMaxDocumentAttachments || !entries[index].stream ||
        entries[index].stream->objectNumber < 0) {
        throw std::runtime_error("the attachment holds no file data");
    }
    const S_PDF_EmbeddedFileStream& stream = *entries[index].stream;
    // The claimed size can refuse a file before anything is fetched; since the claim may be absent
    // or too low, the decoded size is checked again below.
    if (stream.sizeBytes && *stream.sizeBytes > static_cast<std::int64_t>(maxBytes)) {
        throw std::runtime_error("the attachment is larger than this program opens");
    }
    const std::unique_ptr<S_PDF_Object> object =
        document.Resolver().FetchObject(stream.objectNumber, stream.generation);
    if (object == nullptr) {
        throw std::runtime_error("the attachment's data cannot be read");
    }
    std::optional<std::vector<std::uint8_t>> bytes = document.Resolver().DecodeStream(*object);
    if (!bytes) {
        throw std::runtime_error("the attachment's data cannot be decoded");
    }
    if (bytes->size() > maxBytes) {
        throw std::runtime_error("the attachment is larger than this program opens");
    }
    return std::move(*bytes);
}

std::string SuggestedAttachmentName(const S_DocumentAttachment& attachment) {
    const std::string& given = attachment.fileName.empty() ? attachment.name : attachment.fileName;
    const std::size_t slash = given.find_last_of("/\\");
    std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    // The cast keeps UTF-8 bytes from 0x80 up, which a signed char would make negative and so
    // below 0x20. Control characters go first, so none can shield a leading dot from the next
    // step.
    std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    // "docs/.profile" becomes "profile"; "docs/" or ".." leaves nothing and gives the fallback.
    const std::size_t first = name.find_first_not_of(" .");
    if (first == std::string::npos) {
        return "attachment";
    }
    return name.substr(first); // no hidden file, no leading blanks
}

} // namespace Vantrel::QST
