/*
 * Creates the downloader on the first fetch and hands names on to it.
 */
#include "pdf/render/fonts/CMapDownloadOnDemand.h"

namespace Vantrel::QST::CMaps {

std::optional<std::filesystem::path> CMapDownloadOnDemand::Fetch(std::string_view name) {
    if (!settingRead) {
        // Set even when no host turns up, so later calls don't read the setting again.
        settingRead = true;
        if (S_CMapServer server = ReadCMapServerSetting(); !server.host.empty()) {
            downloader.emplace(std::move(server), userFolder, maxBytes);
        }
    }
    if (!downloader) {
        return std::nullopt;
    }
    return downloader->Fetch(name);
}

} // namespace Vantrel::QST::CMaps
