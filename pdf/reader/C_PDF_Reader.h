#pragma once

#include "pdf/reader/C_PDF_DecodeBuffers.h"
#include "pdf/reader/C_PDF_Lex_Source.h"
#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/C_PDF_SecurityHandler.h"
#include "pdf/reader/C_PDF_Trailer.h"
#include "pdf/reader/C_PDF_Warnings.h"
#include "pdf/reader/C_PDF_XRef.h"
#include "pdf/reader/S_PDF_DecodeContext.h"
#include "pdf/reader/S_PDF_Limits.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Vantrel::QST {

// The reader's parts for one open PDF, built in order and owned together: byte source, lexer,
// trailer, cross-reference, resolver and (when encrypted) security handler, with the limits,
// warnings and decode state they share. The document owns one of these. Open* throw
// C_PDF_Exception 2 (nothing of a PDF found, no catalog, damaged encryption), 3 and 4 (see
// C_PDF_SecurityHandler); damage below that is repaired and listed in Warnings(). One thread.
class C_PDF_Reader {
  public:
    // Null when the file cannot be opened (message 11 has been reported). The file is copied at
    // once (C_PDF_File); one larger than limits.maxFileBytes throws C_PDF_Exception 2.
    [[nodiscard]] static std::unique_ptr<C_PDF_Reader> OpenFile(const std::filesystem::path& path,
                                                                S_PDF_PasswordOptions& passwords,
                                                                const S_PDF_Limits& limits = {});

    [[nodiscard]] static std::unique_ptr<C_PDF_Reader> OpenMemory(std::vector<std::uint8_t> bytes,
                                                                  S_PDF_PasswordOptions& passwords,
                                                                  const S_PDF_Limits& limits = {});

    ~C_PDF_Reader();
    C_PDF_Reader(const C_PDF_Reader&) = delete;
    C_PDF_Reader& operator=(const C_PDF_Reader&) = delete;

    [[nodiscard]] C_PDF_ObjectResolver& Resolver() { return *resolver; }
    [[nodiscard]] const C_PDF_Trailer& Trailer() const { return *trailer; }
    [[nodiscard]] const C_PDF_XRef& XRef() const { return *xref; }
    [[nodiscard]] const C_PDF_SecurityHandler* SecurityHandler() const { return security.get(); }
    [[nodiscard]] const C_PDF_Warnings& Warnings() const { return warnings; }
    [[nodiscard]] const S_PDF_Limits& Limits() const { return limits; }
    [[nodiscard]] C_PDF_Lexer& Lexer() { return *lexer; }

    // Before any conversion: throws C_PDF_Exception 5 when an encrypted document forbids
    // copying and its owner password was not given.
    void CheckConversionAllowed() const;

  private:
    C_PDF_Reader(std::unique_ptr<C_PDF_Lex_Source> source, const S_PDF_Limits& limits);
    void Open(S_PDF_PasswordOptions& passwords);
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    DecodeForXRef(const S_PDF_Object& stream);

    // Declaration order is construction order: each part borrows the ones above it.
    S_PDF_Limits limits;
    C_PDF_Warnings warnings;
    S_PDF_DecodeContext decodeContext;
    C_PDF_DecodeBuffers decodeBuffers;
    // Shared with the streams read from it, which keep their data where it is in the source.
    std::shared_ptr<const C_PDF_Lex_Source> source;
    std::unique_ptr<C_PDF_Lexer> lexer;
    std::unique_ptr<C_PDF_Trailer> trailer;
    std::unique_ptr<C_PDF_XRef> xref;
    std::unique_ptr<C_PDF_ObjectResolver> resolver;
    std::unique_ptr<C_PDF_SecurityHandler> security;
};

} // namespace Vantrel::QST
