// qsTRNCreator: makes one PDF from a print job or a file and ends (CreatorProgram.h). On a
// desktop (DISPLAY or WAYLAND_DISPLAY set) the dialogs and boxes are Qt's; without one the
// creation runs unattended and its messages go to stderr. The creation library's warnings
// and errors go to stderr in either case.
#include "common/ConsoleMessageListener.h"
#include "common/MessageReporting.h"
#include "creator/library/KRD2Exports.h"
#include "frontend/creator/CUnattendedCreatorUi.h"
#include "frontend/creator/CreatorProgram.h"
#include "frontend/creator/ui/CQtCreatorUi.h"
#include "platform/text/Utf.h"
#include "platform/ui/LeakSuppressions.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

void PrintLogLine(const char16_t* line) {
    std::fprintf(stderr, "%s\n", Vantrel::Platform::Utf16ToUtf8(line).c_str());
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    ZV_KRD2_SetLogFunc(PrintLogLine, 1);
    std::unique_ptr<QApplication> application;
    if (HasDisplay()) {
        application = std::make_unique<QApplication>(argc, argv);
    }
    Vantrel::Common::ConsoleMessageListener console(std::cerr);
    Vantrel::TRN::CQtMessageListener boxes;
    Vantrel::Common::SetMessageListener(
        application ? static_cast<Vantrel::QSR::IMessageListener*>(&boxes) : &console);
    const int result = Vantrel::TRN::RunCreatorProgram(args, Vantrel::TRN::CreatorUiForProcess());
    Vantrel::Common::SetMessageListener(nullptr);
    ZV_KRD2_SetLogFunc(nullptr, 2);
    return result;
}
