/*
 * Checks when the cache goes back to its catalog and which faces end up sharing one copy of bytes.
 * A stub catalog counts its reads and gives each face its file's path as content, so a wrong file
 * shows up as wrong text. Hits and misses are told apart by the read count, and sharing by
 * comparing the returned pointers. The cache holds bytes weakly, so a test that expects sharing
 * keeps the earlier result in a local.
 */
#include "pdf/render/fonts/FaceDataCache.h"

#include "platform/fonts/FontError.h"

#include <gtest/gtest.h>
#include <map>

namespace Vantrel::QST {
namespace {

using Platform::Fonts::FaceData;
using Platform::Fonts::FontError;
using Platform::Fonts::InstalledFace;

// Names map to files of a few bytes each (the file's name as its content); reads are counted.
class CountingCatalog final : public Platform::Fonts::FontCatalog {
  public:
    std::vector<InstalledFace> Faces() const override { return {}; }
    FaceData ReadFaceData(std::u16string_view faceName) const override {
        // Counted before the lookup, so a name that is not found counts as a read too.
        ++reads;
        const auto found = files.find(std::u16string(faceName));
        if (found == files.end()) {
            throw FontError("no such face");
        }
        InstalledFace face;
        face.file = found->second.first;
        face.faceIndex = found->second.second;
        const std::string content = face.file.string();
        return {Platform::Fonts::FontFileBytes(
                    std::vector<std::uint8_t>(content.begin(), content.end())),
                face};
    }
    std::vector<std::uint8_t> ReadDingbatsFace() const override {
        ++reads;
        return {'d'};
    }

    // Open to the tests, which add names of their own. The pairs cover two names for one file, two
    // members of one collection (indexes 1 and 2), and two faces whose path is empty.
    std::map<std::u16string, std::pair<std::string, std::int32_t>> files{
        {u"Arial", {"/fonts/sans.ttf", 0}},
        {u"Helvetica", {"/fonts/sans.ttf", 0}},
        {u"Times New Roman", {"/fonts/serif.ttf", 0}},
        {u"Mincho", {"/fonts/cjk.ttc", 1}},
        {u"Gothic", {"/fonts/cjk.ttc", 2}},
        {u"Nameless", {"", 0}},
        {u"Also Nameless", {"", 0}}};
    // Mutable because the overridden read functions are const.
    mutable int reads = 0;
};

std::string Text(const SharedFontBytes& bytes) {
    return bytes ? std::string(bytes->Bytes().begin(), bytes->Bytes().end()) : std::string();
}

TEST(FaceDataCacheTest, NameIsReadOnceWhileItsBytesAreHeld) {
    CountingCatalog catalog;
    FaceDataCache cache(catalog);
    const FaceDataCache::S_SharedFace first = cache.Face(u"Arial");
    const FaceDataCache::S_SharedFace again = cache.Face(u"Arial");
    EXPECT_EQ(catalog.reads, 1);
    EXPECT_EQ(first.bytes, again.bytes);
    EXPECT_EQ(Text(first.bytes), "/fonts/sans.ttf");
    const SharedFontBytes dingbats = cache.Dingbats();
    EXPECT_EQ(cache.Dingbats(), dingbats);
    // One read for Arial and one for the dingbat face, whose second request was served from the
    // first.
    EXPECT_EQ(catalog.reads, 2);
}

TEST(FaceDataCacheTest, FacesShareBytesOnlyWhenTheirFileIsTheSame) {
    CountingCatalog catalog;
    FaceDataCache cache(catalog);
    const auto arial = cache.Face(u"Arial");
    const auto helvetica = cache.Face(u"Helvetica");
    const auto times = cache.Face(u"Times New Roman");
    EXPECT_EQ(arial.bytes, helvetica.bytes) << "two names, one file";
    EXPECT_NE(arial.bytes, times.bytes);
    EXPECT_EQ(Text(times.bytes), "/fonts/serif.ttf");

    const auto mincho = cache.Face(u"Mincho");
    const auto gothic = cache.Face(u"Gothic");
    EXPECT_EQ(mincho.bytes, gothic.bytes) << "members of one collection";
    EXPECT_EQ(mincho.faceIndex, 1);
    EXPECT_EQ(gothic.faceIndex, 2);
    EXPECT_EQ(cache.Face(u"Gothic").faceIndex, 2);

    // Kept in a local so that its bytes stay alive, and their address cannot be taken again by the
    // second face's bytes.
    const auto nameless = cache.Face(u"Nameless");
    EXPECT_NE(nameless.bytes, cache.Face(u"Also Nameless").bytes)
        << "without a file nothing says they are the same";
}

TEST(FaceDataCacheTest, BytesNobodyHoldsAreReadAgain) {
    CountingCatalog catalog;
    FaceDataCache cache(catalog);
    (void)cache.Face(u"Arial");
    // The result of the call before was dropped at the end of its statement, so the remembered
    // entry has expired and this call has to read.
    EXPECT_EQ(Text(cache.Face(u"Arial").bytes), "/fonts/sans.ttf");
    EXPECT_EQ(catalog.reads, 2) << "the cache holds no bytes of its own";
}

TEST(FaceDataCacheTest, ErrorsPassThroughAndAreNotKept) {
    CountingCatalog catalog;
    FaceDataCache cache(catalog);
    EXPECT_THROW((void)cache.Face(u"Missing"), FontError);
    // The name becomes known only after the failure; a remembered failure would make the next call
    // throw again.
    catalog.files[u"Missing"] = {"/fonts/late.ttf", 0};
    EXPECT_EQ(Text(cache.Face(u"Missing").bytes), "/fonts/late.ttf");
}

TEST(FaceDataCacheTest, ManyNamesStayWithinTheBound) {
    CountingCatalog catalog;
    // With <= the loop makes 257 names, Face0 to Face256, one more than the bound.
    for (std::size_t i = 0; i <= FaceDataCache::kMaxEntries; ++i) {
        const std::string name = "Face" + std::to_string(i);
        catalog.files[std::u16string(name.begin(), name.end())] = {"/fonts/" + name, 0};
    }
    FaceDataCache cache(catalog);
    // Owning all the bytes keeps every entry from expiring, so dropping expired entries cannot
    // make room.
    std::vector<SharedFontBytes> held;
    for (std::size_t i = 0; i <= FaceDataCache::kMaxEntries; ++i) {
        const std::string name = "Face" + std::to_string(i);
        held.push_back(cache.Face(std::u16string(name.begin(), name.end())).bytes);
        EXPECT_EQ(Text(held.back()), "/fonts/" + name);
    }
    // Every entry was held when the bound was passed, so all were forgotten: the first name is
    // read again, and its bytes are still right.
    const int reads = catalog.reads;
    EXPECT_EQ(Text(cache.Face(u"Face0").bytes), "/fonts/Face0");
    EXPECT_EQ(catalog.reads, reads + 1);
    // Face256 was stored after the others had been dropped, so only Face0 costs a new read.
    EXPECT_EQ(Text(cache.Face(u"Face256").bytes), "/fonts/Face256");
    EXPECT_EQ(catalog.reads, reads + 1) << "the newest entry is kept";
}

} // namespace
} // namespace Vantrel::QST
