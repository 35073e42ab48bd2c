/*
 * Tests name checking, folder search and CMap loading with small maps written into temporary
 * folders. EncodingText builds the text of a map, WriteFile stores it, a CMapLibrary loads it by
 * name, and CidOf looks up a code in the result. FakeFetcher stands in for the downloader and
 * records what it is asked. The last test reads the predefined maps beside the program instead,
 * and is skipped when they are absent.
 */
#include "pdf/render/fonts/CMapLibrary.h"

#include "pdf/render/fonts/CMapName.h"
#include "pdf/render/fonts/ICMapFetcher.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST::CMaps {
namespace {

using Vantrel::Testing::TempDir;

// Creates the folders above the file as needed. The temporary stream closes within the statement,
// so the file is complete when this returns.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An encoding CMap: its usecmap (empty: none), its WMode (-1: none) and one cidrange.
std::string EncodingText(const std::string& use, int mode, const std::string& range) {
    std::string text = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n";
    if (!use.empty()) {
        text += "/" + use + " usecmap\n";
    }
    if (mode >= 0) {
        text += "/WMode " + std::to_string(mode) + " def\n";
    }
    // One-byte codes from 00 to FF, so a test can pass a single character such as "A" (0x41) as a
    // code.
    text += "1 begincodespacerange <00> <FF> endcodespacerange\n";
    text += range.empty() ? "" : "1 begincidrange " + range + " endcidrange\n";
    return text + "endcmap CMapName currentdict /CMap defineresource pop end end\n";
}

// The CID of one code, or nullopt when the map has none for it; the length that Lookup reports is
// dropped.
std::optional<std::uint32_t> CidOf(const EncodingCMap& map, std::string_view code) {
    std::vector<std::uint8_t> bytes(code.begin(), code.end());
    std::size_t length = 0;
    std::uint32_t cid = 0;
    if (!map.Lookup(bytes, length, cid)) {
        return std::nullopt;
    }
    return cid;
}

// Counts what it is asked for; writes the file it knows into its folder.
class FakeFetcher final : public ICMapFetcher {
  public:
    explicit FakeFetcher(std::filesystem::path folder) : folder(std::move(folder)) {}
    std::optional<std::filesystem::path> Fetch(std::string_view name) override {
        // Recorded before the name is judged, so refused names are counted too.
        asked.emplace_back(name);
        if (name != "Served-H") {
            return std::nullopt;
        }
        // A real file is written, so the next search of this folder finds the name without a
        // fetch.
        WriteFile(folder / "Served-H", EncodingText("", -1, "<41> <42> 500"));
        return folder / "Served-H";
    }
    std::filesystem::path folder;
    std::vector<std::string> asked;
};

TEST(CMapLibraryTest, NamesThatMayBecomeFileNames) {
    struct Case {
        const char* name;
        std::string_view text;
        bool safe;
    };
    // 127 and 128 characters, either side of the limit. Both strings must outlive the table, which
    // holds only views of them.
    const std::string longest(kMaxCMapNameBytes, 'a');
    const std::string tooLong(kMaxCMapNameBytes + 1, 'a');
    // "a..b" has nothing but allowed characters and fails on the double dot alone; ".profile" and
    // "-H" fail on their first character.
    const Case cases[] = {
        {"Predefined", "90ms-RKSJ-H", true},
        {"Collection", "Adobe-Japan1-UCS2", true},
        {"PlusAndUnderscore", "UniJIS2004_x+y.1", true},
        {"Longest", longest, true},
        {"TooLong", tooLong, false},
        {"Empty", "", false},
        {"ParentFolder", "../etc/passwd", false},
        {"DotsInside", "a..b", false},
        {"Slash", "Adobe-Japan1/EUC-H", false},
        {"LeadingDot", ".profile", false},
        {"LeadingDash", "-H", false},
        {"Blank", "EUC H", false},
        {"Percent", "EUC%2FH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeCMapName(c.text), c.safe);
    }
}

TEST(CMapLibraryTest, FoldersAreSearchedProgramFirstThenUser) {
    const TempDir dir;
    const CMapFolders folders(dir / "A", dir / "B");
    // "Both" lies in a collection of A but directly in B, so the expected result shows that the
    // whole of A is searched before B.
    WriteFile(dir / "A" / "Coll-A" / "Both", "A");
    WriteFile(dir / "B" / "Both", "B");
    WriteFile(dir / "B" / "Coll-B" / "UserOnly", "B");
    WriteFile(dir / "A" / "..hidden", "x");
    std::filesystem::create_directories(dir / "A" / "Folder-H");
    EXPECT_EQ(folders.Find("Both"), dir / "A" / "Coll-A" / "Both");
    EXPECT_EQ(folders.Find("UserOnly"), dir / "B" / "Coll-B" / "UserOnly");
    // The file exists, so only the name check can refuse it.
    EXPECT_EQ(folders.Find("..hidden"), std::nullopt);
    EXPECT_EQ(folders.Find("Coll-A"), std::nullopt); // a folder is no CMap
    EXPECT_EQ(folders.Find("Missing"), std::nullopt);
    EXPECT_EQ(CMapFolders(dir / "A", {}).Find("UserOnly"), std::nullopt);
}

TEST(CMapLibraryTest, UseCMapChainsByNameWithWritingMode) {
    const TempDir dir;
    // Test-H maps 0x41 to 0x5A onto CIDs from 100 up; Test-V uses it and gives 0x41 a CID of its
    // own, 900.
    WriteFile(dir / "A" / "Test-H", EncodingText("", 0, "<41> <5A> 100"));
    WriteFile(dir / "A" / "Test-V", EncodingText("Test-H", 1, "<41> <41> 900"));
    WriteFile(dir / "A" / "Loop-A", EncodingText("Loop-B", -1, ""));
    WriteFile(dir / "A" / "Loop-B", EncodingText("Loop-A", -1, ""));
    WriteFile(dir / "A" / "Self", EncodingText("Self", -1, ""));
    // "/..#2FA#2FTest-H" is the name "../A/Test-H".
    WriteFile(dir / "A" / "Escape", EncodingText("..#2FA#2FTest-H", -1, ""));
    const S_PDF_Limits limits;
    CMapLibrary library(CMapFolders(dir / "A", {}), limits);

    const auto vertical = library.LoadEncoding("Test-V");
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->WritingMode(), 1);
    EXPECT_EQ(CidOf(*vertical, "A"), 900u); // its own entry first
    // "B" is 0x42, one past the start of Test-H's range, so 100 + 1 = 101.
    EXPECT_EQ(CidOf(*vertical, "B"), 101u); // then the map it uses
    const auto horizontal = library.LoadEncoding("Test-H");
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->WritingMode(), 0);
    // No file of this name was written, so it can only come from the built-in maps.
    EXPECT_EQ(library.LoadEncoding("Identity-V")->WritingMode(), 1);

    // Loop-A enters Loop-B, which names Loop-A again; that name is already in the walk, and the
    // failure passes back up to the first load. Self does the same in one step.
    EXPECT_EQ(library.LoadEncoding("Loop-A"), nullptr);
    EXPECT_EQ(library.LoadEncoding("Self"), nullptr);
    // The file it points at exists, but the decoded name holds slashes and dots, so the used map
    // is refused and Escape fails with it.
    EXPECT_EQ(library.LoadEncoding("Escape"), nullptr);
    // The same text read as a Unicode map goes down the same walk.
    EXPECT_EQ(library.LoadToUnicode("Loop-A"), nullptr);
    // Its entries are all cidranges, yet it still loads as a Unicode map.
    EXPECT_NE(library.LoadToUnicode("Test-V"), nullptr);
}

TEST(CMapLibraryTest, ChainDepthIsBoundedAtItsLimit) {
    const TempDir dir;
    // Chain0 uses Chain1 ... uses ChainN, which uses nothing.
    constexpr int kLongest = BasicCMap::kMaxChainDepth + 2;
    // Writes Chain0 to ChainN in order; the last has no usecmap and so ends the chain.
    for (int i = 0; i <= kLongest; ++i) {
        const std::string use = i < kLongest ? "Chain" + std::to_string(i + 1) : "";
        WriteFile(dir / "A" / ("Chain" + std::to_string(i)), EncodingText(use, -1, ""));
    }
    const S_PDF_Limits limits;
    CMapLibrary library(CMapFolders(dir / "A", {}), limits);
    // Starting at Chain(k), the chain holds kLongest - k used maps.
    const int atLimit = kLongest - BasicCMap::kMaxChainDepth;
    // atLimit works out as 2. Chain2 has exactly kMaxChainDepth used maps below it and loads;
    // Chain1 has one more and fails.
    EXPECT_NE(library.LoadEncoding("Chain" + std::to_string(atLimit)), nullptr);
    EXPECT_EQ(library.LoadEncoding("Chain" + std::to_string(atLimit - 1)), nullptr);
}

TEST(CMapLibraryTest, MissingNamesGoToTheFetcherOnce) {
    const TempDir dir;
    FakeFetcher fetcher(dir / "B");
    // The library keeps a reference to the limits, so they must outlive it; declaring them first
    // ensures that.
    const S_PDF_Limits limits;
    CMapLibrary library(CMapFolders(dir / "A", dir / "B"), limits, &fetcher);
    EXPECT_EQ(library.LoadEncoding("Gone-H"), nullptr);
    EXPECT_EQ(library.LoadEncoding("Gone-H"), nullptr);
    // An unsafe name is dropped before any file lookup, so it appears neither among the fetcher's
    // names nor in Missing().
    EXPECT_EQ(library.LoadEncoding("../Gone-H"), nullptr);
    const auto served = library.LoadEncoding("Served-H");
    ASSERT_NE(served, nullptr);
    // 0x42 is the second code of the range that starts at 500.
    EXPECT_EQ(CidOf(*served, "B"), 501u);
    EXPECT_NE(library.LoadEncoding("Served-H"), nullptr); // now found in folder B
    // Three loads of names nobody has led to one question for Gone-H, and the second load of
    // Served-H to none.
    EXPECT_EQ(fetcher.asked, (std::vector<std::string>{"Gone-H", "Served-H"}));
    EXPECT_EQ(library.Missing(), std::vector<std::string>{"Gone-H"});
}

TEST(CMapLibraryTest, OversizedFileIsRefused) {
    const TempDir dir;
    // The text is valid and the blanks follow its endcmap, so size alone can cause the refusal:
    // 4096 blanks plus the text exceed the limit of 4096.
    WriteFile(dir / "A" / "Big-H", EncodingText("", -1, "<41> <42> 500") + std::string(4096, ' '));
    S_PDF_Limits limits;
    limits.maxCMapFileBytes = 4096;
    CMapLibrary library(CMapFolders(dir / "A", {}), limits);
    EXPECT_EQ(library.LoadEncoding("Big-H"), nullptr);
}

// The predefined maps beside the test program (the build links them to the system's).
TEST(CMapLibraryTest, PredefinedJapaneseMapsGiveTheirText) {
    const CMapFolders folders = CMapFolders::FromEnvironment();
    if (!folders.Find("90ms-RKSJ-H")) {
        GTEST_SKIP() << "no predefined CMaps beside the test program";
    }
    const S_PDF_Limits limits;
    CMapLibrary library(folders, limits);
    const auto rksj = library.LoadEncoding("90ms-RKSJ-V");
    const auto ucs2 = library.LoadToUnicode("Adobe-Japan1-UCS2");
    ASSERT_NE(rksj, nullptr);
    ASSERT_NE(ucs2, nullptr);
    EXPECT_EQ(rksj->WritingMode(), 1);
    struct Case {
        const char* name;
        std::string_view code;
        std::u16string text;
    };
    const Case cases[] = {
        {"OneByteLatin", "A", u"A"},
        {"Hiragana", "\x82\xA0", u"\u3042"},
        {"Kanji", "\x93\xFA", u"\u65E5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes from code to text in two steps: the encoding map gives a CID, and the Unicode map
        // takes that CID as its code.
        const auto cid = CidOf(*rksj, c.code);
        ASSERT_TRUE(cid.has_value());
        // The CID as two bytes, high byte first: 500 (0x01F4) becomes 01 F4.
        const std::uint8_t cidBytes[2] = {static_cast<std::uint8_t>(*cid >> 8),
                                          static_cast<std::uint8_t>(*cid)};
        std::size_t length = 2;
        std::u16string text;
        EXPECT_TRUE(ucs2->Lookup(cidBytes, length, text));
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
} // namespace Vantrel::QST::CMaps
