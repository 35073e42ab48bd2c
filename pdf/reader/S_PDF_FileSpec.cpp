/*
 * Reads a file specification, either a plain string or a dictionary, together with the embedded
 * file it may carry. Read goes from the specification to EF, to F and to the stream, and FileName
 * later takes the name from the stored specification.
 */
#include "pdf/reader/S_PDF_FileSpec.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/PdfTextString.h"

namespace Vantrel::QST {
namespace {

// Takes the same steps as ReadStream in S_PDF_EmbeddedFileEntry.cpp, so a change to one probably
// concerns the other. A value that resolves to neither a stream nor a dictionary gives no result.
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
    stream.objectNumber = value->Is(PdfType::Reference) ? value->objectNumber : -1;
    stream.generation = value->Is(PdfType::Reference) ? value->generation : -1;
    // The resolved object is held here by its own pointer, so its data can be dropped before the
    // dictionary is kept.
    resolved->SetPayload({});
    resolved->bytes.shrink_to_fit();
    stream.dictionary = std::move(resolved);
    stream.params = S_PDF_ResolvedValue::Of(stream.dictionary->Lookup("Params"), resolver);
    stream.sizeBytes = ReadInteger(stream.params.Lookup("Size"), resolver);
    return stream;
}

} // namespace

S_PDF_FileSpec S_PDF_FileSpec::Read(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    S_PDF_FileSpec spec;
    spec.specification = S_PDF_ResolvedValue::Of(value, resolver);
    spec.embeddedFiles = S_PDF_ResolvedValue::Of(spec.specification.Lookup("EF"), resolver);
    spec.embeddedFile = spec.embeddedFiles.Lookup("F");
    spec.stream = ReadStream(spec.embeddedFile, resolver);
    return spec;
}

// A plain string is the name itself. In a dictionary UF goes before F, and the result is empty
// when neither is a string.
std::u16string S_PDF_FileSpec::FileName() const {
    if (specification.Is(PdfType::String)) {
        return DecodePdfTextString(specification.value->Payload());
    }
    for (const char* key : {"UF", "F"}) {
        const S_PDF_Object* text = specification.Lookup(key);
        if (text != nullptr && text->Is(PdfType::String)) {
            return DecodePdfTextString(text->Payload());
        }
    }
    return {};
}

} // namespace Vantrel::QST
