#include "writers/document/OfficeTextRuns.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/OfficeTextFrames.h"

#include <gtest/gtest.h>
#include <map>

namespace Vantrel::QST {
namespace {

using Platform::Office::C_OfficePage;
using Platform::Office::C_OfficeTextCounter;
using Platform::Office::C_OfficeTextRange;
using Platform::Office::S_OfficeFont;
using Platform::Office::S_OfficeModelLimits;

// A font table of fixed entries.
class Fonts final : public IFontTable {
  public:
    void Add(std::int32_t id, std::u16string face, double size, std::uint32_t colour = 0) {
        S_FixedPosSize_FontTableEntry& entry = entries[id];
        entry.id = id;
        entry.faceName = std::move(face);
        entry.size = size;
        entry.textColour = colour;
    }
    std::int32_t FindOrAdd(char16_t, double, std::uint32_t, S_FixedPosSize_Font*) override {
        return 0;
    }
    const S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const override {
        const auto found = entries.find(id);
        return found == entries.end() ? nullptr : &found->second;
    }
    std::int32_t FindOrAddMarked(std::int32_t id) override { return id; }
    std::u16string_view FontFaceName(const S_FixedPosSize_Font*) const override { return {}; }

  private:
    std::map<std::int32_t, S_FixedPosSize_FontTableEntry> entries;
};

// An item of `text` whose characters take `fontIds`, at the box given (points, y down).
std::unique_ptr<S_FixedPosSize_TextItem> Item(std::u16string_view text,
                                              std::vector<std::int32_t> fontIds,
                                              float left,
                                              float top,
                                              float right,
                                              float baseline,
                                              double size) {
    auto item = std::make_unique<S_FixedPosSize_TextItem>(left, baseline, right, top, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        (void)item->AppendCharacter(text[i], fontIds.at(i), left);
    }
    item->meanFontSize = size;
    item->selected = 1;
    item->empty = 0;
    item->sizeScale = 1.0;
    return item;
}

TEST(OfficeTextRunsTest, FontsFromTheTableEntry) {
    Fonts fonts;
    fonts.Add(1, u"Arial", 10.0);
    fonts.Add(2, u"Arial", 12.0, 0xFF0000);
    fonts.Add(3, u"Times New Roman Bold Italic", 11.0);
    fonts.Add(4, u"Arial Italic Bold", 9.0);
    fonts.Add(5, u"Arial Unicode MS", 10.3);
    // Small Arial squeezed below 0.9 goes to Arial Narrow, its scale raised by 0.06.
    const S_OfficeFont narrow = ApplyOfficeFont(fonts, 1, OfficeApp::PowerPoint, 0.85);
    EXPECT_EQ(narrow.name, "Arial Narrow");
    EXPECT_NEAR(narrow.sizePt, 9.2, 1e-5);
    const S_OfficeFont arial = ApplyOfficeFont(fonts, 2, OfficeApp::PowerPoint, 0.85);
    EXPECT_EQ(arial.name, "Arial");
    EXPECT_NEAR(arial.sizePt, 0.85 * 12 + 0.1, 1e-5);
    EXPECT_EQ(arial.colourBgr, 0x0000FFU); // red in the lowest byte
    EXPECT_EQ(OfficeColour(0x123456), 0x563412U);
    const S_OfficeFont both = ApplyOfficeFont(fonts, 3, OfficeApp::Publisher, 100.0);
    EXPECT_EQ(both.name, "Times New Roman");
    EXPECT_TRUE(both.bold);
    EXPECT_TRUE(both.italic);
    const S_OfficeFont boldOnly = ApplyOfficeFont(fonts, 4, OfficeApp::Publisher, 100.0);
    EXPECT_EQ(boldOnly.name, "Arial Italic");
    EXPECT_TRUE(boldOnly.bold);
    EXPECT_FALSE(boldOnly.italic);
    EXPECT_EQ(GetBaseFaceName(fonts, 3), u"Times New Roman");
    EXPECT_EQ(GetBaseFaceName(fonts, 99), u"");
    // Publisher: half-point sizes, "Arial Unicode MS" as Arial, the scaling at least 60, also
    // without an entry.
    const S_OfficeFont unicode = ApplyOfficeFont(fonts, 5, OfficeApp::Publisher, 103.7);
    EXPECT_EQ(unicode.name, "Arial");
    EXPECT_EQ(unicode.sizePt, 10.5);
    EXPECT_EQ(unicode.scalePercent, 103);
    EXPECT_EQ(ApplyOfficeFont(fonts, 99, OfficeApp::Publisher, 45.0).scalePercent, 60);
}

// Runs split where the font changes and around each wide character, which goes in as a
// symbol; the break and tabs lead, the blank and paragraph end follow.
TEST(OfficeTextRunsTest, RunsSplitAtFontChangesAndWideCharacters) {
    Fonts fonts;
    fonts.Add(4, u"Arial", 10.0);
    fonts.Add(7, u"Courier New Bold", 10.0);
    const S_OfficeModelLimits limits;
    C_OfficeTextCounter counter(limits.maxTextUnits);
    struct Case {
        const char* name;
        OfficeApp app;
        std::u16string text;
        std::vector<std::int32_t> fonts;
        std::vector<std::u16string> runs;
        std::vector<std::string> faces;
    };
    const Case cases[] = {
        {"FontChange",
         OfficeApp::PowerPoint,
         u"abc",
         {4, 4, 7},
         {u"\v\tab", u"c \r"},
         {"Arial", "Courier New"}},
        {"Wide",
         OfficeApp::Publisher,
         u"a\u2192b",
         {4, 4, 4},
         {u"\n\ta", u"\u2192", u"b \r"},
         {"Arial", "Symbol", "Arial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_OfficeTextRange range(limits, counter);
        const auto item = Item(c.text, c.fonts, 10, 10, 40, 20, 10.0);
        std::int32_t current = 0;
        ASSERT_TRUE(InsertOfficeTextRuns(fonts, current, *item, range, c.app, 100.0,
                                         {true, 1, true, false, true}));
        // The paragraph end leaves an empty paragraph behind the item's.
        ASSERT_EQ(range.Paragraphs().size(), 2U);
        const auto& runs = range.Paragraphs()[0].runs;
        std::vector<std::u16string> texts;
        std::vector<std::string> faces;
        for (const auto& run : runs) {
            texts.push_back(run.text);
            faces.push_back(run.font.name);
        }
        // The paragraph end is not run text.
        std::vector<std::u16string> expected = c.runs;
        expected.back().pop_back();
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(faces, c.faces);
        EXPECT_EQ(current, c.fonts.back());
    }
}

constexpr std::size_t kBudget = 100;

// The Object mode's frame of a 10-point item 12 points high is 16 high and its width plus 16;
// a 60-point item keeps its height and grows by half of it; text measured at 150 % of its box
// gets the scaling 66, at 200 % 60.
TEST(OfficeTextFramesTest, PublisherItemFrames) {
    Fonts fonts;
    fonts.Add(1, u"Arial", 10.0);
    const S_OfficeModelLimits limits;
    C_OfficeTextCounter counter(limits.maxTextUnits);
    C_OfficePage page(612, 792, limits, counter);
    struct Case {
        const char* name;
        double size;
        float height;
        double measured;
        double frameHeight;
        double frameWidth;
        std::int32_t scale;
    };
    const Case cases[] = {
        {"TenPoint", 10.0, 12.0F, 150.0, 16.0, 116.0, 66},
        {"SixtyPoint", 60.0, 70.0F, 200.0, 70.0, 135.0, 60},
        {"Unmeasured", 10.0, 12.0F, 4.0, 16.0, 116.0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = Item(u"word", {1, 1, 1, 1}, 20, 30, 120, 30 + c.height, c.size);
        const auto* box = AddPublisherItemFrame(
            page, fonts, [&](const S_FixedPosSize_TextItem&) { return c.measured; }, *item);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->box.heightPt, c.frameHeight);
        EXPECT_EQ(box->box.widthPt, c.frameWidth);
        EXPECT_EQ(box->box.leftPt, 20.0);
        EXPECT_EQ(box->text.Paragraphs()[0].runs[0].font.scalePercent, c.scale);
    }
}

// Three 12-point lines with ratios 1.0, 0.9 and 0.75 form one group (a = 0.75) and all get
// 0.85; a later group of 20 points with ratio 0.97 keeps its factor, and a picture item
// between them is passed over.
TEST(OfficeTextFramesTest, SlideLineScaleGroups) {
    std::vector<std::unique_ptr<S_FixedPosSize_TextItem>> items;
    const double widths[] = {100.0, 100.0 / 0.9, 100.0 / 0.75, 100.0, 100.0 / 0.97};
    const double sizes[] = {12.0, 12.0, 12.0, 20.0, 20.0};
    for (int i = 0; i < 5; ++i) {
        items.push_back(Item(u"line", {1, 1, 1, 1}, 0, 10.0F * static_cast<float>(i), 100,
                             10.0F * static_cast<float>(i) + 8, sizes[i]));
        items.back()->reserved = widths[i];
    }
    auto picture = Item(u"", {}, 0, 0, 50, 50, 12.0);
    picture->isGraphic = 1;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        items[i]->next = items[i + 1].get();
    }
    items[1]->next = picture.get();
    picture->next = items[2].get();
    ComputeSlideLineScale(items[0].get(), kBudget,
                          [](const S_FixedPosSize_TextItem& item) { return item.reserved; });
    EXPECT_DOUBLE_EQ(items[0]->sizeScale, 0.85);
    EXPECT_DOUBLE_EQ(items[1]->sizeScale, 0.85);
    EXPECT_DOUBLE_EQ(items[2]->sizeScale, 0.85);
    EXPECT_DOUBLE_EQ(picture->sizeScale, 1.0);
    EXPECT_DOUBLE_EQ(items[3]->sizeScale, 1.0);
    EXPECT_DOUBLE_EQ(items[4]->sizeScale, 1.0);
}

} // namespace
} // namespace Vantrel::QST
