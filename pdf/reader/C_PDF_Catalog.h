#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <memory>
#include <string_view>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;

// The document catalog: an owned copy of the Root dictionary and the values the rest of the
// reader reads from it, borrowed from that copy (null when absent; not resolved). Throws
// C_PDF_Exception 1 when Root names an object that does not exist and 2 when it is no
// dictionary. Immutable after construction.
class C_PDF_Catalog {
  public:
    C_PDF_Catalog(C_PDF_ObjectResolver& resolver, const S_PDF_Object* rootValue);

    [[nodiscard]] const S_PDF_Object& Root() const { return *root; }
    [[nodiscard]] const S_PDF_Object* Get(std::string_view key) const { return root->Lookup(key); }
    [[nodiscard]] const S_PDF_Object* Pages() const { return Get("Pages"); }
    [[nodiscard]] const S_PDF_Object* Names() const { return Get("Names"); }
    [[nodiscard]] const S_PDF_Object* Dests() const { return Get("Dests"); }
    [[nodiscard]] const S_PDF_Object* Outlines() const { return Get("Outlines"); }
    [[nodiscard]] const S_PDF_Object* AcroForm() const { return Get("AcroForm"); }
    [[nodiscard]] const S_PDF_Object* PageLabels() const { return Get("PageLabels"); }
    [[nodiscard]] const S_PDF_Object* OpenAction() const { return Get("OpenAction"); }
    [[nodiscard]] const S_PDF_Object* Version() const { return Get("Version"); }

  private:
    std::unique_ptr<S_PDF_Object> root;
};

} // namespace Vantrel::QST
