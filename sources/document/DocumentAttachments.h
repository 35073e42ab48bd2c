#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Document;

// Bounds on what a document's attachments may bring: the entries listed, and the bytes of one
// attachment read into memory.
inline constexpr std::size_t kMaxDocumentAttachments = 10000;
inline constexpr std::size_t kMaxAttachmentBytes = std::size_t{256} << 20;

// One file embedded in a PDF: the name it is listed under, the file name it gives (both
// UTF-8, as the document wrote them: hostile, never a path to use as it is), and the size
// its parameters claim.
struct S_DocumentAttachment {
    std::string name;
    std::string fileName;
    std::optional<std::int64_t> sizeBytes;
};

// The embedded files of the PDF's EmbeddedFiles name tree, in tree order (at most
// kMaxDocumentAttachments).
[[nodiscard]] std::vector<S_DocumentAttachment> ReadDocumentAttachments(C_PDF_Document& document);

// The bytes of attachment `index` through its filters; throws std::runtime_error with the
// reason when it has no data, cannot be decoded or holds more than `maxBytes`.
[[nodiscard]] std::vector<std::uint8_t>
ReadDocumentAttachmentData(C_PDF_Document& document, std::size_t index, std::size_t maxBytes);

// A file name for the attachment that is safe to offer in a save dialog: its last path part
// (after '/' or '\'), without control characters; "attachment" when nothing usable is left.
[[nodiscard]] std::string SuggestedAttachmentName(const S_DocumentAttachment& attachment);

} // namespace Vantrel::QST
