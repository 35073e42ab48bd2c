#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <span>

namespace Vantrel::QST {

// The document's trailer: where the last cross-reference section starts, and one trailer
// dictionary merged from every trailer the cross-reference reader meets, newest first. A key
// already present is never replaced, so Root, Encrypt, Info and ID missing from the newest
// trailer are taken from older ones (or from those a repair scan finds). One thread; no throws
// except bad_alloc.
class C_PDF_Trailer {
  public:
    // Finds the last "startxref" of the file and the offset written after it.
    explicit C_PDF_Trailer(std::span<const std::uint8_t> file);

    // The offset after the last "startxref"; -1 when there is no keyword or no usable number.
    [[nodiscard]] std::int64_t StartXref() const { return startXref; }
    // Offset of the last "startxref" keyword itself, -1 when absent.
    [[nodiscard]] std::int64_t StartXrefKeyword() const { return startXrefKeyword; }

    // Copies the entries of `dictionary` whose keys the merged trailer lacks. Prev and the
    // cross-reference stream's own keys are not taken: they describe one section only.
    void Merge(const S_PDF_Object& dictionary);

    [[nodiscard]] const S_PDF_Object& Dictionary() const { return dictionary; }
    [[nodiscard]] const S_PDF_Object* Size() const { return dictionary.Lookup("Size"); }
    [[nodiscard]] const S_PDF_Object* Root() const { return dictionary.Lookup("Root"); }
    [[nodiscard]] const S_PDF_Object* Encrypt() const { return dictionary.Lookup("Encrypt"); }
    [[nodiscard]] const S_PDF_Object* Info() const { return dictionary.Lookup("Info"); }
    [[nodiscard]] const S_PDF_Object* ID() const { return dictionary.Lookup("ID"); }
    [[nodiscard]] bool Encrypted() const { return Encrypt() != nullptr; }

    // Sets Root when no trailer named one (a repair found the catalog by scanning).
    void SetRoot(std::int32_t objectNumber, std::int32_t generation);

  private:
    S_PDF_Object dictionary;
    std::int64_t startXref = -1;
    std::int64_t startXrefKeyword = -1;
};

} // namespace Vantrel::QST
