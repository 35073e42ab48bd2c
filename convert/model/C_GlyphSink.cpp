#include "convert/model/C_GlyphSink.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/C_SinkAppend.h"
#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/C_SinkJoinDecision.h"
#include "convert/model/C_SinkNewItem.h"
#include "convert/model/C_SinkOverstrikeScan.h"
#include "convert/model/C_SinkStyleRuns.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_OpaqueRegion.h"
#include "convert/model/S_SinkCaches.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Regions and pictures looked at for one glyph. Pages paint their text after the fills that lie
// beneath it; the regions painted after a glyph are the last few, and a page with more pictures
// than this over one glyph is not a real page.
constexpr std::size_t kMaxCoverScan = 5000;

} // namespace

bool C_GlyphSink::RunSteps() {
    // The early returns change no item: the walks kept for the current run stay right.
    const S_SinkGlyph& glyph = facts.Glyph();
    if (glyph.code == u'_' && content.lastCode == u'_' && content.underscoreRun != 0) [[unlikely]] {
        return true; // one more underscore of a run that already underlined its text
    }
    // The code as corrected: only an underscore is looked for, which no correction makes or
    // changes.
    content.lastCode = glyph.code;
    content.underscoreRun = 0;
    if (SplitsLigature()) [[unlikely]] {
        return true; // each letter went through the sink on its own
    }
    if (glyph.code == u'\n' || glyph.code == u'\r') [[unlikely]] {
        return true;
    }
    if (glyph.graphic != 0) [[unlikely]] {
        C_SinkNewItem(content, facts).AddPicture();
        return false;
    }
    if (IsCoveredLater()) [[unlikely]] {
        return true;
    }
    // Text after a picture goes to a fresh empty item that takes the picture's place as current;
    // the glyph then lands in it like the first glyph of any new item, after the overstrike scan
    // has looked for text under it.
    if (content.current != nullptr && content.current->isGraphic != 0 &&
        !C_SinkNewItem(content, facts).GivePictureTextSuccessor()) [[unlikely]] {
        return false;
    }
    return RunTextSteps();
}

bool C_GlyphSink::SplitsLigature() {
    const S_SinkGlyph& glyph = facts.Glyph();
    // The code first: ligatures are rare.
    if (glyph.code < u'\uFB00' || glyph.code > u'\uFB04' || glyph.angle != 0 ||
        glyph.graphic != 0) {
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
    const S_SinkGlyph& glyph = facts.Glyph();
    if (glyph.zStamp <= 0) {
        return false;
    }
    const float centreX = glyph.x + glyph.width / 2.0F;
    const float centreY = glyph.y - glyph.height / 2.0F;
    return IsUnderOpaqueRegion(centreX, centreY) || IsUnderPicture(centreX, centreY);
}

bool C_GlyphSink::IsUnderOpaqueRegion(float centreX, float centreY) const {
    const S_SinkGlyph& glyph = facts.Glyph();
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
    const S_SinkGlyph& glyph = facts.Glyph();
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

bool C_GlyphSink::RunTextSteps() {
    const bool upright = facts.IsUpright();
    S_SinkOverstrike overstrike;
    if (content.document != nullptr) {
        if (upright) {
            overstrike = C_SinkOverstrikeScan(content, caches.walks, facts).ScanUpright();
        } else [[unlikely]] if (C_SinkOverstrikeScan(content, caches.walks, facts)
                                    .DropsRotatedDuplicate()) {
            overstrike.verdict = SinkVerdict::kDone;
        }
    }
    SinkVerdict verdict = overstrike.verdict;
    if (verdict == SinkVerdict::kDone) {
        return upright; // the scan dropped the glyph or changed the current item
    }
    S_FixedPosSize_TextItem* const item = content.current;
    const bool joinable = item != nullptr && item->empty == 0 && item->closed == 0 &&
                          item->isGraphic == 0 && ArraysHoldLength(*item);
    S_SinkJoin join;
    if (verdict == SinkVerdict::kGoOn && joinable) {
        join = C_SinkJoinDecision(content, caches, facts).Decide();
        verdict = join.verdict;
    }
    if (verdict == SinkVerdict::kDone) {
        return upright;
    }
    if (verdict == SinkVerdict::kGoOn && joinable) [[likely]] {
        C_SinkAppend(content, facts).AppendToCurrent(join.blankMultiplier, overstrike.under);
        return upright;
    }
    if (join.startAfterRaisedLead && joinable) {
        C_SinkStyleRuns(facts).MarkRaisedLead(*item);
    }
    C_SinkNewItem(content, facts, overstrike.under, overstrike.currentFinished).StartNewItem();
    return false;
}

} // namespace Vantrel::QST
