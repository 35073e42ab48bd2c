/*
 * Checks the choice helpers as plain value mappings, with no window created. Column types and
 * split entries are driven from tables, and each split entry is also sent through SplitEntryOf to
 * prove that it comes back as itself. The expected line texts are the loaded resource strings, so
 * those tests fail when the wording changes. Template names are compared as whole paths.
 */
#include "app/view/CustomExcelChoices.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

TEST(CustomExcelChoices, ColumnTypesAndTheirLines) {
    // "N" and the empty type stand for types without a code of their own.
    const struct {
        std::u16string type;
        std::int32_t index;
        std::u16string line;
    } cases[] = {
        {u"D", 0, u"Column 1  - Default format"}, {u"", 0, u"Column 1  - Default format"},
        {u"N", 0, u"Column 1  - Default format"}, {u"@", 1, u"Column 1  - Text format"},
        {u"-", 2, u"Column 1  - Skip column"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnTypeIndex(c.type), c.index);
        EXPECT_EQ(ColumnLineText(1, c.type), c.line);
    }
    EXPECT_EQ(ColumnLineText(12, u"@"), u"Column 12  - Text format");
    EXPECT_EQ(ColumnTypeCode(0), u"D");
    EXPECT_EQ(ColumnTypeCode(1), u"@");
    EXPECT_EQ(ColumnTypeCode(2), u"-");
}

TEST(CustomExcelChoices, SplitEntriesStandForTheirValuesAndBack) {
    const struct {
        std::int32_t split;
        std::optional<std::int32_t> spaces;
    } entries[kSplitEntries] = {{0, std::nullopt}, {2, std::nullopt}, {1, 0}, {1, 1}, {1, 2}};
    for (std::int32_t entry = 0; entry < kSplitEntries; ++entry) {
        const S_SplitRule rule = SplitRuleOfEntry(entry);
        EXPECT_EQ(rule.vLinesSplit, entries[entry].split) << entry;
        EXPECT_EQ(rule.spacesToCut, entries[entry].spaces) << entry;
        // Entries 0 and 1 set no spaces, so 1 stands in for them; their result must not depend on
        // it.
        EXPECT_EQ(SplitEntryOf(rule.vLinesSplit, rule.spacesToCut.value_or(1)), entry);
    }
    // Entry 0 and 1 keep the spaces as they are; values no entry stands for show nothing.
    EXPECT_EQ(SplitEntryOf(0, 2), 0);
    EXPECT_EQ(SplitEntryOf(2, 0), 1);
    EXPECT_EQ(SplitEntryOf(1, 3), std::nullopt);
    EXPECT_EQ(SplitEntryOf(5, 1), std::nullopt);
}

TEST(CustomExcelChoices, TemplateNamesGetTheirExtensionOnce) {
    EXPECT_EQ(TemplateSaveName("/tmp/a/lines"), "/tmp/a/lines.tqst");
    EXPECT_EQ(TemplateSaveName("/tmp/a/lines.tqst"), "/tmp/a/lines.tqst");
    EXPECT_EQ(TemplateSaveName("/tmp/a/my.tqst.old"), "/tmp/a/my.tqst.old");
    // A folder name that holds the extension counts as well.
    EXPECT_EQ(TemplateSaveName("/tmp/a.tqst/lines"), "/tmp/a.tqst/lines");
}

} // namespace
} // namespace Vantrel::QST
