// qsTRNPrnDisp: the user's print dispatcher (PrintDispatcherMain.h). Its messages go to stderr,
// which the session's journal keeps.
#include "common/ConsoleMessageListener.h"
#include "common/MessageReporting.h"
#include "common/ProgramFolder.h"
#include "common/StopSignals.h"
#include "frontend/dispatcher/PrintDispatcherMain.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // args starts after the program name, so PrintDispatcherMain sees just the real arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    Vantrel::Common::ConsoleMessageListener console(std::cerr);
    // The listener is a local registered by its address, so it is unregistered below before main
    // returns.
    Vantrel::Common::SetMessageListener(&console);
    Vantrel::Common::InstallStopSignals();
    // With SIGPIPE ignored, writing to a peer that has gone away fails with EPIPE instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    Vantrel::Frontend::S_DispatcherCommandSettings settings;
    settings.programFolder = Vantrel::Common::GetProgramFolder();
    const int result = Vantrel::Frontend::PrintDispatcherMain(args, settings);
    Vantrel::Common::SetMessageListener(nullptr);
    return result;
}
