#pragma once

#include <chrono>
#include <filesystem>
#include <string>

// How the creation library prints a document to the virtual printer: the outside programs it
// starts and how long each wait may last. Every wait also ends at once on the caller's abort
// event. A plain value, fixed when the library is initialised (tests fill it directly).
namespace Vantrel::KRD {

struct S_PrintSettings {
    // Where a print's private folders are made (the library's temporary folder).
    std::filesystem::path workFolder;
    // LibreOffice, run headless as our own child with a private profile.
    std::filesystem::path soffice = "soffice";
    // The python3 that has LibreOffice's UNO bridge (Debian's python3-uno).
    std::filesystem::path python = "/usr/bin/python3";
    // The print server's command-line client that prints images and text files.
    std::filesystem::path lp = "lp";
    // The password tried on a protected document; empty (the default) tries none, so such a
    // document fails with its message. Never logged.
    std::u16string documentPassword;
    // LibreOffice's start until it takes requests.
    std::chrono::milliseconds officeStart{120'000};
    // One step of an Office print (open, printer, print, close).
    std::chrono::milliseconds officeStep{300'000};
    // An outside print command (lp) until it has handed the job over.
    std::chrono::milliseconds printCommand{120'000};
    // The job in the print queue until it has left it.
    std::chrono::milliseconds queue{300'000};
    // The job's record until the virtual printer has written its verdict.
    std::chrono::milliseconds jobRecord{300'000};
    // Between two looks at the queue or the record.
    std::chrono::milliseconds poll{500};
};

// The defaults with the environment's choices: QST_SOFFICE (LibreOffice), QST_PYTHON,
// QST_LP, QST_PRINT_TIMEOUT (seconds, 1 to 86400: every wait above at most that long) and
// QST_DOCUMENT_PASSWORD (the password tried on protected documents).
[[nodiscard]] S_PrintSettings PrintSettingsFromEnvironment();

} // namespace Vantrel::KRD
