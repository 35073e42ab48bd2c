// Feeds arbitrary glyph streams through a page's text-item building: reading order, the
// character grid, the glyph sink and the end-of-page passes. Each 12-byte record is one glyph:
// code, x, y, width and height on a coarse grid (so glyphs meet, overlap and share lines), a
// font, an angle (and a right-to-left script) and a colour. Built with assertions on, so the sink's
// kept walks are checked against full walks on every glyph.
#include "convert/model/C_TextItemBuilder.h"
#include "convert/model/GlyphReadingOrder.h"
#include "convert/model/S_FixedPosSize_GlyphList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/testing/TestDocument.h"
#include "convert/model/testing/TestPage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using Vantrel::QST::AddDrawnGlyph;
using Vantrel::QST::C_TextItemBuilder;
using Vantrel::QST::OrderGlyphsForReading;
using Vantrel::QST::S_FixedPosSize_Font;
using Vantrel::QST::S_FixedPosSize_GlyphList;
using Vantrel::QST::S_FixedPosSize_PageContent;
using Vantrel::Testing::TestPage;

constexpr std::size_t kRecordBytes = 12;
constexpr std::size_t kMaxGlyphs = 20000;
// Codes that steer the sink's special cases: blanks, dots and stars for leaders, digits and
// signs for numbers, accents, ligatures, underscores, brackets and address characters.
constexpr std::array<char16_t, 32> kCodes = {
    u' ',      u'.',      u'*', u'_',      u'0',      u'7',  u',',      u'-',
    u'(',      u')',      u'$', u'\u20AC', u'a',      u'e',  u'w',      u'h',
    u't',      u'p',      u':', u'/',      u'\u00B4', u'`',  u'^',      u'\u00A8',
    u'\uFB01', u'\uFB03', u'I', u'l',      u'\u00A0', u'\t', u'\u2013', u'%'};

// Right-to-left letters (Hebrew, Arabic) taken instead when
// bit 3 of the angle byte is set, so that lines of mixed directions reach the logical-order
// pass.
constexpr std::array<char16_t, 4> kRightToLeftCodes = {u'\u05D0', u'\u05E9', u'\u0627', u'\u0644'};

float Coordinate(std::uint8_t high, std::uint8_t low) {
    return static_cast<float>((high << 8U) | low) / 64.0F;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Vantrel::Testing::TestDocument document;
    TestPage page;
    page.width = 612;
    page.height = 792;
    S_FixedPosSize_PageContent content{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, &page};
    std::array<S_FixedPosSize_Font*, 3> fonts = {document.Fonts().MakeFont(u"Times New Roman"),
                                                 document.Fonts().MakeFont(u"Courier New"),
                                                 document.Fonts().MakeFont(u"Symbol")};
    S_FixedPosSize_GlyphList glyphs;
    for (std::size_t at = 0; at + kRecordBytes <= bytes.size() && glyphs.Size() < kMaxGlyphs;
         at += kRecordBytes) {
        const std::span<const std::uint8_t> r = bytes.subspan(at, kRecordBytes);
        const std::int32_t angle = (r[10] & 0x7U) == 0 ? 0 : (r[10] & 0x7U) * 45;
        const char16_t code = (r[10] & 0x8U) != 0
                                  ? kRightToLeftCodes[r[0] % kRightToLeftCodes.size()]
                                  : kCodes[r[0] % kCodes.size()];
        (void)AddDrawnGlyph(
            static_cast<std::int32_t>(glyphs.Size() + 1), glyphs, fonts[r[9] % fonts.size()], code,
            Coordinate(r[1], r[2]), Coordinate(r[3], r[4]), static_cast<float>(r[5]) / 16.0F,
            static_cast<float>(r[6]) / 4.0F, r[11] < 0xF0 ? 0xFF000000U : 0xFFFF0000U, angle);
    }
    OrderGlyphsForReading(glyphs);
    C_TextItemBuilder builder;
    builder.BeginPage(content, page.width, page.height, glyphs);
    for (auto it = glyphs.glyphs.begin(); it != glyphs.glyphs.end(); ++it) {
        const auto following = std::next(it);
        builder.AddGlyph(content, *it, builder.FollowsGap(it->x, it->y),
                         following == glyphs.glyphs.end() ? u'\0' : following->code);
    }
    builder.EndPage(content);
    return 0;
}
