#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// Puts neighbouring items of one line into left-to-right order, then merges each item into the
// one before it when they touch (a gap or overlap under 0.4 units) on the same baseline at the
// same size; merged items are unlinked and deleted through the page content.
void JoinTouchingItems(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
