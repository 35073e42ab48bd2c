#pragma once

#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "pdf/render/S_PDF_Operator.h"

#include <vector>

namespace Vantrel::QST {

// A parsed PDF page of the creator's chain: the page content the drawing fills (base) and the
// page's operators in stream order. A page of more operators than are worth holding keeps none
// (`streamed`): its content is read again, a batch of operators at a time, whenever it is run
// (C_PDF_Creator::ForEachOperator). Owns both. One thread.
class S_PDF_PageEx : public S_Minimal_4_Conversion_Page {
  public:
    using S_Minimal_4_Conversion_Page::S_Minimal_4_Conversion_Page;

    std::vector<S_PDF_Operator> operators;
    bool streamed = false;
};

} // namespace Vantrel::QST
