/*
 * Turns the Encoding, Widths, DW and W values of a PDF font into the lookup data of its record.
 * For a simple font, an implied encoding kind is chosen first, then replaced by a name that the
 * file gives; Differences are read next and the base names filled last, because the fills skip
 * codes that Differences already named. Widths of simple fonts go straight into the record by
 * code, while CID widths go into a table handed back to the caller. Values are resolved before
 * their type is tested, and input of the wrong type is passed over or, in W, reported as
 * malformed.
 */
#include "pdf/render/fonts/FontEncodingReader.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/render/fonts/GlyphNameTables.h"

#include <algorithm>
#include <limits>

namespace Vantrel::QST {
namespace {

constexpr const char* kBullet = "bullet";

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// The kind an encoding without BaseEncoding, or a font without Encoding, falls back to.
std::int32_t ImpliedEncoding(const S_FixedPosSize_Font& font) {
    // The order of the tests matters: the dingbat name wins whatever the descriptor says, and a
    // font without a descriptor gets the standard encoding even when its name contains Wingdings.
    if (font.faceName == kDingbatsFaceName) {
        return kEncodingZapfDingbats;
    }
    if (!font.descriptor || (!font.descriptor->embedded && font.nonsymbolic)) {
        return kEncodingStandard;
    }
    if (Contains(font.faceName, u"Wingdings")) {
        return kEncodingWingdings;
    }
    return kEncodingBuiltIn;
}

const S_GlyphNameTable* TableForEncoding(std::int32_t kind) {
    switch (kind) {
    case kEncodingStandard:
        return &GetGlyphNameTable(GlyphNameTableId::Standard);
    case kEncodingMacRoman:
        return &GetGlyphNameTable(GlyphNameTableId::MacRoman);
    case kEncodingWinAnsi:
        return &GetGlyphNameTable(GlyphNameTableId::WinAnsi);
    case kEncodingMacExpert:
        return &GetGlyphNameTable(GlyphNameTableId::MacExpert);
    case kEncodingZapfDingbats:
        return &GetGlyphNameTable(GlyphNameTableId::ZapfDingbatsCodes);
    default:
        // Kinds without a table here, such as kEncodingBuiltIn and kEncodingWingdings, leave the
        // base names to the later fills.
        return nullptr;
    }
}

// A number sets the current code, and each name takes that code and moves it on by one. In [32 /a
// /b 300 /c 255 /d /e], a goes to 32, b to 33 and d to 255, while c at 300 and e at 256 are
// dropped.
void ReadDifferences(S_FixedPosSize_Font& font, const S_PDF_Object& differences) {
    std::int64_t code = 0;
    for (const S_PDF_Object* element = differences.firstChild.get(); element != nullptr;
         element = element->next.get()) {
        if (element->Is(PdfType::Number)) {
            // A number without an integer value becomes -1, which drops the names after it until
            // the next number.
            code = element->GetInteger().value_or(-1);
            continue;
        }
        if (code >= 0 && code <= 255 && element->Is(PdfType::Name)) {
            const std::string_view name = element->Text().substr(0, kMaxGlyphNameBytes);
            font.differenceNames[static_cast<std::size_t>(code)] = name;
        }
        // Any element that is not a number uses up a code, even one that is not a name. A negative
        // code stays put, so names after it cannot count up into the valid range, and the upper
        // limit keeps a long array from counting on without end.
        if (code >= 0 && code < std::numeric_limits<std::int32_t>::max()) {
            ++code;
        }
    }
}

// Needs encodingKind, hasEncoding and the Differences in place. Later fills touch only codes that
// have neither a base name nor a difference name.
void FillBaseNames(S_FixedPosSize_Font& font) {
    if (const S_GlyphNameTable* table = TableForEncoding(font.encodingKind)) {
        // The counter is wider than a byte because an 8-bit one would wrap from 255 to 0 and never
        // end the loop.
        for (std::uint16_t code = 0; code < 256; ++code) {
            bool found = false;
            font.baseNames[code] = S_GlyphNameTable::NameForCode(table, found, code);
        }
    }
    const auto unnamed = [&font](std::size_t code) {
        return font.baseNames[code] == nullptr && font.differenceNames[code].empty();
    };
    if (font.encodingKind == kEncodingWinAnsi) {
        // Codes below 32 are left out, so they get no bullet.
        for (std::size_t code = 32; code < 256; ++code) {
            if (unnamed(code)) {
                font.baseNames[code] = kBullet;
            }
        }
    }
    // Runs after the bullet fill, so for a WinAnsi font only codes below 32 can still be unnamed
    // here.
    if (font.kind == FontKind::TrueType && font.hasEncoding) {
        const S_GlyphNameTable* standard = &GetGlyphNameTable(GlyphNameTableId::Standard);
        for (std::uint16_t code = 0; code < 256; ++code) {
            if (unnamed(code)) {
                bool found = false;
                font.baseNames[code] = S_GlyphNameTable::NameForCode(standard, found, code);
            }
        }
    }
}

// A value that is not a number counts as zero width, so it still takes up its code and the entries
// after it keep their places.
double WidthValue(const S_PDF_Object& node) {
    return node.Is(PdfType::Number) ? node.GetNumber() : 0.0;
}

std::optional<std::int64_t> WholeNumber(const S_PDF_Object* node) {
    if (node == nullptr || !node->Is(PdfType::Number)) {
        return std::nullopt;
    }
    // Clamped before the cast, since converting a double outside the integer's range is undefined.
    // The cast cuts toward zero: 250.7 gives 250.
    return static_cast<std::int64_t>(std::clamp(node->GetNumber(), -1.0e15, 1.0e15));
}

// Brings a CID into the table's range: -5 becomes 0 and 70000 becomes 65535.
std::uint32_t ClampCid(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 65535));
}

} // namespace

std::int32_t EncodingKindForName(std::string_view name) noexcept {
    if (name == "MacRomanEncoding") {
        return kEncodingMacRoman;
    }
    if (name == "WinAnsiEncoding") {
        return kEncodingWinAnsi;
    }
    if (name == "MacExpertEncoding") {
        return kEncodingMacExpert;
    }
    return kEncodingBuiltIn;
}

void ReadSimpleEncoding(S_FixedPosSize_Font& font,
                        const S_PDF_Object* encoding,
                        C_PDF_ObjectResolver& resolver) {
    // Set from the presence of the entry alone, before it is resolved, so an Encoding of an
    // unusable type still counts as one.
    font.hasEncoding = encoding != nullptr;
    // The starting value; it stays when the Encoding is a dictionary without a BaseEncoding name.
    font.encodingKind = ImpliedEncoding(font);
    if (encoding != nullptr) {
        const std::unique_ptr<S_PDF_Object> value = resolver.Resolve(encoding);
        if (value->Is(PdfType::Name)) {
            font.encodingName = value->Text().substr(0, kMaxGlyphNameBytes);
            // A name replaces the implied kind even when it is unknown, which gives
            // kEncodingBuiltIn and so no base table.
            font.encodingKind = EncodingKindForName(value->Text());
        } else if (value->Is(PdfType::Dictionary)) {
            const std::unique_ptr<S_PDF_Object> base =
                resolver.Resolve(value->Lookup("BaseEncoding"));
            if (base->Is(PdfType::Name)) {
                font.encodingName = base->Text().substr(0, kMaxGlyphNameBytes);
                font.encodingKind = EncodingKindForName(base->Text());
            }
            const std::unique_ptr<S_PDF_Object> differences =
                resolver.Resolve(value->Lookup("Differences"));
            if (differences->Is(PdfType::Array)) {
                ReadDifferences(font, *differences);
                // A base encoding's name is kept; this label is used only when there was none.
                if (font.encodingName.empty()) {
                    font.encodingName = "Differences";
                }
            }
        }
    }
    // Must come last, and runs without an Encoding too, so that the implied kind still supplies
    // names.
    FillBaseNames(font);
}

void ReadSimpleWidths(S_FixedPosSize_Font& font,
                      const S_PDF_Object* firstChar,
                      const S_PDF_Object* widthArray,
                      C_PDF_ObjectResolver& resolver) {
    // Either value alone is of no use; the widths then keep what they held.
    if (firstChar == nullptr || widthArray == nullptr) {
        return;
    }
    // The resolved object lives until the end of this statement, which is enough because only the
    // number is kept.
    const std::optional<std::int64_t> first = WholeNumber(resolver.Resolve(firstChar).get());
    const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(widthArray);
    if (!first || !array->Is(PdfType::Array)) {
        return;
    }
    // Signed and wide, so a negative FirstChar can count up into range: from -2, the third width
    // is the first one stored, at code 0.
    std::int64_t code = *first;
    for (const S_PDF_Object* element = array->firstChild.get(); element != nullptr && code < 256;
         element = element->next.get(), ++code) {
        if (code >= 0) {
            font.widths[static_cast<std::size_t>(code)] = WidthValue(*element);
        }
    }
}

S_CidWidthsResult
ReadCidWidths(const S_PDF_Object* dw, const S_PDF_Object* w, C_PDF_ObjectResolver& resolver) {
    S_CidWidthsResult result;
    const std::optional<std::int64_t> defaultWidth = WholeNumber(resolver.Resolve(dw).get());
    const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(w);
    const bool hasW = array->Is(PdfType::Array);
    // The null table tells the caller that the font gives no widths at all.
    if (!defaultWidth && !hasW) {
        return result;
    }
    // A DW that is not a number is no DW: the CIDs W leaves out stay unknown, and text showing
    // gives them 1000.
    result.table =
        std::make_unique<S_CidWidthTable>(defaultWidth ? static_cast<double>(*defaultWidth) : -1.0);
    if (!hasW) {
        return result;
    }
    // Each pass takes one whole group and moves element itself. In [1 [500 600] 10 20 300], the
    // first pass sets CIDs 1 and 2 and steps over two elements, and the second sets 10 to 20 and
    // steps over three.
    for (const S_PDF_Object* element = array->firstChild.get(); element != nullptr;) {
        const std::optional<std::int64_t> first = WholeNumber(element);
        const S_PDF_Object* second = element->next.get();
        if (!first || second == nullptr) {
            result.malformed = true;
            break;
        }
        // Owns the resolved array while listNode points into it. The walk goes on from second,
        // which is the element that belongs to W.
        const std::unique_ptr<S_PDF_Object> list =
            second->Is(PdfType::Reference) ? resolver.Resolve(second) : nullptr;
        const S_PDF_Object* listNode = list ? list.get() : second;
        if (listNode->Is(PdfType::Array)) {
            std::uint32_t cid = ClampCid(*first);
            for (const S_PDF_Object* width = listNode->firstChild.get();
                 width != nullptr && cid < S_CidWidthTable::kCidCount;
                 width = width->next.get(), ++cid) {
                // A width that is not a number is stored as 0, and the CIDs after it keep their
                // places.
                result.table->Set(cid, static_cast<double>(WholeNumber(width).value_or(0)));
            }
            element = second->next.get();
            continue;
        }
        const std::optional<std::int64_t> last = WholeNumber(second);
        const S_PDF_Object* third = second->next.get();
        // May be null at the end of the array; WholeNumber then gives no value, and the loop ends
        // before third is used.
        const std::optional<std::int64_t> width = WholeNumber(third);
        if (!last || !width) {
            result.malformed = true;
            break;
        }
        // The second test keeps a range wholly below zero, such as -9 to -5, from being clamped to
        // 0..0 and setting CID 0. A skipped range is not malformed, and the walk goes on after it.
        if (*last >= *first && *last >= 0) {
            result.table->SetRange(ClampCid(*first), ClampCid(*last), static_cast<double>(*width));
        }
        element = third->next.get();
    }
    return result;
}

} // namespace Vantrel::QST
