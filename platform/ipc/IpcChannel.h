#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Messages between the processes of one user, in place of window messages: a listener owns a
// Unix socket in the user's private runtime folder, named after the window class and title
// that would identify its window, and every message carries a kind (the window message or the
// copy-data tag), a parameter and up to kMaxIpcMessageBytes of data. Both ends check the other's
// peer credentials (SO_PEERCRED): a listener takes messages only from its own user, and a sender
// delivers only to a listener of the user it means. Messages are synchronous: the sender waits
// for the listener's acknowledgement, as a sent window message waits for its window procedure.
// Socket input is hostile: sizes are bounded and every read has a time-out. Thread rule: one
// thread per object; the free functions are safe on any thread. Nothing throws but bad_alloc.
namespace Vantrel::Platform {

inline constexpr std::size_t kMaxIpcMessageBytes = 64 * 1024;

struct IpcMessage {
    std::uint32_t kind = 0;
    std::uint32_t param = 0;
    std::vector<std::uint8_t> data;
};

struct IpcPeer {
    pid_t pid = 0;
    uid_t uid = 0;
};

struct ReceivedIpcMessage {
    IpcMessage message;
    IpcPeer peer;
};

// The socket's file name for a window class and title: "<class>-<title>.sock" with every
// character outside A-Z, a-z, 0-9, '.', '_' and '-' written as '_'.
[[nodiscard]] std::string IpcEndpointName(std::string_view windowClass,
                                          std::string_view windowTitle);

// The per-user folder the sockets live in: "<override>" when QST_RUNTIME_DIR is an absolute
// path (tests), else "/run/user/<uid>/vantrel" when the system keeps a runtime folder of that
// user (it exists and belongs to the uid), else "/tmp/vantrel-<uid>". Pure form and the one
// that looks at the environment and the file system.
[[nodiscard]] std::filesystem::path
ChooseIpcFolder(std::string_view runtimeOverride, bool userRuntimeFolderExists, uid_t uid);
[[nodiscard]] std::filesystem::path IpcFolderForUser(uid_t uid);

enum class IpcResult {
    Delivered,  // the listener acknowledged the message
    NoListener, // nobody listens under that name
    WrongPeer,  // the listener runs as another user: nothing was sent
    Refused,    // the listener closed the connection without taking the message
    Failed,     // any other failure (bad name, too much data, time-out, I/O)
};

// Connects to `folder`/`name`, checks that the listener runs as `listenerUid`, sends the message
// and waits up to `timeout` for the acknowledgement.
[[nodiscard]] IpcResult SendIpcMessage(const std::filesystem::path& folder,
                                       std::string_view name,
                                       uid_t listenerUid,
                                       const IpcMessage& message,
                                       std::chrono::milliseconds timeout);

class IpcListener {
  public:
    // Creates the folder when missing (mode 0700; an existing one must be a real directory of
    // this user with no group or other rights) and binds the socket, mode 0600. A socket file
    // left by a listener that is gone is replaced; a live listener makes this fail (EADDRINUSE).
    // nullptr with `error` set on failure.
    [[nodiscard]] static std::unique_ptr<IpcListener>
    Listen(const std::filesystem::path& folder, std::string_view name, std::error_code& error);

    ~IpcListener();
    IpcListener(const IpcListener&) = delete;
    IpcListener& operator=(const IpcListener&) = delete;

    // Waits up to `timeout` for a message from a process of this user and acknowledges it.
    // Connections of other users and malformed or oversized messages are dropped and counted.
    // nullopt on time-out.
    [[nodiscard]] std::optional<ReceivedIpcMessage> Receive(std::chrono::milliseconds timeout);

    [[nodiscard]] std::size_t RefusedCount() const { return refused; }
    [[nodiscard]] const std::filesystem::path& SocketPath() const { return socketPath; }

  private:
    IpcListener(int fd, std::filesystem::path socketPath);
    [[nodiscard]] std::optional<ReceivedIpcMessage> TakeMessage(int connection,
                                                                std::chrono::milliseconds timeout);

    int fd;
    std::filesystem::path socketPath;
    std::size_t refused = 0;
};

} // namespace Vantrel::Platform
