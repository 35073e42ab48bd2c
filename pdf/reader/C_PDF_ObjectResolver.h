#pragma once

#include "pdf/reader/C_PDF_DecodeBuffers.h"
#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_ObjectReader.h"
#include "pdf/reader/C_PDF_Warnings.h"
#include "pdf/reader/C_PDF_XRef.h"
#include "pdf/reader/S_PDF_DecodeContext.h"
#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Vantrel::QST {

class C_PDF_SecurityHandler;

// The reader's single door to objects. Resolve gives the caller a node of its own: the object
// a reference names (read from the file or out of an object stream), or a copy of a direct
// value. Damage is not fatal: a missing or unreadable object resolves to a null node (type
// Null, carrying the requested number) with a warning, and the document stays usable; an entry
// whose header is wrong makes the cross-reference rebuild once. In an encrypted document,
// objects read from the file come back decrypted (strings and stream bytes); objects from an
// object stream are not decrypted again. Everything it uses is borrowed from the document.
// One thread. Throws only bad_alloc.
class C_PDF_ObjectResolver {
  public:
    C_PDF_ObjectResolver(C_PDF_XRef& xref,
                         C_PDF_Lexer& lexer,
                         const S_PDF_Limits& limits,
                         C_PDF_Warnings& warnings,
                         S_PDF_DecodeContext& decodeContext,
                         C_PDF_DecodeBuffers& decodeBuffers);
    ~C_PDF_ObjectResolver();
    C_PDF_ObjectResolver(const C_PDF_ObjectResolver&) = delete;
    C_PDF_ObjectResolver& operator=(const C_PDF_ObjectResolver&) = delete;

    // A reference gives the object it names (chains of references are followed); any other
    // node gives a deep copy of that one value (without the array elements after it). A null
    // `node` gives a null node.
    [[nodiscard]] std::unique_ptr<S_PDF_Object> Resolve(const S_PDF_Object* node);

    // The object (number, generation); a null node when it cannot be read.
    [[nodiscard]] std::unique_ptr<S_PDF_Object> FetchObject(std::int32_t number,
                                                            std::int32_t generation);

    // A stream's data through its filters (its stored bytes are already decrypted when it was
    // resolved). Empty when a filter fails; see C_PDF_FilterChain.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> DecodeStream(const S_PDF_Object& stream);

    // Bytes that are no file stream (inline-image data) through the given Filter and
    // DecodeParms values (either may be null). Never decrypted.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    DecodeWithFilter(std::span<const std::uint8_t> data,
                     const S_PDF_Object* filter,
                     const S_PDF_Object* decodeParms);

    // The handler registers itself once it has authenticated; null while not encrypted.
    void SetSecurityHandler(const C_PDF_SecurityHandler* handler) { securityHandler = handler; }
    [[nodiscard]] const C_PDF_SecurityHandler* SecurityHandler() const { return securityHandler; }

    [[nodiscard]] C_PDF_XRef& XRef() { return xref; }
    [[nodiscard]] C_PDF_Warnings& Warnings() { return warnings; }

  private:
    struct ObjectStream {
        std::int32_t number = 0;
        std::vector<std::uint8_t> data;
        std::vector<std::pair<std::int32_t, std::int64_t>> index; // object number, offset
        std::int64_t first = 0;
    };

    std::unique_ptr<S_PDF_Object> Fetch(std::int32_t number, std::int32_t generation, int depth);
    std::unique_ptr<S_PDF_Object> FetchEntry(S_PDF_XRefEntry entry, int depth);
    std::unique_ptr<S_PDF_Object> FetchDirect(S_PDF_XRefEntry entry, int depth);
    std::unique_ptr<S_PDF_Object> FetchCompressed(S_PDF_XRefEntry entry, int depth);
    const ObjectStream* LoadObjectStream(std::int32_t number, int depth);
    std::unique_ptr<S_PDF_Object>
    Missing(std::int32_t number, std::int32_t generation, const std::string& why);
    std::optional<std::int64_t> ResolveLength(const S_PDF_Object& reference, int depth);

    C_PDF_XRef& xref;
    C_PDF_Lexer& lexer;
    const S_PDF_Limits& limits;
    C_PDF_Warnings& warnings;
    S_PDF_DecodeContext& decodeContext;
    C_PDF_DecodeBuffers& decodeBuffers;
    C_PDF_ObjectReader reader;
    const C_PDF_SecurityHandler* securityHandler = nullptr;
    std::vector<std::uint64_t> inProgress; // objects being fetched, to stop reference cycles
    std::list<ObjectStream> objectStreams; // most recently used first
};

} // namespace Vantrel::QST
