#include "convert/model/C_GlyphSink.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/GlyphCodes.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_OpaqueRegion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Vantrel::QST {

namespace {

// Regions and pictures looked at for one glyph. Pages paint their text after the fills that lie
// beneath it; the regions painted after a glyph are the last few, and a page with more pictures
// than this over one glyph is not a real page.
constexpr std::size_t kMaxCoverScan = 5000;

// Face names are kept to what the font table stores.
constexpr std::size_t kMaxFaceName = 64;

// The font table gives these codes an entry of their own face in some fonts.
bool IsSingleQuoteCode(char16_t code) {
    return code >= u'\u2018' && code <= u'\u201B';
}

bool IsSymbolFace(std::u16string_view face) {
    return face == u"Symbol" || face.find(u"Wingdings") != std::u16string_view::npos;
}

// The codes some face draws in place of another; the face is looked at only for these.
constexpr bool MayBeFaceSubstituted(char16_t code) {
    return code == u'\u201C' || code == u'\u201D' || code == u'\uFFFD' || code == u'\u2002' ||
           code == u'\u2029';
}

// The code a face draws in place of the one it names.
char16_t FaceSubstitute(char16_t code, std::u16string_view face) {
    switch (code) {
    case u'\u201C':
    case u'\u201D':
        return face == u"Arial Unicode MS" ? u'"' : code;
    case u'\uFFFD':
        return face == u"Arial" ? u'.' : code;
    case u'\u2002':
        return face.find(u"Arial Unicode MS") != std::u16string_view::npos ? u' ' : code;
    case u'\u2029':
        return face == u"Calibri" ? u' ' : code;
    default:
        return code;
    }
}

} // namespace

std::int32_t TruncatedSize(double size) {
    if (!std::isfinite(size)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(size, -1.0e9, 1.0e9));
}

C_GlyphSink::C_GlyphSink(S_FixedPosSize_PageContent& content, const S_SinkGlyph& glyph)
    : content(content), glyph(glyph),
      fonts(content.document != nullptr ? content.document->fontTable.get() : nullptr),
      options(content.document != nullptr ? content.document->options : g_conversionOptions) {}

void C_GlyphSink::Run() {
    RunSteps();
    if (!keepsWalkCache) {
        content.sinkWalkCache.Invalidate();
    }
}

void C_GlyphSink::RunSteps() {
    // The outcomes marked unlikely are rare in drawn text. Kept out of the common path, they
    // leave the compiler room to inline its small tests into this function, which every glyph runs.
    // The early returns change no item: the walks kept for the current run stay right.
    keepsWalkCache = true;
    if (IsDroppedEarly()) [[unlikely]] {
        return;
    }
    LookUpFont();
    SubstituteCodes();
    if (glyph.code == u'_' && content.lastCode == u'_' && content.underscoreRun != 0) [[unlikely]] {
        return; // one more underscore of a run that already underlined its text
    }
    content.lastCode = glyph.code;
    content.underscoreRun = 0;
    CorrectWidth();
    if (SplitsLigature()) [[unlikely]] {
        return; // each letter went through the sink on its own
    }
    if (glyph.code == u'\n' || glyph.code == u'\r') [[unlikely]] {
        return;
    }
    keepsWalkCache = false;
    if (glyph.graphic != 0) [[unlikely]] {
        AddPicture();
        return;
    }
    if (IsCoveredLater()) [[unlikely]] {
        keepsWalkCache = true;
        return;
    }
    // Text after a picture goes to a fresh empty item that takes the picture's place as current;
    // the glyph then lands in it like the first glyph of any new item, after the overstrike scan
    // has looked for text under it.
    if (content.current != nullptr && content.current->isGraphic != 0 &&
        !GivePictureTextSuccessor()) [[unlikely]] {
        return;
    }
    RunTextSteps();
}

bool C_GlyphSink::IsDroppedEarly() {
    if (!std::isfinite(glyph.x) || !std::isfinite(glyph.y) || !std::isfinite(glyph.width) ||
        !std::isfinite(glyph.height)) {
        return true;
    }
    if (glyph.height < 1.0F && !g_bDxfConversion) {
        return true;
    }
    if (content.current == nullptr || content.current->length <= 1) {
        content.firstGapValid = 0;
        content.firstGap = -1.0F;
    }
    return glyph.graphic == 0 && glyph.width <= 0.0F;
}

void C_GlyphSink::LookUpFont() {
    // Pictures carry no font; an entry made for one would reach the writers' font lists.
    if (fonts == nullptr || glyph.graphic != 0) {
        return;
    }
    S_SinkFontMemo& memo = content.sinkFontMemo;
    if (!IsSingleQuoteCode(glyph.code) &&
        memo.Matches(glyph.font, glyph.height, glyph.textColour)) {
        fontId = memo.fontId;
        fontSize = memo.fontSize;
        faceName = memo.faceName;
    } else {
        LookUpFontInTable();
    }
    lastSizeId = fontId;
    lastSize = fontSize;
    if (glyph.font != memo.symbolTestFont) {
        memo.symbolTestFont = glyph.font;
        memo.symbolTestAnswer = IsSymbolFace(fonts->FontFaceName(glyph.font));
    }
    symbolFont = memo.symbolTestAnswer;
}

void C_GlyphSink::LookUpFontInTable() {
    S_SinkFontMemo& memo = content.sinkFontMemo;
    fontId = fonts->FindOrAdd(glyph.code, glyph.height, glyph.textColour, glyph.font);
    const S_FixedPosSize_FontTableEntry* entry = fonts->Find(fontId);
    fontSize = entry != nullptr ? TruncatedSize(entry->size) : 0;
    faceName = entry != nullptr ? std::u16string_view(entry->faceName).substr(0, kMaxFaceName)
                                : std::u16string_view{};
    memo.valid = !IsSingleQuoteCode(glyph.code);
    memo.font = glyph.font;
    memo.height = glyph.height;
    memo.textColour = glyph.textColour;
    memo.fontId = fontId;
    memo.fontSize = fontSize;
    memo.faceName = faceName;
}

void C_GlyphSink::SubstituteCodes() {
    if (glyph.font != nullptr && MayBeFaceSubstituted(glyph.code)) {
        glyph.code = FaceSubstitute(glyph.code, faceName);
    }
    if (glyph.code == u'\t') {
        glyph.code = u' ';
    }
}

void C_GlyphSink::CorrectWidth() {
    if (glyph.code == u'\u2012' || glyph.code == u'\u2013') {
        glyph.code = u'-';
    } else if (glyph.code == u'\0') {
        glyph.code = u' ';
    }
    const float height = glyph.height;
    if (glyph.code == u'\u00B7' && glyph.width > 0.9F * height) {
        glyph.width = 0.4F * height; // a middle dot drawn with the advance of a wider glyph
    } else if ((glyph.code == u'%' || glyph.code == u')') && glyph.width < 0.1F * height) {
        glyph.width = 0.3F * height;
    } else if (IsBlankLike(glyph.code)) {
        glyph.width = std::min(glyph.width, 0.3F * height);
    }
}

bool C_GlyphSink::SplitsLigature() {
    // The code first: ligatures are rare.
    if (glyph.code < u'\uFB00' || glyph.code > u'\uFB04' || !IsUpright() || glyph.graphic != 0) {
        return false;
    }
    static constexpr std::array<std::u16string_view, 5> kLetters{u"ff", u"fi", u"fl", u"ffi",
                                                                 u"ffl"};
    const std::u16string_view letters = kLetters[static_cast<std::size_t>(glyph.code - u'\uFB00')];
    const float share = glyph.width / static_cast<float>(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        S_SinkGlyph letter = glyph;
        letter.code = letters[i];
        letter.x = glyph.x + share * static_cast<float>(i);
        letter.width = share;
        // The first letter keeps the gutter verdict: a ligature can open a column.
        letter.followsGap = i == 0 ? glyph.followsGap : std::uint8_t{0};
        letter.angle = 0;
        letter.pictureFlag = 0;
        letter.nextCode = 0;
        content.AddGlyph(letter);
    }
    return true;
}

bool C_GlyphSink::IsCoveredLater() const {
    if (glyph.zStamp <= 0) {
        return false;
    }
    const float centreX = glyph.x + glyph.width / 2.0F;
    const float centreY = glyph.y - glyph.height / 2.0F;
    return IsUnderOpaqueRegion(centreX, centreY) || IsUnderPicture(centreX, centreY);
}

bool C_GlyphSink::IsUnderOpaqueRegion(float centreX, float centreY) const {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = content.page;
    if (page == nullptr || glyph.zStamp >= page->opaqueStampMax) {
        return false;
    }
    // Regions are recorded in drawing order: the ones painted after the glyph are at the end.
    const auto& regions = page->opaqueRegions;
    std::size_t visited = 0;
    for (auto it = regions.rbegin(); it != regions.rend() && visited < kMaxCoverScan;
         ++it, ++visited) {
        const auto* region = dynamic_cast<const S_OpaqueRegion*>(it->get());
        if (region == nullptr) {
            continue;
        }
        if (region->stamp <= glyph.zStamp) {
            break;
        }
        if (region->Contains(centreX, centreY)) {
            return true;
        }
    }
    return false;
}

bool C_GlyphSink::IsUnderPicture(float centreX, float centreY) const {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = content.page;
    if (page == nullptr || glyph.zStamp >= page->lastPictureStamp) {
        return false;
    }
    std::size_t visited = 0;
    for (const S_FixedPosSize_TextItem* item = content.items;
         item != nullptr && visited < kMaxCoverScan; item = item->next, ++visited) {
        // Translucent pictures and pictures clipped to a shape let the text show.
        if (item->isGraphic == 0 || (item->colour >> 24U) == 0 || item->pictureFlag != 0 ||
            item->zStamp <= glyph.zStamp) {
            continue;
        }
        if (centreX >= item->left && centreX <= item->right && centreY >= item->top &&
            centreY <= item->baseline) {
            return true;
        }
    }
    return false;
}

void C_GlyphSink::RunTextSteps() {
    Verdict verdict = Verdict::kGoOn;
    if (content.document != nullptr) {
        if (IsUpright()) {
            verdict = ScanUprightOverstrike();
        } else [[unlikely]] if (DropsRotatedDuplicate()) {
            verdict = Verdict::kDone;
        }
    }
    if (verdict == Verdict::kDone) {
        keepsWalkCache = IsUpright(); // the scan dropped the glyph or changed the current item
        return;
    }
    S_FixedPosSize_TextItem* const item = content.current;
    const bool joinable = item != nullptr && item->empty == 0 && item->closed == 0 &&
                          item->isGraphic == 0 && ArraysHoldLength(*item);
    if (verdict == Verdict::kGoOn && joinable) {
        if (IsUpright() && ItemInTheWay()) {
            verdict = Verdict::kStartNew;
        } else {
            if (item->length >= item->capacity - 5) [[unlikely]] {
                item->Grow();
            }
            verdict = DecideJoin();
        }
    }
    if (verdict == Verdict::kDone) {
        keepsWalkCache = IsUpright();
        return;
    }
    if (verdict == Verdict::kGoOn && joinable) [[likely]] {
        AppendToCurrent();
        keepsWalkCache = IsUpright();
        return;
    }
    if (startAfterStyleRuns && joinable) {
        MarkRaisedLead(*item);
    }
    StartNewItem();
}

bool C_GlyphSink::IsBlankGlyph() const {
    return IsBlankLike(glyph.code);
}

std::int32_t C_GlyphSink::SizeOfFontInTable(std::int32_t id) const {
    const S_FixedPosSize_FontTableEntry* entry = fonts->Find(id);
    lastSizeId = id;
    lastSize = entry != nullptr ? TruncatedSize(entry->size) : 0;
    return lastSize;
}

bool C_GlyphSink::ClassifiesAsNumber(const S_FixedPosSize_TextItem& item,
                                     bool allowTrailingMinus) const {
    if (item.length <= 0 || item.length > kMaxNumberTextLength || !ArraysHoldLength(item)) {
        return false;
    }
    const std::u16string_view used = item.Text();
    if (!HasOnlyNumberCharacters(used)) {
        // Marks the first such character: the start of a run is the part that changes least.
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!HasOnlyNumberCharacters(used.substr(i, 1))) {
                content.sinkNumberMark = {static_cast<std::int32_t>(i), used[i]};
                break;
            }
        }
        return false;
    }
    // A copy: the test writes blanks over no-break spaces, and the item keeps its own text.
    std::array<char16_t, kMaxNumberTextLength> copy{};
    std::copy_n(item.text.begin(), item.length, copy.begin());
    const std::span<char16_t> text(copy.data(), static_cast<std::size_t>(item.length));
    return ClassifyNumberText(0, text, item.length, allowTrailingMinus,
                              NumberConventionsOf(options)) == 1;
}

S_FixedPosSize_TextItem* C_GlyphSink::NewItemForGlyph() {
    S_FixedPosSize_TextItem* item =
        content.NewItem(glyph.x, glyph.y, glyph.x + glyph.width, glyph.y - glyph.height);
    if (item == nullptr) {
        return nullptr;
    }
    item->zStamp = glyph.zStamp;
    item->angle = glyph.angle;
    item->lookBack = content.lastFinished;
    return item;
}

} // namespace Vantrel::QST
