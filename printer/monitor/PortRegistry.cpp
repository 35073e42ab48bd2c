/*
 * Converts between port names and the device URIs that CUPS uses, and looks a port up in the
 * machine registry. A name taken from a URI is validated before it is returned, while
 * DeviceUriForPort and PortExists use the name as given.
 */
#include "printer/monitor/PortRegistry.h"

#include "common/CWinRegKey.h"

namespace Vantrel::Printer {

bool IsValidPortName(std::string_view name) {
    if (name.empty() || name.size() > 255) {
        return false;
    }
    for (const char c : name) {
        // Bytes from 0x80 up are refused whether char is signed or not: they are either negative,
        // and so below the space, or above 0x7F.
        if (c <= ' ' || c >= 0x7F || c == '/' || c == '\\') {
            return false;
        }
    }
    return true;
}

std::string DeviceUriForPort(std::string_view port) {
    std::string uri(kBackendName);
    uri.append(":/");
    uri.append(port);
    return uri;
}

std::optional<std::string> PortFromDeviceUri(std::string_view uri) {
    std::string prefix(kBackendName);
    prefix.append(":");
    if (uri.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    std::string_view port = uri.substr(prefix.size());
    // Any number of leading slashes is accepted, so one, three or none before the name give the
    // same port.
    while (!port.empty() && port.front() == '/') {
        port.remove_prefix(1);
    }
    if (!IsValidPortName(port)) {
        return std::nullopt;
    }
    return std::string(port);
}

bool PortExists(std::u16string_view port) {
    Common::CWinRegKey key;
    std::u16string path(kPortRegistryKey);
    path.push_back(u'\\');
    path.append(port);
    return key.Open(Platform::HKEY_LOCAL_MACHINE, path, Platform::KEY_READ);
}

} // namespace Vantrel::Printer
