#include "platform/fonts/FontconfigCatalog.h"

#include "platform/fonts/FaceSubstitute.h"
#include "platform/fonts/FontError.h"
#include "platform/fonts/ReadFontFile.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <array>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <optional>
#include <string_view>
#include <tuple>

namespace Vantrel::Platform::Fonts {
namespace {

struct PatternDestroy {
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
struct FontSetDestroy {
    void operator()(FcFontSet* set) const noexcept { FcFontSetDestroy(set); }
};
struct ObjectSetDestroy {
    void operator()(FcObjectSet* set) const noexcept { FcObjectSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroy>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDestroy>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDestroy>;

constexpr int kBoldWeight = 600; // the OS/2 weight from which a face counts as bold

std::string_view PatternString(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

int PatternInt(const FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

std::array<char, 4> FileTag(const std::filesystem::path& file) {
    std::array<char, 4> tag{};
    std::ifstream in(file, std::ios::binary);
    in.read(tag.data(), static_cast<std::streamsize>(tag.size()));
    return tag;
}

FaceFormat FormatOf(std::string_view fontFormat, const std::array<char, 4>& tag) {
    if (fontFormat == "TrueType") {
        return FaceFormat::TrueType;
    }
    if (fontFormat == "CFF" && std::string_view(tag.data(), tag.size()) == "OTTO") {
        return FaceFormat::OpenType;
    }
    return FaceFormat::Other;
}

std::optional<InstalledFace> FaceFromPattern(const FcPattern* pattern) {
    const auto file = PatternString(pattern, FC_FILE);
    const int index = PatternInt(pattern, FC_INDEX, 0);
    // Named instances of variable fonts carry their instance in the upper bits; the product
    // opens face 0 of a file only, so they would only repeat the default instance.
    if (file.empty() || (index >> 16) != 0) {
        return std::nullopt;
    }
    InstalledFace face;
    face.familyName = BoundFaceName(Utf8ToUtf16(PatternString(pattern, FC_FAMILY)));
    auto fullName = PatternString(pattern, FC_FULLNAME);
    face.fullName = fullName.empty() ? face.familyName : BoundFaceName(Utf8ToUtf16(fullName));
    face.weight = FcWeightToOpenType(PatternInt(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
    face.italic = PatternInt(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    face.file = std::filesystem::path(std::string(file));
    face.faceIndex = index;
    // Only FreeType's sfnt drivers, which report their faces as TrueType or CFF, open
    // collections and OpenType files: the file of any other format is not opened for its tag.
    const std::string_view fontFormat = PatternString(pattern, FC_FONTFORMAT);
    if (fontFormat == "TrueType" || fontFormat == "CFF") {
        const auto tag = FileTag(face.file);
        face.inCollection = std::string_view(tag.data(), tag.size()) == "ttcf";
        face.format = FormatOf(fontFormat, tag);
    }
    return face;
}

std::vector<InstalledFace> ListFaces(FcConfig* config) {
    Pattern all(FcPatternCreate());
    ObjectSet objects(FcObjectSetBuild(FC_FULLNAME, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT,
                                       FC_FILE, FC_INDEX, nullptr));
    FontSet set(FcFontList(config, all.get(), objects.get()));
    std::vector<InstalledFace> faces;
    for (int i = 0; set && i < set->nfont; ++i) {
        if (auto face = FaceFromPattern(set->fonts[i])) {
            faces.push_back(std::move(*face));
        }
    }
    // fontconfig lists in hash order; a stable order keeps word matching reproducible.
    std::sort(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
        return std::tie(a.familyName, a.weight, a.italic, a.fullName, a.file) <
               std::tie(b.familyName, b.weight, b.italic, b.fullName, b.file);
    });
    return faces;
}

// How well a face fits a requested style: the style bits first, then sfnt over other formats.
int StyleFit(const InstalledFace& face, bool bold, bool italic) {
    return ((face.weight >= kBoldWeight) == bold ? 4 : 0) + (face.italic == italic ? 2 : 0) +
           (face.IsSfnt() ? 1 : 0);
}

} // namespace

void FontconfigCatalog::ConfigDestroy::operator()(_FcConfig* config) const noexcept {
    FcConfigDestroy(config);
}

FontconfigCatalog::FontconfigCatalog() : maxFileBytes(kMaxFontFileBytes) {}

FontconfigCatalog::FontconfigCatalog(const std::filesystem::path& configFile,
                                     std::size_t maxFileBytes)
    : config(FcConfigCreate()), maxFileBytes(maxFileBytes) {
    const auto name = configFile.string();
    if (!config ||
        !FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(name.c_str()),
                              FcTrue) ||
        !FcConfigBuildFonts(config.get())) {
        throw FontError("fontconfig cannot load the configuration " + name);
    }
    faces = ListFaces(config.get());
}

FontconfigCatalog::~FontconfigCatalog() = default;

const std::vector<InstalledFace>& FontconfigCatalog::Loaded() const {
    if (config) {
        return faces;
    }
    std::unique_ptr<_FcConfig, ConfigDestroy> loaded(FcInitLoadConfigAndFonts());
    if (!loaded) {
        throw FontError("fontconfig cannot load its configuration");
    }
    faces = ListFaces(loaded.get());
    config = std::move(loaded);
    return faces;
}

const InstalledFace* FontconfigCatalog::FindByFullName(std::u16string_view fullName) const {
    const InstalledFace* found = nullptr;
    for (const auto& face : faces) {
        if (FaceNamesEqual(face.fullName, fullName) &&
            (!found || (face.IsSfnt() && !found->IsSfnt()))) {
            found = &face;
        }
    }
    return found;
}

const InstalledFace*
FontconfigCatalog::FindInFamily(std::u16string_view family, bool bold, bool italic) const {
    const InstalledFace* best = nullptr;
    for (const auto& face : faces) {
        if (FaceNamesEqual(face.familyName, family) &&
            (!best || StyleFit(face, bold, italic) > StyleFit(*best, bold, italic))) {
            best = &face;
        }
    }
    return best;
}

InstalledFace
FontconfigCatalog::MatchClosest(std::u16string_view family, bool bold, bool italic) const {
    Pattern pattern(FcPatternCreate());
    const auto familyUtf8 = Utf16ToUtf8(family);
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    auto face = match ? FaceFromPattern(match.get()) : std::nullopt;
    if (!face) {
        throw FontError("no installed font for " + familyUtf8);
    }
    return *face;
}

FaceData FontconfigCatalog::Read(const InstalledFace& face) const {
    return FaceData{ReadFontFile(face.file, maxFileBytes), face};
}

FaceData FontconfigCatalog::ReadFaceData(std::u16string_view faceName) const {
    const auto name = BoundFaceName(faceName);
    if (name.empty()) {
        throw FontError("empty face name");
    }
    (void)Loaded();
    if (const auto* face = FindByFullName(name)) {
        return Read(*face);
    }
    const auto request = ParseFaceName(name);
    const auto family = SubstituteFamily(request.family);
    if (const auto* face = FindInFamily(family, request.bold, request.italic)) {
        return Read(*face);
    }
    // Like the platform's font mapper, an unknown name still gives the closest installed face.
    return Read(MatchClosest(family, request.bold, request.italic));
}

std::vector<std::uint8_t> FontconfigCatalog::ReadDingbatsFace() const {
    (void)Loaded();
    // URW's D050000L (fonts-urw-base35) has the dingbat font's glyphs at its built-in codes.
    if (const auto* face = FindInFamily(u"D050000L", false, false)) {
        return ReadFontFile(face->file, maxFileBytes);
    }
    throw FontError("the dingbat face D050000L is not installed");
}

} // namespace Vantrel::Platform::Fonts
