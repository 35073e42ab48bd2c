/*
 * Starts soffice in a folder of its own and turns the way it ended into one result.
 * MakePrivateRunFolder creates the folder in the constructor, Run places the profile and the log
 * in it, and the destructor removes it. Run hands the request to RunChild, then reads the log's
 * end and words the message, whose emptiness is what counts as success. ConvertFiles wraps all
 * this for a single call, with outputs going to a folder the caller names.
 */
#include "platform/office/C_SofficeRun.h"

#include "platform/files/RunTemporaries.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Platform::Office {

namespace {

// The end of the log that a message quotes: enough for LibreOffice's few error lines.
constexpr std::streamoff kLogTailBytes = 4096;

std::string LogTail(const std::filesystem::path& file) {
    // Opening at the end makes tellg give the file's size. A log of 10000 bytes is then read from
    // byte 5904, a shorter one from 0.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    const std::streamoff size = in.tellg();
    in.seekg(size > kLogTailBytes ? size - kLogTailBytes : 0);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::string Describe(const S_OfficeSettings& settings, const S_SofficeResult& result) {
    const std::string program = "LibreOffice (" + settings.soffice.string() + ")";
    // The order matters: the time-out is tested before the signal and the exit code, so a child
    // ended for taking too long is reported as that and not by how it was ended. An empty text
    // means none of the four cases applied.
    if (!result.child.started) {
        return program + " could not be started: " + result.child.error;
    }
    if (result.child.timedOut) {
        return program + " did not finish within " + std::to_string(settings.timeout.count()) +
               " seconds and was ended";
    }
    if (result.child.signal != 0) {
        return program + " ended on signal " + std::to_string(result.child.signal);
    }
    if (result.child.exitCode != 0) {
        return program + " exited with code " + std::to_string(result.child.exitCode);
    }
    return {};
}

} // namespace

std::string FileUrl(const std::filesystem::path& absolutePath) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string url = "file://";
    for (const char c : absolutePath.string()) {
        // The byte must be unsigned before the shift: a plain char may be negative, and would then
        // index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            url.push_back(c);
        } else {
            // The high half comes first: a blank, byte 0x20, gives digits 2 and 0 and so "%20".
            url.push_back('%');
            url.push_back(kHex[byte >> 4]);
            url.push_back(kHex[byte & 0x0F]);
        }
    }
    return url;
}

std::filesystem::path MakePrivateRunFolder(const std::filesystem::path& parent,
                                           std::string_view prefix) {
    const std::filesystem::path where =
        parent.empty() ? std::filesystem::temp_directory_path() : parent;
    // Not const, because mkdtemp replaces the six X in place; the lambda then reads the finished
    // name from the same string.
    std::string pattern =
        (where / (std::string(prefix) + "-p" + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::filesystem::path folder = Files::MakeRunTemporary([&]() -> std::filesystem::path {
        if (::mkdtemp(pattern.data()) == nullptr) {
            // An empty path stands for failure and is turned into the exception below.
            return {};
        }
        return std::filesystem::absolute(pattern);
    });
    if (folder.empty()) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a private folder in " + where.string());
    }
    return folder;
}

C_SofficeRun::C_SofficeRun(const S_OfficeSettings& settings)
    : settings(settings), folder(MakePrivateRunFolder(settings.workFolder, "qst-office")) {}

C_SofficeRun::~C_SofficeRun() {
    Files::RemoveRunTemporary(folder);
}

S_SofficeResult C_SofficeRun::Run(const std::vector<std::string>& arguments) const {
    Process::S_ChildRequest request;
    request.program = settings.soffice;
    // FileUrl needs an absolute path, which MakePrivateRunFolder has already seen to. The caller's
    // arguments are appended after these options.
    request.arguments = {"-env:UserInstallation=" + FileUrl(folder / "profile"),
                         "--headless",
                         "--invisible",
                         "--nologo",
                         "--nodefault",
                         "--norestore",
                         "--nolockcheck"};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.outputFile = folder / "soffice.log";
    request.timeout = settings.timeout;
    S_SofficeResult result;
    result.child = Process::RunChild(request);
    result.log = LogTail(request.outputFile);
    // Describe reads result.child, so it has to come after RunChild.
    result.message = Describe(settings, result);
    return result;
}

S_SofficeResult ConvertFiles(const S_OfficeSettings& settings,
                             const std::vector<std::filesystem::path>& files,
                             const std::string& convertTo,
                             const std::filesystem::path& outDir) {
    // The run's folder goes when this function returns, so nothing there can be used by the
    // caller; the result carries its own copy of the log's end.
    const C_SofficeRun run(settings);
    std::vector<std::string> arguments = {"--convert-to", convertTo, "--outdir",
                                          std::filesystem::absolute(outDir).string()};
    for (const std::filesystem::path& file : files) {
        // Absolute, so that no name is ever taken for an option.
        arguments.push_back(std::filesystem::absolute(file).string());
    }
    return run.Run(arguments);
}

} // namespace Vantrel::Platform::Office
