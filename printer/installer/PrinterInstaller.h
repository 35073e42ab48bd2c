#pragma once

#include "printer/installer/DispatcherStartup.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Installs, removes and reinstalls the virtual printer on the print server that libcups finds
// (CUPS_SERVER honoured): the backend program (our port monitor) in CUPS's backend folder,
// mode 0700 so that CUPS runs it as root; the port in the machine registry's port list; and
// the queue on that port with our PPD, the description the print dialogs show, pdftocairo as
// the PDF-to-PostScript renderer (its PostScript keeps the text), a policy that makes CUPS
// authenticate whoever creates a job, and failed jobs aborted rather than the queue stopped.
// Only our own files, keys and queues are ever removed, and the default queue is never
// changed. Reports go to the given stream unless silent. Thread rule: one thread.
namespace Vantrel::Printer {

struct InstallerFlags {
    bool force = false;
    bool silent = false;
};

struct InstallerSettings {
    std::filesystem::path backendFolder; // where CUPS looks for backends
    std::filesystem::path backendSource; // our backend program
    std::string policy = "authenticated";
    S_StartupFolders startup; // the dispatcher's session start-up files
};

inline constexpr std::u16string_view kDefaultPrinterName = u"Quillstone 3.0 Printer";

// The queue name of a printer name: CUPS queue names hold no blanks, so each becomes '_'.
[[nodiscard]] std::string QueueNameFor(std::string_view printerName);

class PrinterInstaller {
  public:
    PrinterInstaller(InstallerSettings settings, std::ostream& report);

    [[nodiscard]] bool InstallPrinter(const InstallerFlags& flags, const std::string& printerName);
    [[nodiscard]] bool UninstallPrinter(const InstallerFlags& flags);
    // The print dispatcher's XDG autostart entry and systemd user unit (DispatcherStartup.h).
    [[nodiscard]] bool InstallStartup(const InstallerFlags& flags);
    [[nodiscard]] bool RemoveStartup(const InstallerFlags& flags);

    // 1 present, 0 absent, -1 failure.
    [[nodiscard]] int IsMonitorInstalled(const InstallerFlags& flags);
    [[nodiscard]] bool EnumMonitorPorts(const InstallerFlags& flags,
                                        std::list<std::u16string>& ports);
    [[nodiscard]] bool EnumPrintersOnPorts(const InstallerFlags& flags,
                                           const std::list<std::u16string>& ports,
                                           std::vector<std::string>& printers);

    void ShowInstallError(const InstallerFlags& flags,
                          std::string_view text,
                          std::uint32_t location,
                          std::uint32_t systemError,
                          std::string_view systemText = {});

  private:
    [[nodiscard]] bool AddPort(const InstallerFlags& flags);
    [[nodiscard]] bool AddMonitor(const InstallerFlags& flags);
    [[nodiscard]] bool AddPrinterOnPort(const InstallerFlags& flags,
                                        const std::string& printerName);
    [[nodiscard]] bool DeletePrinters(const InstallerFlags& flags,
                                      const std::vector<std::string>& printers);

    InstallerSettings settings;
    std::ostream& report;
};

// Win32-numbered system errors as the installer words them: 0 nothing, 1722 (the print server
// cannot be reached) "Cannot access Printer Spooler to install printer", errno values the C
// library's text without trailing full stops and blanks.
[[nodiscard]] std::string InstallerErrorText(std::uint32_t systemError);

// The program: "-i", "-u", "-r" (the first one given wins), "-f", "-s", "-p <printer name>",
// "-c" and "-d" accepted without effect (the default queue is never switched), and
// "--backend-dir <folder>", "--policy <name>" and "--session-root <folder>" for the backend
// folder, the queue's policy and the root below which the dispatcher's start-up files go
// ("/" by default: /etc/xdg/autostart and /usr/lib/systemd/user). Exit codes 0 success, 2
// installation failed, 3 removal failed, 4 reinstallation failed, 100 no command.
[[nodiscard]] int InstallerMain(const std::vector<std::string>& args, std::ostream& report);

} // namespace Vantrel::Printer
