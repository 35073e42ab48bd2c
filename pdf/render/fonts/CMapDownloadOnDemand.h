#pragma once

#include "pdf/render/fonts/CMapDownloader.h"
#include "pdf/render/fonts/ICMapFetcher.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace Vantrel::QST::CMaps {

// The CMap download as the user's settings configure it, with the settings read when the
// first CMap is missing rather than when a document's fonts are set up: a document whose CMaps
// are all at hand (most are) never opens the settings store. Without a server in the settings
// nothing is fetched. One thread; never throws except bad_alloc.
class CMapDownloadOnDemand final : public ICMapFetcher {
  public:
    CMapDownloadOnDemand(std::filesystem::path userFolder, std::int64_t maxBytes)
        : userFolder(std::move(userFolder)), maxBytes(maxBytes) {}

    [[nodiscard]] std::optional<std::filesystem::path> Fetch(std::string_view name) override;

  private:
    std::filesystem::path userFolder;
    std::int64_t maxBytes;
    bool settingRead = false;
    std::optional<CMapDownloader> downloader; // set once the setting names a server
};

} // namespace Vantrel::QST::CMaps
