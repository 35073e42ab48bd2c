#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;

// Cuts the result items of a custom grid where the document's vertical lines cross them inside
// the lines' band, according to the split mode of the running spreadsheet conversion
// (g_iVLinesSplit: 0 nothing, 1 at word gaps of more than iKSpacesToCutTokens blanks, 2 or more
// anywhere). A cut-off part goes to the column right of the line and absorbs the next item of
// that cell; a number that mostly lies right of its column's line moves over. `shift` is the
// page's line shift (page units).
void CutAtVLines(S_FixedPosSize_PageContent& pageContent,
                 const C_Minimal_4_Conversion_Document& document,
                 std::int32_t shift);

} // namespace Vantrel::QST
