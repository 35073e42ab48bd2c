/*
 * Loads CMaps by name and follows their usecmap references recursively. LoadNamed tries the
 * built-in maps, then gets bytes from FileBytes and hands them to ParseText; the reader reports
 * what it finds to a ChainSink, whose UseCMap calls LoadNamed again with the same walk. That
 * shared walk is what ends cycles and overlong chains. The list of missing names and the set of
 * names already offered to the fetcher outlive a walk and belong to the library.
 */
#include "pdf/render/fonts/CMapLibrary.h"

#include "pdf/render/fonts/CMapName.h"
#include "pdf/render/fonts/CMapReader.h"
#include "pdf/render/fonts/ICMapFetcher.h"

#include <algorithm>

namespace Vantrel::QST::CMaps {
namespace {

// Hands a map everything its text holds, but resolves its usecmap through the library on the
// walk in progress instead of the map's own built-in-only lookup.
template <typename Map> class ChainSink final : public ICMapSink {
  public:
    ChainSink(Map& map, CMapLibrary& library, S_CMapWalk& walk)
        : map(map), library(library), walk(walk) {}

    bool AddCodespace(const S_CodeRange& range) override { return map.AddCodespace(range); }
    bool AddBfRange(const S_CodeRange& range,
                    std::span<const std::vector<std::uint8_t>> destinations,
                    bool isArray) override {
        return map.AddBfRange(range, destinations, isArray);
    }
    bool AddCidRange(const S_CodeRange& range, std::uint32_t firstCid, bool notdef) override {
        return map.AddCidRange(range, firstCid, notdef);
    }
    void SetSystemInfo(std::string_view registry, std::string_view ordering) override {
        map.SetSystemInfo(registry, ordering);
    }
    void SetWritingMode(int mode) override { map.SetWritingMode(mode); }
    // Loads the used map as the same kind as the one being filled and passes ownership to it.
    // False makes the whole reading fail, so a map is never returned without the map it builds on.
    bool UseCMap(std::string_view name) override {
        std::unique_ptr<Map> used = library.LoadNamed<Map>(name, walk);
        return used && map.SetUseCMap(std::move(used));
    }

  private:
    Map& map;
    CMapLibrary& library;
    S_CMapWalk& walk;
};

} // namespace

std::unique_ptr<EncodingCMap> CMapLibrary::LoadEncoding(std::string_view name) {
    // Each outside call starts a fresh walk, so a name loaded earlier is not taken for a cycle.
    S_CMapWalk walk;
    return LoadNamed<EncodingCMap>(name, walk);
}

std::unique_ptr<ToUnicodeCMap> CMapLibrary::LoadToUnicode(std::string_view name) {
    S_CMapWalk walk;
    return LoadNamed<ToUnicodeCMap>(name, walk);
}

template <typename Map>
std::unique_ptr<Map> CMapLibrary::LoadNamed(std::string_view name, S_CMapWalk& walk) {
    // The first map is loaded at depth 0, so a limit of N lets it have N used maps below it; the
    // next one is refused, even if built in.
    if (walk.depth > BasicCMap::kMaxChainDepth) {
        return nullptr;
    }
    // Built-in maps win over files of the same name and are not recorded in the walk.
    if (std::unique_ptr<Map> builtin = Map::Builtin(name)) {
        return builtin;
    }
    // The name is checked first, so an unsafe one is never recorded. Names stay in the walk after
    // their map is loaded, unlike the depth, so a name can be read from a file once per walk.
    if (!IsSafeCMapName(name) || !walk.names.emplace(name).second) {
        return nullptr;
    }
    // Must be a named object: it holds the depth up until this function returns, across the nested
    // loads in ParseText.
    const CMapWalkStep step(walk);
    std::optional<std::vector<std::uint8_t>> bytes = FileBytes(name);
    if (!bytes) {
        return nullptr;
    }
    auto map = std::make_unique<Map>();
    if (!ParseText(*map, *bytes, walk)) {
        return nullptr;
    }
    return map;
}

template <typename Map>
bool CMapLibrary::ParseText(Map& map, std::span<const std::uint8_t> text, S_CMapWalk& walk) {
    ChainSink<Map> sink(map, *this, walk);
    return ReadCMap(text, limits, sink);
}

std::optional<std::vector<std::uint8_t>> CMapLibrary::FileBytes(std::string_view name) {
    std::optional<std::filesystem::path> file = folders.Find(name);
    // The order matters: a name is marked as offered only when no folder has it and there is a
    // fetcher to ask. A second request for a failed name then skips the fetcher.
    if (!file && fetcher != nullptr && offered.emplace(name).second) {
        file = fetcher->Fetch(name);
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    if (file) {
        bytes = ReadCMapFile(*file, limits.maxCMapFileBytes);
    }
    // Also reached when a file was found but is unreadable or over the limit. Each name is listed
    // once.
    if (!bytes && std::find(missing.begin(), missing.end(), name) == missing.end()) {
        missing.emplace_back(name);
    }
    return bytes;
}

// The template bodies are in this source file, so other files can link only to the kinds
// instantiated here; a further map type needs its own lines.
template std::unique_ptr<EncodingCMap> CMapLibrary::LoadNamed(std::string_view, S_CMapWalk&);
template std::unique_ptr<ToUnicodeCMap> CMapLibrary::LoadNamed(std::string_view, S_CMapWalk&);
template bool CMapLibrary::ParseText(EncodingCMap&, std::span<const std::uint8_t>, S_CMapWalk&);
template bool CMapLibrary::ParseText(ToUnicodeCMap&, std::span<const std::uint8_t>, S_CMapWalk&);

} // namespace Vantrel::QST::CMaps
