#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// Hides (sets `empty` on) every later copy of a text item printed again at nearly the same place
// with the same text and angle, as a fake bold by overstriking does: lefts, rights, baselines and
// tops within 0.3 of the smaller height, angles within 3. Pictures and empty items are left
// alone. Items are grouped by text first, so a page of many thousand runs stays fast.
void RemoveOverprintedDuplicates(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
