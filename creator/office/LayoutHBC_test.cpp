// The HBC text built from layout records: rectangles converted to 1/600 inch, page markers,
// internal links resolved to bookmarks and headings or dropped, only web, mail and file
// addresses kept, the switches, and records that are malformed or hostile.
#include "creator/office/LayoutHBC.h"

#include "creator/library/HBCMerge.h"

#include <gtest/gtest.h>

namespace Vantrel::Office {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(LayoutHBCTest, LinksCommentsAndDestinationsBecomeHBCSections) {
    const std::string records = "S\t1\t21001\t29700\n"
                                "S\t2\t21001\t29700\n"
                                "L\t1\t2540\t2540\t5080\t3048\thttps://example.org/a\n"
                                "L\t2\t2000\t2000\t4000\t2500\thttps://example.org/a\n"
                                "L\t2\t2000\t3000\t4000\t3500\t#Target\n"
                                "L\t2\t2000\t4000\t4000\t4500\t#Chapter (one)|outline\n"
                                "L\t2\t2000\t5000\t4000\t5500\t#Missing\n"
                                "L\t2\t2000\t6000\t4000\t6500\tjavascript:alert(1)\n"
                                "L\t2\t2000\t7000\t4000\t7500\tMAILTO:a@example.org\n"
                                "L\t2\t2000\t8000\t4000\t8500\t#Data.B7\n"
                                "B\t1\tTarget\t2\t2540\t2540\n"
                                "D\t1\tData.B7\t1\t5080\t2540\n"
                                "H\t3\t1\tChapter (one)\t1\t2000\t2000\n"
                                "C\t1\t2540\t5080\tAnn\tSee \\\\ (this)\\nnow\n";
    // Headings are off by default. With the switch off, the linked heading would still get its
    // destination but no outline entry.
    S_LayoutSwitches switches;
    switches.headings = true;
    const S_LayoutHBC hbc = BuildLayoutHBC(records, switches);
    // 2540, 5080 and 3048 hundredths of a millimetre are 1, 2 and 1.2 inches, hence 600, 1200 and
    // 720 units. The page marker stands before the first annotation.
    EXPECT_TRUE(Has(hbc.text, "@Page 1@\n[/Rect [600 600 1200 720] /Border [0 0 0] /Action << "
                              "/S /URI /URI (https://example.org/a) >>"))
        << hbc.text;
    // These values do not divide evenly and so pin the cutting: 2000 gives 472.4, 4000 gives 944.9
    // and 2500 gives 590.6, written as 472, 944 and 590.
    EXPECT_TRUE(Has(hbc.text, "@Page 2@\n[/Rect [472 472 944 590]")) << hbc.text;
    EXPECT_TRUE(Has(hbc.text, "/Dest /BmkBmk1 /Subtype /Link")) << hbc.text;
    // The 3 is the index field of the H record, not the heading's position in the list, which
    // would be 1.
    EXPECT_TRUE(Has(hbc.text, "/Dest /ParBmk3 /Subtype /Link")) << hbc.text;
    // The scheme is matched without regard to case, but the address keeps its own spelling. The at
    // sign appears as octal 100, so it cannot be mistaken for the one that delimits the section
    // markers.
    EXPECT_TRUE(Has(hbc.text, "/URI (MAILTO:a\\100example.org)")) << hbc.text;
    // A workbook's cell: a destination without an outline entry.
    EXPECT_TRUE(Has(hbc.text, "/Dest /CellDest1 /Subtype /Link")) << hbc.text;
    // The cell at 5080, 2540 on page 1 becomes x = 144 points and y = (29700 - 2540) * 72 / 2540 =
    // 769.9, rounded to 770.
    EXPECT_TRUE(Has(hbc.text, "[/Dest /CellDest1 /Page 1 /View [/XYZ 144 770 0] /DEST pdfmark\n"))
        << hbc.text;
    EXPECT_FALSE(Has(hbc.text, "/Dest /CellDest1 /Title")) << hbc.text;
    EXPECT_FALSE(Has(hbc.text, "javascript")) << hbc.text;
    EXPECT_FALSE(Has(hbc.text, "Missing")) << hbc.text;
    // One warning for "#Missing" and one for the javascript target, in record order. The
    // upper-case mail address and the four links that resolve or are web addresses add none.
    ASSERT_EQ(hbc.warnings.size(), 2u);
    EXPECT_TRUE(Has(hbc.warnings[0], "#Missing")) << hbc.warnings[0];
    // The comment: its own page marker, its text escaped.
    EXPECT_TRUE(Has(hbc.text, "@Page 1@\n[/Rect [600 1200 600 1200] /Title (Ann) /Contents (See "
                              "\\\\ \\(this\\)\\012now) /ANN pdfmark"))
        << hbc.text;
    // Destinations in points from the bottom-left: 25.4 mm is 72 pt, 297 mm is 842 pt.
    EXPECT_TRUE(Has(hbc.text, "@Bookmark@\n[/Dest /BmkBmk1 /Page 2 /View [/XYZ 72 770 0]"))
        << hbc.text;
    // The parentheses of the title are escaped here, since an unescaped one could unbalance the
    // string that it stands in.
    EXPECT_TRUE(Has(hbc.text, "[/Dest /ParBmk3 /Title (Chapter \\(one\\)) /OUT pdfmark"))
        << hbc.text;

    // The reader finds every section.
    const KRD::S_HBCSections sections = KRD::ParseHBC(hbc.text);
    // Links on page 1, links on page 2, then comments on page 1 again: the comment block opens its
    // own section and is not merged with the first. Destinations and outline entries are not
    // counted as pages; they arrive in documentText.
    ASSERT_EQ(sections.pages.size(), 3u);
    EXPECT_EQ(sections.pages[0].first, 1);
    EXPECT_EQ(sections.pages[1].first, 2);
    EXPECT_EQ(sections.pages[2].first, 1);
    EXPECT_TRUE(Has(sections.documentText, "/OUT pdfmark"));
}

// Turns on one switch at a time over the same records, then none. Bookmark and heading both have
// index 1, so the test also relies on their different prefixes to tell them apart.
TEST(LayoutHBCTest, SwitchesDecideWhatIsWritten) {
    const std::string records = "L\t1\t0\t0\t100\t100\t#Target\n"
                                "L\t1\t0\t0\t100\t100\thttp://example.org\n"
                                "B\t1\tTarget\t1\t0\t0\n"
                                "H\t1\t1\tHeading\t1\t0\t0\n"
                                "C\t1\t0\t0\ta\tb\n";
    // The four booleans follow the order of the fields in S_LayoutSwitches: links, bookmarks,
    // headings, comments. Reordering that struct would silently change what each case tests.
    struct Case {
        S_LayoutSwitches switches;
        std::vector<std::string> present, absent;
    } cases[] = {
        // A bookmark that a link uses keeps its destination without an outline entry.
        {{true, false, false, false}, {"/Dest /BmkBmk1 /Page 1", "/URI"}, {"/OUT", "/Title (a)"}},
        {{false, true, false, false}, {"/Title (Target) /OUT"}, {"/Subtype /Link", "ParBmk"}},
        {{false, false, true, false}, {"/Title (Heading) /OUT"}, {"BmkBmk", "/Subtype /Link"}},
        {{false, false, false, true}, {"/Title (a) /Contents (b)"}, {"/Subtype /Link", "/OUT"}},
        {{false, false, false, false}, {}, {"@"}},
    };
    // The last case looks for a lone "@": page and bookmark sections both open with a marker
    // containing it, so its absence shows that no section was begun.
    for (const Case& c : cases) {
        const std::string text = BuildLayoutHBC(records, c.switches).text;
        for (const std::string& part : c.present) {
            EXPECT_TRUE(Has(text, part)) << part << " in\n" << text;
        }
        for (const std::string& part : c.absent) {
            EXPECT_FALSE(Has(text, part)) << part << " in\n" << text;
        }
    }
}

TEST(LayoutHBCTest, HiddenBookmarksAreDestinationsOnly) {
    // A table of contents links to "_Toc" bookmarks; "_GoBack" marks the last edit.
    const std::string records = "L\t1\t0\t0\t100\t100\t#_Toc1\n"
                                "B\t1\t_Toc1\t1\t0\t0\n"
                                "B\t2\t_GoBack\t1\t0\t0\n"
                                "B\t3\tShown\t1\t0\t0\n"
                                "H\t1\t1\t_Underlined heading\t1\t0\t0\n";
    // Both outline switches are on, so an entry that is missing below is missing because of its
    // name and not because of a switch.
    S_LayoutSwitches switches;
    switches.headings = true;
    const std::string text = BuildLayoutHBC(records, switches).text;
    EXPECT_TRUE(Has(text, "/Dest /BmkBmk1 /Subtype /Link")) << text;
    EXPECT_TRUE(Has(text, "[/Dest /BmkBmk1 /Page 1")) << text;
    // The parenthesised form would occur only as an outline title; the destination itself carries
    // the generated name BmkBmk1.
    EXPECT_FALSE(Has(text, "(_Toc1)")) << text;
    // Hidden and not the target of a link, so not even a destination is written.
    EXPECT_FALSE(Has(text, "BmkBmk2")) << text;
    EXPECT_TRUE(Has(text, "/Title (Shown) /OUT")) << text;
    // The underscore rule is for bookmarks only: a heading that begins with "_" keeps its outline
    // entry.
    EXPECT_TRUE(Has(text, "/Title (_Underlined heading) /OUT")) << text;
}

// Each bad line breaks a different check, and a good link comes last, so the test also shows that
// parsing goes on after every kind of failure. The comment with 5000 characters exceeds the field
// limit; the line after the empty one has only tabs and a trailing backslash, so its kind is empty
// and matches nothing.
TEST(LayoutHBCTest, MalformedRecordsAreSkipped) {
    const std::string records = "L\t0\t0\t0\t10\t10\thttp://a\n"        // page 0
                                "L\t1\t0\t0\t10\thttp://a\n"            // a field short
                                "L\t1\tx\t0\t10\t10\thttp://a\n"        // not a number
                                "L\t1\t50\t0\t10\t10\thttp://a\n"       // right before left
                                "L\t1\t1e300\t0\t1e300\t10\thttp://a\n" // far off
                                "L\t99999999\t0\t0\t10\t10\thttp://a\n" // beyond every page
                                "L\t1\t0\t0\t10\t10\thttp://a\t\t\n"    // fields over
                                "C\t1\t0\t0\t" +
                                std::string(5000, 'x') + "\tlong\n" + "\n\t\t\\\n" +
                                "L\t1\t0\t0\t10\t10\thttp://kept\n";
    // The empty braces mean the default switches: links, bookmarks and comments on, headings off.
    const S_LayoutHBC hbc = BuildLayoutHBC(records + "T\t150\n", {});
    // The single warning is the one about the time limit; malformed lines are skipped without a
    // message.
    ASSERT_EQ(hbc.warnings.size(), 1u);
    EXPECT_TRUE(Has(hbc.warnings[0], "150 seconds only")) << hbc.warnings[0];
    // Compares the whole text, so a trace of any skipped record would fail here. The edge of 10
    // hundredths of a millimetre gives 2.36 units and so 2, and no bookmark marker follows because
    // there are no destinations.
    EXPECT_EQ(hbc.text, "@Page 1@\n[/Rect [0 0 2 2] /Border [0 0 0] /Action << /S /URI /URI "
                        "(http://kept) >> /Subtype /Link /ANN pdfmark\n");
}

} // namespace
} // namespace Vantrel::Office
