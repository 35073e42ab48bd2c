/*
 * Builds an open PDF from a file or a block of memory by creating its parts in a fixed order:
 * lexer, trailer, cross-reference, resolver and, for an encrypted document, the security handler.
 * Both entry points end in Open, so a caller receives a fully built reader, a null or an
 * exception. The cross-reference calls back into DecodeForXRef to unpack streams, and that method
 * picks its route by which parts exist at that moment. Limits, warnings and decode state are
 * shared by the parts.
 */
#include "pdf/reader/C_PDF_Reader.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_File.h"
#include "pdf/reader/C_PDF_FilterChain.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"

namespace Vantrel::QST {

namespace {

// A memory source that owns its bytes.
class OwnedBuffer final : public C_PDF_Lex_Source {
  public:
    explicit OwnedBuffer(std::vector<std::uint8_t> data) : data(std::move(data)) {}
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const override { return data; }

  private:
    std::vector<std::uint8_t> data;
};

} // namespace

std::unique_ptr<C_PDF_Reader> C_PDF_Reader::OpenFile(const std::filesystem::path& path,
                                                     S_PDF_PasswordOptions& passwords,
                                                     const S_PDF_Limits& limits) {
    auto file = std::make_unique<C_PDF_File>(path, limits.maxFileBytes);
    // A negative length marks a file that could not be opened; a length of 0 goes on to Open.
    if (file->Length() < 0) {
        return nullptr;
    }
    std::unique_ptr<C_PDF_Reader> reader(new C_PDF_Reader(std::move(file), limits));
    reader->Open(passwords);
    return reader;
}

std::unique_ptr<C_PDF_Reader> C_PDF_Reader::OpenMemory(std::vector<std::uint8_t> bytes,
                                                       S_PDF_PasswordOptions& passwords,
                                                       const S_PDF_Limits& limits) {
    std::unique_ptr<C_PDF_Reader> reader(
        new C_PDF_Reader(std::make_unique<OwnedBuffer>(std::move(bytes)), limits));
    reader->Open(passwords);
    return reader;
}

C_PDF_Reader::C_PDF_Reader(std::unique_ptr<C_PDF_Lex_Source> source, const S_PDF_Limits& limits)
    : limits(limits), warnings(limits.maxWarnings), source(std::move(source)) {}

C_PDF_Reader::~C_PDF_Reader() = default;

void C_PDF_Reader::Open(S_PDF_PasswordOptions& passwords) {
    lexer = std::make_unique<C_PDF_Lexer>(*source, limits);
    lexer->ShareSource(source);
    trailer = std::make_unique<C_PDF_Trailer>(source->Bytes());
    // The callback can run while this constructor is still working, before the resolver exists. It
    // holds this, which stays valid because the reader lives on the heap and cannot be copied.
    xref = std::make_unique<C_PDF_XRef>(
        *lexer, limits, warnings, *trailer,
        [this](const S_PDF_Object& stream) { return DecodeForXRef(stream); });
    if (xref->EntryCount() == 0) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "no PDF objects found: not a PDF file or damaged beyond repair");
    }
    // Checked after the cross-reference is built, since that step is handed the trailer too.
    if (trailer->Root() == nullptr) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument, "the document has no catalog");
    }
    resolver = std::make_unique<C_PDF_ObjectResolver>(*xref, *lexer, limits, warnings,
                                                      decodeContext, decodeBuffers);
    if (const S_PDF_Object* encrypt = trailer->Encrypt()) {
        security =
            std::make_unique<C_PDF_SecurityHandler>(*resolver, *encrypt, *trailer, passwords);
    }
}

// Object streams met while the cross-reference is rebuilt are decrypted like any stream.
std::optional<std::vector<std::uint8_t>> C_PDF_Reader::DecodeForXRef(const S_PDF_Object& stream) {
    // No resolver yet means no way to follow references, so the chain gets a lookup that answers
    // null to each one.
    if (resolver == nullptr) {
        C_PDF_FilterChain chain(limits, decodeContext, decodeBuffers, [](const S_PDF_Object&) {
            return std::unique_ptr<S_PDF_Object>();
        });
        return chain.Decode(stream);
    }
    // Also the path taken while the security handler is being constructed, because the member is
    // set after its constructor returns.
    if (security == nullptr) {
        return resolver->DecodeStream(stream);
    }
    // Decryption changes the object in place, so it works on a clone and the caller's const stream
    // keeps its bytes.
    const std::unique_ptr<S_PDF_Object> copy = stream.CloneValue();
    security->DecryptObject(*copy);
    return resolver->DecodeStream(*copy);
}

void C_PDF_Reader::CheckConversionAllowed() const {
    if (security != nullptr) {
        security->CheckConversionAllowed();
    }
}

} // namespace Vantrel::QST
