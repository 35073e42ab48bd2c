#pragma once

#include "convert/model/C_FixedPosSize_PageTreeNode_or_Page.h"

#include <string>

namespace Vantrel::QST {

// One page of an XPS document: its FixedPage part and its size (in page units of 1/96 inch
// and, in the base, whole points). Made by the document when the page is first asked for and
// kept with it. One thread.
class C_XPS_PageTreeNode_or_Page final : public C_FixedPosSize_PageTreeNode_or_Page {
  public:
    C_XPS_PageTreeNode_or_Page(std::int32_t number,
                               std::string part,
                               double widthUnits,
                               double heightUnits);

    // XPS pages have no image records of their own.
    [[nodiscard]] ImageRecordPtr GetImage(const S_ImageReference& reference) override;

    std::string partName;
    double widthUnits = 0;
    double heightUnits = 0;
};

} // namespace Vantrel::QST
