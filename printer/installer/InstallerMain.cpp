// qsKRD2PrnInst: installs, removes or reinstalls the virtual printer (see PrinterInstaller.h).

#include "printer/installer/PrinterInstaller.h"

#include <iostream>

int main(int argc, char** argv) {
    try {
        return Vantrel::Printer::InstallerMain(std::vector<std::string>(argv, argv + argc),
                                               std::cerr);
    } catch (...) {
        return 2;
    }
}
