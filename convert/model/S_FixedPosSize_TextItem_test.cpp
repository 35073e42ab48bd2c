/*
 * Checks the life of a text item: its starting values, Reset, serial numbers, growth while
 * appending, and the two ways of copying. Items come from one helper with fixed coordinates and
 * are filled by another with predictable font ids and positions, so expected values can be worked
 * out by hand. The copy tests set links and selection marks on purpose, because CopyFrom and Clone
 * treat them differently.
 */
#include "convert/model/S_FixedPosSize_TextItem.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"

#include <array>
#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// The copy constructor is private and there is no move constructor, so this must return the
// temporary directly; returning a named local would not compile.
S_FixedPosSize_TextItem MakeItem() {
    return S_FixedPosSize_TextItem(10.0F, 20.0F, 30.0F, 8.0F, 0);
}

void AppendText(S_FixedPosSize_TextItem& item, std::u16string_view text) {
    for (char16_t c : text) {
        // The length is read before the append raises it, so the character at index i gets x = 5 *
        // i.
        item.AppendCharacter(c, 7, static_cast<float>(item.length) * 5.0F);
    }
}

TEST(SFixedPosSizeTextItemTest, NewItemStartsEmptyWithUnsetAnalysisFields) {
    const S_FixedPosSize_TextItem item = MakeItem();
    EXPECT_EQ(item.length, 0);
    EXPECT_EQ(item.capacity, 50);
    ASSERT_EQ(item.text.size(), 50U);
    EXPECT_EQ(item.text[0], u'\0');
    EXPECT_EQ(item.fontIds.size(), 50U);
    EXPECT_EQ(item.xPositions.size(), 50U);
    const std::array<std::int32_t, 7> unset{item.row,         item.rowKey,       item.column,
                                            item.lineGroup,   item.selFirstChar, item.selLastChar,
                                            item.pictureIndex};
    for (std::int32_t value : unset) {
        EXPECT_EQ(value, -1);
    }
    EXPECT_EQ(item.flowColumn, 1);
    EXPECT_EQ(item.leaderEnd, -1.0F);
    EXPECT_EQ(item.crop, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(item.empty, 1);
    EXPECT_EQ(item.colour, 0xFF000000U);
    EXPECT_EQ(item.openLink, -1);
    EXPECT_EQ(item.imageObject, -1);
    EXPECT_FALSE(item.imageName.has_value());
    // Construction resets with angle 0, so this value can only come from the constructor's own
    // initialiser.
    EXPECT_EQ(item.right, 30.0F);
}

TEST(SFixedPosSizeTextItemTest, NewItemIsSelectedOnlyInUnattendedConversion) {
    EXPECT_EQ(MakeItem().selected, 0);
    // The switch is read during construction, so the second item has to be made after it is set.
    const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
    EXPECT_EQ(MakeItem().selected, 1);
}

TEST(SFixedPosSizeTextItemTest, ResetTakesRightOnlyForRotatedText) {
    S_FixedPosSize_TextItem item = MakeItem();
    AppendText(item, u"abc");
    item.row = 4;
    // Angle 0 makes Reset ignore the 99 and keep the 30 from construction; the later call with
    // angle 90 takes it.
    item.Reset(0, 0, 1.0F, 2.0F, 99.0F, 0.5F, 3, 5);
    EXPECT_EQ(item.right, 30.0F);
    EXPECT_EQ(item.length, 0);
    EXPECT_EQ(item.row, -1);
    EXPECT_EQ(item.zStamp, 3);
    EXPECT_EQ(item.pictureIndex, 5);
    item.Reset(0, 90, 1.0F, 2.0F, 99.0F, 0.5F, 0, -1);
    EXPECT_EQ(item.right, 99.0F);
    EXPECT_EQ(item.angle, 90);
}

// Serials are compared with each other, never with fixed numbers, because the counter is shared by
// the whole process and depends on what ran before.
TEST(SFixedPosSizeTextItemTest, SerialsCountUpAndCopiesCarryTheSourceSerial) {
    const S_FixedPosSize_TextItem first = MakeItem();
    const S_FixedPosSize_TextItem second = MakeItem();
    EXPECT_EQ(second.serial, first.serial + 1);
    const auto clone = second.Clone();
    EXPECT_EQ(clone->serial, second.serial);
    S_FixedPosSize_TextItem target = MakeItem();
    EXPECT_EQ(target.serial, second.serial + 1) << "a clone takes no serial";
    target.CopyFrom(first);
    EXPECT_EQ(target.serial, first.serial);
}

TEST(SFixedPosSizeTextItemTest, AppendingGrowsByFiftyAndKeepsTextTerminated) {
    S_FixedPosSize_TextItem item = MakeItem();
    std::u16string expected;
    for (int i = 0; i < 120; ++i) {
        expected.push_back(static_cast<char16_t>(u'a' + i % 26));
    }
    // The arrays grow at lengths 49 and 99, so 120 characters end with capacity 150 and the last x
    // is 119 * 5 = 595.
    AppendText(item, expected);
    EXPECT_EQ(item.Text(), expected);
    EXPECT_EQ(item.capacity, 150);
    EXPECT_EQ(item.text[static_cast<std::size_t>(item.length)], u'\0');
    EXPECT_EQ(item.xPositions[119], 119 * 5.0F);
    EXPECT_EQ(item.fontIds[119], 7);
}

TEST(SFixedPosSizeTextItemTest, CopyFromIsDeepAndKeepsTheTargetsLinks) {
    S_FixedPosSize_TextItem source = MakeItem();
    AppendText(source, u"12,5");
    // Raises the capacity to 100 while only four characters are used, so the copied capacity can
    // be told apart from one derived from the length.
    source.Grow();
    source.styleRunCount = 1;
    source.styleRuns[0] = {1, 2, 1};
    source.styleRuns[5] = {9, 9, -1}; // stale entry beyond the count
    source.links[0] = {1, 2, u"https://example.org"};
    source.highlighted = 1;
    S_FixedPosSize_TextItem neighbour = MakeItem();
    S_FixedPosSize_TextItem target = MakeItem();
    target.next = target.prev = target.lookBack = &neighbour;

    target.CopyFrom(source);
    // Changing the source after the copy shows that the target shares neither its character array
    // nor its link strings.
    source.text[0] = u'9';
    source.links[0].text = u"changed";

    EXPECT_EQ(target.Text(), u"12,5");
    EXPECT_EQ(target.capacity, 100) << "the source's capacity, not its length";
    EXPECT_EQ(target.text.size(), 100U);
    EXPECT_FALSE(target.imageName.has_value());
    EXPECT_EQ(target.links[0].text, u"https://example.org");
    EXPECT_EQ(target.styleRuns[0].kind, 1);
    // With a count of 1, CopyFrom clears entries 1 to 19, so the stale -1 at index 5 becomes 0.
    EXPECT_EQ(target.styleRuns[5].kind, 0);
    EXPECT_EQ(target.next, &neighbour);
    EXPECT_EQ(target.lookBack, &neighbour);
    EXPECT_EQ(target.highlighted, 0);
}

TEST(SFixedPosSizeTextItemTest, CloneCarriesLinksButNotSelectionDrawing) {
    S_FixedPosSize_TextItem neighbour = MakeItem();
    S_FixedPosSize_TextItem source = MakeItem();
    AppendText(source, u"P");
    source.imageName = u"/Resources/Images/a.png";
    source.next = source.overlaid = &neighbour;
    source.overlays = 1;
    source.inSelection = source.highlighted = 1;

    const auto clone = source.Clone();
    EXPECT_EQ(clone->next, &neighbour);
    EXPECT_EQ(clone->overlaid, &neighbour);
    EXPECT_EQ(clone->overlays, 1);
    EXPECT_EQ(clone->inSelection, 0);
    EXPECT_EQ(clone->highlighted, 0);
    EXPECT_EQ(clone->imageName, source.imageName);
    // Different buffer addresses show that the clone has its own character array, although its
    // links point to the same neighbour.
    EXPECT_NE(clone->text.data(), source.text.data());
}

} // namespace

} // namespace Vantrel::QST
