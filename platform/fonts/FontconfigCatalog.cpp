#include "platform/fonts/FontconfigCatalog.h"

#include "platform/fonts/FaceSubstitute.h"
#include "platform/fonts/FontError.h"
#include "platform/fonts/ReadFontFile.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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
    // Named instances of variable fonts carry their instance in the upper bits; the renderer
    // opens face 0 of a file only, so they would only repeat the default instance.
    if (file.empty() || (index >> 16) != 0) {
        return std::nullopt;
    }
    InstalledFace face;
    face.familyName = BoundFaceName(Utf8ToUtf16Replacing(PatternString(pattern, FC_FAMILY)));
    auto fullName = PatternString(pattern, FC_FULLNAME);
    face.fullName =
        fullName.empty() ? face.familyName : BoundFaceName(Utf8ToUtf16Replacing(fullName));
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

struct StrListDone {
    void operator()(FcStrList* list) const noexcept { FcStrListDone(list); }
};

void AddAll(FcStrList* raw, std::vector<std::filesystem::path>& paths, bool withFolders) {
    const std::unique_ptr<FcStrList, StrListDone> list(raw);
    while (FcChar8* entry = list ? FcStrListNext(list.get()) : nullptr) {
        const std::filesystem::path path(reinterpret_cast<const char*>(entry));
        paths.push_back(path);
        if (withFolders) {
            paths.push_back(path.parent_path()); // a file added beside it changes the folder
        }
    }
}

// The user's configuration places, which count even while they do not exist.
void AddUserConfigPlaces(std::vector<std::filesystem::path>& paths) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path config;
    if (configHome != nullptr && configHome[0] == '/') {
        config = configHome;
    } else if (home != nullptr && home[0] == '/') {
        config = std::filesystem::path(home) / ".config";
    }
    if (!config.empty()) {
        paths.push_back(config / "fontconfig");
        paths.push_back(config / "fontconfig" / "fonts.conf");
        paths.push_back(config / "fontconfig" / "conf.d");
    }
    if (home != nullptr && home[0] == '/') {
        paths.push_back(std::filesystem::path(home) / ".fonts.conf");
        paths.push_back(std::filesystem::path(home) / ".fonts.conf.d");
        paths.push_back(std::filesystem::path(home) / ".fonts");
    }
}

// Everything the face list of a configuration was made from: its configuration files and their
// folders, its font folders (configured and scanned, and the folder of every listed face) and
// fontconfig's cache folders. Font files are covered by their folders, as fontconfig's own cache
// covers them: installing, removing or renaming a file into place (as package managers do)
// changes its folder's modification time, and fontconfig itself answers from its cache until
// then. A font rewritten in place without that is not seen by fontconfig either until its cache
// is rebuilt, which replaces a file in a cache folder.
std::vector<std::filesystem::path> SourcesOf(FcConfig* config,
                                             const std::vector<InstalledFace>& faces) {
    std::vector<std::filesystem::path> paths;
    AddAll(FcConfigGetConfigFiles(config), paths, true);
    AddAll(FcConfigGetConfigDirs(config), paths, false);
    AddAll(FcConfigGetFontDirs(config), paths, false);
    AddAll(FcConfigGetCacheDirs(config), paths, false);
    AddUserConfigPlaces(paths);
    for (const auto& face : faces) {
        paths.push_back(face.file.parent_path());
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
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

FontconfigCatalog::FontconfigCatalog()
    : FontconfigCatalog(FaceListCache(DefaultFaceListCacheFile())) {}

FontconfigCatalog::FontconfigCatalog(FaceListCache faceList)
    : maxFileBytes(kMaxFontFileBytes), faceList(std::move(faceList)) {}

FontconfigCatalog::FontconfigCatalog(const std::filesystem::path& configFile,
                                     std::size_t maxFileBytes)
    : config(FcConfigCreate()), maxFileBytes(maxFileBytes), faceList(std::filesystem::path{}) {
    const auto name = configFile.string();
    if (!config ||
        !FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(name.c_str()),
                              FcTrue) ||
        !FcConfigBuildFonts(config.get())) {
        throw FontError("fontconfig cannot load the configuration " + name);
    }
    faces = ListFaces(config.get());
    listed = true;
}

FontconfigCatalog::~FontconfigCatalog() = default;

_FcConfig* FontconfigCatalog::Config() const {
    if (!config) {
        config.reset(FcInitLoadConfigAndFonts());
        if (!config) {
            throw FontError("fontconfig cannot load its configuration");
        }
    }
    return config.get();
}

const std::vector<InstalledFace>& FontconfigCatalog::Loaded() const {
    if (listed) {
        return faces;
    }
    if (auto saved = faceList.Load()) {
        faces = std::move(*saved);
        listed = true;
        return faces;
    }
    faces = ListFaces(Config());
    listed = true;
    faceList.Save(SourcesOf(config.get(), faces), faces);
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
    FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(Config(), pattern.get(), &result));
    auto face = match ? FaceFromPattern(match.get()) : std::nullopt;
    if (!face) {
        throw FontError("no installed font for " + familyUtf8);
    }
    return *face;
}

FaceData FontconfigCatalog::Read(const InstalledFace& face) const {
    return FaceData{OpenFontFile(face.file, maxFileBytes), face};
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
