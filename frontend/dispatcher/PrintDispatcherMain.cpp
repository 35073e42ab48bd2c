/*
 * Decides from the arguments whether this process is a short-lived client or the resident
 * dispatcher itself. Both roles meet at one endpoint, made from the effective user's IPC folder
 * and a fixed name, which gives one resident per user. A client sends a single message and ends;
 * when nobody listens, HandOver spawns the same program without arguments, and that child reaches
 * BecomeResident and starts to listen. HandOver then repeats its message until the child answers
 * or the wait runs out.
 */
#include "frontend/dispatcher/PrintDispatcherMain.h"

#include "common/ErrorBox.h"
#include "common/JobId.h"
#include "common/PrintDispatcherChannel.h"
#include "frontend/dispatcher/CPrintDispatcher.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed on to posix_spawn, so a resident started here sees the same environment as this instance.
extern char** environ;

namespace Vantrel::Frontend {
namespace {

// Sender and listener both take the name from here, so they cannot drift apart.
std::string EndpointName() {
    return Platform::IpcEndpointName(Common::kPrintDispatcherWindowClass,
                                     Common::kPrintDispatcherWindowTitle);
}

Platform::IpcResult Send(const Platform::IpcMessage& message, std::chrono::milliseconds timeout) {
    const uid_t uid = ::geteuid();
    return Platform::SendIpcMessage(Platform::IpcFolderForUser(uid), EndpointName(), uid, message,
                                    timeout);
}

// Starts the resident dispatcher in a session of its own; it outlives this instance.
bool StartResident(const std::filesystem::path& programFolder) {
    std::string program = (programFolder / "qsTRNPrnDisp").string();
    // The argument list holds the program name alone, which makes the child fall through to
    // BecomeResident.
    std::vector<char*> argv{program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Standard input is cut off, while stdout and stderr are inherited, so the resident's messages
    // go where this instance's go.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Without a new session a hangup or Ctrl-C in the caller's terminal could end the resident
    // too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // True means the process was spawned, not that it listens yet; HandOver has to poll for that.
    return failed == 0;
}

void NotFoundBox() {
    Common::ShowErrorBox(nullptr,
                         u"One of the program components was not found in memory\nRestart "
                         u"computer and try again\nIf this doesn't help reinstall the program",
                         TRN::CError{TRN::kInternalInconsistency, 0x152010A, 0});
}

int HandOver(const std::string& value, const S_DispatcherCommandSettings& settings) {
    const std::u16string jobId = Platform::Utf8ToUtf16Replacing(value);
    if (!Common::IsValidJobId(jobId)) {
        Common::ShowErrorBox(nullptr, u"PrintDispatcherMain: wrong job ID",
                             TRN::CError{TRN::kWrongParameter, 0x152010D, 0});
        return 0;
    }
    const Platform::IpcMessage message = EncodeJobMessage(jobId);
    Platform::IpcResult result = Send(message, settings.messageTimeout);
    // Just NoListener leads to a start. With another failure a resident may well exist, so a
    // second one would not help.
    if (result == Platform::IpcResult::NoListener && StartResident(settings.programFolder)) {
        const auto end = std::chrono::steady_clock::now() + settings.startWait;
        // The loop ends at the first result other than NoListener, so a delivered JobId is not
        // sent again. With the default 5000 ms and pauses of 50 ms there are at most about 100
        // tries. The deadline is tested between tries, so the last Send can run past it by its own
        // timeout.
        while (result == Platform::IpcResult::NoListener &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            result = Send(message, settings.messageTimeout);
        }
    }
    if (result != Platform::IpcResult::Delivered) {
        NotFoundBox();
    }
    return 0;
}

int BecomeResident(const S_DispatcherCommandSettings& settings) {
    std::error_code error;
    auto listener = Platform::IpcListener::Listen(Platform::IpcFolderForUser(::geteuid()),
                                                  EndpointName(), error);
    if (!listener) {
        // When two instances start together, one gets the address and the other ends here without
        // a box, as that is a normal outcome.
        if (error != std::errc::address_in_use) {
            Common::ShowErrorBox(nullptr, u"Cannot create a window",
                                 TRN::CError{TRN::kUnknownError, 0x152010C,
                                             static_cast<std::uint32_t>(error.value())});
        }
        return 0; // another resident dispatcher of this user runs
    }
    // The endpoint is already open while the settings load, and the dispatcher takes over
    // ownership of the listener.
    CPrintDispatcher dispatcher(LoadDispatcherSettings(settings.programFolder),
                                std::move(listener));
    return dispatcher.Run();
}

} // namespace

int PrintDispatcherMain(std::span<const std::string> args,
                        const S_DispatcherCommandSettings& settings) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The value is taken as it stands: "-c -t" hands over "-t" as the JobId and does not quit.
        // A "-c" in last place has no value and is skipped, so "-c" alone ends in BecomeResident.
        if (args[i] == "-c" && i + 1 < args.size()) {
            return HandOver(args[i + 1], settings);
        }
        if (args[i] == "-t") {
            // The result of the send is dropped, so "-t" ends quietly with 0 even when no resident
            // runs.
            Platform::IpcMessage quit;
            quit.kind = Common::kPrintDispatcherQuitKind;
            quit.param = Common::kPrintDispatcherQuitParam;
            (void)Send(quit, settings.messageTimeout);
            return 0;
        }
    }
    return BecomeResident(settings);
}

} // namespace Vantrel::Frontend
