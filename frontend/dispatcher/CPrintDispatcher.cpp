/*
 * Turns job ids into running creator processes. Ids arrive as socket messages or from a scan of
 * the pending records, and both roads meet in Enqueue, where the set of seen ids drops repeats.
 * Each turn receives at most one message, collects finished children, ends overdue ones, scans
 * again when due and then fills the free places from the queue. A child stays in the running map,
 * and keeps its place, until waitpid has collected it.
 */
#include "frontend/dispatcher/CPrintDispatcher.h"

#include "common/CWinRegKey.h"
#include "common/ErrorBox.h"
#include "common/JobId.h"
#include "common/PrintDispatcherChannel.h"
#include "common/PrintJobRecord.h"
#include "platform/process/StopRequest.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace Vantrel::Frontend {
namespace {

using Common::CWinRegKey;

constexpr std::u16string_view kSettingsKey = u"Software\\Vantrel\\Quillstone\\3.0\\PrintDispatcher";

// A missing value and one out of range both leave the caller's default. For MaxCreators 64 is
// taken, while 0 or 65 leaves 4; a stored 0 would otherwise keep every job waiting.
template <typename Value>
void ReadBounded(CWinRegKey& key,
                 const std::u16string& name,
                 std::uint32_t low,
                 std::uint32_t high,
                 Value& value) {
    std::uint32_t stored = 0;
    if (key.ReadDWORD(name, stored) && stored >= low && stored <= high) {
        value = Value(stored);
    }
}

// Closes the actions and attributes of one spawn on every road.
struct S_SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    S_SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~S_SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    S_SpawnSetup(const S_SpawnSetup&) = delete;
    S_SpawnSetup& operator=(const S_SpawnSetup&) = delete;
};

} // namespace

S_DispatcherSettings LoadDispatcherSettings(const std::filesystem::path& programFolder) {
    S_DispatcherSettings settings;
    // Set before the key is opened, so a user without stored settings still gets a program to
    // start.
    settings.creatorProgram = programFolder / "qsTRNCreator";
    CWinRegKey key;
    if (key.Open(Platform::HKEY_CURRENT_USER, std::u16string(kSettingsKey), Platform::KEY_READ)) {
        ReadBounded(key, u"MaxCreators", 1, 64, settings.maxCreators);
        ReadBounded(key, u"CreatorTimeout", 1, 86400, settings.creatorTimeout);
        ReadBounded(key, u"RescanInterval", 1, 86400, settings.rescanInterval);
    }
    return settings;
}

std::optional<std::u16string> DecodeJobMessage(const Platform::IpcMessage& message) {
    if (message.kind != Common::kPrintDispatcherJobKind) {
        return std::nullopt;
    }
    std::u16string text;
    // Two bytes make one character, low byte first: 0x41 0x00 gives 0x0041. The condition i + 1 <
    // size skips a single byte left at the end and also holds for an empty message, where size - 1
    // would wrap around.
    for (std::size_t i = 0; i + 1 < message.data.size(); i += 2) {
        const auto c = static_cast<char16_t>(message.data[i] | message.data[i + 1] << 8);
        if (c == 0) {
            break;
        }
        text.push_back(c);
        if (text.size() > Common::kJobIdLength) {
            return std::nullopt; // longer than any id: no need to read on
        }
    }
    if (!Common::IsValidJobId(text)) {
        return std::nullopt;
    }
    return text;
}

Platform::IpcMessage EncodeJobMessage(std::u16string_view jobId) {
    Platform::IpcMessage message;
    message.kind = Common::kPrintDispatcherJobKind;
    // The added NUL is sent too, so an id of 16 characters becomes 34 bytes.
    for (const char16_t c : std::u16string(jobId) + u'\0') {
        message.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        message.data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return message;
}

CPrintDispatcher::CPrintDispatcher(S_DispatcherSettings settings,
                                   std::unique_ptr<Platform::IpcListener> listener)
    : settings(std::move(settings)), listener(std::move(listener)) {
    // Only queues the pending jobs; the first Turn starts them.
    Rescan();
}

CPrintDispatcher::~CPrintDispatcher() = default;

int CPrintDispatcher::Run() {
    while (!Platform::Process::StopRequested() && Turn()) {
    }
    return 0;
}

// Collecting children comes before launching, so a place that became free is filled in the same
// turn. A quit message does not cut the turn short: the remaining steps still run and only the
// return value ends the loop.
bool CPrintDispatcher::Turn() {
    bool goOn = true;
    if (auto received = listener->Receive(settings.pollInterval)) {
        if (received->message.kind == Common::kPrintDispatcherQuitKind) {
            goOn = false;
        } else if (auto jobId = DecodeJobMessage(received->message)) {
            Enqueue(*jobId);
        }
    }
    Reap();
    EndOverdue();
    if (std::chrono::steady_clock::now() - lastScan >= settings.rescanInterval) {
        Rescan();
    }
    LaunchWaiting();
    return goOn;
}

// An id stays in the set for good, also after its creator has ended or could not be launched, so a
// later scan that lists it again queues nothing.
void CPrintDispatcher::Enqueue(const std::u16string& jobId) {
    if (seen.insert(jobId).second) {
        waiting.push_back(jobId);
    }
}

void CPrintDispatcher::Rescan() {
    lastScan = std::chrono::steady_clock::now();
    for (const auto& jobId : Common::ListPendingUserJobs()) {
        Enqueue(jobId);
    }
}

void CPrintDispatcher::Reap() {
    for (auto it = running.begin(); it != running.end();) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs. Any other result, an error included, means
        // there is nothing left to wait for, and the entry goes.
        const pid_t done = ::waitpid(it->first, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // A creator removes its job at the end of every run; one that was ended or died
        // leaves it behind, and it goes here so that no rescan starts it again.
        Common::S_PrintJobRecord record;
        std::int32_t error = 0;
        if (Common::ReadPrintJobRecord(it->second.jobId, record, error) &&
            record.statusCode == Common::kUserJobHandedOver) {
            Common::RemovePrintJob(it->second.jobId, record.psFile);
        }
        it = running.erase(it);
    }
}

void CPrintDispatcher::EndOverdue() {
    const auto now = std::chrono::steady_clock::now();
    for (auto& [pid, creator] : running) {
        // The flag keeps the signal from being sent again on later turns. The pid cannot have been
        // reused, because the system holds it until Reap has waited for the child. As the child
        // leads its own session, its pid is also the group's number.
        if (!creator.ended && now - creator.started >= settings.creatorTimeout) {
            creator.ended = true;
            ::kill(-pid, SIGKILL); // the creator and whatever it started (Ghostscript)
        }
    }
}

// A failed launch takes no place, so the loop goes on with the next id.
void CPrintDispatcher::LaunchWaiting() {
    while (!waiting.empty() && running.size() < settings.maxCreators) {
        const std::u16string jobId = waiting.front();
        waiting.pop_front();
        if (const auto pid = LaunchCreator(jobId)) {
            running[*pid] = S_Creator{jobId, std::chrono::steady_clock::now(), false};
        }
    }
}

std::optional<pid_t> CPrintDispatcher::LaunchCreator(const std::u16string& jobId) {
    const std::string program = settings.creatorProgram.string();
    const std::string id = Platform::Utf16ToUtf8(jobId);
    std::vector<std::string> args{program, "-j", id};
    // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    S_SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    // A group of its own, so that a stuck creator is ended with everything it started.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not report through errno, so the result
    // goes straight into the error box.
    const int failed =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (failed != 0) {
        Common::ShowErrorBox(
            nullptr, u"LaunchCreator: cannot launch PDF creator",
            TRN::CError{TRN::kCannotCreateProcess, 0x152020B, static_cast<std::uint32_t>(failed)});
        return std::nullopt;
    }
    return pid;
}

} // namespace Vantrel::Frontend
