#pragma once

#include "convert/model/C_FixedPosSize_Creator.h"

namespace Vantrel::QST {

class C_XPS_Document;

// The XPS member of the creator family: one processed page (with its page content) per page
// number asked for, kept until released or the creator goes. Borrows the document. One thread.
class C_XPS_Creator final : public C_FixedPosSize_Creator {
  public:
    explicit C_XPS_Creator(C_XPS_Document& document);

    [[nodiscard]] S_Minimal_4_Conversion_Page* GetPage(std::int32_t pageNumber) override;

  private:
    C_XPS_Document& xpsDocument;
};

} // namespace Vantrel::QST
