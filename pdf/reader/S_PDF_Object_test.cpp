#include "pdf/reader/S_PDF_Object.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

std::unique_ptr<S_PDF_Object> Node(PdfType type, std::string_view text) {
    return std::make_unique<S_PDF_Object>(type, text);
}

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
    root.reset();
}

TEST(SPDFObjectTest, ClearKeepsIdentity) {
    S_PDF_Object node(PdfType::Number, "12");
    node.objectNumber = 4;
    node.generation = 1;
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
    dict.reset();
    ASSERT_NE(copy.Lookup("S"), nullptr);
    EXPECT_EQ(copy.Lookup("S")->Text(), "hello");
    EXPECT_EQ(copy.Lookup("S")->length, 5);
    EXPECT_EQ(copy.Lookup("A")->ChildCount(), 3U);

    auto array = LongChain(4);
    S_PDF_Object fromSecond;
    fromSecond.CopyFrom(array->firstChild->next.get());
    EXPECT_EQ(fromSecond.next->next->next, nullptr); // itself plus the two after it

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

} // namespace
} // namespace Vantrel::QST
