#include "convert/model/S_FixedPosSize_PageContent.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/FormPdf.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

// The page's text items, each followed by a space.
std::string PageWords(S_FixedPosSize_PageContent& content) {
    std::string words;
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr; item = item->next) {
        if (item->isGraphic == 0 && item->length > 0) {
            words += Platform::Utf16ToUtf8(item->Text()) + " ";
        }
    }
    return words;
}

// The shown widgets' values reach the text items, once, at their rectangles; hidden and
// no-view widgets, the unchosen state, an empty rectangle and a self-drawing appearance add
// nothing, and the page's own text stays.
TEST(DrawWidgetAppearancesTest, AConversionKeepsTheShownFieldValuesAtTheirPlaces) {
    Testing::TempDir dir;
    Testing::WriteFilledFormPdf(dir / "form.pdf");
    C_PDF_ConversionSource source(dir / "form.pdf");
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(1);
    ASSERT_NE(content, nullptr);
    const std::string words = PageWords(*content);
    for (const char* shown :
         {"Label", "Answer42", "Ticked", "Lisbon", "1049-001", "Apple", "Pear"}) {
        EXPECT_NE(words.find(shown), std::string::npos) << shown << " missing from " << words;
    }
    for (const char* absent : {"Unticked", "HiddenValue", "NoViewValue"}) {
        EXPECT_EQ(words.find(absent), std::string::npos) << absent << " in " << words;
    }
    EXPECT_EQ(words.find("Answer42"), words.rfind("Answer42")) << words;
    bool placed = false;
    for (const S_FixedPosSize_TextItem* item = content->items; item != nullptr; item = item->next) {
        if (Platform::Utf16ToUtf8(item->Text()) == "Answer42") {
            // The 100 x 20 box on the rectangle 300..500 x 600..640 is drawn twice its size:
            // the text starts at x 304, its baseline 8 above the bottom (792 - 608 from the top).
            EXPECT_NEAR(item->left, 304.0, 2.0);
            EXPECT_NEAR(item->baseline, 184.0, 2.0);
            placed = true;
        }
    }
    EXPECT_TRUE(placed) << words;
}

} // namespace
} // namespace Vantrel::QST
