/*
 * Parses short PDF texts with the real lexer and compares the fingerprints of the resulting
 * values. One test checks pairs that must or must not match, the other the exact points at which
 * the byte and depth limits take effect.
 */
#include "pdf/reader/PdfValueFingerprint.h"

#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "tests/fixtures/Bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::AsBytes;

// Far above what the texts in the pair table need, so an empty result there is a failure and not a
// limit being reached.
constexpr std::size_t kRoomy = std::size_t{1} << 16;
constexpr int kDeep = 256;

// A text that does not parse is reported as a test failure with the text itself, and the node is
// returned all the same.
std::unique_ptr<S_PDF_Object> Parse(std::string_view text) {
    S_PDF_Limits limits;
    C_PDF_Mem_Buffer source(AsBytes(text));
    C_PDF_Lexer lexer(source, limits);
    auto node = std::make_unique<S_PDF_Object>();
    EXPECT_TRUE(lexer.ReadObject(*node, true)) << text;
    return node;
}

std::optional<std::string> Print(std::string_view text) {
    return ValueFingerprint(*Parse(text), kRoomy, kDeep);
}

// Equality means equal spelling, not equal meaning: 2 and 2.0 must differ. That direction of error
// is the cheap one, as a missed match only costs a second record, while a false match would give
// one value the record of another.
struct PairCase {
    const char* name;
    std::string_view first;
    std::string_view second;
    bool same;
};

// Values that build the same record give the same print; any difference a reader could act on
// (kind, spelling, order, repeated keys, reference numbers, nesting) gives another.
constexpr PairCase kPairs[] = {
    {"SameFont", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
     "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>", true},
    {"OtherBaseFont", "<< /BaseFont /Helvetica >>", "<< /BaseFont /Times-Roman >>", false},
    {"EntryOrder", "<< /A 1 /B 2 >>", "<< /B 2 /A 1 >>", false},
    {"RepeatedKey", "<< /A 1 >>", "<< /A 1 /A 1 >>", false},
    {"NameAgainstString", "<< /A /X >>", "<< /A (X) >>", false},
    {"NumberSpelling", "<< /W [1 2] >>", "<< /W [1 2.0] >>", false},
    {"SameReference", "<< /FontDescriptor 7 0 R >>", "<< /FontDescriptor 7 0 R >>", true},
    {"OtherReference", "<< /FontDescriptor 7 0 R >>", "<< /FontDescriptor 8 0 R >>", false},
    {"OtherGeneration", "<< /D 7 0 R >>", "<< /D 7 1 R >>", false},
    {"ArrayBoundary", "<< /A [[1] 2] >>", "<< /A [[1 2]] >>", false},
    {"KeyValueBoundary", "<< /A /B /C /D >>", "<< /A /B >>", false},
    {"EmptyDictionary", "<< >>", "<< >>", true},
    {"EmptyAgainstEmptyArray", "<< >>", "[ ]", false},
};

TEST(PdfValueFingerprintTest, EqualExactlyForEqualValues) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.name);
        const auto first = Print(c.first);
        const auto second = Print(c.second);
        // Stops before the comparison below, which would otherwise read from an empty optional.
        ASSERT_TRUE(first && second);
        EXPECT_EQ(*first == *second, c.same);
    }
}

TEST(PdfValueFingerprintTest, ValuesPastTheBoundsGiveNone) {
    const std::string dictionary = "<< /Encoding << /Differences [1 /a /b /c] >> >>";
    const auto print = Print(dictionary);
    ASSERT_TRUE(print);
    const std::unique_ptr<S_PDF_Object> value = Parse(dictionary);
    EXPECT_EQ(ValueFingerprint(*value, print->size(), kDeep), print) << "at the byte bound";
    // Together with the line above this fixes the limit as inclusive: the exact size passes and
    // one byte less gives nothing.
    EXPECT_EQ(ValueFingerprint(*value, print->size() - 1, kDeep), std::nullopt);
    // The outer dictionary is at depth 0, the Encoding dictionary 1, Differences 2, its
    // elements 3.
    EXPECT_TRUE(ValueFingerprint(*value, kRoomy, 3));
    // The array at depth 2 still fits, but its first element at depth 3 fails, and that failure
    // empties the whole result.
    EXPECT_EQ(ValueFingerprint(*value, kRoomy, 2), std::nullopt);
}

} // namespace
} // namespace Vantrel::QST
