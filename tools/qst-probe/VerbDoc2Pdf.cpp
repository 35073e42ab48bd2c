// qst-probe doc2pdf FILE OUT.pdf: the creator library's DOC2PDF of a document with the creation
// options stored under the user's "Software\Vantrel\Quillstone\3.0\Options" and the save
// dialog off: Office and OpenDocument files are printed to the virtual printer by LibreOffice,
// images and text files by the print server's client, on the print server that CUPS_SERVER
// names; the captured PostScript becomes OUT. The creation library's warnings and errors and
// the error box go to stderr; a failure exits 3. OUT is never replaced.
#include "common/ConsoleMessageListener.h"
#include "common/MessageReporting.h"
#include "creator/library/KRD2Exports.h"
#include "frontend/creator/CUnattendedCreatorUi.h"
#include "frontend/creator/PdfCreation.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

namespace Vantrel::Probe {
namespace {

void PrintLogLine(const char16_t* line) {
    std::fprintf(stderr, "%s\n", Platform::Utf16ToUtf8(line).c_str());
}

} // namespace

int RunDoc2PdfVerb(std::span<const std::string> args) {
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg.starts_with("--")) {
            throw UsageError("unknown option " + arg);
        }
        files.push_back(arg);
    }
    if (files.size() != 2) {
        throw UsageError("doc2pdf needs FILE and OUT.pdf");
    }
    Common::ConsoleMessageListener console(std::cerr);
    Common::SetMessageListener(&console);
    ZV_KRD2_SetLogFunc(PrintLogLine, 1);
    TRN::CUnattendedCreatorUi ui;
    const std::u16string source =
        Platform::Utf8ToUtf16Replacing(std::filesystem::absolute(files[0]).string());
    std::u16string pdf =
        Platform::Utf8ToUtf16Replacing(std::filesystem::absolute(files[1]).string());
    std::u16string userPassword;
    std::u16string ownerPassword;
    const bool created = TRN::CreatePdfFromDocument(
        ui, nullptr, source, pdf, TRN::kAppTypeMainProgram, TRN::kSecureFollowSettings,
        userPassword, ownerPassword, nullptr, nullptr);
    ZV_KRD2_SetLogFunc(nullptr, 2);
    Common::SetMessageListener(nullptr);
    return created ? kExitOk : kExitFailed;
}

} // namespace Vantrel::Probe
