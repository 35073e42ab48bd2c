#pragma once

#include "platform/office/S_OfficeSettings.h"
#include "platform/process/ChildProcess.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::Office {

// How one soffice run ended: the child's result, the end of what it printed, and a message
// that says in plain words what went wrong (empty when it exited with 0).
struct S_SofficeResult {
    Process::S_ChildResult child;
    std::string log;
    std::string message;

    [[nodiscard]] bool Succeeded() const { return message.empty(); }
};

// One headless LibreOffice run as our own child, with a private profile: the run's folder
// (mode 0700, unpredictable name, in the settings' work folder) holds the profile, the log and
// whatever the caller puts there, and is removed with everything in it when the object goes.
// Because the profile is private, the run never talks to the user's own LibreOffice, its
// windows or its settings. Started from an argument vector, never through a shell; ended with
// its process group by its process id on the time-out. One thread; the constructor throws
// std::system_error when the folder cannot be made.
class C_SofficeRun {
  public:
    explicit C_SofficeRun(const S_OfficeSettings& settings);
    ~C_SofficeRun();
    C_SofficeRun(const C_SofficeRun&) = delete;
    C_SofficeRun& operator=(const C_SofficeRun&) = delete;

    // The run's private folder, for the caller's inputs and outputs.
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder; }

    // Runs soffice with the profile and headless options followed by `arguments`.
    [[nodiscard]] S_SofficeResult Run(const std::vector<std::string>& arguments) const;

  private:
    S_OfficeSettings settings;
    std::filesystem::path folder;
};

// A new private folder "<prefix>-p<our process id>-XXXXXX" (mode 0700, unpredictable name) in
// `parent`, or in the system's temporary folder when `parent` is empty; listed among the run's
// temporaries, so that it goes when a stopped run ends, and named for this process, so that a
// folder left by a process that died is swept. Throws std::system_error when it cannot be made.
[[nodiscard]] std::filesystem::path MakePrivateRunFolder(const std::filesystem::path& parent,
                                                         std::string_view prefix);

// "file://" and the absolute path with every byte outside the URL's unreserved characters
// and "/" percent-encoded, so a path with blanks, "%" or "#" names the same folder.
[[nodiscard]] std::string FileUrl(const std::filesystem::path& absolutePath);

// Converts every file to `convertTo` ("odt", "txt:Text", "docx:MS Word 2007 XML", ...) into
// `outDir` in one soffice call; the outputs are named after the inputs with the format's
// extension. For checking our documents with LibreOffice and for batch conversions.
[[nodiscard]] S_SofficeResult ConvertFiles(const S_OfficeSettings& settings,
                                           const std::vector<std::filesystem::path>& files,
                                           const std::string& convertTo,
                                           const std::filesystem::path& outDir);

} // namespace Vantrel::Platform::Office
