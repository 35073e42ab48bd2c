/*
 * Carries one message per connection over a Unix stream socket: the sender connects, checks the
 * listener's uid, writes a header and the data as one frame and waits for a single acknowledgement
 * byte. On the other side Listen readies the folder and the socket, and Receive accepts
 * connections one at a time until TakeMessage gets a complete message out of one or the wait ends.
 * Both sides use ReadExactly and WriteAll, which take a point in time rather than a duration, so
 * partial transfers do not start the wait afresh.
 */
#include "platform/ipc/IpcChannel.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Vantrel::Platform {
namespace {

using Clock = std::chrono::steady_clock;

// "QIPC" in little-endian order; a connection that does not start with it is not ours.
constexpr std::uint32_t kMagic = 0x43504951;
// Four 32-bit little-endian words: magic at byte 0, kind at 4, param at 8 and data length at 12.
// SendIpcMessage and TakeMessage must agree on this layout.
constexpr std::size_t kHeaderBytes = 16;
constexpr std::uint8_t kAck = 1;

// Owns a descriptor and closes it on every return path. It may hold the -1 of a failed call, which
// is not closed; a copy would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Get() const { return fd; }

  private:
    int fd;
};

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string& text = path.native();
    // The >= keeps a byte for the terminating zero: with Linux's 108-byte sun_path the longest
    // path is 107 characters. A longer one is refused, not cut, since a cut path would name
    // another socket.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        return false;
    }
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// The name becomes one component below the folder: a slash or ".." would lead out of it, and a
// zero byte would end the path early in the system calls.
bool ValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The kernel supplies these credentials, not the peer's own data, so they can be checked before
// anything is read or sent.
std::optional<IpcPeer> PeerOf(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials)) {
        return std::nullopt;
    }
    return IpcPeer{credentials.pid, credentials.uid};
}

// Never negative, because poll takes a negative time-out as waiting for ever. The cap of 1 << 30
// ms, about 12 days, keeps the value within int.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// A signal restarts poll with the time that is left, not the full wait. True can also mean an
// error or a hang-up on the descriptor; the caller's next recv, send or accept4 finds that out.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool ReadExactly(int fd, std::span<std::uint8_t> out, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < out.size()) {
        if (!WaitFor(fd, POLLIN, deadline)) {
            return false;
        }
        const ssize_t got = recv(fd, out.data() + done, out.size() - done, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the peer closed the connection before all the bytes came: a short message
        // counts as a failure.
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, deadline)) {
            return false;
        }
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and by default
        // end the process; this way it is an ordinary error.
        const ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Lowest byte first whatever the machine's own order: 0x00000102 is written as 02 01 00 00, and
// GetWord puts it together again.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint32_t GetWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

// Makes the last folder of the path only, so its parent must exist. One that is already there is
// accepted only after the checks below.
bool EnsureFolder(const std::filesystem::path& folder, std::error_code& error) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the S_ISDIR
    // test even when it leads to a directory.
    if (lstat(folder.c_str(), &info) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
        error = std::make_error_code(std::errc::permission_denied);
        return false;
    }
    return true;
}

// True when a listener answers on the path; a refused connection means a stale file.
bool SomeoneListens(const sockaddr_un& address) {
    Descriptor probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return probe.Get() >= 0 &&
           connect(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

} // namespace

// Works byte by byte: "My App" and "Main/1" give "My_App-Main_1.sock", and a two-byte UTF-8 letter
// becomes "__". Different titles can share a name, as "a b" and "a_b" do.
std::string IpcEndpointName(std::string_view windowClass, std::string_view windowTitle) {
    std::string name;
    const auto append = [&name](std::string_view part) {
        for (const char c : part) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            name.push_back(plain ? c : '_');
        }
    };
    append(windowClass);
    name.push_back('-');
    append(windowTitle);
    name.append(".sock");
    return name;
}

std::filesystem::path
ChooseIpcFolder(std::string_view runtimeOverride, bool userRuntimeFolderExists, uid_t uid) {
    // A relative override is ignored, not resolved: "run" for uid 1000 still gives
    // /run/user/1000/vantrel or /tmp/vantrel-1000.
    if (!runtimeOverride.empty() && runtimeOverride.front() == '/') {
        return std::filesystem::path(runtimeOverride);
    }
    const std::string id = std::to_string(uid);
    if (userRuntimeFolderExists) {
        return std::filesystem::path("/run/user") / id / "vantrel";
    }
    return std::filesystem::path("/tmp") / (std::string("vantrel-") + id);
}

std::filesystem::path IpcFolderForUser(uid_t uid) {
    const char* override = std::getenv("QST_RUNTIME_DIR");
    const std::string runtime = std::string("/run/user/") + std::to_string(uid);
    struct stat info {};
    const bool exists =
        lstat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
    return ChooseIpcFolder(override != nullptr ? override : "", exists, uid);
}

IpcResult SendIpcMessage(const std::filesystem::path& folder,
                         std::string_view name,
                         uid_t listenerUid,
                         const IpcMessage& message,
                         std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    if (!ValidName(name) || message.data.size() > kMaxIpcMessageBytes ||
        !MakeAddress(folder / std::string(name), address)) {
        return IpcResult::Failed;
    }
    Descriptor connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connection.Get() < 0) {
        return IpcResult::Failed;
    }
    if (connect(connection.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) !=
        0) {
        // ENOENT means there is no socket file, ECONNREFUSED that the file is there but nobody
        // listens on it.
        return (errno == ENOENT || errno == ECONNREFUSED) ? IpcResult::NoListener
                                                          : IpcResult::Failed;
    }
    // Checked before the first byte goes out, so a listener of another user learns nothing of the
    // message.
    const auto peer = PeerOf(connection.Get());
    if (!peer || peer->uid != listenerUid) {
        return IpcResult::WrongPeer;
    }
    std::vector<std::uint8_t> frame;
    frame.reserve(kHeaderBytes + message.data.size());
    PutWord(frame, kMagic);
    PutWord(frame, message.kind);
    PutWord(frame, message.param);
    PutWord(frame, static_cast<std::uint32_t>(message.data.size()));
    frame.insert(frame.end(), message.data.begin(), message.data.end());
    const auto deadline = Clock::now() + timeout;
    if (!WriteAll(connection.Get(), frame, deadline)) {
        return IpcResult::Refused;
    }
    std::array<std::uint8_t, 1> ack{};
    if (!ReadExactly(connection.Get(), ack, deadline)) {
        // ReadExactly returns false both for a time-out and for a closed connection; the clock
        // tells them apart.
        return Clock::now() >= deadline ? IpcResult::Failed : IpcResult::Refused;
    }
    return ack[0] == kAck ? IpcResult::Delivered : IpcResult::Refused;
}

std::unique_ptr<IpcListener> IpcListener::Listen(const std::filesystem::path& folder,
                                                 std::string_view name,
                                                 std::error_code& error) {
    error.clear();
    sockaddr_un address{};
    // An invalid name is replaced by an empty one before joining, since an absolute name would
    // replace the folder altogether; the test below then refuses it.
    const std::filesystem::path path = folder / std::string(ValidName(name) ? name : "");
    if (!ValidName(name) || !MakeAddress(path, address)) {
        error = std::make_error_code(std::errc::invalid_argument);
        return nullptr;
    }
    if (!EnsureFolder(folder, error)) {
        return nullptr;
    }
    // The probe must come before the unlink, which would otherwise take the file from a live
    // listener. It sends nothing, so that listener drops the connection and counts it as refused.
    if (SomeoneListens(address)) {
        error = std::make_error_code(std::errc::address_in_use);
        return nullptr;
    }
    // bind fails on an existing file even when its listener is gone, so a stale one has to go
    // first.
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    // From here the object owns the descriptor and the path: a failing step below stores errno
    // first, then the destructor closes the socket and removes the file.
    std::unique_ptr<IpcListener> listener(new IpcListener(fd, path));
    // chmod comes before listen: no connection can succeed until listen, and by then the mode is
    // 0600.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0) {
        error = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    return listener;
}

IpcListener::IpcListener(int fd, std::filesystem::path socketPath)
    : fd(fd), socketPath(std::move(socketPath)) {}

IpcListener::~IpcListener() {
    close(fd);
    unlink(socketPath.c_str());
}

// The deadline limits the wait for a connection, not the handling of one: with a time-out of 100
// ms, a client that connects at 90 ms still gets its own 2000 ms.
std::optional<ReceivedIpcMessage> IpcListener::Receive(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline)) {
            return std::nullopt;
        }
        Descriptor connection(accept4(fd, nullptr, nullptr, SOCK_CLOEXEC));
        // The client may have gone between poll and accept4; no message was turned down, so this
        // is not counted.
        if (connection.Get() < 0) {
            continue;
        }
        // A slow or silent client gets a short while of its own, not the caller's whole wait.
        auto taken = TakeMessage(connection.Get(), std::chrono::milliseconds(2000));
        if (taken) {
            return taken;
        }
        ++refused;
    }
}

// Takes one message from an accepted connection. Every nullopt makes the caller close it without
// an acknowledgement, which the sender sees as a refusal.
std::optional<ReceivedIpcMessage> IpcListener::TakeMessage(int connection,
                                                           std::chrono::milliseconds timeout) {
    const auto peer = PeerOf(connection);
    if (!peer || peer->uid != geteuid()) {
        return std::nullopt;
    }
    const auto deadline = Clock::now() + timeout;
    std::array<std::uint8_t, kHeaderBytes> header{};
    if (!ReadExactly(connection, header, deadline) || GetWord(header, 0) != kMagic) {
        return std::nullopt;
    }
    const std::uint32_t length = GetWord(header, 12);
    // Tested before the resize, so a length claimed in the header cannot make the listener
    // allocate more than 64 KiB: 65536 passes, 65537 does not.
    if (length > kMaxIpcMessageBytes) {
        return std::nullopt;
    }
    ReceivedIpcMessage received;
    received.peer = *peer;
    received.message.kind = GetWord(header, 4);
    received.message.param = GetWord(header, 8);
    received.message.data.resize(length);
    if (!ReadExactly(connection, received.message.data, deadline)) {
        return std::nullopt;
    }
    // Sent once all the data is in, so Delivered means the whole message was read. If the
    // acknowledgement cannot be written, the message is dropped, not handed to the caller.
    const std::array<std::uint8_t, 1> ack{kAck};
    if (!WriteAll(connection, ack, deadline)) {
        return std::nullopt;
    }
    return received;
}

} // namespace Vantrel::Platform
