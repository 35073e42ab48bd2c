#pragma once

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/fonts/CMapFolders.h"
#include "pdf/render/fonts/EncodingCMap.h"
#include "pdf/render/fonts/ToUnicodeCMap.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantrel::QST::CMaps {

class ICMapFetcher;

// One walk down a usecmap chain: the names and the CMap streams already entered (a repeat is a
// cycle) and the depth reached. The same walk serves both kinds of CMap and both ways a map
// names the one it uses (a usecmap in its text, a UseCMap entry of its stream).
struct S_CMapWalk {
    std::set<std::string> names;
    std::set<std::pair<std::int32_t, std::int32_t>> streams;
    int depth = 0;
};

// Counts one step down a walk's chain for as long as the step is being loaded.
class CMapWalkStep {
  public:
    explicit CMapWalkStep(S_CMapWalk& walk) : walk(walk) { ++walk.depth; }
    ~CMapWalkStep() { --walk.depth; }
    CMapWalkStep(const CMapWalkStep&) = delete;
    CMapWalkStep& operator=(const CMapWalkStep&) = delete;

  private:
    S_CMapWalk& walk;
};

// Loads CMaps by name: the built-in maps, then the files of the CMap folders (CMapFolders),
// then, once per name, the fetcher when one is given. usecmap inside any CMap text is resolved
// the same way, through one S_CMapWalk: a chain deeper than BasicCMap::kMaxChainDepth, or one
// that names a map already on it, fails to load. A name that is not a safe CMap name is never
// looked up on disk. Owned by the document font manager; borrows the limits and the fetcher.
// One thread; throws only bad_alloc.
class CMapLibrary {
  public:
    CMapLibrary(CMapFolders folders, const S_PDF_Limits& limits, ICMapFetcher* fetcher = nullptr)
        : folders(std::move(folders)), limits(limits), fetcher(fetcher) {}

    // The map of a name; null when no built-in map, file or fetch gives a map that reads.
    [[nodiscard]] std::unique_ptr<EncodingCMap> LoadEncoding(std::string_view name);
    [[nodiscard]] std::unique_ptr<ToUnicodeCMap> LoadToUnicode(std::string_view name);

    // The same inside a walk already started (see LoadCMaps).
    template <typename Map>
    [[nodiscard]] std::unique_ptr<Map> LoadNamed(std::string_view name, S_CMapWalk& walk);
    // Reads CMap text into `map`, resolving its usecmap on `walk`; false when that fails.
    template <typename Map>
    [[nodiscard]] bool ParseText(Map& map, std::span<const std::uint8_t> text, S_CMapWalk& walk);

    // Names asked for that neither a folder nor the fetcher could give, in the order first met.
    [[nodiscard]] const std::vector<std::string>& Missing() const { return missing; }
    [[nodiscard]] const S_PDF_Limits& Limits() const { return limits; }

  private:
    // The bytes of the file for a name: found in the folders, else fetched (each name is handed
    // to the fetcher once in the library's life).
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> FileBytes(std::string_view name);

    CMapFolders folders;
    const S_PDF_Limits& limits;
    ICMapFetcher* fetcher;
    std::set<std::string, std::less<>> offered;
    std::vector<std::string> missing;
};

} // namespace Vantrel::QST::CMaps
