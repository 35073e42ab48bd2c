#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// Puts the lines of a page that hold right-to-left text (Arabic, Hebrew) into logical order:
// the items arrive in visual order, left to right as drawn, and leave as they are read. A line
// is a run of neighbouring upright text items on one baseline (hidden items between them stay
// in their places). Its text, the items left to right joined by blanks, is resolved by the
// Unicode bidirectional algorithm in the line's direction (the side its first strong character
// lies on; else most strong characters; else the page's): each item's characters, with their
// font ids and x positions, take their logical order, brackets of right-to-left runs that the
// page recorded as drawn (mirrored) are mirrored back, the item's style runs and links follow
// their characters, and the line's items are relinked in the order of their first logical
// character; the text items of a line read right to left are marked `rightToLeftLine`. Lines
// without a right-to-left character are left exactly as they are.
void PutLinesInLogicalOrder(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
