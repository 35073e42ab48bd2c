// qsTRNCreator: makes one PDF from a print job or a file and ends (CreatorProgram.h). With a
// display the dialogs are Qt's; without one the creation runs unattended and its messages go
// to stderr.
#include "common/ConsoleMessageListener.h"
#include "common/MessageReporting.h"
#include "creator/library/KRD2Exports.h"
#include "frontend/creator/CUnattendedCreatorUi.h"
#include "frontend/creator/CreatorProgram.h"
#include "platform/text/Utf.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

void PrintLogLine(const char16_t* line) {
    std::fprintf(stderr, "%s\n", Vantrel::Platform::Utf16ToUtf8(line).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    ZV_KRD2_SetLogFunc(PrintLogLine, 1);
    Vantrel::Common::ConsoleMessageListener console(std::cerr);
    Vantrel::Common::SetMessageListener(&console);
    Vantrel::TRN::CUnattendedCreatorUi ui;
    const int result = Vantrel::TRN::RunCreatorProgram(args, ui);
    Vantrel::Common::SetMessageListener(nullptr);
    ZV_KRD2_SetLogFunc(nullptr, 2);
    return result;
}
