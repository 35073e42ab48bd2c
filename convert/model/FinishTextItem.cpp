#include "convert/model/FinishTextItem.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/HideTextItem.h"
#include "convert/model/LookBackWalk.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/TextCharacters.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Vantrel::QST {

namespace {

// Below U+0100 the letters and digits of Latin-1 (U+0080 included, the multiplication and
// division signs not); every other unit counts as a letter, so runs of other scripts are text
// and never a leader.
constexpr bool IsLetterOrDigit(char16_t c) {
    if (c >= u'\u0100') {
        return true;
    }
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        return true;
    }
    return c == u'\u0080' || (c >= u'\u00C0' && c != u'\u00D7' && c != u'\u00F7');
}

// The counts are complete only for a repeated run: nothing else reads them, and the scan stops
// as soon as the run cannot be one (at the first letter or digit of most runs).
struct RunShape {
    int dotCount = 0;      // dots when the text holds only dots and blanks, else -1
    char16_t lead = 0;     // the first non-blank character
    bool repeated = false; // every non-blank character is the lead, which is no letter or digit
    int leadCount = 0;
};

RunShape ScanRun(std::u16string_view text) {
    RunShape shape;
    bool allLead = true;
    for (char16_t c : text) {
        if (IsBlankLike(c)) {
            continue;
        }
        if (c != u'.') {
            shape.dotCount = -1;
        } else if (shape.dotCount >= 0) {
            ++shape.dotCount;
        }
        if (shape.lead == 0) {
            shape.lead = c;
        }
        allLead = allLead && c == shape.lead;
        shape.leadCount += c == shape.lead ? 1 : 0;
        if (!allLead || (shape.lead != 0 && IsLetterOrDigit(shape.lead))) {
            return shape; // not repeated, whatever follows
        }
    }
    shape.repeated = shape.lead != 0 && allLead && !IsLetterOrDigit(shape.lead);
    return shape;
}

enum class LeaderVerdict { Keep, MarkLeader, Remove };

LeaderVerdict JudgeLeader(const RunShape& shape, const ConversionOptions& options) {
    if (!shape.repeated) {
        return LeaderVerdict::Keep;
    }
    const bool eliminate = options.bEliminateRepeatedChars;
    const bool dotLeader =
        shape.lead == u'.' || (shape.lead == u'*' && shape.leadCount > 2 && eliminate);
    const bool longRun = eliminate && shape.leadCount > 5 && shape.lead != u'*';
    if (longRun && !dotLeader && options.bEliminateRepeatedForExcelOnly) {
        return LeaderVerdict::MarkLeader;
    }
    return dotLeader || longRun ? LeaderVerdict::Remove : LeaderVerdict::Keep;
}

// A leader of dots just after a word on its line: the word remembers where the leader ends.
void MarkLeaderEndOnWord(const S_FixedPosSize_TextItem& leader) {
    S_FixedPosSize_TextItem* word = nullptr;
    WalkLookBack(leader.lookBack, [&](S_FixedPosSize_TextItem& p) {
        word = p.empty == 0 ? &p : nullptr;
        return word == nullptr;
    });
    if (word == nullptr) {
        return;
    }
    const float wordEnd = std::max(word->inkEnd, word->leaderEnd);
    const float mid = leader.baseline - (leader.baseline - leader.top) / 4.0F;
    if (wordEnd < leader.left && leader.left - wordEnd <= 3.0F * leader.meanGlyphWidth &&
        mid >= word->top && mid <= word->baseline) {
        word->leaderEnd = leader.inkEnd;
    }
}

bool OnlyUnderscores(const S_FixedPosSize_TextItem& item) {
    const std::u16string_view text = item.Text();
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'_'; });
}

// The underscore items that continue a hidden underscore run to its left go with it.
void HideUnderscoresBefore(const S_FixedPosSize_TextItem& run) {
    float edge = run.left;
    WalkLookBack(run.lookBack, [&](S_FixedPosSize_TextItem& p) {
        if (!ArraysHoldLength(p) || !OnlyUnderscores(p) || std::fabs(p.top - run.top) > 1.0F ||
            std::fabs(p.baseline - run.baseline) > 1.0F || std::fabs(p.right - edge) > 1.0F) {
            return false;
        }
        edge = p.left;
        HideTextItem(p);
        return true;
    });
}

void RemoveLeader(S_FixedPosSize_TextItem& item, const RunShape& shape) {
    if (shape.dotCount > 3) {
        MarkLeaderEndOnWord(item);
    }
    if (shape.lead == u'_' && item.angle == 0) {
        HideUnderscoresBefore(item);
    }
    HideTextItem(item);
    if (item.overlays == 0) {
        MoveTextItemOffPage(item);
    }
}

void DropTrailingBlanks(S_FixedPosSize_TextItem& item) {
    while (item.length > 1 && IsBlankLike(item.text[static_cast<std::size_t>(item.length - 1)])) {
        const float x = item.xPositions[static_cast<std::size_t>(item.length - 1)];
        --item.length;
        item.text[static_cast<std::size_t>(item.length)] = u'\0';
        if (x > item.left && x < item.right) {
            item.right = item.inkEnd = x;
        }
    }
}

void ClassifyDate(S_FixedPosSize_TextItem& item, C_FixedPosSize_Document& document) {
    std::uint8_t yearLength = 0;
    const int date = ClassifyDateText(item.length, item.Text(), yearLength);
    if (date > 0) {
        item.isDate = 1;
    }
    if (date == 3) {
        document.dateKind = 3; // the day comes first in this document's dates
    }
}

void ComputeFontStatistics(S_FixedPosSize_TextItem& item, const C_FixedPosSize_Document* document) {
    item.meanFontSize = 0.0;
    item.reserved = 0.0;
    item.sizeScale = 1.0;
    item.commonFontId = item.length > 0 ? item.fontIds[0] : 0;
    if (document == nullptr || item.length == 0) {
        return;
    }
    double sizes = 0.0;
    // Runs keep to one font for long stretches: each entry is looked up once per stretch.
    std::int32_t lastId = 0;
    const S_FixedPosSize_FontTableEntry* entry = nullptr;
    for (std::size_t i = 0; i < static_cast<std::size_t>(item.length); ++i) {
        const std::int32_t id = item.fontIds[i];
        if (!IsBlankLike(item.text[i]) && id != item.fontIds[0]) {
            item.commonFontId = 0;
        }
        if (i == 0 || id != lastId) {
            entry = FindFontTableEntry(*document, id);
            lastId = id;
        }
        if (entry != nullptr) {
            sizes += entry->size;
        }
    }
    item.meanFontSize = sizes / item.length;
}

// Runs narrower than a fraction of their font size carry no readable text.
void HideIfTooNarrow(S_FixedPosSize_TextItem& item) {
    if (item.isGraphic != 0) {
        return;
    }
    const double threshold = std::min(1.0, std::max(0.5, 0.2 * item.meanFontSize));
    if (item.length == 0 || item.right - item.left < threshold) {
        item.empty = 1;
    }
    if (item.empty != 0) {
        item.selected = 0;
    }
}

} // namespace

void FinishTextItem(S_FixedPosSize_TextItem& item, C_FixedPosSize_Document* document) {
    const ConversionOptions& options =
        document != nullptr ? document->options : g_conversionOptions;
    ClampLengthToArrays(item);
    item.right = item.inkEnd;
    const RunShape shape = ScanRun(item.Text());
    switch (JudgeLeader(shape, options)) {
    case LeaderVerdict::MarkLeader:
        item.isLeader = 1;
        break;
    case LeaderVerdict::Remove:
        RemoveLeader(item, shape);
        break;
    case LeaderVerdict::Keep:
        break;
    }
    if (!item.text.empty()) {
        item.text[static_cast<std::size_t>(item.length)] = u'\0';
    }
    if (item.angle == 0) {
        DropTrailingBlanks(item);
    }
    if (document != nullptr) {
        ClassifyDate(item, *document);
    }
    ComputeFontStatistics(item, document);
    const int number =
        ClassifyNumberText(0, std::span<char16_t>(item.text.data(), item.text.size()), item.length,
                           false, NumberConventionsOf(options));
    item.isNumber = number == 1 ? 1 : 0;
    if (item.styleRunCount > 0) {
        // A raised or lowered mark (a footnote's number, an index) is no digit of the figure
        // or date it follows.
        item.isNumber = 0;
        item.isDate = 0;
    }
    HideIfTooNarrow(item);
    item.advanceEnd = item.inkEnd;
    if (item.angle > 0) {
        item.closed = 1;
        item.empty = 1;
    }
}

} // namespace Vantrel::QST
