#include "convert/model/C_TextItemBuilder.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/FinishTextItem.h"
#include "convert/model/JoinTouchingItems.h"
#include "convert/model/LogicalLineOrder.h"
#include "convert/model/RemoveOverprintedDuplicates.h"
#include "convert/model/S_FixedPosSize_GlyphList.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

// Glyph positions become grid cells by truncation, as the grid's own marks do; positions far
// off the page become -1, which the grid ignores.
std::int32_t Cell(float value) {
    if (!std::isfinite(value) || value < 0.0F || value > 1.0e9F) {
        return -1;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

void C_TextItemBuilder::BeginPage(S_FixedPosSize_PageContent& /*content*/,
                                  std::int32_t gridWidth,
                                  std::int32_t gridHeight,
                                  const S_FixedPosSize_GlyphList& glyphs) {
    grid = std::make_unique<C_CharGrid>(gridWidth, gridHeight);
    grid->ReserveMarks(glyphs.Size());
    for (const S_FixedPosSize_Glyph& glyph : glyphs.glyphs) {
        if (glyph.angle != 0) {
            continue;
        }
        grid->MarkGlyph(Cell(glyph.x), Cell(glyph.y), glyph.code, Cell(glyph.width + 0.5F), 2);
    }
    grid->Classify();
}

bool C_TextItemBuilder::FollowsGap(float x, float y) {
    return grid != nullptr && grid->FollowsSpace(Cell(x), Cell(y));
}

void C_TextItemBuilder::AddGlyph(S_FixedPosSize_PageContent& content,
                                 const S_FixedPosSize_Glyph& glyph,
                                 bool followsGap,
                                 char16_t nextCode) {
    S_SinkGlyph input;
    input.code = glyph.code;
    input.x = glyph.x;
    input.y = glyph.y;
    input.width = glyph.width;
    input.height = glyph.height;
    input.textColour = glyph.textColour;
    input.font = glyph.font;
    input.followsGap = followsGap ? 1 : 0;
    input.zStamp = glyph.zStamp;
    input.angle = glyph.angle;
    input.nextCode = nextCode;
    content.AddGlyph(input);
}

void C_TextItemBuilder::EndPage(S_FixedPosSize_PageContent& content) {
    grid.reset();
    FinishLastTextItem(content);
    RemoveOverprintedDuplicates(content);
    if (!g_bDxfConversion) {
        JoinTouchingItems(content);
    }
    PutLinesInLogicalOrder(content);
}

void FinishLastTextItem(S_FixedPosSize_PageContent& content) {
    S_FixedPosSize_TextItem* const last = content.current;
    if (last == nullptr) {
        return;
    }
    FinishTextItem(*last, content.document);
    if (last->overlays != 0) {
        // A consumed item leaves the list through the merge itself; its lookBack need not be
        // its neighbour (a picture may lie between), so nothing else is cut here.
        content.ResolveOverlay(*last);
    }
}

} // namespace Vantrel::QST
