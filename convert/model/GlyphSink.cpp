#include "convert/model/S_FixedPosSize_PageContent.h"

void S_FixedPosSize_PageContent::AddGlyph(const S_SinkGlyph& /*glyph*/) {}

std::int32_t S_FixedPosSize_PageContent::AppendGlyph(char16_t code,
                                                     float x,
                                                     float /*y*/,
                                                     float /*width*/,
                                                     float /*height*/,
                                                     std::uint32_t /*textColour*/,
                                                     S_FixedPosSize_Font* /*font*/,
                                                     std::int32_t /*angle*/,
                                                     std::int32_t /*zStamp*/,
                                                     std::int32_t /*pictureIndex*/) {
    return current->AppendCharacter(code, 0, x);
}
