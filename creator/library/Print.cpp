/*
 * Sends a document to a named print queue. Print checks its parameters, derives a file type from
 * the extension and picks a road from it: refuse, the TIFF method, the office object made by the
 * registered factory, or the print server's client run as a child process. RunPrintCommand is
 * shared by the TIFF and shell roads. Inside the guarded methods Fail leaves by exception and
 * Guard hands the record back as the return value, while an ordinary returned record lets the
 * caller try something else.
 */
#include "creator/library/CZAROdadazo.h"
#include "creator/library/FileTypes.h"
#include "creator/library/IOfficeAuto.h"
#include "platform/process/ChildProcess.h"
#include "platform/spool/SpoolServer.h"
#include "platform/text/Utf.h"

#include <atomic>

namespace Vantrel::KRD {

namespace {

// Null means that no office program is available. It is atomic because it is shared by the whole
// process and may be set while another thread prints.
std::atomic<OfficeAutoFactory> officeAutoFactory{nullptr};

std::string Line(std::string_view method, std::string_view text) {
    return std::string("CZAROdadazo::").append(method) + ": " + std::string(text);
}

// Where a print command's failures are reported: the method and its sites.
// The print settings with the library's temporary folder as the place of private folders.
S_PrintSettings OfficeSettings(const CZAROdadazo& self) {
    S_PrintSettings settings = self.Settings().print;
    // A folder set by the caller wins; the temporary folder only fills the gap. The change is made
    // to a copy, so the creator's own settings stay as they were.
    if (settings.workFolder.empty()) {
        settings.workFolder = self.Settings().tempFolder;
    }
    return settings;
}

// Gives each way a print command can fail its own number, which ends up in the low byte of the
// record's EEC. Print's time-out 0x10 is seen as 0x146810, and Print_TIFF's abort 0x0D as
// 0x14840D.
struct S_CommandSites {
    std::string_view method;
    TMethodId id;
    std::uint32_t notStarted;
    std::uint32_t timedOut;
    std::uint32_t aborted;
    std::uint32_t failed;
};

} // namespace

void SetOfficeAutoFactory(OfficeAutoFactory factory) noexcept {
    officeAutoFactory = factory;
}

OfficeAutoFactory GetOfficeAutoFactory() noexcept {
    return officeAutoFactory;
}

// Returns its errors directly, without Guard or a log line, and leaves type at 0 when it fails.
// Print relies on this to carry on with a file whose type is unknown.
CError CZAROdadazo::GetFileTypeByExtension(const std::filesystem::path& path, std::int32_t& type) {
    type = 0;
    if (path.empty()) {
        return {TRN::kWrongParameter, MakeProcessEEC(kGetFileTypeByExtension, 0x0A), 0};
    }
    if (!FileExists(path)) {
        return {TRN::kWrongParameter, MakeProcessEEC(kGetFileTypeByExtension, 0x0B), 0};
    }
    // Only the name decides; the file's content is not read.
    type = FileTypeOfExtension(ExtensionOfFileName(path));
    return {};
}

CError CZAROdadazo::GetDefPrnName(std::string& name) {
    constexpr TMethodId kMethod = TMethodId::GetDefPrnName;
    return Guard("CZAROdadazo::GetDefPrnName", kMethod, [&]() -> CError {
        InfoText(Line("GetDefPrnName", "..."));
        // Cleared before the server is asked, so a failure cannot leave an old name behind.
        name.clear();
        // A server without a default queue is no failure: every road here names its queue.
        std::vector<Platform::SpoolPrinter> printers;
        // The list itself is not used. Asking for it shows whether the server answers, which an
        // absent default queue alone would not tell.
        if (const Platform::SpoolResult listed = Platform::ListSpoolPrinters(printers);
            !listed.ok) {
            Fail(Line("GetDefPrnName", "GetDefaultPrinter() failed"),
                 MakeError(TRN::kNoDefaultPrinterName, kMethod, 0x0A, listed.status));
        }
        name = Platform::DefaultSpoolPrinter().value_or(std::string());
        InfoText(Line("GetDefPrnName", "done"));
        return {};
    });
}

// The print server's client with our queue named (or the default queue when `printer` is
// empty), as our own child with the print command's time-out and the abort event.
static CError RunPrintCommand(CZAROdadazo& self,
                              const S_CommandSites& sites,
                              const std::filesystem::path& document,
                              const std::string& printer) {
    Platform::Process::S_ChildRequest request;
    request.program = self.Settings().print.lp;
    if (!printer.empty()) {
        // Without "-d" the client picks the default queue itself, so an empty printer name must be
        // passed on purpose.
        request.arguments = {"-d", printer};
    }
    // The document is our own copy with an absolute path; "--" keeps any name from being read as
    // an option. Its file name (the job's marker) becomes the job's title.
    request.arguments.insert(request.arguments.end(),
                             {"--", std::filesystem::absolute(document).string()});
    request.timeout = self.Settings().print.printCommand;
    request.abortEvent = self.AbortEventOrNull();
    self.InfoText(Line(sites.method, "waiting for the printing to complete"));
    const Platform::Process::S_ChildResult run = Platform::Process::RunChild(request);
    // The order matters: a child that never started has no exit code, and one that was aborted or
    // timed out must not be reported as an ordinary failed exit. These three cases leave through
    // Fail; a non-zero exit is returned, so that Print can make its second try.
    if (!run.started) {
        self.Fail(Line(sites.method, "CreateProcess() failed: ") + run.error,
                  MakeError(TRN::kCannotCreateProcess, sites.id, sites.notStarted));
    }
    if (run.aborted) {
        self.Fail(Line(sites.method, "\"Abort\" event occured"),
                  MakeError(TRN::kAbortedByCaller, sites.id, sites.aborted));
    }
    if (run.timedOut) {
        self.Fail(Line(sites.method, "the printing did not complete in time"),
                  MakeError(TRN::kSynchronizationFailed, sites.id, sites.timedOut));
    }
    if (run.exitCode != 0) {
        self.WarningText(Line(sites.method, "the print command exited with ") +
                         std::to_string(run.exitCode < 0 ? -run.signal : run.exitCode));
        return MakeError(TRN::kCannotPrintDocument, sites.id, sites.failed);
    }
    return {};
}

CError CZAROdadazo::Print(const char16_t* document,
                          const char16_t* printer,
                          const char16_t* hbcFile,
                          std::int32_t mayChangeDefault,
                          IOptions* options) {
    constexpr TMethodId kMethod = TMethodId::Print;
    return Guard("CZAROdadazo::Print", kMethod, [&]() -> CError {
        InfoText(Line("Print", "..."));
        const std::filesystem::path path = PathFromText(document);
        // The null test comes first, so FileExists is not asked about a path made from no text.
        if (document == nullptr || !FileExists(path)) {
            Fail(Line("Print", "wrong parameter, no source file path specified or file doesn't "
                               "exist"),
                 MakeError(TRN::kWrongParameter, kMethod, 0x0A));
        }
        if (printer == nullptr || *printer == 0) {
            Fail(Line("Print", "wrong parameter, no printer name specified"),
                 MakeError(TRN::kWrongParameter, kMethod, 0x15));
        }
        if (options == nullptr) {
            Fail(Line("Print", "wrong parameter, no Options object specified"),
                 MakeError(TRN::kWrongParameter, kMethod, 0x17));
        }
        const std::string printerName = Platform::Utf16ToUtf8(printer);
        CheckAbortStatus(true);
        std::string defaultPrinter;
        // Needed on two roads: the office object receives the default printer's name, and the
        // shell road compares it with ours before its second try. A server that cannot be listed
        // therefore ends every road here.
        if (CError error = GetDefPrnName(defaultPrinter); error.code != 0) {
            return error;
        }
        std::int32_t type = 0;
        if (CError error = GetFileTypeByExtension(path, type); error.code != 0) {
            WarningText(Line("Print", "cannot determine file type by extension"), error);
            // An unknown type is no reason to stop; PrintRoadOfType still chooses a road for 0.
            type = 0;
        }
        CheckAbortStatus(true);
        const TPrintRoad road = PrintRoadOfType(type);
        switch (road) {
        case TPrintRoad::Refused:
            // Returned before any client is started, so a refused file leaves no job behind.
            return MakeError(TRN::kCannotPrintDocument, kMethod, 0x18);
        case TPrintRoad::Tiff:
            return Print_TIFF(path, printerName);
        case TPrintRoad::OpenDocument:
            return Print_OpenOffice3(path, printerName, hbcFile, options);
        case TPrintRoad::Word:
        case TPrintRoad::Excel:
        case TPrintRoad::Publisher:
        case TPrintRoad::Project:
            // With no factory set, these four types leave the switch and go to the print server's
            // client.
            if (const OfficeAutoFactory factory = GetOfficeAutoFactory(); factory != nullptr) {
                InfoText(Line("Print", "creating automation object"));
                // The conditions are tried in order, so the final 4 can only be Project: Publisher
                // gives 3, and the case labels let no other road in.
                const std::int32_t kind = road == TPrintRoad::Word        ? 1
                                          : road == TPrintRoad::Excel     ? 2
                                          : road == TPrintRoad::Publisher ? 3
                                                                          : 4;
                const CError error =
                    factory(OfficeSettings(*this))
                        ->ExtractHBCAndPrint(AbortEventOrNull(), path.u16string(), kind, printer,
                                             Platform::Utf8ToUtf16Replacing(defaultPrinter),
                                             mayChangeDefault != 0, options,
                                             hbcFile != nullptr ? std::u16string(hbcFile) : u"");
                if (error.code == 0) {
                    CheckAbortStatus(true);
                    InfoText(Line("Print", "done"));
                    return {};
                }
                // Only a missing application falls through to the shell road. With any other error
                // the program did run, so the record is returned and the document is not sent a
                // second time by another road.
                if (error.code != TRN::kCannotCreateApplication) {
                    WarningText(Line("Print", "cannot open the document using automation object"),
                                error);
                    return error;
                }
            }
            break;
        case TPrintRoad::Shell:
            break;
        }
        // The shell's road: the print server's client with our queue named; the default queue
        // only when it is ours already. The default printer is never changed.
        CheckAbortStatus(true);
        InfoText(Line("Print", "try ShellExecute( \"printto\" )"));
        const S_CommandSites printTo{"Print", kMethod, 0x0F, 0x10, 0x11, 0x13};
        // Only a non-zero exit comes back here as an error. A time-out or an abort has already
        // left by exception, so neither leads to the second try.
        CError error = RunPrintCommand(*this, printTo, path, printerName);
        if (error.code != 0) {
            WarningText(Line("Print", "ShellExecute( \"printto\" ) failed"),
                        {TRN::kUnknownError, 0, 0});
            // The second try names no queue, so it is allowed only when the default is exactly
            // ours. With "Office" as default and "Quillstone_3.0_Printer" requested, Print stops
            // here with site 0x0D.
            if (defaultPrinter != printerName) {
                Fail(Line("Print", "default printer is unset"),
                     MakeError(TRN::kCannotPrintDocument, kMethod, 0x0D));
            }
            InfoText(Line("Print", "try ShellExecute( \"print\" )"));
            // The empty name drops "-d". The comparison above has made sure that the default queue
            // is the requested one.
            error = RunPrintCommand(*this, printTo, path, {});
            if (error.code != 0) {
                Fail(Line("Print", "ShellExecute( \"print\" ) failed"),
                     MakeError(TRN::kCannotPrintDocument, kMethod, 0x0F));
            }
        }
        InfoText(Line("Print", "done"));
        return {};
    });
}

// One attempt and no second try: unlike the shell road, a failed client ends the method whatever
// the default printer is.
CError CZAROdadazo::Print_TIFF(const std::filesystem::path& document, const std::string& printer) {
    constexpr TMethodId kMethod = TMethodId::Print_TIFF;
    return Guard("CZAROdadazo::Print_TIFF", kMethod, [&]() -> CError {
        InfoText(Line("Print_TIFF", "..."));
        const S_CommandSites sites{"Print_TIFF", kMethod, 0x0B, 0x0C, 0x0D, 0x0F};
        if (CError error = RunPrintCommand(*this, sites, document, printer); error.code != 0) {
            // The client's own record is passed on, so the caller sees site 0x0F of this method
            // rather than a new one.
            Fail(Line("Print_TIFF", "process returned an error"), error);
        }
        InfoText(Line("Print_TIFF", "done"));
        return {};
    });
}

// Has no shell road to fall back on: without a factory it fails, where the Word, Excel, Publisher
// and Project types would go on to the client.
CError CZAROdadazo::Print_OpenOffice3(const std::filesystem::path& document,
                                      const std::string& printer,
                                      const char16_t* hbcFile,
                                      IOptions* options) {
    constexpr TMethodId kMethod = TMethodId::Print_OpenOffice3;
    return Guard("CZAROdadazo::Print_OpenOffice3", kMethod, [&]() -> CError {
        const OfficeAutoFactory factory = GetOfficeAutoFactory();
        if (factory == nullptr) {
            Fail(Line("Print_OpenOffice3", "no office program in this build"),
                 MakeError(TRN::kCannotCreateApplication, kMethod, 0x11));
        }
        // The object made by the factory lives until the end of this full expression, so it
        // outlasts the call. Its record is returned unchanged.
        return factory(OfficeSettings(*this))
            ->PrintOpenDocument(AbortEventOrNull(), document.u16string(),
                                Platform::Utf8ToUtf16Replacing(printer), options,
                                hbcFile != nullptr ? std::u16string(hbcFile) : u"");
    });
}

} // namespace Vantrel::KRD
