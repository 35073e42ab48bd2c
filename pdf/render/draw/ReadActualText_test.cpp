/*
 * Feeds property lists parsed from real operator syntax to the reader and compares the text and
 * the active flag left in the state, case by case.
 */
#include "pdf/render/draw/ReadActualText.h"

#include "pdf/render/draw/testing/DrawTestDocument.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Testing::DrawTestDocument;

struct ActualTextCase {
    const char* name;
    const char* content; // BDC operators, each read in turn
    std::u16string text;
    std::uint8_t active;
};

// In the line feed case the A is decoded first, then the code 10 clears it before the state is
// made active. Text without a mark decodes to nothing, yet still activates.
const ActualTextCase kCases[] = {
    {"BigEndian", "/Span << /ActualText <FEFF0041> >> BDC", u"A", 1},
    {"LittleEndianOddByteLeft", "/Span << /ActualText <FFFE420043> >> BDC", u"B", 1},
    {"LineFeedDropsAll", "/Span << /ActualText <FEFF0041000A> >> BDC", u"", 0},
    {"WithoutByteOrderMarkActivatesEmpty", "/Span << /ActualText (abc) >> BDC", u"", 1},
    {"InnerKeepsOuter",
     "/Span << /ActualText <FEFF0041> >> BDC /Span << /ActualText <FEFF0042> >> BDC", u"A", 1},
    {"NameOperandIsNoDictionary", "/Span /P1 BDC", u"", 0},
};

TEST(ReadActualTextTest, Cases) {
    DrawTestDocument doc(DrawTestDocument::OnePage(""));
    for (const ActualTextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // One state serves all operators of a case, so a second BDC meets the text of the first;
        // each case starts with a new one.
        S_ActualTextState state;
        state.used = 1;
        for (const S_PDF_Operator& op : doc.Parse(c.content)) {
            ReadActualText(op.object.get(), state);
        }
        EXPECT_EQ(state.text, c.text);
        EXPECT_EQ(state.active, c.active);
    }
}

} // namespace
} // namespace Vantrel::QST
