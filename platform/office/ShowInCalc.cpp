/*
 * Starts LibreOffice Calc on a workbook and returns without waiting.
 */
#include "platform/office/ShowInCalc.h"

#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace Vantrel::Platform::Office {

pid_t ShowWorkbookInCalc(const std::filesystem::path& file) {
    std::string program = "soffice";
    std::string calc = "--calc";
    std::string path = std::filesystem::absolute(file).string();
    // Each argument is its own entry, so blanks in the path need no quoting; the null pointer ends
    // the list.
    std::vector<char*> argv = {program.data(), calc.data(), path.data(), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return child;
}

} // namespace Vantrel::Platform::Office
