#pragma once

#include <cstdint>
#include <string_view>

// How the print dispatcher is reached: the resident instance is known by its window class and
// title, which also name its socket (platform/ipc), and it takes two kinds of message. The
// virtual printer's backend and the dispatcher both use these. Constants only.
namespace Vantrel::Common {

inline constexpr std::string_view kPrintDispatcherWindowClass = "qsTRNPrnDispWndClass1";
inline constexpr std::string_view kPrintDispatcherWindowTitle = "QST Print Dispatcher";

// A finished user job: the data are the JobId as UTF-16LE with its terminating NUL.
inline constexpr std::uint32_t kPrintDispatcherJobKind = 0x1BBC862;
// Quit, with the parameter below (not tested by the receiver).
inline constexpr std::uint32_t kPrintDispatcherQuitKind = 0x8067;
inline constexpr std::uint32_t kPrintDispatcherQuitParam = 0x152010B;

} // namespace Vantrel::Common
