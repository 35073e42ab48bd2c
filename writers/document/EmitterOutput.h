#pragma once

#include "writers/document/C_OdtDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// The steps of the text emitters whose form depends on the output: RTF through the context's
// RTF output and run formatter, OpenDocument text through its document and ODT run formatter.
// Throw what the outputs throw.

// Whether the emitters write OpenDocument text.
[[nodiscard]] bool OdtOutput(const S_EmitterContext& context);

// A line break, unless one ends the text already ("\line" with or without its blank in RTF).
void BreakLine(S_EmitterContext& context, const char* rtfBreak);

// Writes the item's characters in its fonts.
void WriteEmitterItemText(S_EmitterContext& context, S_FixedPosSize_TextItem& item);

// ODT: closes an open text frame and starts a new paragraph in a new style with `properties`.
void StartOdtParagraph(S_EmitterContext& context, std::string_view properties = {});

// ODT paragraph properties: fo:text-align with `value` ("left", "right", "justify").
[[nodiscard]] std::string OdtTextAlign(std::string_view value);

// ODT: the box of a text frame whose left edge lies `leftPt` from the page's left edge and
// whose top lies `topTw` twips below the page's text top, `widthPt` wide, with the least height
// `minHeightPt`; positions are capped at 22 inches.
[[nodiscard]] S_OdtFrameBox OdtFrameBoxAt(const S_EmitterContext& context,
                                          double leftPt,
                                          std::int32_t topTw,
                                          double widthPt,
                                          double minHeightPt,
                                          std::int32_t zIndex = 0);

} // namespace Vantrel::QST
