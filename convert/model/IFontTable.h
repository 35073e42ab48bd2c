#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

struct S_FixedPosSize_Font;
struct S_FixedPosSize_FontTableEntry;

// The numbered font list of a conversion document as the page model sees it: the glyph sink
// turns (code, size, colour, font) into a font id, and the writers look entries up by id. The
// font handling of the renderer provides the table; the document owns it. One thread.
class IFontTable {
  public:
    IFontTable() = default;
    virtual ~IFontTable() = default;
    IFontTable(const IFontTable&) = delete;
    IFontTable& operator=(const IFontTable&) = delete;

    // The id of the entry for this face, size (page units) and text colour, made when new.
    [[nodiscard]] virtual std::int32_t
    FindOrAdd(char16_t code, double size, std::uint32_t textColour, S_FixedPosSize_Font* font) = 0;
    // The entry with that id, or null.
    [[nodiscard]] virtual const S_FixedPosSize_FontTableEntry* Find(std::int32_t id) const = 0;
    // The id of the underlined variant of entry `id`, made when missing; an unknown id is given
    // back unchanged.
    [[nodiscard]] virtual std::int32_t FindOrAddMarked(std::int32_t id) = 0;
    // The face name of a font record (the glyph sink tells symbol fonts by it); empty for null.
    [[nodiscard]] virtual std::u16string_view
    FontFaceName(const S_FixedPosSize_Font* font) const = 0;
};

} // namespace Vantrel::QST
