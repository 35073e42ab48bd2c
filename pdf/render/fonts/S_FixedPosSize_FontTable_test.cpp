#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<S_FixedPosSize_Font> MappedFont(std::u16string face, std::u16string second = {}) {
    auto font = std::make_unique<S_FixedPosSize_Font>();
    font->kind = Vantrel::QST::FontKind::TrueType;
    font->mapped = true;
    font->faceName = std::move(face);
    font->secondFaceName = std::move(second);
    return font;
}

TEST(SFixedPosSizeFontTableTest, IdsBySizeColourAndFace) {
    S_FixedPosSize_FontTable table;
    const auto arial = MappedFont(u"Arial", u"Liberation Sans");
    const std::int32_t first = table.FindOrAdd(u'a', 12.0, 0xFF000000, arial.get());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(table.FindOrAdd(u'b', 12.0, 0xFF000000, arial.get()), first);
    EXPECT_EQ(table.FindOrAdd(u'b', 0.5, 0xFF000000, arial.get()), first)
        << "tiny sizes take the last size";
    EXPECT_EQ(table.FindOrAdd(u'b', 12.0, 0xFFFF0000, arial.get()), 2)
        << "colour is part of the id";
    EXPECT_EQ(table.Find(1)->secondFaceName, u"Liberation Sans");

    S_FixedPosSize_Font unmapped;
    unmapped.kind = Vantrel::QST::FontKind::Type1;
    unmapped.italic = true;
    EXPECT_EQ(table.Find(table.FindOrAdd(u'x', 10.0, 0, &unmapped))->faceName,
              u"Times New Roman Italic");

    S_FixedPosSize_Font type3;
    type3.kind = Vantrel::QST::FontKind::Type3;
    EXPECT_EQ(table.Find(table.FindOrAdd(u'x', 30.0, 0, &type3))->size, 8.0);

    const auto wide = MappedFont(u"Arial Unicode MS");
    EXPECT_EQ(table.Find(table.FindOrAdd(u'\u2018', 10.0, 0, wide.get()))->faceName, u"Arial");
    EXPECT_EQ(table.Find(table.FindOrAdd(u'q', 10.0, 0, wide.get()))->faceName,
              u"Arial Unicode MS");
}

TEST(SFixedPosSizeFontTableTest, MarkedVariantsAndSameFace) {
    S_FixedPosSize_FontTable table;
    EXPECT_EQ(table.FindOrAddMarked(7), 7) << "an empty table gives the id back";
    const auto arial = MappedFont(u"Arial");
    const std::int32_t plain = table.FindOrAdd(u'a', 12.0, 0, arial.get());
    const std::int32_t larger = table.FindOrAdd(u'a', 14.0, 0, arial.get());
    const std::int32_t marked = table.FindOrAddMarked(plain);
    EXPECT_NE(marked, plain);
    EXPECT_EQ(table.FindOrAddMarked(plain), marked);
    EXPECT_EQ(table.Find(marked)->mark, 1);
    EXPECT_EQ(table.FindOrAddMarked(99), 99);
    EXPECT_EQ(table.FindSameFace(*table.Find(larger))->id, plain);
}

TEST(SFixedPosSizeFontTableTest, OverlongFaceNamesAreCut) {
    S_FixedPosSize_FontTable table;
    const auto font = MappedFont(std::u16string(200, u'x'));
    EXPECT_EQ(table.Find(table.FindOrAdd(u'a', 12.0, 0, font.get()))->faceName.size(), 63u);
}

} // namespace
