#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/testing/FakeFontTable.h"

#include <memory>

namespace qst::testing {

// A document without pages, with a FakeFontTable installed (fonts() gives it back typed).
class TestDocument final : public C_FixedPosSize_Document {
  public:
    TestDocument() { fontTable = std::make_unique<FakeFontTable>(); }

    void ReleaseCaches(bool /*force*/) override {}
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t, std::int32_t) override {
        return nullptr;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPageWithResources(std::int32_t,
                                                                      std::int32_t) override {
        return nullptr;
    }
    bool Open(const std::filesystem::path&, const std::u16string&, std::int32_t) override {
        return true;
    }

    [[nodiscard]] FakeFontTable& Fonts() { return static_cast<FakeFontTable&>(*fontTable); }
};

} // namespace qst::testing
