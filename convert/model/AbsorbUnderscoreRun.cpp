/*
 * Follows a chain of adjoining items backwards by moving the expected end point to the left edge
 * of each item it accepts.
 */
#include "convert/model/AbsorbUnderscoreRun.h"

#include "convert/model/HideTextItem.h"
#include "convert/model/LookBackWalk.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

void AbsorbUnderscoreRun(S_FixedPosSize_TextItem* item, char16_t code, float x, float y) {
    WalkLookBack(item, [&](S_FixedPosSize_TextItem& p) {
        if (p.length <= 0 || !ArraysHoldLength(p) || std::fabs(p.inkEnd - x) > 1.0F ||
            std::fabs(p.baseline - y) > 1.0F || p.text[0] != code) {
            return false;
        }
        const std::u16string_view text = p.Text();
        // Read before the item is moved off the page, which overwrites left; a mixed item also
        // passes its left edge on.
        x = p.left;
        if (std::all_of(text.begin(), text.end(), [code](char16_t c) { return c == code; })) {
            HideTextItem(p);
            MoveTextItemOffPage(p);
        }
        return true;
    });
}

} // namespace Vantrel::QST
