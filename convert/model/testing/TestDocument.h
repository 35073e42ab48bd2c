#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/testing/FakeFontTable.h"

#include <memory>

namespace Vantrel::Testing {

// A conversion document for tests: no pages, and a fake font table the test fills (Fonts()).
// Its options are a copy of g_conversionOptions as for every document.
class TestDocument final : public QST::C_FixedPosSize_Document {
  public:
    TestDocument() {
        auto table = std::make_unique<FakeFontTable>();
        fonts = table.get();
        fontTable = std::move(table);
    }
    void ReleaseCaches(bool /*force*/) override {}
    QST::C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t /*pageNumber*/,
                                                              std::int32_t /*flag*/) override {
        return nullptr;
    }
    QST::C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPageWithResources(std::int32_t /*pageNumber*/, std::int32_t /*flag*/) override {
        return nullptr;
    }
    bool Open(const std::filesystem::path& /*path*/,
              const std::u16string& /*password*/,
              std::int32_t /*flag*/) override {
        return true;
    }

    // The installed font table, as its fake type.
    FakeFontTable& Fonts() { return *fonts; }

  private:
    FakeFontTable* fonts = nullptr;
};

} // namespace Vantrel::Testing
