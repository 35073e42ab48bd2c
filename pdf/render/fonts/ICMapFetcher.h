#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Vantrel::QST::CMaps {

// Fetches a CMap file that no CMap folder holds (the download from the CMap server). The name
// has passed IsSafeCMapName. The implementation writes the file into the user's CMap folder
// (temporary file, then rename) and gives its path; nullopt when it cannot be had, with its
// reason kept by the implementation. Never throws.
class ICMapFetcher {
  public:
    virtual ~ICMapFetcher() = default;
    [[nodiscard]] virtual std::optional<std::filesystem::path> Fetch(std::string_view name) = 0;

  protected:
    ICMapFetcher() = default;
    ICMapFetcher(const ICMapFetcher&) = default;
    ICMapFetcher& operator=(const ICMapFetcher&) = default;
};

} // namespace Vantrel::QST::CMaps
