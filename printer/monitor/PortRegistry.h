#pragma once

#include <optional>
#include <string>
#include <string_view>

// The virtual printer's fixed names and its port registry. A port exists when the machine's
// registry has a sub-key of that name under kPortRegistryKey (the installer writes it). CUPS
// reaches a port through the device URI "<backend>:/<port>", so the backend program's name is
// the URI scheme. Pure functions and one registry read; safe on any thread.
namespace Vantrel::Printer {

inline constexpr std::u16string_view kPortRegistryKey =
    u"Software\\Vantrel\\Quillstone\\3.0\\PrinterPorts";
inline constexpr std::u16string_view kMonitorName = u"Quillstone 3.0 Monitor";
inline constexpr std::u16string_view kPortName = u"QST3_PORT1:";
inline constexpr std::u16string_view kPortDescription = u"Quillstone 3.0 Port";
// The backend program's file name and URI scheme.
inline constexpr std::string_view kBackendName = "qs3krd2portmon";

// True for a port name we accept: 1 to 255 printable ASCII characters without '/' or '\\'.
[[nodiscard]] bool IsValidPortName(std::string_view name);

// "qs3krd2portmon:/QST3_PORT1:" for a port.
[[nodiscard]] std::string DeviceUriForPort(std::string_view port);
// The port of one of our device URIs; nullopt for another scheme or an invalid port name.
[[nodiscard]] std::optional<std::string> PortFromDeviceUri(std::string_view uri);

// Whether the machine registry lists the port (HKEY_LOCAL_MACHINE).
[[nodiscard]] bool PortExists(std::u16string_view port);

} // namespace Vantrel::Printer
