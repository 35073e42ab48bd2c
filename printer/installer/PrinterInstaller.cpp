/*
 * Turns a command line into changes to a print server, the machine registry and the dispatcher's
 * start-up files. Installation registers the port, copies the backend and then adds the queue;
 * each of these steps first looks for what is already there, so a repeated run adds nothing. The
 * registered ports tie the steps together: a new queue takes its device URI from them, and removal
 * finds our queues by comparing device URIs with them. Removal therefore deletes the queues before
 * the ports. Failures go through ShowInstallError with a code for the place, and the force flag
 * lets many of them pass.
 */
#include "printer/installer/PrinterInstaller.h"

#include "common/CWinRegKey.h"
#include "common/ProgramFolder.h"
#include "common/TempFolder.h"
#include "platform/spool/SpoolBackend.h"
#include "platform/spool/SpoolServer.h"
#include "platform/text/Utf.h"
#include "printer/installer/QstPdfPpd.h"
#include "printer/monitor/PortRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Printer {
namespace {

using Common::CWinRegKey;
namespace Reg = Platform;

constexpr std::u16string_view kRootKey = u"Software\\Vantrel\\Quillstone\\3.0";
constexpr std::u16string_view kPortsSubKey = u"PrinterPorts";

// None means that no command has been seen yet; InstallerMain relies on this to let the first one
// win.
enum class Command { None, Install, Uninstall, Reinstall };

std::string Narrow(std::u16string_view text) {
    return Platform::Utf16ToUtf8(text);
}

// A temporary file that goes away with the object.
class ScopedFile {
  public:
    explicit ScopedFile(std::filesystem::path path) : path(std::move(path)) {}
    ~ScopedFile() {
        // The error_code form does not throw on a file system error, which a destructor must not
        // do, and a file that is already gone is no error.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // A copy would remove the same file a second time, perhaps while the other object still needs
    // it.
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};

// Copies our backend into the folder through a file of its own there, so that CUPS never sees
// a half-written backend, and makes it 0700: CUPS runs a backend with no rights for others as
// root, which it needs to become the printing user.
int CopyBackend(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        // Any failure to open the source is reported as ENOENT. This covers the empty path that
        // InstallerMain sets when it cannot find the program folder.
        return ENOENT;
    }
    std::filesystem::path temporary;
    try {
        // The temporary file is made in the target's own folder because rename cannot move a file
        // across file systems.
        temporary = Common::MakeTempFile(target.parent_path(),
                                         std::string(".").append(target.filename().string()));
    } catch (const std::system_error& e) {
        return e.code().value();
    }
    // From here on every return cleans up. After a successful rename the temporary name no longer
    // exists, so the guard finds nothing to remove.
    ScopedFile guard(temporary);
    {
        // The inner block closes the stream before the file gets its rights and its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Inserting a buffer that yields no characters sets the fail bit, so an empty source ends
        // as EIO below, just like a failed write.
        out << in.rdbuf();
        if (!out.flush()) {
            return EIO;
        }
    }
    // The rights are set before the rename, so the backend has them from the moment it appears,
    // and an older file of that name is replaced in one step. errno is taken into the return value
    // before the guard's destructor can change it.
    if (chmod(temporary.c_str(), 0700) != 0 || rename(temporary.c_str(), target.c_str()) != 0) {
        return errno;
    }
    return 0;
}

} // namespace

std::string QueueNameFor(std::string_view printerName) {
    std::string queue(printerName);
    // Each blank or tab is replaced singly: "Office PDF" becomes "Office_PDF", and two blanks
    // become two underscores. Other characters stay and are left to the validity check in
    // InstallPrinter.
    for (char& c : queue) {
        if (c == ' ' || c == '\t') {
            c = '_';
        }
    }
    return queue;
}

std::string InstallerErrorText(std::uint32_t systemError) {
    if (systemError == 0) {
        return {};
    }
    // This is not an errno value, so it has to be caught before strerror is asked.
    if (systemError == Platform::kSpoolerUnavailable) {
        return "Cannot access Printer Spooler to install printer";
    }
    std::string text = std::strerror(static_cast<int>(systemError));
    // Strips any mix of these endings, so that ShowInstallError can put its code right behind the
    // text.
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n' ||
                             text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Only a reference to the stream is kept, so the stream must outlive the installer.
PrinterInstaller::PrinterInstaller(InstallerSettings settings, std::ostream& report)
    : settings(std::move(settings)), report(report) {}

// Writes one report of one or two lines. Location 0x420603 with system error 13 gives "Cannot add
// printer monitor (EEC: 0x00420603)" and below it "Permission denied (SEC: 0x0000000D)". A code of
// 0 leaves its part out.
void PrinterInstaller::ShowInstallError(const InstallerFlags& flags,
                                        std::string_view text,
                                        std::uint32_t location,
                                        std::uint32_t systemError,
                                        std::string_view systemText) {
    if (flags.silent) {
        return;
    }
    std::string line = "Quillstone - Printer Installation: ";
    line.append(text.empty() ? "Internal error" : text);
    char number[32];
    if (location != 0) {
        std::snprintf(number, sizeof(number), " (EEC: 0x%08X)", location);
        line.append(number);
    }
    if (systemError != 0) {
        line.append("\n");
        // The print server's own message, when the caller has one, goes before the general wording
        // for the number.
        line.append(systemText.empty() ? InstallerErrorText(systemError) : std::string(systemText));
        std::snprintf(number, sizeof(number), " (SEC: 0x%08X)", systemError);
        line.append(number);
    }
    report << line << '\n';
}

int PrinterInstaller::IsMonitorInstalled(const InstallerFlags& flags) {
    struct stat info {};
    const auto target = settings.backendFolder / std::string(kBackendName);
    // lstat looks at the name itself, so a symbolic link counts as present even if its target is
    // gone. This fits UninstallPrinter, whose unlink also works on the name.
    if (lstat(target.c_str(), &info) == 0) {
        return 1;
    }
    // Only ENOENT proves absence. After any other error the state is unknown: AddMonitor then
    // stops unless forced, while UninstallPrinter tries the removal anyway.
    if (errno == ENOENT) {
        return 0;
    }
    ShowInstallError(flags, "Cannot enumerate monitors", 0x420201,
                     static_cast<std::uint32_t>(errno));
    return -1;
}

// A port list that cannot be opened or read counts as empty, and the result is true on every path,
// so callers learn about missing ports from the list and not from the return value.
bool PrinterInstaller::EnumMonitorPorts(const InstallerFlags&, std::list<std::u16string>& ports) {
    ports.clear();
    CWinRegKey key;
    if (!key.Open(Reg::HKEY_LOCAL_MACHINE, std::u16string(kPortRegistryKey), Reg::KEY_READ)) {
        return true; // no port registry: no ports
    }
    std::list<std::u16string> names;
    if (!key.EnumSubKeys(names)) {
        return true;
    }
    for (auto& name : names) {
        // Subkeys whose names are not valid port names are passed over, so they are neither
        // matched with queues nor deleted one by one.
        if (IsValidPortName(Narrow(name))) {
            ports.push_back(std::move(name));
        }
    }
    return true;
}

bool PrinterInstaller::EnumPrintersOnPorts(const InstallerFlags& flags,
                                           const std::list<std::u16string>& ports,
                                           std::vector<std::string>& printers) {
    printers.clear();
    // Without ports no queue can be ours, so the server is not asked at all and need not be
    // reachable.
    if (ports.empty()) {
        return true;
    }
    std::vector<Platform::SpoolPrinter> all;
    const auto result = Platform::ListSpoolPrinters(all);
    if (!result.ok) {
        ShowInstallError(flags, "Cannot enumerate printers", 0x420401, result.status,
                         result.message);
        return false;
    }
    for (const auto& printer : all) {
        const auto port = PortFromDeviceUri(printer.deviceUri);
        // Queues on other backends have no port of ours in their URI and are left out here.
        if (!port) {
            continue;
        }
        for (const auto& ours : ports) {
            if (Narrow(ours) == *port) {
                printers.push_back(printer.name);
                // One match is enough; going on could list the queue twice.
                break;
            }
        }
    }
    return true;
}

bool PrinterInstaller::AddPort(const InstallerFlags& flags) {
    std::list<std::u16string> ports;
    (void)EnumMonitorPorts(flags, ports);
    // Any valid port will do, not just kPortName, because AddPrinterOnPort takes the first one
    // listed.
    if (!ports.empty()) {
        return true;
    }
    CWinRegKey registry;
    if (!registry.Create(Reg::HKEY_LOCAL_MACHINE, std::u16string(kPortRegistryKey),
                         Reg::REG_OPTION_NON_VOLATILE, Reg::KEY_ALL_ACCESS)) {
        ShowInstallError(flags, "Cannot create printer ports registry key", 0x420602,
                         static_cast<std::uint32_t>(registry.GetLastError()));
        // The failure has been reported; force lets the installation go on with the next step.
        return flags.force;
    }
    CWinRegKey port;
    if (!port.Create(registry, std::u16string(kPortName), Reg::REG_OPTION_NON_VOLATILE,
                     Reg::KEY_ALL_ACCESS)) {
        ShowInstallError(flags, "Cannot add printer port", 0x420601,
                         static_cast<std::uint32_t>(port.GetLastError()));
        return flags.force;
    }
    (void)port.WriteDWORD(u"Description", 1);
    return true;
}

bool PrinterInstaller::AddMonitor(const InstallerFlags& flags) {
    const int installed = IsMonitorInstalled(flags);
    // A backend that is present is kept as it is, without comparing it with the source. Replacing
    // it takes a reinstallation, which removes it first.
    if (installed == 1) {
        return true;
    }
    if (installed == -1) {
        // IsMonitorInstalled has already reported this error.
        return flags.force;
    }
    const int error =
        CopyBackend(settings.backendSource, settings.backendFolder / std::string(kBackendName));
    if (error != 0) {
        ShowInstallError(flags, "Cannot add printer monitor", 0x420603,
                         static_cast<std::uint32_t>(error));
        // Force does not help here: the queue's device URI would name a backend that is not there.
        return false;
    }
    return true;
}

bool PrinterInstaller::AddPrinterOnPort(const InstallerFlags& flags,
                                        const std::string& printerName) {
    std::list<std::u16string> ports;
    if (!EnumMonitorPorts(flags, ports)) {
        return false;
    }
    // Can happen when AddPort failed but force let the installation go on.
    if (ports.empty()) {
        ShowInstallError(flags, "Cannot add printer. No ports available", 0x420606, 0);
        return false;
    }
    const std::string queue = QueueNameFor(printerName);
    // The result of the listing is ignored on purpose of the flow below: after a failure, already
    // reported, the list is empty and adding the queue is still tried.
    std::vector<std::string> printers;
    (void)EnumPrintersOnPorts(flags, ports, printers);
    for (const auto& name : printers) {
        if (name == queue) {
            return true; // installed already
        }
    }
    // The driver: our PPD, which the server keeps with the queue.
    ScopedFile ppd(Common::MakeTempFile(std::string(kPpdFileName)));
    {
        // The block closes the stream, so the whole PPD is in the file before its path goes to the
        // server. The guard keeps the file until this method returns.
        std::ofstream out(ppd.Path(), std::ios::binary | std::ios::trunc);
        out << QstPdfPpdText();
        if (!out.flush()) {
            ShowInstallError(flags, "Cannot add printer driver", 0x420605, EIO);
            return false;
        }
    }
    // The values are matched by position, so their order must follow the members of SpoolQueue.
    // The queue gets the name without blanks and the description the original one: "Office_PDF"
    // and "Office PDF".
    Platform::SpoolQueue spec{queue,
                              DeviceUriForPort(Narrow(ports.front())),
                              printerName,
                              ppd.Path(),
                              settings.policy,
                              "abort-job",
                              {{"pdftops-renderer-default", "pdftocairo"}}};
    const auto result = Platform::AddSpoolPrinter(spec);
    if (!result.ok) {
        ShowInstallError(flags, "Cannot add printer", 0x420607, result.status, result.message);
        return false;
    }
    return true;
}

bool PrinterInstaller::InstallPrinter(const InstallerFlags& flags, const std::string& printerName) {
    try {
        // The port and the backend come before the queue, whose device URI is built from a
        // registered port and leads CUPS to that backend. A failed port step leaves the backend
        // untouched.
        if (!AddPort(flags) || !AddMonitor(flags)) {
            return false;
        }
        // A name that is still invalid after its blanks were replaced, such as one CUPS does not
        // allow, is refused even with force.
        if (!Platform::IsValidQueueName(QueueNameFor(printerName))) {
            ShowInstallError(flags, "Cannot add printer", 0x420607, EINVAL);
            return false;
        }
        bool added = false;
        // Exceptions from the queue step, for instance when no temporary file can be made, are
        // caught here so that force can still turn them into success. Those from the earlier steps
        // reach the outer handler, which returns false in any case.
        try {
            added = AddPrinterOnPort(flags, printerName);
        } catch (const std::bad_alloc&) {
            ShowInstallError(flags, "Not enough memory to complete operation", 0x420608, 0);
        } catch (const std::exception&) {
            ShowInstallError(flags, "Unknown exception raised", 0x420609, 0);
        }
        return added || flags.force;
    } catch (...) {
        ShowInstallError(flags, "Unknown exception raised", 0x42060A, 0);
        return false;
    }
}

bool PrinterInstaller::DeletePrinters(const InstallerFlags& flags,
                                      const std::vector<std::string>& printers) {
    // The jobs are purged before their queue goes. A failed purge is ignored, as the deletion
    // alone decides. Without force the first failure ends the loop, and queues deleted before it
    // stay deleted.
    for (const auto& name : printers) {
        (void)Platform::PurgeSpoolJobs(name);
        const auto result = Platform::DeleteSpoolPrinter(name);
        if (!result.ok) {
            ShowInstallError(flags, "Cannot delete printer: " + name, 0x420A02, result.status,
                             result.message);
            if (!flags.force) {
                return false;
            }
        }
    }
    return true;
}

bool PrinterInstaller::UninstallPrinter(const InstallerFlags& flags) {
    std::list<std::u16string> ports;
    std::vector<std::string> printers;
    // Both lists must be read before anything is deleted, since the queues can be found only
    // through the registered ports.
    if (!EnumMonitorPorts(flags, ports) || !EnumPrintersOnPorts(flags, ports, printers)) {
        return false;
    }
    // Stopping here keeps the ports registered, so a later run can still find the queues that
    // remain.
    if (!DeletePrinters(flags, printers)) {
        return false;
    }
    CWinRegKey registry;
    const bool registryOpen = registry.Open(Reg::HKEY_LOCAL_MACHINE,
                                            std::u16string(kPortRegistryKey), Reg::KEY_ALL_ACCESS);
    for (const auto& port : ports) {
        // When the port registry could not be opened there is nothing to delete, and that is no
        // failure.
        if (registryOpen && !registry.DeleteSubKeyTree(port)) {
            ShowInstallError(flags, "Cannot delete printer port: " + Narrow(port), 0x420A04,
                             static_cast<std::uint32_t>(registry.GetLastError()));
            if (!flags.force) {
                return false;
            }
        }
    }
    registry.Close();
    // Also true for -1: when the state is unknown the removal is tried anyway, and a file that
    // turns out to be missing is accepted below.
    if (IsMonitorInstalled(flags) != 0) {
        const auto target = settings.backendFolder / std::string(kBackendName);
        if (unlink(target.c_str()) != 0 && errno != ENOENT) {
            ShowInstallError(flags, "Cannot delete port monitor", 0x420A05,
                             static_cast<std::uint32_t>(errno));
            if (!flags.force) {
                return false;
            }
        }
    }
    CWinRegKey root;
    // Only the ports subtree is deleted, not the key above it. A root key that cannot be opened is
    // no failure.
    if (root.Open(Reg::HKEY_LOCAL_MACHINE, std::u16string(kRootKey), Reg::KEY_ALL_ACCESS)) {
        (void)root.DeleteSubKeyTree(std::u16string(kPortsSubKey));
    }
    return true;
}

bool PrinterInstaller::InstallStartup(const InstallerFlags& flags) {
    std::string error;
    std::filesystem::path dispatcher;
    try {
        dispatcher = Common::GetProgramFolder() / "qsTRNPrnDisp";
    } catch (const std::exception& e) {
        error = e.what();
    }
    // An error text left by the folder lookup means there is no dispatcher path, so the files are
    // not written and the report below carries that text.
    if (error.empty() && InstallDispatcherStartup(settings.startup, dispatcher, error)) {
        return true;
    }
    ShowInstallError(flags, "Cannot install the print dispatcher's start-up: " + error, 0x42060B,
                     0);
    return flags.force;
}

bool PrinterInstaller::RemoveStartup(const InstallerFlags& flags) {
    std::string error;
    if (RemoveDispatcherStartup(settings.startup, error)) {
        return true;
    }
    ShowInstallError(flags, "Cannot remove the print dispatcher's start-up: " + error, 0x420A06, 0);
    // As in InstallStartup, the failure is reported and force decides whether it counts.
    return flags.force;
}

int InstallerMain(const std::vector<std::string>& args, std::ostream& report) {
    InstallerFlags flags;
    Command command = Command::None;
    std::string printerName = Narrow(kDefaultPrinterName);
    InstallerSettings settings;
    settings.backendFolder = Platform::SpoolServerBinFolder() / "backend";
    // Later commands are ignored once one is set, so "-u -i" uninstalls.
    const auto setCommand = [&command](Command wanted) {
        if (command == Command::None) {
            command = wanted;
        }
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but stands last matches no branch and is ignored, like any
        // unknown argument; a final "-p" keeps the default name.
        const bool hasValue = i + 1 < args.size();
        if (arg == "-f") {
            flags.force = true;
        } else if (arg == "-s") {
            flags.silent = true;
        } else if (arg == "-i") {
            setCommand(Command::Install);
        } else if (arg == "-u") {
            setCommand(Command::Uninstall);
        } else if (arg == "-r") {
            setCommand(Command::Reinstall);
        } else if (arg == "-p" && hasValue) {
            // The value is consumed with its option, so in "-p -u" the second word is the printer
            // name and not a command.
            printerName = args[++i];
        } else if (arg == "--backend-dir" && hasValue) {
            settings.backendFolder = args[++i];
        } else if (arg == "--policy" && hasValue) {
            settings.policy = args[++i];
        } else if (arg == "--session-root" && hasValue) {
            const std::filesystem::path root = args[++i];
            // The right-hand paths have no leading slash because joining an absolute path would
            // discard the root.
            settings.startup.autostart = root / "etc/xdg/autostart";
            settings.startup.userUnits = root / "usr/lib/systemd/user";
        }
    }
    try {
        settings.backendSource = Common::GetProgramFolder() / std::string(kBackendName);
    } catch (const std::exception&) {
        // Not reported here, because removal does not need the source. An installation that has to
        // copy the backend fails later with ENOENT.
        settings.backendSource.clear();
    }
    PrinterInstaller installer(settings, report);
    switch (command) {
    case Command::Install:
        // The start-up files are written only after the printer is installed, and a failure of
        // either gives 2.
        return installer.InstallPrinter(flags, printerName) && installer.InstallStartup(flags) ? 0
                                                                                               : 2;
    case Command::Uninstall:
        return installer.UninstallPrinter(flags) && installer.RemoveStartup(flags) ? 0 : 3;
    case Command::Reinstall:
        // Removes with force and in silence whatever flags the user gave, so leftovers that resist
        // do not stop the reinstallation. It can still fail, for instance when the server's queues
        // cannot be listed. The start-up files are not removed first.
        if (!installer.UninstallPrinter({true, true})) {
            return 4;
        }
        return installer.InstallPrinter(flags, printerName) && installer.InstallStartup(flags) ? 0
                                                                                               : 4;
    case Command::None:
        break;
    }
    // With "-s" nothing is printed, and only the exit code tells the caller.
    installer.ShowInstallError(flags, "No command provided", 0x420101, 0);
    return 100;
}

} // namespace Vantrel::Printer
