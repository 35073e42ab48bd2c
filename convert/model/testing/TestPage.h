#pragma once

#include "convert/model/C_FixedPosSize_PageTreeNode_or_Page.h"

// A page object for tests: a page without images.
class TestPage final : public C_FixedPosSize_PageTreeNode_or_Page {
  public:
    ImageRecordPtr GetImage(const S_ImageReference& /*reference*/) override {
        return NoImageRecord();
    }
};
