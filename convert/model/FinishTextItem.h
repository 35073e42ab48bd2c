#pragma once

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class S_FixedPosSize_TextItem;

// Closes a run once no further glyph may join it: cuts or hides its leaders of dots, stars and
// repeated characters, drops trailing blanks, classifies it as a date or a number, computes its
// font statistics (commonFontId, meanFontSize) and hides runs too narrow to carry text or drawn
// at a positive angle. Options come from the document (the process-wide options without one);
// without a document no font sizes or date order are known.
void FinishTextItem(S_FixedPosSize_TextItem& item, C_FixedPosSize_Document* document);

} // namespace Vantrel::QST
