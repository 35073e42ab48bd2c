#pragma once

#include "writers/document/S_DxfOptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_FixedPosSize_FontTableEntry;

// Text items as MTEXT entities (layer "T"). The drawing declares AC1021, whose text readers
// take as UTF-8, so every character is written as its UTF-8 form: a character beyond the BMP
// as one four-byte sequence, a lone surrogate as U+FFFD. Everything from the PDF is escaped
// for MTEXT's inline codes. Functions over the output; one thread; throw only std::bad_alloc.

// The MTEXT form of the characters: "\", "{" and "}" escaped with a backslash, "^" as "^ ",
// LF, CR and CR LF as the paragraph break "\P", TAB as "^I", every other C0 control and DEL
// dropped.
[[nodiscard]] std::string DxfMTextCharacters(std::u16string_view text);

// A face name made safe inside a "\f...;" font code, whose fields end at "|" and ";": those
// two, backslashes, braces and controls are dropped.
[[nodiscard]] std::string DxfFontCodeName(std::u16string_view faceName);

// The text value as groups: chunks of at most 250 bytes under group 3 and the rest under
// group 1, never cutting a UTF-8 sequence or an inline code ("\P", "\{", "^I") in two.
void AppendDxfTextGroups(std::string& out, std::string_view value);

// Where an item's text goes and how high it is: the insertion point (drawing units) of its
// top-left attachment and the text height (points).
struct S_DxfTextFrame {
    double xPt = 0.0;
    double yPt = 0.0; // y up, from the page's bottom edge
    double heightPt = 0.0;
};

// The frame of an item that spans topY..bottomY (points from the page's bottom edge, y up)
// at font size `fontSizePt`, whose characters measure `measuredWidthPt` in the installed face:
// the text height is 17/23 of the box (or of the font size when the box is taller than it),
// shrunk by the width the item had over the measured width when the measured text is wider;
// a rotated item turns its insertion point about the baseline.
[[nodiscard]] S_DxfTextFrame
DxfTextFrame(const S_FixedPosSize_TextItem& item, double pageHeightPt, double measuredWidthPt);

// One MTEXT for the item, with the font code of its first character's font entry (null: none)
// and, with `rgb`, that entry's colour.
void WriteDxfMText(std::string& out,
                   std::uint32_t handle,
                   const S_FixedPosSize_TextItem& item,
                   const S_FixedPosSize_FontTableEntry* font,
                   bool rgb,
                   const S_DxfPlacement& placement,
                   double measuredWidthPt);

} // namespace Vantrel::QST
