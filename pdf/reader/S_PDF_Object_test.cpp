/*
 * Checks the node record for parsed PDF values: how it is cleared, freed, copied, searched and
 * read as a number. Two builders supply the data, one making a single node from a kind and a text,
 * the other an array of equal number nodes. The cases share no state, so they can run in any
 * order. The freeing case proves itself by finishing, and the last case compares number reading
 * bit for bit with the standard library.
 */
#include "pdf/reader/S_PDF_Object.h"

#include <charconv>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

std::unique_ptr<S_PDF_Object> Node(PdfType type, std::string_view text) {
    return std::make_unique<S_PDF_Object>(type, text);
}

// Keeps a pointer to the empty link at the end of the chain, so adding an element costs the same
// however long the chain is. AppendChild walks the chain on each call, which for 200,000 elements
// would mean billions of steps.
std::unique_ptr<S_PDF_Object> LongChain(int count) {
    auto array = std::make_unique<S_PDF_Object>();
    array->type = PdfType::Array;
    std::unique_ptr<S_PDF_Object>* tail = &array->firstChild;
    for (int i = 0; i < count; ++i) {
        *tail = Node(PdfType::Number, "1");
        tail = &(*tail)->next;
    }
    return array;
}

TEST(SPDFObjectTest, NewNodeIsClearedDirectValue) {
    S_PDF_Object node;
    EXPECT_EQ(node.type, PdfType::None);
    EXPECT_EQ(node.length, -1);
    EXPECT_EQ(node.objectNumber, -1);
    EXPECT_EQ(node.generation, -1);
    EXPECT_FALSE(node.next || node.firstChild || node.entries);
}

TEST(SPDFObjectTest, LongAndDeepChainsAreFreedWithoutRecursion) {
    // With one nested destructor call per element, a chain this long would be likely to exhaust
    // the stack, so a return to recursion shows up as a crash and not as a failed expectation.
    auto array = LongChain(200'000);
    array->Clear();
    EXPECT_FALSE(array->firstChild);

    // A deep tree too: each array holds the next one as its only element.
    auto root = std::make_unique<S_PDF_Object>();
    S_PDF_Object* cursor = root.get();
    for (int i = 0; i < 200'000; ++i) {
        cursor->type = PdfType::Array;
        cursor->firstChild = std::make_unique<S_PDF_Object>();
        cursor = cursor->firstChild.get();
    }
    // Nothing is expected after this line: coming back from it is the check. The cursor dangles
    // from here on.
    root.reset();
}

TEST(SPDFObjectTest, ClearKeepsIdentity) {
    S_PDF_Object node(PdfType::Number, "12");
    node.objectNumber = 4;
    node.generation = 1;
    // The numbers set above must survive, because a cleared node is meant to be read into again.
    node.Clear();
    EXPECT_EQ(node.type, PdfType::None);
    EXPECT_EQ(node.length, -1);
    EXPECT_EQ(node.objectNumber, 4);
    EXPECT_EQ(node.generation, 1);
}

TEST(SPDFObjectTest, DeletingAnElementDeletesTheElementsAfterIt) {
    auto array = LongChain(5);
    S_PDF_Object* second = array->firstChild->next.get();
    second->next.reset(); // drops the third element and with it the fourth and fifth
    EXPECT_EQ(array->ChildCount(), 2U);
}

TEST(SPDFObjectTest, CopyIsIndependentAndIncludesFollowingSiblings) {
    auto dict = std::make_unique<S_PDF_Object>();
    dict->type = PdfType::Dictionary;
    dict->AppendEntry(Node(PdfType::Name, "S"), Node(PdfType::String, "hello"));
    auto inner = LongChain(3);
    dict->AppendEntry(Node(PdfType::Name, "A"), std::move(inner));

    S_PDF_Object copy;
    copy.CopyFrom(dict.get());
    // The source is destroyed before the copy is read, so a copy that still pointed into it could
    // not pass by luck.
    dict.reset();
    ASSERT_NE(copy.Lookup("S"), nullptr);
    EXPECT_EQ(copy.Lookup("S")->Text(), "hello");
    EXPECT_EQ(copy.Lookup("S")->length, 5);
    EXPECT_EQ(copy.Lookup("A")->ChildCount(), 3U);

    auto array = LongChain(4);
    S_PDF_Object fromSecond;
    fromSecond.CopyFrom(array->firstChild->next.get());
    EXPECT_EQ(fromSecond.next->next->next, nullptr); // itself plus the two after it

    // Starts with a value, so that copying from null is seen to clear the node and not just to
    // leave it alone.
    S_PDF_Object empty(PdfType::Number, "3");
    empty.CopyFrom(nullptr);
    EXPECT_EQ(empty.type, PdfType::None);
    EXPECT_TRUE(empty.bytes.empty());
}

TEST(SPDFObjectTest, LookupFindsTheFirstOfRepeatedKeysOnlyInDictionaries) {
    S_PDF_Object stream;
    stream.type = PdfType::Stream;
    stream.AppendEntry(Node(PdfType::Name, "Filter"), Node(PdfType::Name, "FlateDecode"));
    stream.AppendEntry(Node(PdfType::Name, "Length"), Node(PdfType::Number, "10"));
    stream.AppendEntry(Node(PdfType::Name, "Length"), Node(PdfType::Number, "20"));
    ASSERT_NE(stream.Lookup("Length"), nullptr);
    EXPECT_EQ(stream.Lookup("Length")->Text(), "10");
    // Keys match by exact case, so the lower-case spelling finds nothing.
    EXPECT_EQ(stream.Lookup("length"), nullptr);

    auto array = LongChain(1);
    EXPECT_EQ(array->Lookup("Length"), nullptr);
}

TEST(SPDFObjectTest, GetNumberAndGetInteger) {
    struct Case {
        std::string_view text;
        double number;
        std::optional<std::int64_t> integer;
    };
    // The two readings differ on purpose. "7e3" gives 7 as a number because reading stops at the
    // letter, but no integer because text is left over. Twenty nines overflow 64 bits, so only the
    // floating-point reading has a value.
    const Case cases[] = {
        {"12", 12, 12},
        {"-3.75", -3.75, std::nullopt},
        {".5", 0.5, std::nullopt},
        {"7e3", 7, std::nullopt},
        {"+4", 4, 4},
        {"-.5", -0.5, std::nullopt},
        {"", 0, std::nullopt},
        {"1.2.3", 1.2, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        S_PDF_Object node(PdfType::Number, c.text);
        EXPECT_DOUBLE_EQ(node.GetNumber(), c.number);
        EXPECT_EQ(node.GetInteger(), c.integer);
    }
}

// Plain decimals are read by a shortcut; every one must give the bits that from_chars gives.
TEST(SPDFObjectTest, DecimalsReadAsFromCharsReadsThem) {
    // The sign is taken off by hand because from_chars accepts no leading plus. Putting the minus
    // back at the end turns "-0.0" into negative zero, and "-." too, since a failed from_chars
    // leaves the value at 0.0.
    const auto reference = [](std::string_view text) {
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
        return negative ? -value : value;
    };
    std::vector<std::string> texts{"0.1",
                                   "0.3",
                                   "747.5",
                                   "-0.0",
                                   "123456789012.345",
                                   "999999999999999.",
                                   ".000000000000001",
                                   "1.7976931348623157",
                                   "9007199254740993.",
                                   "0.1234567890123456",
                                   "12.34.5",
                                   "1..2",
                                   "-.",
                                   ".",
                                   "+1.5",
                                   "1.5x",
                                   "0.0000000000000000001"};
    // A fixed sequence of decimals of every length and point position the shortcut takes, and
    // one digit beyond.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each run and a
        // failure can be repeated.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top four bits give 0 to 15, hence 1 to 16 digits.
        const auto digits = static_cast<std::size_t>(1 + (state >> 60));
        std::string text = std::to_string(state >> 8).substr(0, digits);
        // The point may land before the first digit or after the last: "123" can become ".123",
        // "1.23", "12.3" or "123.".
        text.insert((state >> 40) % (text.size() + 1), 1, '.');
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const S_PDF_Object node(PdfType::Number, text);
        const double expected = reference(text);
        const double got = node.GetNumber();
        // Comparing bytes tells 0.0 from -0.0, which the == operator holds equal.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " against " << expected;
    }
}

} // namespace
} // namespace Vantrel::QST
