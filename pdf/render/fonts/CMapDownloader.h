#pragma once

#include "pdf/render/fonts/ICMapFetcher.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vantrel::QST::CMaps {

// Where missing CMaps are downloaded from: a host name (with an optional ":port"), from the
// user's settings; empty switches the download off.
struct S_CMapServer {
    std::string host;
    // Plain HTTP to 127.0.0.1 (tests run a loopback server); never set by the program.
    bool loopbackHttp = false;
};

// Downloads a CMap that no folder holds: GET https://<host>/download/CMaps/<name> (the name
// percent-encoded), at most `maxBytes` of answer, written to the user's CMap folder through a
// temporary file beside the target that is renamed over it (the folder is created, private,
// when missing). Only status 200 gives a file; 401, other statuses, an oversized answer and
// network faults give none, each with its reason in Problems(). Nothing is fetched while the
// host is empty or not a plain host name, and no name that fails IsSafeCMapName is asked for.
// One thread; never throws except bad_alloc.
class CMapDownloader final : public ICMapFetcher {
  public:
    CMapDownloader(S_CMapServer server, std::filesystem::path userFolder, std::int64_t maxBytes)
        : server(std::move(server)), userFolder(std::move(userFolder)), maxBytes(maxBytes) {}

    [[nodiscard]] std::optional<std::filesystem::path> Fetch(std::string_view name) override;

    // One line per failed download, as the user is told.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return problems; }

    // Whether the text is a host name with an optional port: letters, digits, '.', '-' and one
    // ':' before digits, nothing that could change the address's meaning.
    [[nodiscard]] static bool IsPlainHost(std::string_view host);

  private:
    S_CMapServer server;
    std::filesystem::path userFolder;
    std::int64_t maxBytes;
    std::vector<std::string> problems;
};

// The CMap server of the user's settings: the string value "CMapServer" of the program's profile
// section (HKCU "Software\\Vantrel\\Quillstone\\3.0"), a host name with an optional port. Empty
// (the download off) when the value is missing, unreadable or not a plain host name.
[[nodiscard]] S_CMapServer ReadCMapServerSetting();

} // namespace Vantrel::QST::CMaps
