/*
 * Checks function types 0, 2, 3 and 4 on small test documents: the values they give, smooth
 * evaluation, and the limits and errors that refuse them at load. Each test adds its objects
 * through the builder, opens the document, and then loads a function by its reference into a
 * C_PDF_FunctionSet. AddFunction, EvaluateFunction, Loads and ExpectOutputs carry most tests along
 * that path. Where a test changes a limit, it does so before the document is opened and any
 * function is loaded.
 */
#include "pdf/render/colour/C_PDF_Function.h"

#include "pdf/render/colour/C_PDF_FunctionSet.h"
#include "pdf/render/colour/testing/ColourTestDocument.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::ColourTestDocument;

struct FunctionSource {
    std::string entries; // dictionary entries without << >>
    std::string data;    // stream data; empty for a dictionary
};

// Adds the function to a fresh document and gives the document with the function's number.
int AddFunction(ColourTestDocument& doc, const FunctionSource& source) {
    // Empty data selects a plain dictionary, so a stream of no bytes cannot be written as a
    // FunctionSource.
    if (source.data.empty()) {
        return doc.Builder().AddObject("<< " + source.entries + " >>");
    }
    return doc.Builder().AddStream(source.entries, source.data);
}

// Loads object `number` into a set and evaluates it; the outputs, or none.
std::vector<double>
EvaluateFunction(ColourTestDocument& doc, int number, std::vector<double> inputs) {
    C_PDF_FunctionSet set(doc.Context());
    const auto reference = doc.Parse(std::to_string(number) + " 0 R");
    if (!set.LoadValue(reference.get())) {
        // The recorded failure matters: the empty result alone would satisfy a case that expects
        // no outputs.
        ADD_FAILURE() << "function did not load";
        return {};
    }
    const int count = set.Evaluate(-1, -1, inputs);
    const std::span<const double> out = set.Outputs();
    // The outputs are copied into the returned vector because the set is destroyed here. The count
    // must not be negative, as it is added to begin().
    return {out.begin(), out.begin() + count};
}

// Records no failure by itself, so a test can expect either answer.
bool Loads(ColourTestDocument& doc, int number) {
    C_PDF_FunctionSet set(doc.Context());
    const auto reference = doc.Parse(std::to_string(number) + " 0 R");
    return set.LoadValue(reference.get());
}

void ExpectOutputs(const std::vector<double>& actual, const std::vector<double>& expected) {
    // Stops this helper on a length mismatch, before the loop could index past the end of
    // `actual`.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance absorbs rounding yet still tells neighbouring 8-bit samples apart, which
        // differ by 1/255.
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "output " << i;
    }
}

// Takes ints so that values above 127, such as 0xFF, can be listed without a narrowing error. Zero
// bytes are kept, since each value is appended on its own.
std::string Bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int v : values) {
        text.push_back(static_cast<char>(v));
    }
    return text;
}

// Sample i holds the value i, so an output of v/255 shows which sample was read.
std::string Ramp256() {
    std::string text;
    for (int i = 0; i < 256; ++i) {
        text.push_back(static_cast<char>(i));
    }
    return text;
}

struct EvalCase {
    const char* name;
    FunctionSource source;
    std::vector<double> inputs;
    std::vector<double> expected; // empty: no outputs
};

// Ends right after the /BitsPerSample key, so each use must begin with the number of bits.
const std::string kType0 = "/FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample ";
// The Range is wide enough that the operator results, up to 1024, are not clipped.
const std::string kCalc = "/FunctionType 4 /Domain [-10 10] /Range [-2000 2000]";

TEST(CPDFFunctionTest, EvaluatesKnownValues) {
    // In the sampled cases the expected value names the sample taken. With 256 samples, 0.5 falls
    // at 127.5 and sample 127 is expected. The bytes FF F0 01 split into the 12-bit samples FFF
    // and 001, so input 1 gives 1/4095. For inputs 0 and 1 on a 2 by 2 grid the index is 0 + 1 * 2
    // = 2, the byte 0x80, which is 128. With both arrays reversed, input 0 reads the second
    // sample, 0xFF, and Decode turns its 1 into 0.
    const EvalCase cases[] = {
        {"Type2Blend",
         {"/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1", ""},
         {0.25},
         {0.75, 0, 0.25}},
        {"Type2DefaultsArePower", {"/FunctionType 2 /Domain [0 1] /N 2", ""}, {0.5}, {0.25}},
        {"Type2InputClippedToDomain", {"/FunctionType 2 /Domain [0 1] /N 0.5", ""}, {-1}, {0}},
        {"Type2ShorterArraySetsCount",
         {"/FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1] /N 1", ""},
         {0.5},
         {0.5}},
        {"Type0NoInterpolation", {kType0 + "8 /Size [256]", Ramp256()}, {0.5}, {127.0 / 255}},
        {"Type0FourBitsTwoOutputs",
         {"/FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /BitsPerSample 4 /Size [2]",
          Bytes({0x0F, 0xF0})},
         {1},
         {1, 0}},
        {"Type0TwelveBits",
         {kType0 + "12 /Size [2]", Bytes({0xFF, 0xF0, 0x01})},
         {1},
         {1.0 / 4095}},
        {"Type0TwoInputsFirstFastest",
         {"/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /BitsPerSample 8 /Size [2 2]",
          Bytes({0x00, 0x40, 0x80, 0xFF})},
         {0, 1},
         {128.0 / 255}},
        {"Type0ShortStreamReadsZero", {kType0 + "8 /Size [4]", Bytes({0xFF})}, {1}, {0}},
        {"Type0DecodeAndEncode",
         {kType0 + "8 /Size [2] /Encode [1 0] /Decode [1 0]", Bytes({0x00, 0xFF})},
         {0},
         {0}},
        {"Type4Double", {"/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 2 mul }"}, {0.3}, {0.6}},
        {"Type4ExtraValueFails",
         {"/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ dup }"},
         {0.3},
         {}},
        {"Type4ClipsToRange",
         {"/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 5 add }"},
         {0.3},
         {1}},
        {"Type4IfElseTrue", {kCalc, "{ 0.5 gt { 10 } { 20 } ifelse }"}, {0.7}, {10}},
        {"Type4IfElseFalse", {kCalc, "{ 0.5 gt { 10 } { 20 } ifelse }"}, {0.2}, {20}},
        {"Type4IfTaken", {kCalc, "{ dup 0.5 lt { pop 1 } if }"}, {0.2}, {1}},
        {"Type4IfSkipped", {kCalc, "{ dup 0.5 lt { pop 1 } if }"}, {0.8}, {0.8}},
        {"Type4NestedProcedures",
         {kCalc, "{ dup 0 gt { 1 gt { 3 } { 2 } ifelse } { pop 1 } ifelse }"},
         {0.5},
         {2}},
        {"Type4CommentBraceIgnored", {kCalc, "{ 2 mul % { not a brace\n }"}, {1}, {2}},
        {"Type4DivideByZeroFails", {kCalc, "{ 0 div }"}, {1}, {}},
        {"Type4UnderflowFails", {kCalc, "{ add }"}, {1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps object numbers and limits from carrying over.
        ColourTestDocument doc;
        const int number = AddFunction(doc, c.source);
        doc.Open();
        ExpectOutputs(EvaluateFunction(doc, number, c.inputs), c.expected);
    }
}

TEST(CPDFFunctionTest, SmoothEvaluationBlendsBetweenSampledGridPoints) {
    const std::string stitched = "/FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] "
                                 "/Functions [";
    // With two samples, 0.25 lies a quarter of the way from 0 to 1. With three samples and Encode
    // [2 0] it lands at 1.5, halfway between FF and 00, and the reversed Decode leaves 0.5 as it
    // is. In the stitching case 0.75 is the middle of the second segment, so the falling ramp is
    // read at 0.5. That case writes 3 0 R as fixed text, so the sampled ramp must be the first
    // object added in the loop.
    const EvalCase cases[] = {
        {"Type0Midway", {kType0 + "8 /Size [2]", Bytes({0x00, 0xFF})}, {0.25}, {0.25}},
        {"Type0LastPointAsItStands", {kType0 + "8 /Size [2]", Bytes({0x00, 0xFF})}, {1}, {1}},
        {"Type0DecodeAndEncode",
         {kType0 + "8 /Size [3] /Encode [2 0] /Decode [1 0]", Bytes({0x00, 0xFF, 0x00})},
         {0.25},
         {0.5}},
        {"Type0TwoInputsTakeTheGridPoint",
         {"/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /BitsPerSample 8 /Size [2 2]",
          Bytes({0x00, 0x40, 0x80, 0xFF})},
         {0.5, 0.5},
         {0}},
        {"InsideAStitchingFunction",
         {stitched + "<< /FunctionType 2 /Domain [0 1] /N 1 >> 3 0 R]", ""},
         {0.75},
         {0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColourTestDocument doc;
        // Object 3, the sampled half of the stitching case: falling from 1 to 0.
        ASSERT_EQ(doc.Builder().AddStream(kType0 + "8 /Size [2]", Bytes({0xFF, 0x00})), 3);
        const int number = AddFunction(doc, c.source);
        doc.Open();
        C_PDF_FunctionSet set(doc.Context());
        const auto reference = doc.Parse(std::to_string(number) + " 0 R");
        ASSERT_TRUE(set.LoadValue(reference.get()));
        const int count = set.EvaluateSmooth(c.inputs);
        // Reads the outputs while the set is still alive in this scope.
        ExpectOutputs({set.Outputs().begin(), set.Outputs().begin() + count}, c.expected);
    }
}

TEST(CPDFFunctionTest, CalculatorOperators) {
    struct OpCase {
        const char* program;
        double expected;
    };
    // Some programs add two comparisons, so that a single output of 2 proves both true. In the
    // index case, 5 6 becomes 5 6 5, and the exch and pop pairs then drop the 6 and one 5. In the
    // copy case, 1 2 becomes 1 2 1 2, which adds up to 6. The unknown word compiles to nothing and
    // leaves the 7 alone.
    const OpCase cases[] = {
        {"-7 2 idiv", -3},
        {"-7 2 mod", -1},
        {"-2.5 round", -2},
        {"2.5 round", 3},
        {"-2.7 truncate", -2},
        {"-2.2 floor", -3},
        {"2.2 ceiling", 3},
        {"-2.7 cvi", -2},
        {"0 1 atan", 0},
        {"-1 0 atan", 270},
        {"90 sin", 1},
        {"180 cos", -1},
        {"2 10 exp", 1024},
        {"100 log", 2},
        {"1 ln", 0},
        {"16 sqrt", 4},
        {"-3 abs neg", -3},
        {"1 4 bitshift", 16},
        {"-16 -2 bitshift", -4},
        {"12 10 and", 8},
        {"12 10 or", 14},
        {"12 10 xor", 6},
        {"3 2 gt", 1},
        {"2 2 ge 2 3 le add", 2},
        {"1 2 ne 1 1 eq add", 2},
        {"0 not", 1},
        {"true false or", 1},
        {"1 2 3 3 1 roll pop pop", 3},
        {"1 2 3 3 -1 roll pop pop", 2},
        {"5 6 1 index exch pop exch pop", 5},
        {"1 2 2 copy add add add", 6},
        {"1 2 exch sub", 1},
        {"7 unknownword", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ColourTestDocument doc;
        // The leading pop removes the input, so each program starts on an empty stack and must
        // leave exactly one value.
        const int number = AddFunction(doc, {kCalc, std::string("{ pop ") + c.program + " }"});
        doc.Open();
        ExpectOutputs(EvaluateFunction(doc, number, {0}), {c.expected});
    }
}

std::string Repeat(std::string_view word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += word;
    }
    return text;
}

TEST(CPDFFunctionTest, CalculatorStackBoundAtItsValueAndOnePast) {
    ColourTestDocument doc;
    // The input and 99 more values fill the stack of 100 exactly.
    const int atLimit =
        AddFunction(doc, {kCalc, "{ " + Repeat("1 ", 99) + Repeat("pop ", 99) + "}"});
    // The input and 100 pushed values would need 101 places. The pops would restore the single
    // value, so only the stack limit can make this program fail.
    const int past =
        AddFunction(doc, {kCalc, "{ " + Repeat("1 ", 100) + Repeat("pop ", 100) + "}"});
    // dup meets its limit in StackOperator and not at the number push in Run, so it needs a case
    // of its own.
    const int dupPast =
        AddFunction(doc, {kCalc, "{ " + Repeat("dup ", 100) + Repeat("pop ", 100) + "}"});
    doc.Open();
    ExpectOutputs(EvaluateFunction(doc, atLimit, {3}), {3});
    ExpectOutputs(EvaluateFunction(doc, past, {3}), {});
    ExpectOutputs(EvaluateFunction(doc, dupPast, {3}), {});
}

TEST(CPDFFunctionTest, RefusesUnusableFunctionsAtLoad) {
    ColourTestDocument doc;
    // The limits are small so that short inputs reach them: 16 samples of 8 bits fill the 16 bytes
    // exactly, and 17 are one too many. The one-byte stream shows that the declared Size is what
    // counts, not the data present.
    doc.limits.maxSampleTableBytes = 16;
    doc.limits.maxCalculatorProgramBytes = 64;
    doc.limits.maxCalculatorNesting = 3;
    const int tableAtLimit = AddFunction(doc, {kType0 + "8 /Size [16]", "x"});
    // Four sizes of 65536 multiply to 2^64, which does not fit in 64 bits. The last two programs
    // meet different limits: the nested one has four levels of procedures but fewer than 64 bytes,
    // while twelve times "1 pop " makes 75 bytes without any nesting.
    const std::vector<FunctionSource> refused = {
        {kType0 + "8 /Size [17]", "x"},
        {kType0 + "8 /Size [65536 65536 65536 65536]", "x"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample 7 /Size [2]", "x"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample 8 /Size [0]", "x"},
        {"/FunctionType 0 /Domain [0 1] /BitsPerSample 8 /Size [2]", "x"},
        {"/FunctionType 2 /Domain [0 1] /N 1 /C0 []", ""},
        {"/FunctionType 2 /Domain [0 1]", ""},
        {"/FunctionType 5 /Domain [0 1]", ""},
        {"/Domain [0 1] /N 1", ""},
        {kCalc, "{ 1 { 2 }"},
        {kCalc, "{ { 1 } }"},
        {kCalc, "{ if }"},
        {kCalc, "{ (text) }"},
        {kCalc, "{ 1 { 1 { 1 { 1 { 2 } if } if } if } if }"},
        {kCalc, "{ " + Repeat("1 pop ", 12) + "}"},
    };
    // Three nested procedures inside the outer braces, just at the limit of 3; the outer braces
    // themselves do not count.
    const int nestingAtLimit = AddFunction(doc, {kCalc, "{ 1 { 1 { 1 { 2 } if } if } if }"});
    std::vector<int> numbers;
    for (const auto& source : refused) {
        numbers.push_back(AddFunction(doc, source));
    }
    doc.Open();
    EXPECT_TRUE(Loads(doc, tableAtLimit));
    EXPECT_TRUE(Loads(doc, nestingAtLimit));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The cases have no names, so the source itself identifies the one that fails.
        SCOPED_TRACE(refused[i].entries + " " + refused[i].data);
        EXPECT_FALSE(Loads(doc, numbers[i]));
    }
}

TEST(CPDFFunctionTest, SampleCountBoundAtItsValueAndOnePast) {
    ColourTestDocument doc;
    doc.limits.maxSampleCount = 8;
    const std::string twoOutputs =
        "/FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /BitsPerSample 1 /Size ";
    // Samples are counted over all outputs: Size 4 with two outputs makes 8, the limit, while Size
    // 5 makes 10.
    const int atLimit = AddFunction(doc, {twoOutputs + "[4]", "x"});
    const int past = AddFunction(doc, {twoOutputs + "[5]", "x"});
    // One bit per sample: a forged Size that the byte cap alone would let by.
    const int huge = AddFunction(doc, {kType0 + "1 /Size [2147483647]", "x"});
    doc.Open();
    EXPECT_TRUE(Loads(doc, atLimit));
    EXPECT_FALSE(Loads(doc, past));
    EXPECT_FALSE(Loads(doc, huge));
}

TEST(CPDFFunctionTest, StitchingSegmentsAndEncode) {
    struct Case {
        const char* name;
        const char* encode;
        double input;
        std::vector<double> expected;
    };
    // Each half of the Domain is stretched over 0 to 1 before its sub-function runs. Input 0.25
    // becomes 0.5 and gives 1 on the ramp from 0 to 2; input 0.75 becomes 0.5 and gives 15 on the
    // ramp from 10 to 20. With the Encode pairs reversed, input 0 becomes 1 and gives 2.
    const Case cases[] = {
        {"FirstSegment", "[0 1 0 1]", 0.25, {1}},
        {"BoundGoesToSecond", "[0 1 0 1]", 0.5, {10}},
        {"InsideSecond", "[0 1 0 1]", 0.75, {15}},
        {"DomainEndIsLast", "[0 1 0 1]", 1.0, {20}},
        {"BelowDomainNoOutputs", "[0 1 0 1]", -0.1, {}},
        {"AboveDomainNoOutputs", "[0 1 0 1]", 1.1, {}},
        {"ReversedEncode", "[1 0 1 0]", 0.0, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColourTestDocument doc;
        // Sub-function 1 is direct; 2 is a reference, to read both forms.
        const int second =
            AddFunction(doc, {"/FunctionType 2 /Domain [0 1] /C0 [10] /C1 [20] /N 1", ""});
        const int number = AddFunction(
            doc, {"/FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode " + std::string(c.encode) +
                      " /Functions [<< /FunctionType 2 /Domain [0 1] /C1 [2] /N 1 >> " +
                      std::to_string(second) + " 0 R]",
                  ""});
        doc.Open();
        ExpectOutputs(EvaluateFunction(doc, number, {c.input}), c.expected);
    }
}

TEST(CPDFFunctionTest, StitchingRefusesCyclesAndDeepNesting) {
    ColourTestDocument doc;
    doc.limits.maxFunctionNesting = 3;
    const std::string leaf = "<< /FunctionType 2 /Domain [0 1] /N 1 >>";
    // Empty Bounds leave one segment over the whole Domain, so each wrap adds one level of
    // stitching and nothing else.
    auto wrap = [](const std::string& inner) {
        return "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [" + inner +
               "] >>";
    };
    // The object is added empty first, because its number must be known before its body can refer
    // to it.
    const int self = doc.Builder().AddObject("");
    doc.Builder().SetObject(self, wrap(std::to_string(self) + " 0 R"));
    // Three stitching levels around a leaf load under a limit of 3 and four do not, so the type 2
    // leaf does not use up a level.
    const int threeDeep = doc.Builder().AddObject(wrap(wrap(wrap(leaf))));
    const int fourDeep = doc.Builder().AddObject(wrap(wrap(wrap(wrap(leaf)))));
    doc.Open();
    EXPECT_FALSE(Loads(doc, self));
    EXPECT_TRUE(Loads(doc, threeDeep));
    EXPECT_FALSE(Loads(doc, fourDeep));
}

} // namespace
} // namespace Vantrel::QST
