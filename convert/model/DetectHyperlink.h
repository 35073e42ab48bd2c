#pragma once

#include <string_view>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Finds web addresses written in an item's text ("www.", "http:", "https:") and stores them as
// hyperlink spans (at most two per item); an address that runs to the end of the text may be
// continued by the next item on a later row. Nothing while g_bDetectLinks is off. Gives the item.
S_FixedPosSize_TextItem* DetectHyperlink(S_FixedPosSize_TextItem* item);

// Whether a link target may become a hyperlink: only the schemes http, https, mailto and ftp
// (case-insensitive) are kept; anything else (javascript:, file:, a bare name) stays plain text.
[[nodiscard]] bool IsAllowedLinkTarget(std::u16string_view target);

} // namespace Vantrel::QST
