/*
 * Parses small CMap texts and checks what single codes turn into, for the Unicode map and for the
 * encoding map. The helpers build a map from text and look up one code with its length left open.
 * The cases cover both kinds of destination, surrogates, input that is damaged or cut off, chained
 * maps and codes of mixed length.
 */
#include "pdf/render/fonts/ToUnicodeCMap.h"

#include "pdf/render/fonts/EncodingCMap.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace Vantrel::QST::CMaps {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::unique_ptr<ToUnicodeCMap> ParseUnicode(std::string_view text) {
    auto map = std::make_unique<ToUnicodeCMap>();
    EXPECT_TRUE(map->Parse(Bytes(text), S_PDF_Limits{}));
    return map;
}

std::u16string TextOf(const ToUnicodeCMap& map, std::string_view code) {
    std::u16string text;
    // Length 0 makes the lookup settle the code length itself, so these tests cover that step too.
    std::size_t length = 0;
    (void)map.Lookup(Bytes(code), length, text);
    return text;
}

TEST(ToUnicodeCMapTest, CharsRangesArraysAndSurrogates) {
    const auto map =
        ParseUnicode("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                     "/CIDSystemInfo   /Registry (Adobe) /Ordering (UCS) /Supplement 0   def\n"
                     "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                     "3 beginbfchar <0001> <0066006C> <0002> <D83DDE00> <0003> <D83D> endbfchar\n"
                     "2 beginbfrange <0010> <0012> <0041> <0020> <0021> [<0058> <0059>]\n"
                     "<0030> <0031> <D83DDE00> endbfrange\n"
                     "endcmap CMapName currentdict /CMap defineresource pop end end");
    struct Case {
        const char* name;
        std::string_view code;
        std::u16string expected;
    };
    // The codes carry an explicit length because they begin with a zero byte, at which a plain
    // literal would end. RangeLast is offset 2 from <0010>, so 0x41 becomes 0x43, "C".
    // RangeBeyondBmp adds 1 to the whole pair, giving U+1F601.
    const Case cases[] = {
        {"LigatureChar", std::string_view("\x00\x01", 2), u"fl"},
        {"SurrogatePairSurvives", std::string_view("\x00\x02", 2), u"\U0001F600"},
        {"LoneSurrogateDropped", std::string_view("\x00\x03", 2), u""},
        {"RangeFirst", std::string_view("\x00\x10", 2), u"A"},
        {"RangeLast", std::string_view("\x00\x12", 2), u"C"},
        {"PastRange", std::string_view("\x00\x13", 2), u""},
        {"ArrayRange", std::string_view("\x00\x21", 2), u"Y"},
        {"RangeBeyondBmp", std::string_view("\x00\x31", 2), u"\U0001F601"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(*map, c.code), c.expected);
    }
}

TEST(ToUnicodeCMapTest, MalformedEntriesDoNotStopTheRest) {
    // A range with bounds of different lengths ends its section; the next section still reads.
    const auto map = ParseUnicode("1 beginbfrange <10> <0011> <0041> endbfrange\n"
                                  "1 beginbfchar <05> <0042> endbfchar");
    // No codespace is declared here, so the length of 1 comes from the bfchar entry itself.
    EXPECT_EQ(TextOf(*map, "\x05"), u"B");
    EXPECT_EQ(TextOf(*map, "\x10"), u"");
}

TEST(ToUnicodeCMapTest, InputEndingInsideASectionKeepsItsEntries) {
    // The section announces two entries but ends after the second code, and the complete first one
    // must survive.
    const auto map = ParseUnicode("2 beginbfchar <01> <0041> <02>");
    EXPECT_EQ(TextOf(*map, "\x01"), u"A");
}

TEST(EncodingCMapTest, IdentityUseCMapAndNotdefRanges) {
    EncodingCMap map;
    ASSERT_TRUE(map.Parse(Bytes("/Identity-H usecmap\n"
                                "1 begincidchar <0041> 7 endcidchar\n"
                                "1 beginnotdefrange <0000> <001F> 1 endnotdefrange"),
                          S_PDF_Limits{}));
    struct Case {
        const char* name;
        std::string_view code;
        std::uint32_t cid;
    };
    // The map's own entries go before the used identity map: <0041> gives 7 and not 0x41, and
    // <0005> gives the notdef CID 1 and not 5. The other two codes fall through to identity, where
    // the CID equals the code.
    const Case cases[] = {
        {"OwnChar", std::string_view("\x00\x41", 2), 7},
        {"FromIdentity", std::string_view("\x00\x42", 2), 0x42},
        {"NotdefRange", std::string_view("\x00\x05", 2), 1},
        {"HighCode", std::string_view("\x12\x34", 2), 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t length = 0;
        std::uint32_t cid = 0;
        ASSERT_TRUE(map.Lookup(Bytes(c.code), length, cid));
        EXPECT_EQ(length, 2u);
        EXPECT_EQ(cid, c.cid);
    }
}

TEST(EncodingCMapTest, MixedCodeLengthsAndUnknownUseCMap) {
    EncodingCMap map;
    ASSERT_TRUE(map.Parse(Bytes("2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
                                "1 begincidrange <8140> <817E> 633 endcidrange"),
                          S_PDF_Limits{}));
    // 0x41 lies in <00> to <80> and stands alone although another byte follows. 0x81 needs a
    // second byte, and 0xA0 begins no declared code, so its length is 0.
    EXPECT_EQ(map.CodeLength(Bytes("\x41\x81")), 1u);
    EXPECT_EQ(map.CodeLength(Bytes("\x81\x42")), 2u);
    EXPECT_EQ(map.CodeLength(Bytes("\xA0")), 0u);
    std::size_t length = 0;
    std::uint32_t cid = 0;
    ASSERT_TRUE(map.Lookup(Bytes("\x81\x42"), length, cid));
    // 0x8142 is 2 past the start of the range, so the CID is 633 + 2.
    EXPECT_EQ(cid, 635u);

    EncodingCMap missing;
    // A used map that cannot be found makes the whole parse report failure.
    EXPECT_FALSE(missing.Parse(Bytes("/NoSuchMap-H usecmap"), S_PDF_Limits{}));
}

} // namespace
} // namespace Vantrel::QST::CMaps
