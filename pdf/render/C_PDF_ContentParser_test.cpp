/*
 * Exercises the content parser on literal content, with limits at their defaults and a null
 * resolver, caches and resources. Most tests call the Parse helper, and Kept turns a node into a
 * short text so that a table can list the nodes it expects. Kept leaves out string flags, copied
 * objects and inline images, so tests that need those look at the node itself. The last two tests
 * parse the same content whole first and take that result as the reference for reading by pieces
 * and by batches.
 */
#include "pdf/render/C_PDF_ContentParser.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "pdf/render/S_PDF_XObject.h"
#include "tests/fixtures/Bytes.h"

#include <gtest/gtest.h>
#include <string_view>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::AsBytes;

// A new parser for each call, so no pending operand or open "q" carries over from one case to the
// next. The nodes returned outlive the parser, the limits and often the content, so they must own
// what they keep.
std::vector<S_PDF_Operator> Parse(std::string_view content) {
    const S_PDF_Limits limits;
    C_PDF_ContentParser parser(limits, nullptr, nullptr, nullptr, "test");
    return parser.Parse(AsBytes(content));
}

// What one node keeps, written compactly: numbers given as "n<i>=<v>", strings as "s<i>=<v>".
std::string Kept(const S_PDF_Operator& node) {
    std::string text = std::to_string(node.opcode);
    for (std::size_t i = 0; i < S_PDF_Operator::kOperands; ++i) {
        // Tests whether a number was given, not its value, so a given 0 shows as "n0=0" while a
        // missing operand shows nothing.
        if (node.HasNumber(i)) {
            // Whole values print without decimals (12 gives "n1=12"), others with the six that
            // std::to_string writes (0.5 gives "n0=0.500000"). The cast needs a value within the
            // range of int.
            const double v = node.numbers[i];
            text += " n" + std::to_string(i) + "=" +
                    (v == static_cast<int>(v) ? std::to_string(static_cast<int>(v))
                                              : std::to_string(v));
        }
        // An empty string operand prints like a missing one, so a case that must tell them apart
        // cannot rely on this text.
        if (!node.strings[i].empty()) {
            text += " s" + std::to_string(i) + "=" + node.strings[i];
        }
    }
    return text;
}

struct OperatorCase {
    const char* name;
    std::string_view content;
    std::vector<std::string> nodes;
};

TEST(CPDFContentParserTest, OperandsPerOperator) {
    // Operands fill slots from the oldest on. In "1 foo 2 l" the slots are 1, foo and 2; "l" takes
    // the first two and foo reads as the number 0, hence "n0=1 n1=0". "Qq" gives no node but still
    // uses up the operands before it, so the "w" after it has none. "7e3" gives 7, not 7000. The
    // dash array is neither number nor string, so Kept shows just the phase, in slot 1.
    const OperatorCase cases[] = {
        {"QqLeavesNoNodeAndDropsOperands", "1 2 Qq w", {"101"}},
        {"DecimalAndIntegerNumbers", "0.5 w 7e3 w", {"101 n0=0.500000", "101 n0=7"}},
        {"DashKeepsItsPhase", "[3 2] 1 d", {"105 n1=1"}},
        {"ExtraOperandsTakeTheOldest", "3 4 5 w", {"101 n0=3"}},
        {"MissingOperandsKeepDefaults", "w 5 cm", {"101", "203 n0=5"}},
        {"FontSelect", "/F1 12 Tf", {"705 s0=F1 n1=12"}},
        {"QuoteOperator", "1 2 (hi) \"", {"903 n0=1 n1=2 s2=hi"}},
        {"ScnTwoNumbersKeepsFirst", "0.25 0.75 scn", {"1106 n0=0.250000"}},
        {"ScnNumberAndName", "0.5 /P1 scn", {"1106 n0=0.500000 s1=P1"}},
        {"ScnSingleName", "/P1 scn", {"1106 n0=0 s0=P1"}},
        {"ScnFourthMinusIsName", "1 2 3 -4 SCN", {"1104 n0=1 n1=2 n2=3 s3=-4"}},
        {"ScnFiveOperands", "1 2 3 4 /P SCN", {"1104 n0=1 n1=2 n2=3 n3=4 s4=P"}},
        {"ScTwoOperandsKeepsNone", "1 2 sc 1 2 SC", {"1105", "1103"}},
        {"ScFiveKeepsFour", "1 2 3 4 5 sc", {"1105 n0=1 n1=2 n2=3 n3=4"}},
        {"UnknownKeywordIsAnOperand", "1 foo 2 l", {"302 n0=1 n1=0"}},
        {"MarkedContentKeywordsShareOpcode", "BX MC BML EX", {"1601", "1602", "1602", "1602"}},
        {"HashEscapedName", "/A#20B Do", {"1401 s0=A B"}},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<S_PDF_Operator> ops = Parse(c.content);
        std::vector<std::string> kept;
        for (const S_PDF_Operator& op : ops) {
            kept.push_back(Kept(op));
        }
        // Compares whole lists, so a surplus or missing node fails as well as a wrong one.
        EXPECT_EQ(kept, c.nodes);
    }
}

// With the switch at 0 the operators still give their nodes, but the names are gone: "/P1 scn"
// keeps "n0=0" without the "s0=P1" that the ScnSingleName case expects.
TEST(CPDFContentParserTest, ShadingSwitchControlsPatternNames) {
    const ScopedSwitch<std::uint8_t> off(g_bShadingsAndPatterns, 0);
    const std::vector<S_PDF_Operator> ops = Parse("/P1 scn /Sh1 sh");
    ASSERT_EQ(ops.size(), 2U);
    EXPECT_EQ(Kept(ops[0]), "1106 n0=0");
    EXPECT_EQ(Kept(ops[1]), "1201");
}

TEST(CPDFContentParserTest, ComplexOperandsAreCopied) {
    const std::vector<S_PDF_Operator> ops =
        Parse("[(A) -120 (B)] TJ /Span << /ActualText (x) /MCID 3 >> BDC (a\\)b) Tj");
    ASSERT_EQ(ops.size(), 3U);
    ASSERT_NE(ops[0].object, nullptr);
    // The two strings and the number between them: three children.
    EXPECT_EQ(ops[0].object->ChildCount(), 3U);
    EXPECT_EQ(ops[1].strings[0], "Span");
    ASSERT_NE(ops[1].object, nullptr);
    ASSERT_NE(ops[1].object->Lookup("MCID"), nullptr);
    EXPECT_EQ(ops[1].object->Lookup("MCID")->GetNumber(), 3.0);
    // The backslash is resolved while reading: a\)b arrives as a)b, and the escaped parenthesis
    // does not close the string.
    EXPECT_EQ(ops[2].strings[0], "a)b");
    EXPECT_EQ(ops[2].stringFlags[0], 1);
}

TEST(CPDFContentParserTest, TokenTheLexerRefusesDoesNotEndThePage) {
    // Nested past the limit: the lexer refuses the array, and the operators after it survive.
    const std::string content = "q " + std::string(300, '[') + std::string(300, ']') + " Q";
    const std::vector<S_PDF_Operator> ops = Parse(content);
    // Just "q" and "Q": the brackets of the refused array must not turn into nodes either.
    ASSERT_EQ(ops.size(), 2U);
    EXPECT_EQ(ops.back().opcode, 202);
}

TEST(CPDFContentParserTest, FiftyFirstOperandClearsTheStack) {
    std::string content;
    for (int i = 1; i <= 51; ++i) {
        content += std::to_string(i) + " ";
    }
    const std::vector<S_PDF_Operator> ops = Parse(content + "w");
    ASSERT_EQ(ops.size(), 1U);
    // The numbers 1 to 50 fill the stack; 51 clears it and is then pushed itself. It therefore
    // sits in the oldest slot, the one "w" reads. A stack that dropped the newcomer instead would
    // give 1.
    EXPECT_EQ(ops[0].numbers[0], 51.0);
}

TEST(CPDFContentParserTest, OperandNodesAreReusedWithoutCarryingOldValues) {
    // Later operators read into the nodes earlier ones used, and into fresh nodes where an
    // operator took its array or property list over.
    const std::vector<S_PDF_Operator> ops =
        Parse("[(long text here) 5] TJ [(b)] TJ /P << /K 1 >> BDC /Q << >> BDC "
              "(a rather long string) Tj (s) Tj 1 2 3 4 5 6 cm 7 w /F1 9 Tf");
    ASSERT_EQ(ops.size(), 9U);
    ASSERT_TRUE(ops[0].object && ops[1].object && ops[2].object && ops[3].object);
    EXPECT_EQ(ops[0].object->ChildCount(), 2U);
    // One child, not two: the array before it had two, and none of them may show up here.
    ASSERT_EQ(ops[1].object->ChildCount(), 1U);
    EXPECT_EQ(ops[1].object->firstChild->Text(), "b");
    EXPECT_NE(ops[2].object->Lookup("K"), nullptr);
    // The empty dictionary follows one that holds K; a node reused without being reset would still
    // have that entry.
    EXPECT_EQ(ops[3].object->entries, nullptr);
    EXPECT_EQ(ops[3].strings[0], "Q");
    EXPECT_EQ(ops[4].strings[0], "a rather long string");
    // A short string after a long one: leftover characters would show here.
    EXPECT_EQ(ops[5].strings[0], "s");
    EXPECT_EQ(Kept(ops[6]), "203 n0=1 n1=2 n2=3 n3=4 n4=5 n5=6");
    // "cm" used six slots just before; "w" must see its own single number and not the five behind
    // it.
    EXPECT_EQ(Kept(ops[7]), "101 n0=7");
    EXPECT_EQ(Kept(ops[8]), "705 s0=F1 n1=9");
}

TEST(CPDFContentParserTest, EveryKeywordFindsItsOwnEntry) {
    // The lookup is indexed; it must find exactly what the table lists and nothing else.
    int found = 0;
    // OpcodeKeyword gives one keyword for an opcode, and an empty one for numbers in the range
    // that have none. Keywords that share an opcode with another are therefore not reached here
    // and are looked up by name below.
    for (std::int32_t opcode = 100; opcode < 1700; ++opcode) {
        const std::string_view keyword = OpcodeKeyword(opcode);
        if (keyword.empty()) {
            continue;
        }
        SCOPED_TRACE(keyword);
        const S_PDF_OpcodeEntry* entry = FindOpcode(keyword);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->keyword, keyword);
        EXPECT_EQ(entry->opcode, opcode);
        ++found;
    }
    // Keeps the loop from passing on an empty table. The count has to change together with the
    // table when an opcode with its own keyword is added or removed.
    EXPECT_EQ(found, 71) << "opcodes with a keyword of their own";
    for (const std::string_view alias : {"Qq", "MC", "BML", "BMD", "MCD", "EX"}) {
        SCOPED_TRACE(alias);
        ASSERT_NE(FindOpcode(alias), nullptr);
        EXPECT_EQ(FindOpcode(alias)->keyword, alias);
    }
    // Near misses: prefixes, a trailing character, the wrong case, a doubled letter and the empty
    // string. A lookup that compared less than the full length, or ignored case, would accept one
    // of them.
    for (const std::string_view other :
         {"", "T", "t", "Tjj", "TJ ", "BDCx", "qQ", "scnn", "ww", "W**", "\x01", "bt"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(FindOpcode(other), nullptr);
    }
}

struct InlineCase {
    const char* name;
    std::string_view content;
    std::string_view data;           // the image bytes kept
    std::vector<std::int32_t> after; // opcodes after BI
};

// In "abxEI w EI Q" the first "EI" follows x, is three bytes in, and its space is followed by w,
// so it is data; the second follows a space and ends the image. In "ab EI w" the space before "EI"
// is enough, whatever comes after, and "w" is then read as an operator. A dictionary that is never
// closed still gives its node, with no data.
TEST(CPDFContentParserTest, InlineImageEnds) {
    // The white-space byte before a closing "EI" stays with the data; decoders stop at the
    // image's own size.
    const InlineCase cases[] = {
        {"EIThenSpaceThenQ", "BI /W 1 /H 1 ID abc EI Q", "abc ", {202}},
        {"EIThenNewline", "BI /W 1 ID ab EI\nQ", "ab ", {202}},
        {"EIThenLetterIsData", "BI ID xEIy EI Q", "xEIy ", {202}},
        {"DataByteEISpaceLetterIsData", "BI ID abxEI w EI Q", "abxEI w ", {202}},
        {"SpaceEISpaceLetterEnds", "BI ID ab EI w", "ab ", {101}},
        {"EIAtEndOfContent", "BI ID abc EI", "abc ", {}},
        {"OneByteData", "BI ID aEI Q", "a", {202}},
        {"EmptyData", "BI ID EI Q", "", {202}},
        {"NoEIRunsToEnd", "BI ID abcdef", "abcdef", {}},
        {"DictionaryNeverClosed", "BI /W 1 /H", "", {}},
    };
    for (const InlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<S_PDF_Operator> ops = Parse(c.content);
        ASSERT_FALSE(ops.empty());
        ASSERT_EQ(ops[0].opcode, 1301);
        ASSERT_NE(ops[0].inlineImage, nullptr);
        const std::vector<std::uint8_t>& data = ops[0].inlineImage->decoded;
        // Built from pointer and size, so a zero byte would not cut the data short and an empty
        // vector gives an empty view.
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                  c.data);
        std::vector<std::int32_t> after;
        // Starts at 1 because node 0 is the image itself.
        for (std::size_t i = 1; i < ops.size(); ++i) {
            after.push_back(ops[i].opcode);
        }
        EXPECT_EQ(after, c.after);
    }
}

// The unknown key /Foo must be skipped together with its value; otherwise /Bar would be taken for
// a key and the /IM after it misread.
TEST(CPDFContentParserTest, InlineImageDictionary) {
    const std::vector<S_PDF_Operator> ops =
        Parse("BI /W 4 /H 2 /BPC 8 /D [1 0] /Foo /Bar /IM true ID \x01\x02 EI");
    ASSERT_EQ(ops.size(), 1U);
    const S_PDF_XObject& image = *ops[0].inlineImage;
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    // /BPC 8 comes before /IM true in the dictionary, and the mask still wins.
    EXPECT_EQ(image.bitsPerComponent, 1) << "an image mask has one bit per component";
    EXPECT_EQ(image.imageMask, 1);
    EXPECT_EQ(image.decodeInverted, 1);
    EXPECT_EQ(image.length, 3) << "two data bytes and the space before EI";
}

// A stream of far more "q" than any page nests: those past the cap are dropped with their
// "Q", the list stays small, and the operators after them are all there and paired.
TEST(CPDFContentParserTest, SavesPastTheDepthCapAreDropped) {
    // With the cap of 4096 this makes 204096 "q". The first 200000 "Q" close the dropped ones and
    // leave no node; the remaining 4096 pair with the saves that were kept.
    constexpr std::size_t kExtra = 200000;
    const std::size_t depth = C_PDF_ContentParser::kMaxSaveDepth + kExtra;
    std::string content;
    for (std::size_t i = 0; i < depth; ++i) {
        content += "q ";
    }
    content += "2 w ";
    for (std::size_t i = 0; i < depth; ++i) {
        content += "Q ";
    }
    content += "0 0 m 5 5 l S q Q";
    const auto nodes = Parse(content);
    // 4096 saves and 4096 restores, plus w, m, l, S and the final q and Q: 8198 nodes. That last
    // pair survives only if the count of dropped saves is back at zero by then.
    ASSERT_EQ(nodes.size(), 2 * C_PDF_ContentParser::kMaxSaveDepth + 6);
    std::size_t saves = 0, restores = 0;
    for (const S_PDF_Operator& node : nodes) {
        saves += node.opcode == Opcode::kSaveState ? 1 : 0;
        restores += node.opcode == Opcode::kRestoreState ? 1 : 0;
    }
    EXPECT_EQ(saves, restores);
    // The kept saves take indexes 0 to 4095, so the first operator after them is at 4096.
    EXPECT_EQ(Kept(nodes[C_PDF_ContentParser::kMaxSaveDepth]), "101 n0=2");
    EXPECT_EQ(nodes.back().opcode, Opcode::kRestoreState);
    EXPECT_EQ(nodes[nodes.size() - 3].opcode, Opcode::kStroke);
}

// The content given piece by piece, in pieces of an odd size so that tokens and inline-image
// data fall across them: the same operators as from the whole, while the parser holds no more
// than its read-ahead of it (runs of 10 MiB of blanks included).
TEST(CPDFContentParserTest, PiecesParseAsTheWholeWithABoundedWindow) {
    // The literal is split before "EI" because a hex escape takes as many hex digits as follow,
    // and E is one: "\x02E" would be a single escape. The "EI" inside the data is followed by the
    // byte 3, not white space, so it must not end the image. The kept data is seven bytes, the
    // space before the closing "EI" included.
    const std::string image =
        std::string("BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\x02") + "EI\x03\x04" + " EI ";
    std::string content;
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < 20000; ++i) {
            content += std::to_string(i % 97) + " 0 m (t" + std::to_string(i) + ") Tj ";
        }
        // Ten MiB of blanks is more than the window bound checked below (8 MiB and one piece), so
        // a parser that held on to blanks it had read would fail the check.
        content += image + std::string(std::size_t{10} << 20, ' ') + image;
    }
    content += "0 0 1 RG";
    const auto whole = Parse(content);
    std::size_t at = 0;
    std::size_t largestWindow = 0;
    const S_PDF_Limits limits;
    C_PDF_ContentParser parser(limits, nullptr, nullptr, nullptr, "test");
    const auto pieced = parser.Parse([&](std::vector<std::uint8_t>& window) {
        // Measured before the piece is added, so this is what the parser still holds when it asks
        // for more.
        largestWindow = std::max(largestWindow, window.size());
        // Becomes 0 once the content is used up; the lambda then adds nothing and returns false,
        // which tells the parser that no piece is left.
        const std::size_t take = std::min<std::size_t>(65521, content.size() - at);
        window.insert(window.end(), content.begin() + static_cast<std::ptrdiff_t>(at),
                      content.begin() + static_cast<std::ptrdiff_t>(at + take));
        at += take;
        return take > 0;
    });
    EXPECT_LE(largestWindow, 2 * C_PDF_ContentParser::kReadAheadBytes + 65521);
    // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(pieced.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(Kept(pieced[i]), Kept(whole[i])) << i;
        // Kept does not show image data, so the bytes are compared on their own.
        if (whole[i].inlineImage != nullptr) {
            ASSERT_NE(pieced[i].inlineImage, nullptr);
            EXPECT_EQ(pieced[i].inlineImage->decoded, whole[i].inlineImage->decoded);
        }
    }
}

// Batches of a given size hand on the operators of the whole, in order, with the save-depth
// cap counted across batches; a sink that says stop ends the parse after its batch.
TEST(CPDFContentParserTest, BatchesHandOnTheWholeInOrderAndStopWhenAsked) {
    std::string content;
    // Ten "q" go past the cap. The single "Q" at the end closes one of those, so it leaves no node
    // either: the whole is 4096 saves, 10000 operators from the loop and the image, 14097 nodes.
    for (std::size_t i = 0; i < C_PDF_ContentParser::kMaxSaveDepth + 10; ++i) {
        content += "q ";
    }
    for (int i = 0; i < 5000; ++i) {
        content += std::to_string(i) + " 0 m /GS" + std::to_string(i % 7) + " gs ";
    }
    content += "BI /W 1 /H 1 /BPC 8 /CS /G ID \x05 EI Q";
    const auto whole = Parse(content);
    const S_PDF_Limits limits;
    // The read position lives inside the lambda. This object is const and never called itself;
    // each case runs a copy, which starts at position 0.
    const auto piece = [&content, at = std::size_t{0}](std::vector<std::uint8_t>& window) mutable {
        const std::size_t take = std::min<std::size_t>(4099, content.size() - at);
        window.insert(window.end(), content.begin() + static_cast<std::ptrdiff_t>(at),
                      content.begin() + static_cast<std::ptrdiff_t>(at + take));
        at += take;
        return take > 0;
    };
    struct Case {
        std::size_t batch;
        std::size_t stopAfter; // batches
    };
    // One operator at a time; a size that does not divide the total (42 batches of 333 and a last
    // one of 111); a stop after three batches; and a batch larger than the whole, which arrives as
    // a single short one. A stop count of 1000000 is never reached.
    for (const Case c :
         {Case{1, 1000000}, Case{333, 1000000}, Case{1000, 3}, Case{whole.size() + 5, 1000000}}) {
        C_PDF_ContentParser parser(limits, nullptr, nullptr, nullptr, "test");
        std::vector<std::string> seen;
        std::size_t batches = 0;
        parser.Parse(std::function(piece), c.batch, [&](std::vector<S_PDF_Operator>& batch) {
            EXPECT_LE(batch.size(), c.batch);
            for (const S_PDF_Operator& node : batch) {
                // Keeps the text and not a reference to the node, since the batch is emptied once
                // this sink returns.
                seen.push_back(Kept(node));
            }
            // False on the batch that reaches stopAfter, after its operators were recorded. With
            // 1000 and 3 the third call returns false and 3000 operators have been seen.
            return ++batches < c.stopAfter;
        });
        const std::size_t expected = std::min(whole.size(), c.batch * c.stopAfter);
        ASSERT_EQ(seen.size(), expected) << c.batch;
        for (std::size_t i = 0; i < expected; ++i) {
            ASSERT_EQ(seen[i], Kept(whole[i])) << c.batch << " " << i;
        }
    }
}

} // namespace
} // namespace Vantrel::QST
