/*
 * Checks the printed form of text items, mostly against literal lines: quoting and UTF-8, boxes,
 * fonts, flags, links, and counts that exceed their arrays. Item builds the fixture with one fixed
 * box, which is why its expected lines share "10.00 28.00 60.50 40.00", and a test then sets the
 * fields it is about. Number formatting is compared with std::to_chars instead of literals, over a
 * large generated set.
 */
#include "tools/qst-probe/ProbeItemLine.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "tools/qst-probe/ProbeFixed2.h"

#include <array>
#include <charconv>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vantrel::Probe::ItemLine;
using Vantrel::Probe::QuotedText;
using Vantrel::QST::S_FixedPosSize_TextItem;

// An upright item at left 10, top 28, right 60.5, baseline 40 holding the text.
std::unique_ptr<S_FixedPosSize_TextItem> Item(std::u16string_view text,
                                              const std::vector<std::int32_t>& fontIds) {
    // The constructor takes the baseline before the top: left, baseline, right, top.
    auto item = std::make_unique<S_FixedPosSize_TextItem>(10.0F, 40.0F, 60.5F, 28.0F, 0);
    item->empty = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Font ids repeat in a cycle, so {3} gives every character font 3 and {2, 5} alternates.
        // The list must not be empty, as the remainder would then divide by zero.
        item->AppendCharacter(text[i], fontIds[i % fontIds.size()],
                              10.0F + 5.0F * static_cast<float>(i));
    }
    return item;
}

TEST(ProbeItemLineTest, QuotesEscapesAndEncodesText) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string quoted;
    };
    // Some expected literals are split before a "b" or an "A" because a \x escape takes in all hex
    // digits that follow, and these letters would become part of it.
    const std::vector<Case> cases{
        {"Plain", u"Total 12", "\"Total 12\""},
        {"QuoteAndBackslash", u"say \"a\\b\"", R"("say \"a\\b\"")"},
        {"Controls", u"a\u0001b\u007F", R"("a\x01b\x7F")"},
        {"Accents", u"caf\u00E9 \u00A0x", "\"caf\xC3\xA9 \xC2\xA0x\""},
        {"SurrogatePair", u"\U0001D400", "\"\xF0\x9D\x90\x80\""},
        {"LoneSurrogate", std::u16string(1, char16_t{0xD800}), "\"\xEF\xBF\xBD\""},
        // ASCII and other text alternate; pairs and lone halves keep their meaning at the seams.
        {"MixedRuns", u"a\u00E9\U0001D400b\\\u20AC",
         "\"a\xC3\xA9\xF0\x9D\x90\x80"
         "b\\\\\xE2\x82\xAC\""},
        {"LoneHalvesBetweenAscii",
         std::u16string(u"x").append(1, char16_t{0xDC00}).append(u"y").append(1, char16_t{0xD800}),
         "\"x\xEF\xBF\xBDy\xEF\xBF\xBD\""},
        {"HighThenAsciiIsNoPair", std::u16string{char16_t{0xD835}, u'A', char16_t{0xDC00}},
         "\"\xEF\xBF\xBD"
         "A\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuotedText(c.text), c.quoted);
    }
}

TEST(ProbeItemLineTest, PrintsBoxFontsFlagsAndLinks) {
    const auto common = Item(u"1,250.75", {3});
    common->commonFontId = 3;
    common->isNumber = 1;
    EXPECT_EQ(ItemLine(*common), "\"1,250.75\" 10.00 28.00 60.50 40.00 fonts=3 number");

    // Font 4 is used twice but listed once, at its first use: 4,2,7.
    const auto mixed = Item(u"abcd", {4, 2, 4, 7});
    mixed->isLeader = 1;
    mixed->leaderEnd = 99.127F;
    mixed->isDate = 1;
    EXPECT_EQ(ItemLine(*mixed),
              "\"abcd\" 10.00 28.00 60.50 40.00 fonts=4,2,7 leader leader-end=99.13 date");

    const auto linked = Item(u"see www.a.com or b", {1});
    linked->commonFontId = 1;
    linked->linkCount = 2;
    linked->links[0] = {5, 13, u"http://www.a.com/"};
    linked->links[1] = {18, 18, u"mailto:\"b\""};
    EXPECT_EQ(ItemLine(*linked), "\"see www.a.com or b\" 10.00 28.00 60.50 40.00 fonts=1 "
                                 "link=5-13:\"http://www.a.com/\" link=18-18:\"mailto:\\\"b\\\"\"");
}

TEST(ProbeItemLineTest, AppendingKeepsWhatTheBufferHolds) {
    const auto item = Item(u"ab", {2, 5});
    std::string lines = "page 1\n";
    Vantrel::Probe::AppendItemLine(lines, *item);
    lines += '\n';
    Vantrel::Probe::AppendItemLine(lines, *item);
    const std::string line = ItemLine(*item);
    // The literal check matters here: the next comparison alone would pass if both functions were
    // wrong in the same way.
    EXPECT_EQ(line, "\"ab\" 10.00 28.00 60.50 40.00 fonts=2,5");
    EXPECT_EQ(lines, "page 1\n" + line + "\n" + line);
}

// Numbers are written by a shortcut for page coordinates; each must read exactly as
// to_chars writes it with two decimals, ties (0.125) and negative zero included.
TEST(ProbeItemLineTest, NumbersReadAsToCharsWritesThem) {
    // As written before the shortcut: into 48 characters, "?" past them.
    const auto reference = [](double value) {
        std::array<char, 48> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, 2);
        return result.ec == std::errc{} ? std::string(buffer.data(), result.ptr) : "?";
    };
    // 0.125 is exactly 12.5 hundredths and goes to the even 0.12, while -1e-300 keeps its sign as
    // "-0.00". The largest double below 1e15 is 1e15 - 0.125, so it and 1e15 sit on either side of
    // the shortcut's limit; 1e300 overflows the buffer and gives "?".
    std::vector<double> values{0.0,          -0.0,  0.125, 0.625,   -0.125, 0.005,
                               1.005,        2.675, 0.995, -1e-300, 5e-324, 99.127F,
                               1e15 - 0.125, 1e15,  -1e15, 1e300,   612.0F, 791.999F};
    // A fixed start and unsigned arithmetic, which wraps by definition, give the same values on
    // every run, so a failure can be repeated.
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 40 bits, so the cast cannot turn negative and the result lies between
        // -1000000 and 999999.
        const auto hundredths = static_cast<std::int64_t>(state >> 24) % 2000000 - 1000000;
        // Exact halves of a hundredth, values near them and any bit pattern at all.
        values.push_back(static_cast<double>(hundredths) / 100.0 + 0.005);
        // Thousandths hit true ties too: 125 gives 0.125.
        values.push_back(static_cast<double>(hundredths) / 1000.0);
        double bits = 0.0;
        // Copying the bytes reinterprets the bits without breaking the aliasing rules. Infinities
        // and NaNs are dropped below.
        std::memcpy(&bits, &state, sizeof bits);
        if (std::isfinite(bits)) {
            values.push_back(bits);
        }
    }
    for (const double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Vantrel::Probe::Fixed2(value), reference(value));
    }
}

TEST(ProbeItemLineTest, PicturesAndBrokenCountsStayInBounds) {
    S_FixedPosSize_TextItem picture(-5.0F, 100.0F, 20.0F, 50.0F, 0);
    picture.isGraphic = 1;
    EXPECT_EQ(ItemLine(picture), "picture -5.00 50.00 20.00 100.00");

    // Counts beyond the arrays are never followed.
    const auto broken = Item(u"ab", {1, 2});
    // The printer clamps this count, so just the two links filled in here may appear.
    broken->linkCount = 99;
    broken->links[0] = {1, 1, u"http://x/"};
    broken->links[1] = {2, 2, u"http://y/"};
    broken->length = broken->capacity + 10;
    const std::string line = ItemLine(*broken);
    // Only the start is compared, without a closing quote, because the overlong length may print
    // characters stored after "ab".
    EXPECT_EQ(line.rfind("\"ab", 0), 0U);
    EXPECT_NE(line.find("link=2-2:\"http://y/\""), std::string::npos);
    // Searching from one past the second link proves that no third one was printed.
    EXPECT_EQ(line.find("link=", line.find("link=2-2") + 1), std::string::npos);
}

} // namespace
