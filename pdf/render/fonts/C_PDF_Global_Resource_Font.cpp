#include "pdf/render/fonts/C_PDF_Global_Resource_Font.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/PdfValueFingerprint.h"
#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/fonts/FontEncodingReader.h"
#include "pdf/render/fonts/FontGlyphLookup.h"
#include "pdf/render/fonts/LoadCMaps.h"
#include "platform/text/AnsiCodePage.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {
namespace {

// A CIDToGIDMap holds two bytes for each of the 65,536 CIDs at most.
constexpr std::size_t kMaxCidToGidBytes = std::size_t{2} * S_CidWidthTable::kCidCount;

// Inline font dictionaries larger than this are built per place, as before sharing: a simple
// font with a full inline Widths array and Differences takes a few KiB, so 64 KiB shares every
// real one while a forged giant dictionary costs no more than one extra copy of itself.
constexpr std::size_t kMaxSharedDictionaryBytes = std::size_t{64} << 10;

// An empty name counts as TrueType, while a missing Subtype, one that is not a name, or an unknown
// name gives None. A font of kind None still gets its descriptor and a mapped face name, but no
// encoding or widths, and FinishFace loads no installed face for it.
FontKind KindForSubtype(const S_PDF_Object& subtype) {
    if (!subtype.Is(PdfType::Name)) {
        return FontKind::None;
    }
    const std::string_view name = subtype.Text();
    if (name == "Type0") {
        return FontKind::Type0;
    }
    if (name == "Type1" || name == "MMType1") {
        return FontKind::Type1;
    }
    if (name == "Type3") {
        return FontKind::Type3;
    }
    if (name == "TrueType" || name.empty()) {
        return FontKind::TrueType;
    }
    if (name == "CIDFontType0") {
        return FontKind::CIDFontType0;
    }
    if (name == "CIDFontType2") {
        return FontKind::CIDFontType2;
    }
    return FontKind::None;
}

// Cuts by bytes; a shorter text is copied whole.
std::string Bounded(std::string_view text) {
    return std::string(text.substr(0, kMaxGlyphNameBytes));
}

// Shows the baseFont read so far, so a warning given before ReadDictionary has no name from the
// file in it.
std::string Describe(const S_FixedPosSize_Font& font) {
    return "font " + std::to_string(font.objectNumber) + " (" + font.baseFont + ")";
}

} // namespace

// cmaps gets the folders and fetcher of the member settings, not of the parameter, which is gone
// once the constructor returns. Members are initialised in the order of their declaration, so
// settings has to be declared before cmaps, and library before faces.
C_PDF_Global_Resource_Font::C_PDF_Global_Resource_Font(C_PDF_ObjectResolver& resolver,
                                                       const S_PDF_Limits& limits,
                                                       const Platform::Fonts::FontCatalog& catalog,
                                                       const C_PDF_FontEnum& installed,
                                                       S_FontSettings settings)
    : resolver(resolver), limits(limits), settings(settings),
      cmaps(this->settings.cmapFolders, limits, this->settings.cmapFetcher),
      library(std::make_shared<S_FreeTypeLibrary>()),
      faces(library, catalog, installed, settings.keepPdfFonts) {}

C_PDF_Global_Resource_Font::~C_PDF_Global_Resource_Font() = default;

void C_PDF_Global_Resource_Font::Warn(const std::string& text) {
    resolver.Warnings().Add(text);
}

S_FixedPosSize_Font* C_PDF_Global_Resource_Font::GetFont(C_PDF_Resources* resources,
                                                         const S_PDF_ResourceKey& key,
                                                         const S_PDF_Object* value) {
    // On a hit the key alone decides; value is not looked at.
    if (const auto found = byKey.find(key); found != byKey.end()) {
        return found->second;
    }
    std::optional<std::string> content = SharingFingerprint(key, value);
    if (content) {
        if (const auto found = byContent.find(*content); found != byContent.end()) {
            // Filed under this key too, so the next request for the same place needs no
            // fingerprint.
            byKey.emplace(key, found->second);
            return found->second;
        }
    }
    // fonts owns the record and the two maps only point to it. The record lives behind a
    // unique_ptr, so its address stays the same when fonts grows. A shared record keeps the object
    // number of the key that built it first.
    fonts.push_back(Build(resources, key, value, 0));
    S_FixedPosSize_Font* font = fonts.back().get();
    byKey.emplace(key, font);
    if (content) {
        byContent.emplace(std::move(*content), font);
    }
    return font;
}

// Generators that write each page's font dictionaries inline repeat the same few dictionaries
// on every page; building each once gives every page the faces, widths and glyph lookups the
// first page already made. Only a direct value's own content decides (references inside it name
// the same objects), except that a Type 3 font's Resources are filed under its place, so a
// dictionary with Resources keeps a record of its own.
std::optional<std::string>
C_PDF_Global_Resource_Font::SharingFingerprint(const S_PDF_ResourceKey& key,
                                               const S_PDF_Object* value) const {
    // An empty place means the font is known by its object number, which byKey already covers.
    if (key.place.empty() || value == nullptr || value->Is(PdfType::Reference) ||
        value->Lookup("Resources") != nullptr) {
        return std::nullopt;
    }
    // Without a fingerprint the font is still built and filed, but only under its own key.
    return ValueFingerprint(*value, kMaxSharedDictionaryBytes, limits.maxNesting);
}

// Made at the first call and then reused. It is kept apart from fonts and the maps, so GetFont
// never returns it.
S_FixedPosSize_Font& C_PDF_Global_Resource_Font::DefaultFont() {
    if (!defaultFont) {
        defaultFont = std::make_unique<S_FixedPosSize_Font>();
        MakeStandIn(*defaultFont);
    }
    return *defaultFont;
}

// The result is never null. depth is 0 for a font that a page names and 1 for the descendant of a
// Type0 font.
std::unique_ptr<S_FixedPosSize_Font> C_PDF_Global_Resource_Font::Build(C_PDF_Resources* resources,
                                                                       const S_PDF_ResourceKey& key,
                                                                       const S_PDF_Object* value,
                                                                       int depth) {
    auto font = std::make_unique<S_FixedPosSize_Font>();
    font->objectNumber = key.objectNumber;
    font->generation = key.generation;
    // Kept even when it is not a dictionary, because ReadType0 dereferences the descendant's
    // fontDictionary whatever its type.
    font->fontDictionary = resolver.Resolve(value);
    if (!font->fontDictionary->Is(PdfType::Dictionary)) {
        Warn(Describe(*font) + " cannot be read; Helvetica stands in for it");
        MakeStandIn(*font);
        return font;
    }
    ReadDictionary(*font, resources, key, depth);
    return font;
}

// Sets by hand what ReadDictionary would read from the file, then maps the name, loads the
// installed face, sets the encoding and picks a charmap. The names and flags come first because
// MapFaceName has only the record to work from, and the charmap comes after the face it belongs
// to.
void C_PDF_Global_Resource_Font::MakeStandIn(S_FixedPosSize_Font& font) {
    font.kind = FontKind::Type1;
    font.subtype = "Type1";
    font.baseFont = "Helvetica";
    font.baseFontName = u"Helvetica";
    font.substituted = true;
    font.nonsymbolic = true;
    faces.MapFaceName(font);
    if (const std::string problem = faces.LoadInstalled(font); !problem.empty()) {
        Warn(problem);
    }
    ReadSimpleEncoding(font, nullptr, resolver);
    (void)SelectCharmap(font, *library);
}

void C_PDF_Global_Resource_Font::ReadDictionary(S_FixedPosSize_Font& font,
                                                C_PDF_Resources* resources,
                                                const S_PDF_ResourceKey& key,
                                                int depth) {
    const S_PDF_Object& dictionary = *font.fontDictionary;
    // Lookup gives null for a missing entry, and the result of Resolve is used without a null
    // check here and below. The code relies on Resolve returning an object even then.
    const std::unique_ptr<S_PDF_Object> subtype = resolver.Resolve(dictionary.Lookup("Subtype"));
    font.kind = KindForSubtype(*subtype);
    font.subtype = subtype->Is(PdfType::Name) ? Bounded(subtype->Text()) : std::string();
    const std::unique_ptr<S_PDF_Object> baseFont = resolver.Resolve(dictionary.Lookup("BaseFont"));
    if (baseFont->Is(PdfType::Name)) {
        font.baseFont = Bounded(baseFont->Text());
        font.baseFontName = Platform::AnsiToUtf16(font.baseFont);
    }
    // Comes early because it may open the embedded program, and FinishFace looks for an installed
    // face only if that left none.
    ReadDescriptor(font, dictionary.Lookup("FontDescriptor"));
    // Compares by the order of the enumerators, so moving one in FontKind changes which kinds get
    // a ToUnicode map.
    if (font.kind != FontKind::None && font.kind <= FontKind::TrueType) {
        font.toUnicode = LoadToUnicodeCMap(dictionary.Lookup("ToUnicode"), resolver, cmaps);
    }
    // The depth test ends recursion. A Type0 font that names itself as its descendant is built
    // once more at depth 1, and there its DescendantFonts are not followed.
    if (font.kind == FontKind::Type0 && depth == 0) {
        ReadType0(font, resources, depth);
    }
    if (font.kind == FontKind::Type3) {
        ReadType3(font, resources, key);
    }
    // Follows ReadType0, which replaces this font's symbolic, nonsymbolic and italic flags with
    // those of the descendant.
    faces.MapFaceName(font);
    // Type0 fonts are left out because their codes go through the encoding CMap and their widths
    // come from the descendant's W array.
    if (font.kind == FontKind::Type1 || font.kind == FontKind::Type3 ||
        font.kind == FontKind::TrueType) {
        ReadSimpleEncoding(font, dictionary.Lookup("Encoding"), resolver);
        ReadSimpleWidths(font, dictionary.Lookup("FirstChar"), dictionary.Lookup("Widths"),
                         resolver);
    }
    FinishFace(font);
}

// Makes sure that a font which draws glyphs from a face has one, then picks the charmap and
// settles the face name. Type0 and Type3 fonts load nothing here: the first draws through its
// descendant, the second through its own glyph descriptions.
void C_PDF_Global_Resource_Font::FinishFace(S_FixedPosSize_Font& font) {
    const bool drawsWithOwnFace = font.kind == FontKind::Type1 || font.kind == FontKind::TrueType ||
                                  font.kind == FontKind::CIDFontType0 ||
                                  font.kind == FontKind::CIDFontType2;
    if (drawsWithOwnFace && !font.face) {
        // The warning is only for a program that was present but did not open; a font without one
        // takes an installed face silently.
        if (font.Embedded()) {
            Warn(Describe(font) + ": its program cannot be opened; an installed face stands in");
        }
        if (const std::string problem = faces.LoadInstalled(font); !problem.empty()) {
            Warn(Describe(font) + ": " + problem);
        }
    }
    // Has to follow the loading above, since the charmap is chosen from the face. An empty text
    // means there was no problem.
    if (const std::string problem = SelectCharmap(font, *library); !problem.empty()) {
        Warn(Describe(font) + ": " + problem);
    }
    // Changed only after loading, so the face was still looked up under the mapped name.
    // HasArialUnicode may be the first question to the installed-font table and so start the
    // catalog read; asking it only here spares other fonts that cost. A Symbol font keeps its name
    // unless it has a ToUnicode map.
    if (font.faceName == kDingbatsFaceName) {
        font.faceName = faces.Installed().HasArialUnicode() ? u"Arial Unicode MS" : u"Arial";
    } else if (font.faceName == u"Symbol" && font.toUnicode) {
        font.faceName = u"Times New Roman";
    }
}

// A missing or unreadable descriptor leaves font.descriptor empty and the style flags at their
// defaults, so later code can tell it from a descriptor whose Flags are 0.
void C_PDF_Global_Resource_Font::ReadDescriptor(S_FixedPosSize_Font& font,
                                                const S_PDF_Object* value) {
    if (value == nullptr) {
        return;
    }
    const std::unique_ptr<S_PDF_Object> dictionary = resolver.Resolve(value);
    if (!dictionary->Is(PdfType::Dictionary)) {
        return;
    }
    S_PDF_FontDescriptor& descriptor = font.descriptor.emplace();
    const std::int64_t flags =
        resolver.Resolve(dictionary->Lookup("Flags"))->GetInteger().value_or(0);
    // Clamped before the cast, so that -1 becomes 0 and not a value with all 32 bits set.
    descriptor.flags = static_cast<std::uint32_t>(std::clamp<std::int64_t>(flags, 0, 0xFFFFFFFF));
    font.fixedPitch = (descriptor.flags & 1u) != 0;
    font.serif = (descriptor.flags & 2u) != 0;
    font.script = (descriptor.flags & 8u) != 0;
    font.nonsymbolic = (descriptor.flags & 32u) != 0;
    // Derived from the Nonsymbolic bit alone; the Symbolic bit, value 4, is not consulted. Flags
    // 34 is 32 + 2 and gives a nonsymbolic serif font, while Flags 0 gives a symbolic one.
    font.symbolic = !font.nonsymbolic;
    font.italic = (descriptor.flags & 64u) != 0;
    const std::unique_ptr<S_PDF_Object> name = resolver.Resolve(dictionary->Lookup("FontName"));
    descriptor.fontName = name->Is(PdfType::Name) ? Bounded(name->Text()) : std::string();
    const std::unique_ptr<S_PDF_Object> lang = resolver.Resolve(dictionary->Lookup("Lang"));
    descriptor.lang = lang->Is(PdfType::Name) ? Bounded(lang->Text()) : std::string();

    constexpr std::pair<std::string_view, FontProgramKind> kPrograms[] = {
        {"FontFile", FontProgramKind::FontFile},
        {"FontFile2", FontProgramKind::FontFile2},
        {"FontFile3", FontProgramKind::FontFile3}};
    // The first of the three keys that is present decides, in the order of the table. If its value
    // is not a stream or does not decode, the loop still ends, with the program kind recorded and
    // embedded not set.
    for (const auto& [key, kind] : kPrograms) {
        const S_PDF_Object* entry = dictionary->Lookup(key);
        if (entry == nullptr) {
            continue;
        }
        descriptor.program = kind;
        const std::unique_ptr<S_PDF_Object> stream = resolver.Resolve(entry);
        if (!stream->Is(PdfType::Stream)) {
            break;
        }
        const std::unique_ptr<S_PDF_Object> subtype = resolver.Resolve(stream->Lookup("Subtype"));
        descriptor.programSubtype = subtype->Is(PdfType::Name) ? Bounded(subtype->Text()) : "";
        std::optional<std::vector<std::uint8_t>> program = resolver.DecodeStream(*stream);
        // A program of zero or one byte counts as not embedded. The flag is set before the load
        // and stays set if that fails, which is how FinishFace knows to warn.
        if (program && program->size() > 1) {
            descriptor.embedded = true;
            (void)faces.LoadProgram(font, std::move(*program));
        }
        break;
    }
}

// Builds the descendant and gathers on the Type0 font what is needed to go from character codes to
// glyphs: encoding CMap, glyph map, widths, Unicode map and vertical metrics. Most of this is read
// from the descendant's dictionary but stored on the parent.
void C_PDF_Global_Resource_Font::ReadType0(S_FixedPosSize_Font& font,
                                           C_PDF_Resources* resources,
                                           int depth) {
    const S_PDF_Object& dictionary = *font.fontDictionary;
    const std::unique_ptr<S_PDF_Object> list =
        resolver.Resolve(dictionary.Lookup("DescendantFonts"));
    // Only the first descendant is used. The pointer leads into list, which must therefore live
    // until Build returns.
    const S_PDF_Object* first = list->Is(PdfType::Array) ? list->firstChild.get() : nullptr;
    if (first == nullptr) {
        Warn(Describe(font) + " has no descendant font; it draws nothing");
        return;
    }
    // The descendant belongs to this font alone; with an empty key and no entry in the maps, it is
    // never shared.
    font.descendant = Build(resources, S_PDF_ResourceKey{}, first, depth + 1);
    S_FixedPosSize_Font& descendant = *font.descendant;
    font.symbolic = descendant.symbolic;
    font.nonsymbolic = descendant.nonsymbolic;
    font.italic = descendant.italic;
    if (const S_PDF_Object* encoding = dictionary.Lookup("Encoding")) {
        font.encodingCMap = LoadEncodingCMap(encoding, resolver, cmaps);
        const std::unique_ptr<S_PDF_Object> name = resolver.Resolve(encoding);
        font.encodingName = name->Is(PdfType::Name) ? Bounded(name->Text()) : "embedded";
        // Only an Encoding that is present but unusable is reported; a missing one leaves the CMap
        // unset without a warning.
        if (!font.encodingCMap) {
            Warn(Describe(font) + ": its encoding CMap " + font.encodingName + " cannot be read");
        }
    }
    // Without an encoding CMap the font is horizontal.
    font.vertical = font.encodingCMap && font.encodingCMap->WritingMode() == 1;
    const S_PDF_Object& cidFont = *descendant.fontDictionary;
    const std::unique_ptr<S_PDF_Object> map = resolver.Resolve(cidFont.Lookup("CIDToGIDMap"));
    if (map->Is(PdfType::Stream)) {
        std::optional<std::vector<std::uint8_t>> bytes = resolver.DecodeStream(*map);
        if (bytes) {
            // Cuts a longer map to 131,072 bytes and never pads a shorter one, so a reader has to
            // check a CID against the size before using it.
            bytes->resize(std::min(bytes->size(), kMaxCidToGidBytes));
            font.cidToGidMap = std::move(*bytes);
        }
    }
    S_CidWidthsResult cidWidths =
        ReadCidWidths(cidFont.Lookup("DW"), cidFont.Lookup("W"), resolver);
    // The table is used even when it is malformed, so widths read before the damage still apply.
    if (cidWidths.malformed) {
        Warn(Describe(font) +
             ": its W array is malformed; the widths after the damage are defaults");
    }
    font.cidWidths = std::move(cidWidths.table);
    const std::unique_ptr<S_PDF_Object> info = resolver.Resolve(cidFont.Lookup("CIDSystemInfo"));
    if (info->Is(PdfType::Dictionary)) {
        const std::unique_ptr<S_PDF_Object> registry = resolver.Resolve(info->Lookup("Registry"));
        const std::unique_ptr<S_PDF_Object> ordering = resolver.Resolve(info->Lookup("Ordering"));
        // Both parts are needed to form the name; otherwise cidUnicodeCMap is left as it was.
        if (registry->Is(PdfType::String) && ordering->Is(PdfType::String)) {
            // "Adobe-Japan1-UCS2" and its kind: CID to Unicode of the font's collection.
            const std::string name =
                std::string(registry->Text()) + "-" + std::string(ordering->Text()) + "-UCS2";
            font.cidUnicodeCMap = cmaps.LoadToUnicode(name);
        }
    }
    if (font.vertical) {
        ReadVerticalMetrics(font, cidFont.Lookup("DW2"));
    }
}

// DW2 [vy w1y]: the vertical origin's height above the glyph's foot and the vertical advance,
// in glyph-space thousandths; the two numbers stay at their defaults unless both are given.
void C_PDF_Global_Resource_Font::ReadVerticalMetrics(S_FixedPosSize_Font& font,
                                                     const S_PDF_Object* value) {
    const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(value);
    // Exactly two children are required, so first and its next both exist below.
    if (!array->Is(PdfType::Array) || array->ChildCount() != 2) {
        return;
    }
    const S_PDF_Object* first = array->firstChild.get();
    const S_PDF_Object* second = first->next.get();
    if (!first->Is(PdfType::Number) || !second->Is(PdfType::Number)) {
        return;
    }
    const double originY = first->GetNumber();
    const double advance = second->GetNumber();
    // Also turns away NaN and infinities, and the pair is taken whole or not at all: [880 -1000]
    // sets both, while [880 2000000] changes neither.
    if (std::isfinite(originY) && std::isfinite(advance) && std::abs(originY) < 1e6 &&
        std::abs(advance) < 1e6) {
        font.verticalOriginY = originY;
        font.verticalAdvance = advance;
    }
}

void C_PDF_Global_Resource_Font::ReadType3(S_FixedPosSize_Font& font,
                                           C_PDF_Resources* resources,
                                           const S_PDF_ResourceKey& key) {
    const S_PDF_Object& dictionary = *font.fontDictionary;
    const std::unique_ptr<S_PDF_Object> matrix = resolver.Resolve(dictionary.Lookup("FontMatrix"));
    // The exact count keeps i within 0 to 5 in the loop. A matrix of another length leaves the
    // default in place.
    if (matrix->Is(PdfType::Array) && matrix->ChildCount() == 6) {
        std::size_t i = 0;
        for (const S_PDF_Object* element = matrix->firstChild.get(); element != nullptr;
             element = element->next.get()) {
            font.fontMatrix[i++] = element->GetNumber();
        }
    }
    if (const S_PDF_Object* own = dictionary.Lookup("Resources")) {
        // An inline font already has a place; an indirect one gets its place from its object
        // number and generation. The Resources are filed below it, so two fonts do not mix up
        // theirs.
        const std::string parent =
            key.place.empty() ? ObjectPlace('F', key.objectNumber, key.generation) : key.place;
        const std::string place = S_PDF_ResourceKey::ContainerPlace(own, parent, "Resources");
        // The glyph resources share the caches of the resources the font was found in, or have
        // none when resources is null. own points into fontDictionary, which the font keeps.
        font.type3Resources = std::make_unique<C_PDF_Resources>(
            own, resolver, resources ? resources->Caches() : nullptr, place);
    }
}

} // namespace Vantrel::QST
