/*
 * Creates and removes the two files that start the dispatcher with a desktop session. The text
 * functions build the contents, quoting the program path by each format's rules; WriteWhole and
 * RemoveOurs do the file work, and both ask MayReplace first. That check looks for the marker that
 * the two texts carry, so a file written here can later be replaced or removed, while a foreign
 * one stays.
 */
#include "printer/installer/DispatcherStartup.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace Vantrel::Printer {
namespace {

namespace fs = std::filesystem;

// The unit's marker contains this string, so a single search recognises both files. Files already
// installed are known only by it, so changing it would make them count as foreign.
constexpr std::string_view kMarker = "X-Quillstone-Dispatcher=true";
constexpr std::string_view kUnitMarker = "# X-Quillstone-Dispatcher=true";

// A path as one argument of a desktop entry's Exec key (quoted, with its escapes).
std::string QuotedForExec(const fs::path& program) {
    // For example, /opt/a$b becomes "/opt/a\$b", with the quotes included.
    std::string quoted = "\"";
    for (const char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// A path as one word of a unit's command line: systemd's quoting, "%" doubled.
std::string QuotedForUnit(const fs::path& program) {
    std::string quoted = "\"";
    for (const char c : program.string()) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
        // systemd expands "%" specifiers in a unit, and "%%" stands for one literal percent sign:
        // c%d is written as c%%d.
        if (c == '%') {
            quoted.push_back('%');
        }
    }
    return quoted + "\"";
}

// A file that cannot be opened gives an empty string, which MayReplace then takes as not ours.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file that is absent or carries our marker.
bool MayReplace(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts as present, and a link is
    // never taken for a regular file of ours.
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) {
        return true;
    }
    return fs::is_regular_file(fs::symlink_status(path, error)) &&
           FileText(path).find(kMarker) != std::string::npos;
}

// Writes a new file beside the old one and renames it into place, so a reader sees the old text or
// the new one, not a half-written file.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& error) {
    if (!MayReplace(path)) {
        error = path.string() + " exists and is not ours";
        return false;
    }
    // This error is not checked: if the folder is missing, opening the temporary file fails and is
    // reported below.
    std::error_code made;
    fs::create_directories(path.parent_path(), made);
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Also catches a failed open, and must come before the rename so that an incomplete text
        // does not replace a good file.
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    ::chmod(temporary.c_str(), 0644);
    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) {
        // Reuses the other error code, so that the message below still tells why the rename
        // failed.
        fs::remove(temporary, made);
        error = "cannot write " + path.string() + ": " + renamed.message();
        return false;
    }
    return true;
}

bool RemoveOurs(const fs::path& path, std::string& error) {
    if (!MayReplace(path)) {
        return true; // someone else's file of that name stays
    }
    std::error_code removed;
    // Removing an absent file sets no error, so that case counts as success.
    fs::remove(path, removed);
    if (removed) {
        error = "cannot remove " + path.string() + ": " + removed.message();
        return false;
    }
    return true;
}

} // namespace

std::string AutostartEntryText(const fs::path& program) {
    std::ostringstream text;
    text << "[Desktop Entry]\nType=Application\nName=Quillstone Print Dispatcher\n"
         << "Comment=Turns jobs printed to the Quillstone printer into PDF files\n"
         << "Exec=" << QuotedForExec(program) << "\nTerminal=false\nNoDisplay=true\n"
         << "X-GNOME-Autostart-Phase=Applications\n"
         << kMarker << "\n";
    return text.str();
}

std::string UserUnitText(const fs::path& program) {
    std::ostringstream text;
    text << kUnitMarker << "\n[Unit]\nDescription=Quillstone print dispatcher\n"
         << "PartOf=graphical-session.target\nAfter=graphical-session.target\n\n"
         << "[Service]\nExecStart=" << QuotedForUnit(program) << "\n"
         << "ExecStop=" << QuotedForUnit(program) << " -t\nRestart=on-failure\n\n"
         << "[Install]\nWantedBy=graphical-session.target\n";
    return text.str();
}

bool InstallDispatcherStartup(const S_StartupFolders& folders,
                              const fs::path& program,
                              std::string& error) {
    // The unit is written only if the entry was; if the unit is then refused, the new entry stays.
    return WriteWhole(folders.autostart / kAutostartFile, AutostartEntryText(program), error) &&
           WriteWhole(folders.userUnits / kUserUnitFile, UserUnitText(program), error);
}

bool RemoveDispatcherStartup(const S_StartupFolders& folders, std::string& error) {
    // Stored first so that both removals are tried even if this one fails. If both fail, the error
    // text is that of the unit.
    const bool autostart = RemoveOurs(folders.autostart / kAutostartFile, error);
    return RemoveOurs(folders.userUnits / kUserUnitFile, error) && autostart;
}

} // namespace Vantrel::Printer
