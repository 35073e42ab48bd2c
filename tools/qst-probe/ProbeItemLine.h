#pragma once

#include <string>
#include <string_view>

namespace Vantrel::QST {
class S_FixedPosSize_TextItem;
} // namespace Vantrel::QST

namespace Vantrel::Probe {

// One text item as the items verb prints it, without the line end:
//   "TEXT" LEFT TOP RIGHT BASELINE fonts=IDS [leader] [leader-end=X] [number] [date]
//   [link=START-END:"TARGET"]...
// The box is in page units with two decimals. IDS is the item's common font id when it has
// one, else the distinct font ids of its characters in order of first use, comma-separated.
// `leader` marks a run of repeated characters kept as a leader, `leader-end=X` the end of the
// dot leader cut off after the item, `number` and `date` the item's classification; each
// hyperlink span gives its first and last character (from 1) and its target. A picture item
// prints as "picture LEFT TOP RIGHT BASELINE".
[[nodiscard]] std::string ItemLine(const QST::S_FixedPosSize_TextItem& item);
// The same appended to `out`, which a caller reuses for many lines.
void AppendItemLine(std::string& out, const QST::S_FixedPosSize_TextItem& item);

// The text in double quotes as UTF-8: `"` and `\` get a backslash, control characters below
// U+0020 and U+007F are written \xHH, unpaired surrogates become U+FFFD.
[[nodiscard]] std::string QuotedText(std::u16string_view text);
void AppendQuotedText(std::string& out, std::u16string_view text);

} // namespace Vantrel::Probe
