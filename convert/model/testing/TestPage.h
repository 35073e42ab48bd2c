#pragma once

#include "convert/model/C_FixedPosSize_PageTreeNode_or_Page.h"

namespace Vantrel::Testing {

// A page object for tests: a page without images.
class TestPage final : public QST::C_FixedPosSize_PageTreeNode_or_Page {
  public:
    QST::ImageRecordPtr GetImage(const QST::S_ImageReference& /*reference*/) override {
        return QST::NoImageRecord();
    }
};

} // namespace Vantrel::Testing
