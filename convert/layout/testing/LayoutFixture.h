#pragma once

#include "common/Log.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/testing/TextItemFixture.h"

#include <string>
#include <vector>

namespace qst::testing {

// An analysed item (selected, not a picture) of the page content in the given cell, `text` one
// glyph every 5 units from `left`, 10 units high and of size 10.
inline S_FixedPosSize_TextItem& AddCellItem(S_FixedPosSize_PageContent& page,
                                            std::u16string_view text,
                                            float left,
                                            std::int32_t row,
                                            std::int32_t column,
                                            float baseline = 100.0F) {
    S_FixedPosSize_TextItem& item = AddItem(page, text, left, baseline);
    item.selected = 1;
    item.row = row;
    item.column = column;
    item.lineGroup = 0;
    return item;
}

// The texts of the page content's result list, in list order (empty items included).
inline std::vector<std::u16string> ResultTexts(const S_FixedPosSize_PageContent& page) {
    std::vector<std::u16string> texts;
    for (const S_FixedPosSize_TextItem* item = page.result; item != nullptr; item = item->next) {
        texts.emplace_back(item->Text());
    }
    return texts;
}

// A document with no pages, for the custom-Excel parameters and options it carries.
class TestDocument final : public C_FixedPosSize_Document {
  public:
    void ReleaseCaches(bool /*force*/) override {}
    C_Minimal_4_Conversion_PageTreeNode_or_Page* GetPage(std::int32_t /*number*/,
                                                         std::int32_t /*flag*/) override {
        return nullptr;
    }
    C_Minimal_4_Conversion_PageTreeNode_or_Page*
    GetPageWithResources(std::int32_t /*number*/, std::int32_t /*flag*/) override {
        return nullptr;
    }
    bool Open(const std::filesystem::path& /*path*/,
              const std::u16string& /*password*/,
              std::int32_t /*flag*/) override {
        return false;
    }
};

// A log sink that keeps every line, installed for its lifetime.
class ScopedLogRecorder final : public Vantrel::Common::ILogSink {
  public:
    ScopedLogRecorder() { Vantrel::Common::SetLogSink(this); }
    ~ScopedLogRecorder() override { Vantrel::Common::SetLogSink(nullptr); }
    ScopedLogRecorder(const ScopedLogRecorder&) = delete;
    ScopedLogRecorder& operator=(const ScopedLogRecorder&) = delete;
    void Write(Vantrel::Common::LogLevel /*level*/, std::string_view text) noexcept override {
        lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

} // namespace qst::testing
