/*
 * Fetches a CMap by name from the configured server and stores it in the user's folder, returning
 * the path of the written file. Fetch checks host, name and folder before any request, then the
 * reply, and touches the disk last. Failures from the request onwards add a message to problems,
 * while a refusal by the first checks is silent. The setting reader applies the same host check,
 * so a malformed setting acts like none.
 */
#include "pdf/render/fonts/CMapDownloader.h"

#include "common/CWinRegKey.h"
#include "pdf/render/fonts/CMapName.h"
#include "platform/files/ReplaceFileContents.h"
#include "platform/net/HttpsGet.h"

#include <system_error>

namespace Vantrel::QST::CMaps {
namespace {

// ASCII only and independent of the locale; characters such as a slash or an at sign, which would
// change how the URL is split, are refused.
bool IsHostCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// The user's CMap folder, created private when missing.
bool EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        return false;
    }
    // Reached only for a folder just created; one that already existed keeps its permissions.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return std::filesystem::is_directory(folder, error);
}

} // namespace

bool CMapDownloader::IsPlainHost(std::string_view host) {
    const std::size_t colon = host.find(':');
    // Without a colon the position is npos and substr takes the whole text. "host:8080" splits
    // into "host" and "8080"; "host:" fails on its empty port, and a second colon fails the digit
    // test.
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-') {
        return false;
    }
    for (const char c : name) {
        if (!IsHostCharacter(c)) {
            return false;
        }
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) {
        return false;
    }
    for (const char c : port) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> CMapDownloader::Fetch(std::string_view name) {
    // The name becomes both the last part of the URL and a file name in the folder, so it is
    // checked before either is built.
    if (server.host.empty() || !IsPlainHost(server.host) || !IsSafeCMapName(name) ||
        userFolder.empty()) {
        return std::nullopt;
    }
    const std::string text(name);
    const std::string url = std::string(server.loopbackHttp ? "http://" : "https://") +
                            server.host + "/download/CMaps/" + Platform::Net::PercentEncode(name);
    Platform::Net::S_HttpGetOptions options;
    options.maxBodyBytes = maxBytes;
    options.allowLoopbackHttp = server.loopbackHttp;
    const Platform::Net::S_HttpGetResult got = Platform::Net::HttpsGet(url, options);
    // Tested before the status, which says nothing useful if no answer came or the body passed
    // maxBytes.
    if (!got.answered || got.tooLarge) {
        problems.push_back("Internet connection error: " + got.error + " (CMap \"" + text + "\")");
        return std::nullopt;
    }
    if (got.status == 401) {
        problems.push_back("File download error: Access denied (CMap \"" + text + "\")");
        return std::nullopt;
    }
    if (got.status != 200) {
        problems.push_back("File download error: File not found (CMap \"" + text + "\")");
        return std::nullopt;
    }
    // Made only once a body has arrived with status 200, so a failed download creates no folder.
    if (!EnsureFolder(userFolder)) {
        problems.push_back("the folder " + userFolder.string() + " cannot be made");
        return std::nullopt;
    }
    const std::filesystem::path file = userFolder / text;
    // A view of the body without a copy; got must outlive the write.
    const std::string_view bytes(reinterpret_cast<const char*>(got.body.data()), got.body.size());
    if (const std::error_code error = Platform::Files::ReplaceFileContents(file, bytes)) {
        problems.push_back("the CMap \"" + text + "\" cannot be written: " + error.message());
        return std::nullopt;
    }
    return file;
}

S_CMapServer ReadCMapServerSetting() {
    Common::CWinRegKey section;
    if (!section.Open(Platform::HKEY_CURRENT_USER, u"Software\\Vantrel\\Quillstone\\3.0",
                      Platform::KEY_READ)) {
        return {};
    }
    std::u16string value;
    if (!section.ReadString(u"CMapServer", value)) {
        return {};
    }
    std::string host;
    for (const char16_t c : value) {
        // Refused rather than narrowed, because the cast would turn U+0141 into a plain "A" and
        // name a different host.
        if (c > 0x7F) {
            return {};
        }
        host += static_cast<char>(c);
    }
    if (!CMapDownloader::IsPlainHost(host)) {
        return {};
    }
    // The false means a host from the setting is always asked over HTTPS.
    return {host, false};
}

} // namespace Vantrel::QST::CMaps
