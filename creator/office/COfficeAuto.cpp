/*
 * Prints one document by driving a LibreOffice session through fixed steps: start and open, choose
 * the printer, read the layout into the HBC file if wanted, print, close and quit. Both public
 * entry points lead to RunFlow, which takes the names and error locations from a constant row for
 * the kind of document. RunFlow creates the session member that the steps share and drops it at
 * the end, so the steps work only inside it and in its order. A step that returns a code other
 * than 0 skips the later steps but not the closing. Meanwhile a watchdog may look at the process
 * from outside, and an abort it reports replaces the result.
 */
#include "creator/office/COfficeAuto.h"

#include "creator/office/CTerminatingThread.h"
#include "creator/office/LayoutHBC.h"
#include "frontend/options/IOptions.h"
#include "platform/text/Utf.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace Vantrel::Office {

// What sets one kind of document apart from another: names for the log, parts of the error
// locations and two switches. A location is a method value with a site in its low byte; for Word a
// document that does not open gives 0x14CD00 | 0x0C = 0x14CD0C. Some steps recognise a row by its
// address, so pass it by reference; a copy of kExcel would no longer be treated as Excel.
struct S_OfficeApplication {
    std::string_view flow;     // "ExtractHBCAndPrintWrd"
    std::string_view open;     // "OpenWrd"
    std::string_view printer;  // "SetActivePrinterWrd"
    std::string_view print;    // "PrintWrd"
    std::string_view quitText; // what a failed quit logs
    std::uint32_t flowEEC;     // the flow's method, shifted: module << 16 | method << 8
    std::uint32_t openEEC;
    std::uint32_t printerEEC;
    std::uint32_t printEEC;
    std::uint32_t openStartSite; // LibreOffice could not be started (2001)
    std::uint32_t openFailSite;  // the document did not open (1004)
    std::uint32_t printerFailSite;
    std::uint32_t printFailSite;
    // Zero and above is handed to the watchdog's start; a negative value means that no watchdog is
    // started.
    std::int32_t watchdogCode; // -1: unwatched
    // When false, RunFlow makes no session and Open fails before it would need one.
    bool hasProgram;
};

namespace {

using AbortEventWatching::CTerminatingThread;

// Leaves the low byte free for the site: Method(0xDF) is 0x14DF00, and with site 0x02 it becomes
// 0x14DF02. A method above 0xFF would spill into the module's bits.
constexpr std::uint32_t Method(std::uint32_t method) {
    return 0x14U << 16 | method << 8;
}

// The values are matched to the fields by position alone. A new field needs its value at the same
// place in each row, and two swapped numbers would still compile but report wrong locations.
constexpr S_OfficeApplication kWord{"ExtractHBCAndPrintWrd",
                                    "OpenWrd",
                                    "SetActivePrinterWrd",
                                    "PrintWrd",
                                    "Word::Quit() failed",
                                    Method(0xDF),
                                    Method(0xCD),
                                    Method(0xCF),
                                    Method(0xD0),
                                    0x0A,
                                    0x0C,
                                    0x0C,
                                    0x0B,
                                    0,
                                    true};
// The last site, 0x0A, is used when the whole workbook is printed; PrintDocument puts 0x0E in its
// place for the active sheet.
constexpr S_OfficeApplication kExcel{"ExtractHBCAndPrintExl",
                                     "OpenExl",
                                     "SetActivePrinterExl",
                                     "PrintExl",
                                     "Excel::Quit() failed",
                                     Method(0xE0),
                                     Method(0xD1),
                                     Method(0xD5),
                                     Method(0xD6),
                                     0x0B,
                                     0x0D,
                                     0x0A,
                                     0x0A,
                                     1,
                                     true};
// RunFlow compares against this row's address to leave out the layout step.
constexpr S_OfficeApplication kPublisher{"ExtractHBCAndPrintPub",
                                         "OpenPub",
                                         "SetActivePrinterPub",
                                         "PrintPub",
                                         "Publisher::Quit() failed",
                                         Method(0xE1),
                                         Method(0xD7),
                                         Method(0xD8),
                                         Method(0xD9),
                                         0x0A,
                                         0x0B,
                                         0x0A,
                                         0x0A,
                                         2,
                                         true};
// No session and no watchdog: Open ends this flow at once with kCannotCreateApplication at
// 0x14DA0A. The later sites are not reached.
constexpr S_OfficeApplication kProject{"ExtractHBCAndPrintPrj",
                                       "OpenPrj",
                                       "SetActivePrinterPrj",
                                       "PrintPrj",
                                       ": Project::Quit() failed",
                                       Method(0xE2),
                                       Method(0xDA),
                                       Method(0xDB),
                                       Method(0xDC),
                                       0x0A,
                                       0x0B,
                                       0x0A,
                                       0x0A,
                                       -1,
                                       false};
// OpenDocument files: the library's own OpenDocument road, in LibreOffice as well.
constexpr S_OfficeApplication kOpenDocument{"Print_OpenOffice3",
                                            "Print_OpenOffice3",
                                            "Print_OpenOffice3",
                                            "Print_OpenOffice3",
                                            "LibreOffice did not end",
                                            Method(0x89),
                                            Method(0x89),
                                            Method(0x89),
                                            Method(0x89),
                                            0x11,
                                            0x18,
                                            0x18,
                                            0x18,
                                            0,
                                            true};

// Gives log lines one form, such as "COfficeAuto::OpenWrd: done".
std::string Line(std::string_view method, std::string_view text) {
    return std::string("COfficeAuto::").append(method) + ": " + std::string(text);
}

// A bound of our own on the layout records of one document.
constexpr std::uintmax_t kMaxLayoutBytes = 32u << 20;

// Returns nothing when the file is missing, too large or cannot be read in full. An empty file is
// no failure and gives an empty text.
std::optional<std::string> ReadLayout(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checked before the buffer is made, so the size of the file cannot force an allocation above
    // 32 MiB.
    if (error || size > kMaxLayoutBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Fewer bytes than the size promised means that the file shrank or the read failed; half a
    // layout is not passed on.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        return std::nullopt;
    }
    return text;
}

// Replaces the content of the HBC file that the library made for this print; a link in its
// place is not followed.
bool WriteHBCFile(const std::filesystem::path& file, std::string_view text) {
    // Opening already cuts the file to nothing, so a call with an empty text is a way to clear it.
    // The mode 0600 matters only when the file has to be created.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    bool written = true;
    while (written && !text.empty()) {
        // One call may take only a part: if 6 of 10 bytes are written, the prefix is dropped and
        // the next round offers the other 4. A signal before anything was written only repeats the
        // call, while 0 or another error ends the loop as a failure.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        if (written) {
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // The close stands first in the condition so that it also happens after a failed write. An
    // error it reports makes the whole write count as failed.
    return ::close(fd) == 0 && written;
}

// The watchdog's view of the session's LibreOffice (published by the session once started).
class C_SessionProcess final : public AbortEventWatching::IOfficeProcess {
  public:
    // Keeps a plain pointer and owns nothing. The session must therefore outlive the watchdog's
    // use of this object; the pointer may be null when no session could be made.
    explicit C_SessionProcess(const C_OfficeSession* session) : session(session) {}
    // No session, a LibreOffice not yet started and one that has already exited all count as not
    // found.
    bool Find() override {
        const auto* office = session != nullptr ? session->Office() : nullptr;
        return office != nullptr && !office->HasExited();
    }
    // With no process to end the answer is false, the same as when ending the group fails.
    bool Terminate() override {
        const auto* office = session != nullptr ? session->Office() : nullptr;
        return office != nullptr && office->EndGroup();
    }

  private:
    const C_OfficeSession* session;
};

} // namespace

// Only stores the settings; no folder is made and no program started before a document is printed.
COfficeAuto::COfficeAuto(KRD::S_PrintSettings settings) : settings(std::move(settings)) {}

std::unique_ptr<KRD::IOfficeAuto> CreateOfficeAuto(const KRD::S_PrintSettings& settings) {
    return std::make_unique<COfficeAuto>(settings);
}

// Turns a session status into the error of a step and logs it with the session's reply. An abort
// or a time-out replaces the code but keeps the location, so a timed-out open in Word is
// kSynchronizationFailed at 0x14CD0C. RunFlow relies on this: its exception for an unknown printer
// tests for kUnknownError, which a time-out no longer carries.
CError COfficeAuto::StepFailure(const S_OfficeApplication& application,
                                std::string_view step,
                                TSessionStatus status,
                                const std::string& reply,
                                CError failure) {
    (void)application;
    if (status == TSessionStatus::Aborted) {
        failure.code = TRN::kAbortedByCaller;
    } else if (status == TSessionStatus::TimedOut) {
        failure.code = TRN::kSynchronizationFailed;
    }
    ErrorText(Line(step, reply), failure);
    return failure;
}

// Starts LibreOffice and loads the document. The two can fail at different sites, for Word
// 0x14CD0A for the start and 0x14CD0C for the document, so the location tells which one it was.
CError COfficeAuto::Open(const S_OfficeApplication& application,
                         const Platform::Process::AbortEvent* abortEvent,
                         const std::u16string& document) {
    InfoText(Line(application.open, "..."));
    InfoText(Line(application.open, "creating application instance"));
    // Comes before the session check: without a program there is no session either, and the caller
    // would be told of a folder that could not be made.
    if (!application.hasProgram) {
        const CError error{TRN::kCannotCreateApplication,
                           application.openEEC | application.openStartSite, 0};
        ErrorText(Line(application.open, "cannot create app instance: this system has no "
                                         "program for the document"),
                  error);
        return error;
    }
    // RunFlow leaves the session empty when making it threw a system error; that failure is
    // reported here, with the location of the open step.
    if (!session) {
        const CError error{TRN::kCannotCreateFile, application.openEEC | application.openStartSite,
                           0};
        ErrorText(Line(application.open, "cannot make the session's private folder"), error);
        return error;
    }
    std::string message;
    if (const TSessionStatus status = session->Start(abortEvent, message);
        status != TSessionStatus::Ok) {
        return StepFailure(
            application, application.open, status, "creation failed: " + message,
            {TRN::kCannotCreateApplication, application.openEEC | application.openStartSite, 0});
    }
    std::string reply;
    // An empty password is still sent, as an empty third part of the request, so the request has
    // the same shape for every document.
    const std::string password = Platform::Utf16ToUtf8(settings.documentPassword);
    if (const TSessionStatus status =
            session->Request({"open", Platform::Utf16ToUtf8(document), password},
                             settings.officeStep, abortEvent, reply);
        status != TSessionStatus::Ok) {
        return StepFailure(
            application, application.open, status, "none of the Open() methods succeeded: " + reply,
            {TRN::kCannotOpenFile, application.openEEC | application.openFailSite, 0});
    }
    InfoText(Line(application.open, "done"));
    return {};
}

// Asks for the printer by name. A failure does not have to end the print: RunFlow decides from the
// code whether it may go on.
CError COfficeAuto::SetActivePrinter(const S_OfficeApplication& application,
                                     const Platform::Process::AbortEvent* abortEvent,
                                     const std::u16string& printerName) {
    InfoText(Line(application.printer, "..."));
    InfoText(Line(application.printer, "try printer name without port name"));
    // LibreOffice lists the print server's queues a moment after its start: the driver asks
    // again until it knows ours or this step's time runs out.
    const auto seconds = std::chrono::duration<double>(settings.officeStep).count() / 2;
    std::string reply;
    // The search gets half of the step's time, 150 of 300 s, so that "not found" can arrive before
    // the request itself times out; the two lead to different codes. The cast drops fractions, so
    // a step of 1 s sends 0.
    if (const TSessionStatus status =
            session->Request({"printer", Platform::Utf16ToUtf8(printerName),
                              std::to_string(static_cast<int>(seconds))},
                             settings.officeStep, abortEvent, reply);
        status != TSessionStatus::Ok) {
        return StepFailure(
            application, application.printer, status, "no match was found: " + reply,
            {TRN::kUnknownError, application.printerEEC | application.printerFailSite, 0});
    }
    InfoText(Line(application.printer, "done"));
    return {};
}

// Sends the print request. The mode is "all" except for Excel, where the caller's options choose
// between the workbook and the active sheet.
CError COfficeAuto::PrintDocument(const S_OfficeApplication& application,
                                  const Platform::Process::AbortEvent* abortEvent,
                                  KRD::IOptions* options) {
    InfoText(Line(application.print, "..."));
    std::string mode = "all";
    std::uint32_t site = application.printFailSite;
    if (&application == &kExcel) {
        // Only the value 1 selects the whole workbook; missing options mean the active sheet. The
        // site follows the choice, so a failed print is 0x14D60A for the workbook and 0x14D60E for
        // the sheet.
        if (options != nullptr && options->GetExcelWholeWorkbook() == 1) {
            InfoText(Line(application.print, "print entire workbook"));
        } else {
            InfoText(Line(application.print, "print active worksheet"));
            mode = "active";
            site = 0x0E;
        }
    }
    std::string reply;
    if (const TSessionStatus status =
            session->Request({"print", mode}, settings.officeStep, abortEvent, reply);
        status != TSessionStatus::Ok) {
        return StepFailure(application, application.print, status, "cannot print: " + reply,
                           {TRN::kCannotPrintDocument, application.printEEC | site, 0});
    }
    InfoText(Line(application.print, "done"));
    return {};
}

// Reads the layout records and writes the HBC text made from them. It returns nothing on purpose
// of the flow: each expected failure is a warning, and the print goes on. It uses the session
// without a check, so it may run only after Open has succeeded.
void COfficeAuto::ExtractHBC(const S_OfficeApplication& application,
                             const Platform::Process::AbortEvent* abortEvent,
                             KRD::IOptions* options,
                             const std::u16string& hbcFile) {
    const std::string step = std::string(application.flow) + " (links)";
    if (options == nullptr) {
        return;
    }
    // An option counts as on only at the value 1. With all four off the layout is not requested at
    // all, which saves the time of reading it.
    S_LayoutSwitches switches;
    switches.links = options->GetRetainHyperlinks() == 1;
    switches.bookmarks = options->GetRetainBookmarks() == 1;
    switches.headings = options->GetParagraphBookmarks() == 1;
    switches.comments = options->GetRetainComments() == 1;
    if (!switches.links && !switches.bookmarks && !switches.headings && !switches.comments) {
        InfoText(Line(step, "nothing to extract"));
        return;
    }
    InfoText(Line(step, "..."));
    // The driver writes the records into the session's own folder; they are an exchange file and
    // not the result.
    const std::filesystem::path records = session->Folder() / "layout.txt";
    const bool wholeWorkbook = options->GetExcelWholeWorkbook() == 1;
    // The driver stops reading the layout in half the step's time, so that a document with
    // very many links still answers in time and prints.
    const auto seconds = std::chrono::duration<double>(settings.officeStep).count() / 2;
    std::string reply;
    const TSessionStatus status =
        session->Request({"layout", records.string(), wholeWorkbook ? "all" : "active",
                          std::to_string(static_cast<int>(seconds))},
                         settings.officeStep, abortEvent, reply);
    // An abort or a time-out ends up here too and is only logged. The print request that follows
    // is given the same abort event.
    if (status != TSessionStatus::Ok) {
        WarningText(Line(step, "the document's layout cannot be read: ") + reply);
        return;
    }
    const std::optional<std::string> text = ReadLayout(records);
    std::error_code ignored;
    // Removed before the text is checked, so that records too large to be read do not stay behind
    // either. A failed removal is ignored.
    std::filesystem::remove(records, ignored);
    if (!text) {
        WarningText(Line(step, "the document's layout records are missing or too large"));
        return;
    }
    const S_LayoutHBC hbc = BuildLayoutHBC(*text, switches);
    // Logged before the check for an empty text, because a layout that yields nothing may still
    // have warnings.
    for (const std::string& warning : hbc.warnings) {
        WarningText(Line(step, warning));
    }
    // The HBC file is left as it was when there is nothing to put into it.
    if (hbc.text.empty()) {
        InfoText(Line(step, "nothing to extract"));
        return;
    }
    if (!WriteHBCFile(std::filesystem::path(hbcFile), hbc.text)) {
        // A failed write may have left a part of the text. Writing an empty text tries to clear
        // it, so that half a record is not read later; if that fails as well, nothing more is
        // done.
        WarningText(Line(step, "cannot write the HBC file"));
        (void)WriteHBCFile(std::filesystem::path(hbcFile), {});
        return;
    }
    InfoText(Line(step, "done"));
}

// Ends what Open began, also after a step failed. Its failures are logged and do not change the
// result of the print.
void COfficeAuto::CloseAndQuit(const S_OfficeApplication& application) {
    if (!session) {
        return;
    }
    std::string reply;
    // The close is requested only if LibreOffice was started. No abort event is passed, since one
    // that is already set would end this wait at once and leave the document open.
    if (session->Office() != nullptr &&
        session->Request({"close"}, settings.officeStep, nullptr, reply) != TSessionStatus::Ok) {
        WarningText(Line(application.flow, "cannot close the document: ") + reply);
    }
    // Quitting gets at most 30 s even when a step may take 300; a step limit of 10 s lowers it to
    // 10.
    if (!session->Quit(std::min(settings.officeStep, std::chrono::milliseconds(30'000)))) {
        ErrorText(Line(application.flow, application.quitText));
    }
}

// Runs the steps for one document and cleans up after them. The cleaning order is fixed: close and
// quit, stop the watchdog, then drop the session that the watchdog looks at.
CError COfficeAuto::RunFlow(const S_OfficeApplication& application,
                            const Platform::Process::AbortEvent* abortEvent,
                            const std::u16string& document,
                            const std::u16string& printerName,
                            const std::u16string& defaultPrinterName,
                            KRD::IOptions* options,
                            const std::u16string& hbcFile) {
    CError result;
    if (application.hasProgram) {
        // Only system errors, file system errors among them, are kept for Open to report. Others,
        // such as running out of memory, leave RunFlow and become an error in the entry points.
        try {
            session = std::make_unique<C_OfficeSession>(settings, settings.workFolder);
        } catch (const std::system_error&) {
            session.reset(); // Open reports it
        }
    }
    // Takes the session pointer as it is now, so the session must not be replaced before the
    // watchdog has stopped. Declared before the watchdog, it is also destroyed after it.
    C_SessionProcess watched(session.get());
    CTerminatingThread watchdog;
    const bool watchedFlow = application.watchdogCode >= 0;
    try {
        // Started before Open so that it is already there while LibreOffice starts. If it cannot
        // be started, the print goes on with a warning; the steps are given the abort event
        // themselves.
        if (watchedFlow) {
            if (const CError started =
                    watchdog.Start(abortEvent, application.watchdogCode, document, &watched);
                started.code != 0) {
                WarningText(Line(application.flow, "thread could not be created"), started);
            }
        }
        result = Open(application, abortEvent, document);
        if (result.code == 0 && watchedFlow) {
            (void)watchdog.WaitForFirstSearch(settings.officeStep);
        }
        if (result.code == 0) {
            // Only a printer that was not found can be forgiven, and only when the wanted name
            // equals the default printer's. Aborts and time-outs have other codes and stop the
            // flow. PrintOpenDocument passes an empty default name, so a named printer must be
            // found there.
            const CError printer = SetActivePrinter(application, abortEvent, printerName);
            // Printing to the application's current printer is only right when that is ours;
            // the system's default printer is never changed to make it so.
            if (printer.code != 0 &&
                !(printer.code == TRN::kUnknownError && printerName == defaultPrinterName)) {
                result = printer;
            }
        }
        // Links, bookmarks and comments are read from LibreOffice's layout before the print;
        // a document whose layout cannot be read still prints, without them.
        if (result.code == 0 && !hbcFile.empty() && &application != &kPublisher &&
            &application != &kProject) {
            ExtractHBC(application, abortEvent, options, hbcFile);
        }
        if (result.code == 0) {
            result = PrintDocument(application, abortEvent, options);
        }
    } catch (const std::bad_alloc&) {
        // The location names the flow and not the step that threw: 0x14DF01 for Word without
        // memory, 0x14DF02 for another exception.
        result = {TRN::kNotEnoughMemory, application.flowEEC | 0x01, 0};
        ErrorText(Line(application.flow, "not enough memory to complete operation"), result);
    } catch (...) {
        result = {TRN::kUnknownError, application.flowEEC | 0x02, 0};
        ErrorText(Line(application.flow, "unknown exception raised"), result);
    }
    // The document is closed and LibreOffice ended on every path; what is left of it goes with
    // the session, after the watchdog's final pass.
    try {
        // Has its own handler because an exception here must not skip stopping the watchdog and
        // dropping the session below. The result of the print stays as it was.
        CloseAndQuit(application);
    } catch (...) {
    }
    if (watchedFlow) {
        (void)watchdog.RequestFinalPass();
        // Has to finish before the session is dropped, since the watchdog reaches the process
        // through a plain pointer to it.
        watchdog.StopAndWait();
        // An abort replaces even a successful result, and its location is 0 because no single step
        // is to blame.
        if (watchdog.WasAborted()) {
            result = {TRN::kAbortedByCaller, 0, 0};
        }
    }
    session.reset();
    return result;
}

// Checks the document and the kind before any program is started, then runs the flow. Exceptions
// do not leave it; they come back as error codes.
CError COfficeAuto::ExtractHBCAndPrint(const Platform::Process::AbortEvent* abortEvent,
                                       const std::u16string& document,
                                       std::int32_t applicationKind,
                                       const std::u16string& printerName,
                                       const std::u16string& defaultPrinterName,
                                       bool /*mayChangeDefaultPrinter*/,
                                       KRD::IOptions* options,
                                       const std::u16string& hbcFile) {
    try {
        InfoText("COfficeAuto::ExtractHBCAndPrint: ...");
        std::error_code error;
        // With the error code passed in, a path that cannot be examined does not throw; it counts
        // as a missing document.
        if (!std::filesystem::exists(std::filesystem::path(document), error)) {
            return {TRN::kCannotOpenFile, 0x14DE0A, 0};
        }
        // The kinds run from 1 to 4, so 2 selects the Excel row, and any other number is refused
        // as a wrong parameter. OpenDocument files have no number here and use PrintOpenDocument.
        const S_OfficeApplication* application = applicationKind == 1   ? &kWord
                                                 : applicationKind == 2 ? &kExcel
                                                 : applicationKind == 3 ? &kPublisher
                                                 : applicationKind == 4 ? &kProject
                                                                        : nullptr;
        if (application == nullptr) {
            return {TRN::kWrongParameter, 0x14DE0B, 0};
        }
        const CError result = RunFlow(*application, abortEvent, document, printerName,
                                      defaultPrinterName, options, hbcFile);
        if (result.code == 0) {
            InfoText("COfficeAuto::ExtractHBCAndPrint: done");
        }
        return result;
    } catch (const std::bad_alloc&) {
        // Catches what RunFlow lets through, such as a failed allocation while the session is
        // made. The location 0x14DE01 tells it apart from the same error inside the Word flow,
        // 0x14DF01.
        const CError result{TRN::kNotEnoughMemory, 0x14DE01, 0};
        ErrorText("COfficeAuto::ExtractHBCAndPrint: not enough memory to complete operation",
                  result);
        return result;
    } catch (...) {
        const CError result{TRN::kUnknownError, 0x14DE02, 0};
        ErrorText("COfficeAuto::ExtractHBCAndPrint: unknown exception raised", result);
        return result;
    }
}

// Uses the same flow with its own row, but does not look for the document first. The steps of this
// row share the method value 0x148900, so an unexpected exception is reported as 0x148902.
CError COfficeAuto::PrintOpenDocument(const Platform::Process::AbortEvent* abortEvent,
                                      const std::u16string& document,
                                      const std::u16string& printerName,
                                      KRD::IOptions* options,
                                      const std::u16string& hbcFile) {
    try {
        return RunFlow(kOpenDocument, abortEvent, document, printerName, {}, options, hbcFile);
    } catch (...) {
        return {TRN::kUnknownError, kOpenDocument.flowEEC | 0x02, 0};
    }
}

} // namespace Vantrel::Office
