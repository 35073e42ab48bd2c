#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/testing/TestPage.h"
#include "convert/model/testing/TextItemFixture.h"

#include <string_view>
#include <vector>

namespace qst::testing {

// One item of a synthetic page: its text starts at `left` on `baseline`, a glyph every 5 units.
struct ItemSpec {
    std::u16string_view text;
    float left;
    float baseline;
};

// Adds the items, selected as the selection manager marks them, and links them in this order as
// the page's drawing-order list.
inline std::vector<S_FixedPosSize_TextItem*> AddSelectedItems(S_FixedPosSize_PageContent& page,
                                                              const std::vector<ItemSpec>& specs) {
    std::vector<S_FixedPosSize_TextItem*> made;
    for (const ItemSpec& spec : specs) {
        S_FixedPosSize_TextItem& item = AddItem(page, spec.text, spec.left, spec.baseline);
        item.selected = 1;
        made.push_back(&item);
    }
    LinkItems(page, made);
    return made;
}

// Rows of a table: one item per cell text, cells at the given lefts, rows `pitch` apart from
// `firstBaseline`.
inline std::vector<ItemSpec> TableRows(const std::vector<std::vector<std::u16string_view>>& rows,
                                       const std::vector<float>& lefts,
                                       float firstBaseline,
                                       float pitch = 12.0F) {
    std::vector<ItemSpec> specs;
    float baseline = firstBaseline;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size() && c < lefts.size(); ++c) {
            specs.push_back({row[c], lefts[c], baseline});
        }
        baseline += pitch;
    }
    return specs;
}

// A document for tests: no pages of its own unless one is given.
class TestDocument final : public C_FixedPosSize_Document {
  public:
    void ReleaseCaches(bool /*force*/) override {}
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t number,
                                                         std::int32_t /*flag*/) override {
        askedPages.push_back(number);
        return page;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPageWithResources(std::int32_t,
                                                                      std::int32_t) override {
        return page;
    }
    bool Open(const std::filesystem::path&, const std::u16string&, std::int32_t) override {
        return true;
    }

    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = nullptr;
    std::vector<std::int32_t> askedPages;
};

} // namespace qst::testing
