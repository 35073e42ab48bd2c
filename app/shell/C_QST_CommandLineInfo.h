#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::QST {

// What the viewer's command line asks for. Switches may begin with "-", "--" or "/":
//   --direct-convert word|excel FILE  convert FILE without windows and end (see
//                                     RunDirectConversion); --delete-input after it removes
//                                     FILE once the output is complete
//   -Embedding, -Automation           start as an automation server: the window stays hidden
//   --help                            print the usage and end
// Every other argument is a file to open in a tab. A plain value.
struct C_QST_CommandLineInfo {
    enum class DirectKind { None, Word, Excel };

    DirectKind directKind = DirectKind::None;
    std::filesystem::path directFile;
    bool deleteInput = false;
    bool startHidden = false;
    bool help = false;
    std::vector<std::filesystem::path> files;
    // Set when the line cannot be read; the program prints it with the usage and ends with 2.
    std::optional<std::string> error;

    [[nodiscard]] bool DirectConversion() const { return directKind != DirectKind::None; }
};

// Reads the arguments after the program's name.
[[nodiscard]] C_QST_CommandLineInfo ParseCommandLine(std::span<const std::string> args);

// The usage text printed by --help and after a command-line error.
[[nodiscard]] std::string CommandLineUsage();

} // namespace Vantrel::QST
