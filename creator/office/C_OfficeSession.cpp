/*
 * Runs one print session as two child processes: a headless LibreOffice and a Python driver that
 * passes requests on to it. Start writes the driver script into a private run folder, launches
 * both with the same random pipe name and waits for the driver's "ready" line. After that each
 * Request writes one line and reads one line back. A missed answer makes the session refuse
 * further requests, because a late reply could be taken for the answer to the next one. Quit asks
 * politely first and then ends both process groups; the destructor removes the folder.
 */
#include "creator/office/C_OfficeSession.h"

#include "creator/office/OfficeDriverScript.h"
#include "platform/files/RunTemporaries.h"
#include "platform/office/C_SofficeRun.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Office {

namespace {

using Platform::Process::C_RunningChild;
using Platform::Process::TWaitOutcome;

// Ended is returned after the switch, so a value outside the listed ones also counts as an ended
// process. NotStarted and Failed do not come from here; the session's methods set them.
TSessionStatus StatusOf(TWaitOutcome outcome) {
    switch (outcome) {
    case TWaitOutcome::Done:
        return TSessionStatus::Ok;
    case TWaitOutcome::TimedOut:
        return TSessionStatus::TimedOut;
    case TWaitOutcome::Aborted:
        return TSessionStatus::Aborted;
    case TWaitOutcome::Ended:
        break;
    }
    return TSessionStatus::Ended;
}

// 128 random bits as hexadecimal digits: the pipe's name cannot be guessed.
std::string RandomName() {
    std::random_device device;
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string name = "qst";
    for (int i = 0; i < 4; ++i) {
        // Four draws of 32 bits give 32 digits after the prefix. Each draw is written lowest digit
        // first, so 0x1A becomes "a1000000".
        std::uint32_t bits = device();
        for (int j = 0; j < 8; ++j) {
            name.push_back(kHex[bits & 0x0F]);
            bits >>= 4;
        }
    }
    return name;
}

// Creates the file readable and writable by its owner alone and fails if the name already exists,
// even as a symbolic link. Failures are thrown, so Start can throw as well as return a status.
void WriteExclusive(const std::filesystem::path& file, std::string_view text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), file.string());
    }
    std::size_t done = 0;
    // A write may take only part of the text: if 300 of 1000 bytes went out, the next call starts
    // at byte 300 with 700 left.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), file.string());
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

} // namespace

std::string EncodeRequest(const std::vector<std::string>& request) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string line = "[";
    for (std::size_t i = 0; i < request.size(); ++i) {
        if (i != 0) {
            line.push_back(',');
        }
        line.push_back('"');
        for (const char c : request[i]) {
            // Where char is signed, bytes from 0x80 up are negative and would pass the test for
            // control characters below.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                line.push_back('\\');
                line.push_back(c);
            } else if (byte < 0x20) {
                line.append("\\u00");
                line.push_back(kHex[byte >> 4]);
                line.push_back(kHex[byte & 0x0F]);
            } else {
                line.push_back(c);
            }
        }
        line.push_back('"');
    }
    line.push_back(']');
    return line;
}

C_OfficeSession::C_OfficeSession(const KRD::S_PrintSettings& settings,
                                 const std::filesystem::path& workFolder)
    : settings(settings), folder(Platform::Office::MakePrivateRunFolder(workFolder, "qst-print")) {}

C_OfficeSession::~C_OfficeSession() {
    // Cleared before the process object it points to is destroyed. Both children are released
    // before the folder that holds their script, profile and logs is removed.
    published = nullptr;
    driver.reset();
    office.reset();
    Platform::Files::RemoveRunTemporary(folder);
}

TSessionStatus C_OfficeSession::Start(const Platform::Process::AbortEvent* abort,
                                      std::string& message) {
    const std::string pipe = RandomName();
    const std::filesystem::path script = folder / "driver.py";
    WriteExclusive(script, OfficeDriverScript());

    Platform::Process::S_ChildRequest soffice;
    soffice.program = settings.soffice;
    // A profile of its own keeps this LibreOffice apart from one the user may have open; with a
    // shared profile the new process would hand over to the running one.
    soffice.arguments = {"-env:UserInstallation=" + Platform::Office::FileUrl(folder / "profile"),
                         "--headless",
                         "--invisible",
                         "--nologo",
                         "--nodefault",
                         "--norestore",
                         "--nolockcheck",
                         "--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext"};
    soffice.outputFile = folder / "soffice.log";
    office = C_RunningChild::Start(soffice, false, message);
    if (!office) {
        return TSessionStatus::NotStarted;
    }
    // Set before the driver starts, so the process is already known during the wait for "ready".
    published = office.get();
    Platform::Process::S_ChildRequest python;
    python.program = settings.python;
    python.arguments = {script.string(), pipe};
    python.outputFile = folder / "driver.log";
    driver = C_RunningChild::Start(python, true, message);
    if (!driver) {
        // LibreOffice is already running at this point. Quit tests each child separately, so it
        // can still end it without a driver.
        return TSessionStatus::NotStarted;
    }
    std::string line;
    const TSessionStatus status = StatusOf(driver->ReadLine(line, settings.officeStart, abort));
    if (status == TSessionStatus::Ok && line != "ready") {
        message = "the print driver said: " + line;
        return TSessionStatus::Failed;
    }
    // The driver's "ready" says nothing final about LibreOffice itself, so its process is checked
    // too.
    if (status == TSessionStatus::Ok && office->HasExited()) {
        message = "LibreOffice ended at its start";
        return TSessionStatus::Ended;
    }
    if (status != TSessionStatus::Ok) {
        message = "LibreOffice did not take requests";
    }
    return status;
}

TSessionStatus C_OfficeSession::Request(const std::vector<std::string>& request,
                                        std::chrono::milliseconds timeout,
                                        const Platform::Process::AbortEvent* abort,
                                        std::string& reply) {
    reply.clear();
    // The order matters: an unresponsive or missing driver is not written to, and a failed write
    // is reported as Ended without waiting for an answer.
    if (!responsive || !driver || !driver->WriteLine(EncodeRequest(request))) {
        reply = "the print driver does not take requests";
        return TSessionStatus::Ended;
    }
    std::string line;
    const TSessionStatus status = StatusOf(driver->ReadLine(line, timeout, abort));
    if (status != TSessionStatus::Ok) {
        // A driver that missed an answer may still give it later: nothing more is asked of it.
        responsive = false;
        reply = status == TSessionStatus::TimedOut  ? "LibreOffice did not answer in time"
                : status == TSessionStatus::Aborted ? "the print was aborted"
                                                    : "LibreOffice ended";
        return status;
    }
    if (line == "ok") {
        return TSessionStatus::Ok;
    }
    // The prefix is six characters long including the tab, so only the message text is kept. A
    // line of another form is returned whole, also as a failure.
    reply = line.starts_with("error\t") ? line.substr(6) : line;
    return TSessionStatus::Failed;
}

// True only when the driver accepted the request and LibreOffice then exited by itself. Each of
// the two waits may use the full time-out, so the call can take about twice as long. No abort
// event is passed, because one that is already set would cut the orderly end short. After a missed
// answer Request returns at once and the groups are ended without delay.
bool C_OfficeSession::Quit(std::chrono::milliseconds timeout) {
    bool ended = false;
    if (office && driver) {
        std::string reply;
        if (Request({"quit"}, timeout, nullptr, reply) == TSessionStatus::Ok) {
            ended = office->WaitForExit(timeout, nullptr) == TWaitOutcome::Done;
        }
    }
    if (driver) {
        (void)driver->EndGroup();
    }
    if (office) {
        (void)office->EndGroup();
    }
    return ended;
}

} // namespace Vantrel::Office
