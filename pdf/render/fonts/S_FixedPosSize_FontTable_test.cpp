/*
 * Checks which id and entry each lookup gives, using font records built in memory. Ids are handed
 * out in order of first use, so the expected numbers depend on the order of the calls within a
 * test. Several tests change one record between lookups, or switch between records, to show that
 * the remembered last answer never replaces the right one.
 */
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// Marked as mapped so that the table uses the record's own face name and not the Times New Roman
// fallback.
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
    // A different character gives the same id, since only single quotes in one particular face
    // affect the key.
    EXPECT_EQ(table.FindOrAdd(u'b', 12.0, 0xFF000000, arial.get()), first);
    // 0.5 is below 1.0, so the 12.0 of the call before is used and the first entry is found again.
    EXPECT_EQ(table.FindOrAdd(u'b', 0.5, 0xFF000000, arial.get()), first)
        << "tiny sizes take the last size";
    EXPECT_EQ(table.FindOrAdd(u'b', 12.0, 0xFFFF0000, arial.get()), 2)
        << "colour is part of the id";
    EXPECT_EQ(table.Find(1)->secondFaceName, u"Liberation Sans");

    // The mapped flag is left at its default, and the expected fallback name relies on that being
    // false.
    S_FixedPosSize_Font unmapped;
    unmapped.kind = Vantrel::QST::FontKind::Type1;
    unmapped.italic = true;
    EXPECT_EQ(table.Find(table.FindOrAdd(u'x', 10.0, 0, &unmapped))->faceName,
              u"Times New Roman Italic");

    S_FixedPosSize_Font type3;
    type3.kind = Vantrel::QST::FontKind::Type3;
    EXPECT_EQ(table.Find(table.FindOrAdd(u'x', 30.0, 0, &type3))->size, 8.0);

    const auto wide = MappedFont(u"Arial Unicode MS");
    // The quote and the letter come from the same record at the same size, yet end up in two
    // entries with different faces.
    EXPECT_EQ(table.Find(table.FindOrAdd(u'\u2018', 10.0, 0, wide.get()))->faceName, u"Arial");
    EXPECT_EQ(table.Find(table.FindOrAdd(u'q', 10.0, 0, wide.get()))->faceName,
              u"Arial Unicode MS");
}

// The entries are numbered 1 for size 12, 2 for size 14 and 3 for the marked copy of the first.
TEST(SFixedPosSizeFontTableTest, MarkedVariantsAndSameFace) {
    S_FixedPosSize_FontTable table;
    EXPECT_EQ(table.FindOrAddMarked(7), 7) << "an empty table gives the id back";
    const auto arial = MappedFont(u"Arial");
    const std::int32_t plain = table.FindOrAdd(u'a', 12.0, 0, arial.get());
    const std::int32_t larger = table.FindOrAdd(u'a', 14.0, 0, arial.get());
    const std::int32_t marked = table.FindOrAddMarked(plain);
    EXPECT_NE(marked, plain);
    // The second request finds the marked key made by the first, so no further entry is added.
    EXPECT_EQ(table.FindOrAddMarked(plain), marked);
    EXPECT_EQ(table.Find(marked)->mark, 1);
    EXPECT_EQ(table.FindOrAddMarked(99), 99);
    // All three entries share the face Arial, and the one registered first is given back.
    EXPECT_EQ(table.FindSameFace(*table.Find(larger))->id, plain);
}

TEST(SFixedPosSizeFontTableTest, OverlongFaceNamesAreCut) {
    S_FixedPosSize_FontTable table;
    const auto font = MappedFont(std::u16string(200, u'x'));
    // The 200 characters are cut to 63 before the key is built, so the entry carries the short
    // name.
    EXPECT_EQ(table.Find(table.FindOrAdd(u'a', 12.0, 0, font.get()))->faceName.size(), 63u);
}

} // namespace

namespace {

// One call of a sequence: the record is changed first, then looked up.
struct LookupStep {
    const char* name;
    // Applied to the one record shared by all steps, so changes add up until a later step undoes
    // them. A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(S_FixedPosSize_Font&);
    char16_t code;
    double size;
    // Counts distinct keys in order of first appearance, so a step inserted with a new key shifts
    // the later new ids.
    std::int32_t expectedId;
    std::u16string_view expectedFace;
};

// For steps that vary only the character or the size.
void Keep(S_FixedPosSize_Font&) {}

// The mark set in the fourth id's step stays on through the Type3 step. That step gets id 7
// although its face equals the one before, because its size becomes 8.0 instead of 12.0. The quote
// in the wide face returns to id 1: Arial, 12.0, no mark and the same colour make the very first
// key.
const LookupStep kRecordChanges[] = {
    {"First", Keep, u'a', 12.0, 1, u"Arial"},
    {"Again", Keep, u'b', 12.0, 1, u"Arial"},
    {"OtherSize", Keep, u'b', 13.0, 2, u"Arial"},
    {"BackToFirstSize", Keep, u'b', 12.0, 1, u"Arial"},
    {"FaceRenamed", [](S_FixedPosSize_Font& f) { f.faceName = u"Courier New"; }, u'c', 12.0, 3,
     u"Courier New"},
    {"Marked", [](S_FixedPosSize_Font& f) { f.mark = 1; }, u'c', 12.0, 4, u"Courier New"},
    {"Unmapped", [](S_FixedPosSize_Font& f) { f.mapped = false; }, u'c', 12.0, 5,
     u"Times New Roman"},
    {"Italic", [](S_FixedPosSize_Font& f) { f.italic = true; }, u'c', 12.0, 6,
     u"Times New Roman Italic"},
    {"Type3", [](S_FixedPosSize_Font& f) { f.kind = Vantrel::QST::FontKind::Type3; }, u'c', 12.0, 7,
     u"Times New Roman Italic"},
    {"Restored",
     [](S_FixedPosSize_Font& f) {
         // All four changed fields and the name go back, so the key equals the first step's and id
         // 1 is found through the map.
         f.kind = Vantrel::QST::FontKind::TrueType;
         f.mapped = true;
         f.italic = false;
         f.mark = 0;
         f.faceName = u"Arial";
     },
     u'd', 12.0, 1, u"Arial"},
    {"WideFace", [](S_FixedPosSize_Font& f) { f.faceName = u"Arial Unicode MS"; }, u'd', 12.0, 8,
     u"Arial Unicode MS"},
    {"WideFaceQuote", Keep, u'\u2019', 12.0, 1, u"Arial"},
    {"WideFaceAfterQuote", Keep, u'e', 12.0, 8, u"Arial Unicode MS"},
    {"TinySizeTakesLast", Keep, u'e', 0.5, 8, u"Arial Unicode MS"},
};

TEST(SFixedPosSizeFontTableTest, RepeatedLookupsFollowChangesOfTheRecord) {
    S_FixedPosSize_FontTable table;
    const auto font = MappedFont(u"Arial");
    for (const LookupStep& step : kRecordChanges) {
        SCOPED_TRACE(step.name);
        step.change(*font);
        const std::int32_t id = table.FindOrAdd(step.code, step.size, 0xFF000000, font.get());
        EXPECT_EQ(id, step.expectedId);
        // Stops the test on null, because the next line dereferences the result.
        ASSERT_NE(table.Find(id), nullptr);
        EXPECT_EQ(table.Find(id)->faceName, step.expectedFace);
    }
}

// The four starting keys differ in face, in colour, or in having no record at all, which gives ids
// 1 to 4.
TEST(SFixedPosSizeFontTableTest, AlternatingRecordsAndColoursKeepTheirIds) {
    S_FixedPosSize_FontTable table;
    const auto arial = MappedFont(u"Arial");
    const auto courier = MappedFont(u"Courier New");
    const std::int32_t a = table.FindOrAdd(u'a', 10.0, 0, arial.get());
    const std::int32_t c = table.FindOrAdd(u'a', 10.0, 0, courier.get());
    const std::int32_t red = table.FindOrAdd(u'a', 10.0, 0xFFFF0000, courier.get());
    const std::int32_t none = table.FindOrAdd(u'a', 10.0, 0, nullptr);
    EXPECT_EQ((std::vector<std::int32_t>{a, c, red, none}),
              (std::vector<std::int32_t>{1, 2, 3, 4}));
    // Where a call is repeated at once, the first is answered by the map and the second by the
    // remembered answer; both must agree.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(table.FindOrAdd(u'b', 10.0, 0, arial.get()), a);
        EXPECT_EQ(table.FindOrAdd(u'b', 10.0, 0, arial.get()), a);
        EXPECT_EQ(table.FindOrAdd(u'b', 10.0, 0, courier.get()), c);
        EXPECT_EQ(table.FindOrAdd(u'b', 10.0, 0xFFFF0000, courier.get()), red);
        EXPECT_EQ(table.FindOrAdd(u'b', 10.0, 0, nullptr), none);
        EXPECT_EQ(table.FindOrAdd(u'b', 10.0, 0, nullptr), none);
    }
    // A record in the place of a freed one (here: the same object renamed) is not taken for the
    // old one.
    arial->faceName = u"Verdana";
    EXPECT_EQ(table.Find(table.FindOrAdd(u'b', 10.0, 0, arial.get()))->faceName, u"Verdana");
    // The four starting entries and Verdana; the repeated lookups in the rounds added none.
    EXPECT_EQ(table.Entries().size(), 5u);
    for (const S_FixedPosSize_FontTableEntry& entry : table.Entries()) {
        // Compares addresses, so the id index must point at the stored entries themselves and not
        // at copies.
        EXPECT_EQ(table.Find(entry.id), &entry);
    }
    // Valid ids are 1 to 5 here, so 0 and 6 are the nearest ones outside on either side.
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(6), nullptr);
}

} // namespace

} // namespace Vantrel::QST
