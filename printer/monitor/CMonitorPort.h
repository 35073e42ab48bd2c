#pragma once

#include "common/CWinRegKey.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// One open port of the virtual printer and the job on it: the PostScript file, the job record
// under the current user's "Software\Vantrel\Quillstone\3.0\Jobs\<JobId>" and the verdict in
// its "StatusCode" (1 library job finished, 2 user's job handed to the print dispatcher, 3
// abandoned, 4 spool write failed). A library job is one whose title carries "#%<JobId>#%" and
// whose record the creation library made; every other job is a user's job, with a JobId and a
// record of its own. The caller must already run as the printing user: every file and registry
// key touched here is that user's.
//
// Log lines go to the given stream in CUPS's form ("DEBUG: ", "WARNING: ", "ERROR: " first);
// warnings and errors also leave their location id in the record's "EEC". Thread rule: one
// thread (a backend serves one job). Nothing throws out of the Mon* entry points.
namespace Vantrel::Printer {

enum class LogKind { Information = 0, Warning = 1, Error = 2 };

class CMonitorPort {
  public:
    CMonitorPort(std::u16string portName, std::ostream& log);
    ~CMonitorPort();
    CMonitorPort(const CMonitorPort&) = delete;
    CMonitorPort& operator=(const CMonitorPort&) = delete;

    void ResetJob();
    // Location id 0x54 << 16 | method << 8 | site for warnings and errors; `systemError` (an
    // errno or registry result, 0 for none) adds "SEC: 0x%08X: <text>. ".
    void LogMessage(LogKind kind,
                    std::string_view text,
                    std::string_view operation,
                    std::uint32_t systemError,
                    std::uint8_t method,
                    std::uint8_t site);

    [[nodiscard]] bool StartDoc(std::u16string_view printerName,
                                std::uint32_t jobNumber,
                                const std::optional<std::u16string>& docName);
    [[nodiscard]] bool Write(std::span<const std::uint8_t> bytes, std::size_t& written);
    [[nodiscard]] bool EndDoc();
    // The job was cancelled before its end: the file goes, a library job's record says 3 and a
    // user's job's record goes.
    void AbandonJob(std::string_view operation);

    [[nodiscard]] const std::u16string& PortName() const { return portName; }
    [[nodiscard]] const std::u16string& JobId() const { return jobId; }
    [[nodiscard]] bool IsLibraryJob() const { return libraryJob; }
    [[nodiscard]] bool WriteFailed() const { return writeFailed; }
    [[nodiscard]] const std::filesystem::path& PostScriptPath() const { return psFilePath; }
    [[nodiscard]] bool InJob() const { return psFile >= 0; }

  private:
    [[nodiscard]] bool OpenLibraryRecord(std::u16string& tempDir);
    [[nodiscard]] bool CreateUserRecord();
    [[nodiscard]] bool CreatePostScriptFile(const std::u16string& tempDir);
    [[nodiscard]] bool FinishRecord();
    void NotifyDispatcher();
    void DeleteRecord();
    void ClosePostScriptFile();

    std::u16string portName;
    std::ostream& log;
    std::u16string printerName;
    std::uint32_t jobNumber = 0;
    std::u16string docName;
    std::filesystem::path psFilePath;
    int psFile = -1;
    bool libraryJob = true;
    Common::CWinRegKey jobKey;
    std::u16string jobId;
    bool writeFailed = false;
};

// The entry points; each catches everything and reports a failure as false. `portListed` is
// PortExists of the port, asked by the caller while it could still read the machine's registry
// (before it became the printing user).
[[nodiscard]] bool MonOpenPort(std::u16string_view portName,
                               bool portListed,
                               std::ostream& log,
                               std::unique_ptr<CMonitorPort>& port);
[[nodiscard]] bool MonStartDocPort(CMonitorPort* port,
                                   std::u16string_view printerName,
                                   std::uint32_t jobNumber,
                                   const std::optional<std::u16string>& docName);
[[nodiscard]] bool
MonWritePort(CMonitorPort* port, std::span<const std::uint8_t> bytes, std::size_t& written);
[[nodiscard]] bool MonEndDocPort(CMonitorPort* port);
bool MonClosePort(std::unique_ptr<CMonitorPort> port);

} // namespace Vantrel::Printer
