/*
 * Turns an item's characters into a width in points from glyph advances that FreeType reads out of
 * the installed font files. MeasureItemWidth walks the characters, finds each one's font entry and
 * adds the em width from EmWidth times the entry's size. EmWidth answers low codes from a table
 * per face name and otherwise has LoadFace open the font. Only one face is open at a time, and its
 * failure is remembered with its name, so a run of characters in a bad face costs one attempt.
 */
#include "convert/measure/C_TextMeasure.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontError.h"
#include "platform/text/Utf.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Symbol fonts place their glyphs in the private-use rows; codes are tried in these rows too.
constexpr std::array<char32_t, 4> kSymbolRowOffsets = {0, 0xF000, 0xF100, 0xF200};
constexpr char16_t kBlackStar = 0x2605;
// The wide Unicode face draws the black star wider than its advance says.
constexpr double kBlackStarWidening = 1.2;

} // namespace

// The FreeType library and the face open on the bytes of the last face measured; the bytes
// outlive the face (member order).
struct C_TextMeasure::Face {
    FT_Library library = nullptr;
    std::unique_ptr<Platform::Fonts::FontFileBytes> bytes;
    FT_Face face = nullptr;

    // FreeType reads a memory face from the caller's buffer without copying it, so the face has to
    // go before the bytes are freed.
    void Close() {
        if (face != nullptr) {
            FT_Done_Face(face);
            face = nullptr;
        }
        bytes.reset();
    }
    ~Face() {
        // FT_Done_FreeType also destroys the faces still open in the library, so closing the face
        // after it would touch freed memory.
        Close();
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

C_TextMeasure::C_TextMeasure(const IFontTable& fonts, const Platform::Fonts::FontCatalog& catalog)
    : fonts(fonts), catalog(catalog), face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&face->library) != 0) {
        face->library = nullptr;
    }
}

// Defined here because the header only declares Face, and destroying the unique_ptr needs the
// complete type.
C_TextMeasure::~C_TextMeasure() = default;

bool C_TextMeasure::Started() const {
    return face->library != nullptr;
}

bool C_TextMeasure::LoadFace(const std::u16string& faceName) {
    if (faceName == loadedFaceName) {
        return !loadedFaceFailed;
    }
    face->Close();
    loadedFaceName = faceName;
    // Counts as failed until the end is reached, so each early return, and an exception that
    // passes through, leaves the right answer for the next call with this name.
    loadedFaceFailed = true;
    // Not noted as unreadable: MeasurementWarnings reports the missing library once instead of
    // once per face.
    if (face->library == nullptr) {
        return false;
    }
    try {
        Platform::Fonts::FaceData data = catalog.ReadFaceData(faceName);
        face->bytes = std::make_unique<Platform::Fonts::FontFileBytes>(std::move(data.bytes));
    } catch (const Platform::Fonts::FontError&) {
        NoteUnreadableFace(faceName);
        return false;
    }
    const std::span<const std::uint8_t> bytes = face->bytes->Bytes();
    if (FT_New_Memory_Face(face->library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                           &face->face) != 0) {
        face->face = nullptr;
        NoteUnreadableFace(faceName);
        return false;
    }
    // EmWidth divides by units_per_EM, so a face that gives 0 is refused here.
    loadedFaceFailed = face->face->units_per_EM == 0;
    if (loadedFaceFailed) {
        NoteUnreadableFace(faceName);
    }
    return !loadedFaceFailed;
}

void C_TextMeasure::NoteUnreadableFace(const std::u16string& faceName) {
    // A face can fail again after another one was tried in between, so the name is looked up
    // before it is added.
    if (std::find(unreadableFaces.begin(), unreadableFaces.end(), faceName) ==
        unreadableFaces.end()) {
        unreadableFaces.push_back(faceName);
    }
}

std::optional<double> C_TextMeasure::EmWidth(const std::u16string& faceName, char16_t code) {
    EmWidths* cache = nullptr;
    if (code < 256) {
        cache = &widthCaches.try_emplace(faceName).first->second;
        // A new table is all zeros and 0.0 means not measured yet, so a code whose width really is
        // 0 is looked up again each time. A hit returns before LoadFace and leaves the open face
        // alone.
        if (const double cached = (*cache)[code]; cached != 0.0) {
            return cached;
        }
    }
    if (!LoadFace(faceName)) {
        return std::nullopt;
    }
    FT_Face ftFace = face->face;
    FT_UInt glyph = FT_Get_Char_Index(ftFace, code);
    // Glyph 0 means the character map lacks the code. The Microsoft symbol map (platform 3,
    // encoding 0) is then selected and 0x41, for example, is tried as 0x41, 0xF041, 0xF141 and
    // 0xF241.
    if (glyph == 0) {
        for (FT_Int k = 0; k < ftFace->num_charmaps; ++k) {
            const FT_CharMap map = ftFace->charmaps[k];
            if (map->platform_id == 3 && map->encoding_id == 0) {
                FT_Set_Charmap(ftFace, map);
            }
        }
        for (const char32_t offset : kSymbolRowOffsets) {
            glyph = FT_Get_Char_Index(ftFace, code + offset);
            if (glyph != 0) {
                break;
            }
        }
    }
    double width = 0.0;
    // Unscaled advances are in font units: 1024 in a face of 2048 units per em gives 0.5. A code
    // found in no row is measured as glyph 0, and a glyph that fails to load as 0.
    if (FT_Load_Glyph(ftFace, glyph, FT_LOAD_NO_SCALE) == 0) {
        width = static_cast<double>(ftFace->glyph->advance.x) / ftFace->units_per_EM;
    }
    if (cache != nullptr) {
        (*cache)[code] = width;
    }
    return width;
}

double C_TextMeasure::MeasureItemWidth(const S_FixedPosSize_TextItem& item) {
    if (const auto kept = itemWidths.find(&item); kept != itemWidths.end()) {
        return kept->second;
    }
    // A negative length counts as 0, and the shorter array limits the loop: length 5 with 3 font
    // ids measures 3 characters.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(item.length, 0)),
                              std::min(item.text.size(), item.fontIds.size()));
    double width = 0.0;
    std::int32_t entryId = -1;
    const S_FixedPosSize_FontTableEntry* entry = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t code = item.text[i];
        // Only the very last character is dropped, so of two blanks at the end the first still
        // counts.
        if (code == u' ' && i + 1 == count) {
            break;
        }
        if (item.fontIds[i] != entryId) {
            entryId = item.fontIds[i];
            entry = fonts.Find(entryId);
        }
        if (entry == nullptr) {
            continue;
        }
        const std::optional<double> em = EmWidth(entry->faceName, code);
        // One unreadable face discards the sum so far, and the whole item gets its box width, at
        // least 0.
        if (!em) {
            return std::max(0.0, static_cast<double>(item.right - item.left));
        }
        double w = *em;
        // Applied to the local copy, so the width tables hold plain advances: 0.8 em at size 10
        // adds 9.6 points instead of 8.
        if (code == kBlackStar && entry->faceName == u"Arial Unicode MS") {
            w *= kBlackStarWidening;
        }
        width += w * entry->size;
    }
    itemWidths.emplace(&item, width);
    return width;
}

std::vector<std::string> C_TextMeasure::MeasurementWarnings() const {
    std::vector<std::string> warnings;
    if (!Started()) {
        warnings.emplace_back(
            "text widths were not measured (FreeType cannot be started): text keeps the widths "
            "it had on the page");
    }
    for (const std::u16string& face : unreadableFaces) {
        warnings.push_back("the font \"" + Platform::Utf16ToUtf8(face) +
                           "\" cannot be read: its text keeps the widths it had on the page");
    }
    return warnings;
}

} // namespace Vantrel::QST
