/*
 * Turns the program's arguments into one C_QST_CommandLineInfo in a single pass from left to
 * right. SwitchName decides for each argument whether it is a switch and in what normal form, and
 * ParseCommandLine acts on that name, taking the two values after --direct-convert along with it.
 * The first bad argument ends the pass with error set and the fields read so far left in place, so
 * a caller must look at error before the rest.
 */
#include "app/shell/C_QST_CommandLineInfo.h"

#include <algorithm>
#include <cctype>

namespace Vantrel::QST {

namespace {

// The switch's name in lower case without its "-", "--" or "/"; empty for a plain argument.
// A lone "-" is a plain argument (a file of that name), and so is a path that begins with "/"
// and holds another "/" or names an existing file.
std::string SwitchName(const std::string& arg) {
    std::string_view name(arg);
    if (name.starts_with("--")) {
        name.remove_prefix(2);
    } else if (name.starts_with('-')) {
        name.remove_prefix(1);
    } else if (name.starts_with('/') && name.find('/', 1) == std::string_view::npos) {
        // The error_code form does not throw: a lookup that fails counts as "no such file", and
        // the argument is read as a switch.
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(arg), error)) {
            return {};
        }
        name.remove_prefix(1);
    } else {
        return {};
    }
    std::string lower(name);
    // The unsigned char parameter matters, because std::tolower is undefined for the negative
    // values a plain char can hold in non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

C_QST_CommandLineInfo ParseCommandLine(std::span<const std::string> args) {
    C_QST_CommandLineInfo info;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string name = SwitchName(args[i]);
        if (name.empty()) {
            info.files.emplace_back(args[i]);
        } else if (name == "direct-convert") {
            // Two more arguments must follow. With "--direct-convert excel" alone, i is 0 and the
            // size 2, so 0 + 2 >= 2 reports the error before args[i + 2] is read.
            if (i + 2 >= args.size()) {
                info.error = "--direct-convert needs a kind (word or excel) and a file";
                return info;
            }
            const std::string& kind = args[i + 1];
            // Unlike the switch names, the kind is compared as typed, so "Excel" is refused.
            if (kind == "word") {
                info.directKind = C_QST_CommandLineInfo::DirectKind::Word;
            } else if (kind == "excel") {
                info.directKind = C_QST_CommandLineInfo::DirectKind::Excel;
            } else {
                info.error = "unknown kind '" + kind + "' for --direct-convert (word or excel)";
                return info;
            }
            info.directFile = args[i + 2];
            // Steps over the kind and the file; the loop's own ++i then reaches the next argument,
            // from 0 to index 3.
            i += 2;
        } else if (name == "delete-input") {
            info.deleteInput = true;
        } else if (name == "embedding" || name == "automation") {
            info.startHidden = true;
        } else if (name == "help" || name == "h" || name == "?") {
            info.help = true;
        } else {
            info.error = "unknown option '" + args[i] + "'";
            return info;
        }
    }
    // Checked after the loop so that --delete-input may stand before or after --direct-convert.
    if (info.deleteInput && !info.DirectConversion()) {
        info.error = "--delete-input is only taken with --direct-convert";
    }
    return info;
}

std::string CommandLineUsage() {
    return "usage: quillstone [FILE...]\n"
           "       quillstone --direct-convert word|excel FILE.pdf [--delete-input]\n"
           "       quillstone -Embedding | -Automation\n"
           "\n"
           "  FILE...                 open the files in tabs\n"
           "  --direct-convert KIND   convert FILE.pdf to a Word document (word) or an Excel\n"
           "                          workbook (excel) in the documents folder "
           "(XDG_DOCUMENTS_DIR,\n"
           "                          else ~/Documents) under a name that is not taken, print\n"
           "                          its path and open it when a display is present; exit 0 on\n"
           "                          success, else 1 with the reason on standard error\n"
           "  --delete-input          after a direct conversion that succeeded, remove FILE.pdf\n"
           "  -Embedding, -Automation start as an automation server, without a window\n"
           "  --help                  print this text\n";
}

} // namespace Vantrel::QST
