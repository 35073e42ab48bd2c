/*
 * Checks the two steps of choosing a writer separately: finding the output's extension in an
 * argument list, and mapping an extension to its target. No file is opened, so the names need not
 * exist.
 */
#include "tools/qst-probe/ConvertTarget.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Probe {
namespace {

// The skipped values carry extensions of their own, so counting one as positional would return a
// wrong extension instead of an empty one. In "NoOut" the only candidate follows --pages and is
// therefore its value.
TEST(ConvertTargetTest, OutIsTheSecondArgumentThatIsNoOptionOrValue) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string extension;
    };
    const Case cases[] = {
        {"Plain", {"in.pdf", "out.ODT"}, ".odt"},
        {"ValuesSkipped", {"--pages", "a.rtf", "in.pdf", "--method", "b.doc", "out.odg"}, ".odg"},
        {"FlagsTakeNoValue",
         {"--multipage", "in.pdf", "--zero-width-lines", "--merge-segments", "out.tif"},
         ".tif"},
        {"WorkbookFlags", {"in.pdf", "--excel-special", "--sheet-per-page", "out.xlsx"}, ".xlsx"},
        {"NoOut", {"in.pdf", "--pages", "out.rtf"}, ""},
        {"NoExtension", {"in.pdf", "out"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertTargetExtension(c.args), c.extension);
    }
}

TEST(ConvertTargetTest, EachExtensionNamesItsWriter) {
    // ".png" is recognised through the image export rather than the table; ".txt" and the empty
    // extension fall through both.
    const std::pair<const char*, ConvertTarget> cases[] = {
        {".htm", ConvertTarget::HtmlOrImage},
        {".png", ConvertTarget::HtmlOrImage},
        {".odp", ConvertTarget::Presentation},
        {".pptx", ConvertTarget::LayoutDocument},
        {".dwg", ConvertTarget::LayoutDocument},
        {".ods", ConvertTarget::Spreadsheet},
        {".docx", ConvertTarget::Word},
        {".txt", ConvertTarget::None},
        {"", ConvertTarget::None},
    };
    for (const auto& [extension, target] : cases) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(ConvertTargetFor(extension), target);
    }
}

} // namespace
} // namespace Vantrel::Probe
