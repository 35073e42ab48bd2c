/*
 * Reads a file entry step by step: the descriptor, its EF dictionary, the F element in that, and
 * the stream F leads to. A missing step leaves the later ones empty. The stream's data are thrown
 * away and its dictionary and object number kept.
 */
#include "pdf/reader/S_PDF_EmbeddedFileEntry.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/PdfTextString.h"

namespace Vantrel::QST {
namespace {

std::optional<S_PDF_EmbeddedFileStream> ReadStream(const S_PDF_Object* value,
                                                   C_PDF_ObjectResolver& resolver) {
    if (value == nullptr) {
        return std::nullopt;
    }
    auto resolved = resolver.Resolve(value);
    if (!resolved->Is(PdfType::Stream) && !resolved->Is(PdfType::Dictionary)) {
        return std::nullopt;
    }
    S_PDF_EmbeddedFileStream stream;
    // The number is taken from the reference, as it is what the data can be fetched by later; a
    // direct value has none and gets -1.
    stream.objectNumber = value->Is(PdfType::Reference) ? value->objectNumber : -1;
    stream.generation = value->Is(PdfType::Reference) ? value->generation : -1;
    resolved->SetPayload({});
    // Emptying a buffer can leave its capacity allocated, so the memory is asked back as well.
    resolved->bytes.shrink_to_fit();
    stream.dictionary = std::move(resolved);
    // Looked up through stream.dictionary because the move above has left resolved null.
    stream.params = S_PDF_ResolvedValue::Of(stream.dictionary->Lookup("Params"), resolver);
    stream.sizeBytes = ReadInteger(stream.params.Lookup("Size"), resolver);
    return stream;
}

} // namespace

// The name member is not filled in here, as the tree key is not passed in.
S_PDF_EmbeddedFileEntry S_PDF_EmbeddedFileEntry::Read(const S_PDF_Object* value,
                                                      C_PDF_ObjectResolver& resolver) {
    S_PDF_EmbeddedFileEntry entry;
    entry.descriptor = S_PDF_ResolvedValue::Of(value, resolver);
    entry.embeddedFiles = S_PDF_ResolvedValue::Of(entry.descriptor.Lookup("EF"), resolver);
    // Borrowed from embeddedFiles, so it is valid no longer than that member's value.
    entry.embeddedFile = entry.embeddedFiles.Lookup("F");
    entry.stream = ReadStream(entry.embeddedFile, resolver);
    return entry;
}

std::u16string S_PDF_EmbeddedFileEntry::FileName() const {
    if (descriptor.Is(PdfType::String)) {
        return DecodePdfTextString(descriptor.value->Payload());
    }
    for (const char* key : {"UF", "F"}) {
        const S_PDF_Object* text = descriptor.Lookup(key);
        if (text != nullptr && text->Is(PdfType::String)) {
            return DecodePdfTextString(text->Payload());
        }
    }
    return {};
}

} // namespace Vantrel::QST
