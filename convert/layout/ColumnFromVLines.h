#pragma once

#include <cstdint>

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The 0-based column of an item between the document's custom vertical lines; `baseline` is the
// item's truncated baseline (page units). The caller adds 1.
[[nodiscard]] std::int32_t ColumnFromVLines(const C_Minimal_4_Conversion_Document& document,
                                            const S_FixedPosSize_PageContent& pageContent,
                                            const S_FixedPosSize_TextItem& item,
                                            std::int32_t baseline);
