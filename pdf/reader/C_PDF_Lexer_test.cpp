/*
 * These tests drive the tokeniser over small in-memory inputs and compare what it returns with
 * fixed expectations. Plain token sequences go through one helper that turns a whole input into a
 * list of texts, while strings, containers and limits are checked on the object itself. A source
 * and its limits are set up before each lexer, which borrows both. The later tests set a limit low
 * and try sizes on both sides of it, so a bound that moves by one shows up.
 */
#include "pdf/reader/C_PDF_Lexer.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "tests/fixtures/Bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::AsBytes;

// Reads every top-level token and describes it as "type:text" (references as "R:num/gen").
std::vector<std::string> Tokens(std::string_view input, bool allowReferences) {
    S_PDF_Limits limits;
    C_PDF_Mem_Buffer source(AsBytes(input));
    C_PDF_Lexer lexer(source, limits);
    std::vector<std::string> out;
    S_PDF_Object node;
    // One node serves every round because ReadObject clears it first. The loop also ends on an
    // unclosed literal string, so "(abc" gives an empty list.
    while (lexer.ReadObject(node, allowReferences)) {
        if (node.Is(PdfType::Reference)) {
            out.push_back("R:" + std::to_string(node.objectNumber) + "/" +
                          std::to_string(node.generation));
            continue;
        }
        // The type is printed as its enumerator's number: 2 for a number, 3 for a string, 4 for a
        // name, 10 for a keyword. Renumbering PdfType therefore breaks the expected texts below.
        out.push_back(std::to_string(static_cast<int>(node.type)) + ":" + std::string(node.Text()));
    }
    return out;
}

struct TokenCase {
    const char* name;
    std::string_view input;
    bool references;
    std::vector<std::string> expected;
};

TEST(CPDFLexerTest, TokensAndReferences) {
    // A reference needs two unsigned numbers and a separate R: "+5 0 R" and "5 0 Rx" stay three
    // tokens, and so does 99999999999, which does not fit 32 bits. In ">8 >> 9" the lone ">" takes
    // the 8 with it, and the stray ">>" comes back as type 101 without text.
    const TokenCase cases[] = {
        {"Reference", "12 0 R", true, {"R:12/0"}},
        {"NoReferences", "12 0 R", false, {"2:12", "2:0", "10:R"}},
        {"ObjHeader", "12 0 obj", true, {"2:12", "2:0", "10:obj"}},
        {"RefThenName", "5 0 R/Name", true, {"R:5/0", "4:Name"}},
        {"RefThenBracket", "5 0 R]", true, {"R:5/0", "102:"}},
        {"RxIsNoReference", "5 0 Rx", true, {"2:5", "2:0", "10:Rx"}},
        {"HugeNumberIsNoReference", "99999999999 0 R", true, {"2:99999999999", "2:0", "10:R"}},
        {"Booleans", "true True", true, {"1:true", "10:True"}},
        {"Numbers", "-.5 + 1.2.3", true, {"2:-.5", "2:+", "2:1.2.3"}},
        {"Null", "null", true, {"8:null"}},
        {"Comment", "%comment\r\n5", true, {"2:5"}},
        {"HashEscapeInName", "/A#20B", true, {"4:A B"}},
        {"BadHashKept", "/A#2 /B#", true, {"4:A#2", "4:B#"}},
        {"EmptyName", "/ 1", true, {"4:", "2:1"}},
        {"StrayClosersSkipped", ") } { 7", true, {"2:7"}},
        {"LoneGreaterDropsNext", ">8 >> 9", true, {"101:", "2:9"}},
        {"MixedBytesAreKeywords",
         "1a -b truex nul",
         true,
         {"10:1a", "10:-b", "10:truex", "10:nul"}},
        {"SignedIsNoReference", "+5 0 R", true, {"2:+5", "2:0", "10:R"}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.input, c.references), c.expected);
    }
}

TEST(CPDFLexerTest, Strings) {
    struct Case {
        const char* name;
        std::string_view input;
        std::string expected;
    };
    // An octal escape takes at most three digits, so \0053 is byte 5 and then the character 3;
    // \777 is 511, of which the low byte 0xFF is kept. An odd last hex digit is padded with zero:
    // <414> gives 0x41 and 0x40. An unclosed hex string still counts as read, unlike an unclosed
    // literal one.
    const Case cases[] = {
        {"EscapedParen", "(a\\)b)", "a)b"},
        {"NestedParens", "(x(y)z)", "x(y)z"},
        {"LineContinuation", "(1\\\r\n2)", "12"},
        {"Octal", "(\\101)", "A"},
        {"OctalTakesThreeDigits", "(\\0053)",
         "\x05"
         "3"},
        {"OctalWraps", "(\\777)", "\xFF"},
        {"UnknownEscape", "(\\q)", "q"},
        {"EndOfLineIsLf", "(a\r\nb\rc)", "a\nb\nc"},
        {"Hex", "<48 65 6C 6c 6F>", "Hello"},
        {"HexOddDigit", "<414>", std::string("A\x40")},
        {"HexEmpty", "<>", ""},
        {"HexUnterminated", "<41", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_PDF_Limits limits;
        C_PDF_Mem_Buffer source(AsBytes(c.input));
        C_PDF_Lexer lexer(source, limits);
        S_PDF_Object node;
        ASSERT_TRUE(lexer.ReadObject(node, true));
        EXPECT_EQ(node.type, PdfType::String);
        EXPECT_EQ(std::string(node.Text()), c.expected);
    }
}

TEST(CPDFLexerTest, LongTokensGrowAndUnterminatedStringFails) {
    const std::string big(200'000, 'x');
    // Both long tokens stay within the default maxTokenBytes; lowering that default below 200,000
    // makes this input throw.
    const std::string input = "(" + big + ") /" + big;
    EXPECT_EQ(Tokens(input, true), (std::vector<std::string>{"3:" + big, "4:" + big}));
    EXPECT_TRUE(Tokens("(abc", true).empty());
}

TEST(CPDFLexerTest, ArraysAndDictionaries) {
    S_PDF_Limits limits;
    const std::string_view input =
        "<< /A 1 def /B [5 0 R (s) [ ] >> 2] /C << /D /E >> /A 3 /Z >> 42";
    C_PDF_Mem_Buffer source(AsBytes(input));
    C_PDF_Lexer lexer(source, limits);
    S_PDF_Object dict;
    // References are switched off for the top level only: the "5 0 R" inside /B must still become
    // one reference.
    ASSERT_TRUE(lexer.ReadObject(dict, false));
    ASSERT_EQ(dict.type, PdfType::Dictionary);
    // /A occurs twice, with 1 and later 3, and Lookup returns the first. The stray "def" between
    // the entries must not shift the pairing of keys and values.
    EXPECT_EQ(dict.Lookup("A")->Text(), "1");
    const S_PDF_Object* array = dict.Lookup("B");
    ASSERT_NE(array, nullptr);
    // The four children are the reference, (s), the empty array and 2.
    ASSERT_EQ(array->ChildCount(), 4U); // the stray ">>" is dropped
    EXPECT_EQ(array->firstChild->type, PdfType::Reference);
    EXPECT_EQ(array->firstChild->next->next->type, PdfType::Array);
    EXPECT_TRUE(dict.Lookup("C")->Lookup("D")->IsName("E"));
    EXPECT_EQ(dict.Lookup("Z"), nullptr); // key without value at the end
    S_PDF_Object after;
    // The dictionary must end exactly at its own ">>", or 42 would be lost or swallowed here.
    ASSERT_TRUE(lexer.ReadObject(after, false));
    EXPECT_EQ(after.Text(), "42");
}

TEST(CPDFLexerTest, NestingIsBoundedAtTheLimit) {
    S_PDF_Limits limits;
    limits.maxNesting = 8;
    // Eight open brackets are just allowed and the ninth throws, because DropTooDeepValues is not
    // called on this lexer.
    for (int depth : {8, 9}) {
        SCOPED_TRACE(depth);
        const std::string input = std::string(static_cast<std::size_t>(depth), '[') +
                                  std::string(static_cast<std::size_t>(depth), ']');
        C_PDF_Mem_Buffer source(AsBytes(input));
        C_PDF_Lexer lexer(source, limits);
        S_PDF_Object node;
        if (depth <= limits.maxNesting) {
            EXPECT_TRUE(lexer.ReadObject(node, true));
        } else {
            EXPECT_THROW((void)lexer.ReadObject(node, true), C_PDF_Exception);
        }
    }
}

TEST(CPDFLexerTest, TokenSizeIsBoundedAtTheLimit) {
    S_PDF_Limits limits;
    limits.maxTokenBytes = 16;
    for (std::size_t size : {16U, 17U}) {
        for (char opener : {'(', '/', 'k', '<'}) {
            SCOPED_TRACE(std::string(1, opener) + std::to_string(size));
            std::string input(1, opener);
            // The bound counts decoded bytes, and a hex string needs two digits for each: 16 bytes
            // take 32 digits.
            input += opener == '<' ? std::string(size * 2, 'A') : std::string(size, 'x');
            input += opener == '(' ? ")" : opener == '<' ? ">" : " ";
            // The 'k' only marks the keyword case. A keyword has no opening character, so it is
            // removed and leaves just the x's and the closing space.
            if (opener == 'k') {
                input.erase(0, 1);
            }
            C_PDF_Mem_Buffer source(AsBytes(input));
            C_PDF_Lexer lexer(source, limits);
            S_PDF_Object node;
            if (size <= 16) {
                EXPECT_TRUE(lexer.ReadObject(node, true));
                EXPECT_EQ(node.length, 16);
            } else {
                EXPECT_THROW((void)lexer.ReadObject(node, true), C_PDF_Exception);
            }
        }
    }
}

TEST(CPDFLexerTest, LiteralStringBoundStopsAtTheSameByte) {
    // Plain bytes are taken in runs; the bound must still be raised at the byte that passes
    // it, after escapes and nested parentheses as well, and the position must stand there.
    S_PDF_Limits limits;
    limits.maxTokenBytes = 8;
    struct Case {
        const char* name;
        std::string_view input;
        bool fits;
        // Read only for rows that do not fit; the 0 in the others is a filler.
        std::int64_t errorAt; // the lexer's position after the refusal
    };
    // Positions count from the opening parenthesis at 0. In "(\nabcdefgh)" the escape takes two
    // input bytes but yields one, so the ninth collected byte is the h at 10. Inner parentheses
    // count as content: "a(bcdef)" fills all eight bytes and the g at 9 is refused.
    const Case cases[] = {
        {"EightPlain", "(abcdefgh) x", true, 0},
        {"NinePlain", "(abcdefghi) x", false, 9},
        {"EscapesCount", "(ab\\ncd\\(ef) x", true, 0},
        {"EscapeThenPlainPasses", "(\\nabcdefgh) x", false, 10},
        {"NestedParensCount", "(a(bcde)f) x", true, 0},
        {"NestedParensPass", "(a(bcdef)g) x", false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C_PDF_Mem_Buffer source(AsBytes(c.input));
        C_PDF_Lexer lexer(source, limits);
        S_PDF_Object node;
        if (c.fits) {
            ASSERT_TRUE(lexer.ReadObject(node, true));
            EXPECT_EQ(node.type, PdfType::String);
            continue;
        }
        EXPECT_THROW((void)lexer.ReadObject(node, true), C_PDF_Exception);
        EXPECT_EQ(lexer.Position(), c.errorAt);
    }
}

TEST(CPDFLexerTest, PositionsAndGetChar) {
    S_PDF_Limits limits;
    const std::string_view input = "12 0 obj";
    C_PDF_Mem_Buffer source(AsBytes(input));
    C_PDF_Lexer lexer(source, limits);
    S_PDF_Object node;
    ASSERT_TRUE(lexer.ReadObject(node, true));
    // The lexer had to look past "12" to rule out a reference, and must come back to the end of
    // the number afterwards.
    EXPECT_EQ(lexer.Position(), 1); // the last byte of "12"
    // Byte 4 is the space before "obj", so the next read starts at byte 5 and skips the 0.
    lexer.SetPosition(4);
    ASSERT_TRUE(lexer.ReadObject(node, true));
    EXPECT_EQ(node.Text(), "obj");

    std::uint8_t byte = 0;
    EXPECT_TRUE(source.GetChar(byte, 7));
    EXPECT_EQ(byte, 'j');
    // The input has 8 bytes, so 7 is the last valid index; both 8 and -1 are refused.
    EXPECT_FALSE(source.GetChar(byte, 8));
    EXPECT_FALSE(source.GetChar(byte, -1));
}

} // namespace
} // namespace Vantrel::QST
