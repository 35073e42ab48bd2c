#pragma once

#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "pdf/render/S_PDF_Operator.h"

#include <vector>

namespace Vantrel::QST {

// A parsed PDF page of the creator's chain: the page content the drawing fills (base) and the
// page's operators in stream order. Owns both. One thread.
class S_PDF_PageEx : public S_Minimal_4_Conversion_Page {
  public:
    using S_Minimal_4_Conversion_Page::S_Minimal_4_Conversion_Page;

    std::vector<S_PDF_Operator> operators;
};

} // namespace Vantrel::QST
