// The virtual printer's CUPS backend: CUPS runs it once per job on a queue whose device URI is
// "qs3krd2portmon:/<port>", with the job's PostScript on standard input or in the file named by
// the sixth argument. It checks who printed, becomes that user and hands the job to the port
// logic (open, start, write, end, close). Run without arguments it lists its device.

#include "platform/spool/SpoolBackend.h"
#include "platform/text/Utf.h"
#include "printer/monitor/CMonitorPort.h"
#include "printer/monitor/JobUser.h"
#include "printer/monitor/PortRegistry.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using Vantrel::Platform::BackendExitCode;
using Vantrel::Platform::BackendStatus;
using namespace Vantrel::Printer;

volatile std::sig_atomic_t cancelled = 0;

void OnTerminate(int) {
    cancelled = 1;
}

void CatchCancel() {
    // CUPS cancels a job with SIGTERM; without SA_RESTART the read in progress returns EINTR.
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

std::uint32_t ParseJobNumber(const char* text) {
    std::uint32_t value = 0;
    const std::string_view view(text);
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    return ec == std::errc() && end == view.data() + view.size() ? value : 0;
}

int Exit(BackendStatus status) {
    return BackendExitCode(status);
}

// Copies the input into the port until its end, a cancel or a failed write.
bool Transfer(int input, CMonitorPort& port) {
    std::array<std::uint8_t, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = read(input, buffer.data(), buffer.size());
        if (cancelled != 0) {
            return false;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            std::cerr << "ERROR: cannot read the job: " << std::strerror(errno) << '\n';
            return false;
        }
        if (got == 0) {
            return true;
        }
        std::size_t written = 0;
        (void)MonWritePort(&port, std::span(buffer.data(), static_cast<std::size_t>(got)), written);
        if (port.WriteFailed()) {
            return true; // the end reports it
        }
    }
}

int RunJob(int argc, char** argv) {
    const char* deviceUri = std::getenv("DEVICE_URI");
    const auto port = PortFromDeviceUri(deviceUri != nullptr ? deviceUri : "");
    if (!port) {
        std::cerr << "ERROR: the device URI names no port of this backend\n";
        return Exit(BackendStatus::Failed);
    }
    std::string refusal;
    const auto user =
        ResolveJobUser(argv[2], std::getenv("AUTH_UID"), std::getenv("AUTH_USERNAME"), refusal);
    if (!user) {
        std::cerr << "ERROR: job " << argv[1] << " refused: " << refusal << '\n';
        return Exit(BackendStatus::Cancel);
    }
    const int input = argc == 7 ? open(argv[6], O_RDONLY | O_CLOEXEC) : 0;
    if (input < 0) {
        std::cerr << "ERROR: cannot open the job's file: " << std::strerror(errno) << '\n';
        return Exit(BackendStatus::Failed);
    }
    // The port list is the machine's, which the job's user may not be able to read.
    const std::u16string portName = Vantrel::Platform::Utf8ToUtf16Replacing(*port);
    const bool portListed = PortExists(portName);
    std::string error;
    if (!DropToJobUser(*user, error)) {
        std::cerr << "ERROR: job " << argv[1] << ": " << error << '\n';
        return Exit(BackendStatus::Failed);
    }
    std::unique_ptr<CMonitorPort> monitorPort;
    if (!MonOpenPort(portName, portListed, std::cerr, monitorPort)) {
        return Exit(BackendStatus::Failed);
    }
    const char* printer = std::getenv("PRINTER");
    if (!MonStartDocPort(monitorPort.get(),
                         Vantrel::Platform::Utf8ToUtf16Replacing(printer != nullptr ? printer : ""),
                         ParseJobNumber(argv[1]),
                         Vantrel::Platform::Utf8ToUtf16Replacing(argv[3]))) {
        MonClosePort(std::move(monitorPort));
        return Exit(BackendStatus::Failed);
    }
    if (!Transfer(input, *monitorPort)) {
        monitorPort->AbandonJob("MonEndDocPort");
        MonClosePort(std::move(monitorPort));
        return Exit(cancelled != 0 ? BackendStatus::Cancel : BackendStatus::Failed);
    }
    const bool ended = MonEndDocPort(monitorPort.get());
    MonClosePort(std::move(monitorPort));
    return Exit(ended ? BackendStatus::Ok : BackendStatus::Failed);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        std::cout << "direct " << kBackendName << " \"Unknown\" \"Quillstone 3.0 Port\"\n";
        return Exit(BackendStatus::Ok);
    }
    if (argc < 6 || argc > 7) {
        std::cerr << "Usage: " << kBackendName << " job-id user title copies options [file]\n";
        return Exit(BackendStatus::Failed);
    }
    CatchCancel();
    try {
        return RunJob(argc, argv);
    } catch (...) {
        std::cerr << "ERROR: unknown exception raised\n";
        return Exit(BackendStatus::Failed);
    }
}
