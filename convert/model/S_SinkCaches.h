#pragma once

#include "convert/model/C_SinkWalks.h"
#include "convert/model/S_SinkFontMemo.h"
#include "convert/model/S_SinkGapBase.h"
#include "convert/model/S_SinkNumberMark.h"

namespace Vantrel::QST {

// What the glyph sink keeps from one glyph of a page to the next so as not to work it out again:
// the walks over earlier items (C_SinkWalks), the last font-table answer (S_SinkFontMemo), the
// page's starting word-gap factor (S_SinkGapBase) and the mark of a character no number holds
// (S_SinkNumberMark). None of it changes what the sink does. Owned by the page content, which
// hands it to the sink for each glyph and invalidates the walks when it changes its items; one
// thread.
struct S_SinkCaches {
    C_SinkWalks walks;
    S_SinkFontMemo fontMemo;
    S_SinkGapBase gapBase;
    S_SinkNumberMark numberMark;
};

} // namespace Vantrel::QST
