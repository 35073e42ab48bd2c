#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Vantrel::QST {

// The companion folder of an HTML file: beside it, named after its stem with "_files" (the
// extension, from the last ".", replaced; a name without one gets "_files" appended).
struct S_HtmlFilesFolder {
    std::filesystem::path folder; // where the files go
    std::string relativeName;     // the folder as the HTML file names it, UTF-8, no "/" at its end
};

[[nodiscard]] S_HtmlFilesFolder HtmlFilesFolderFor(const std::filesystem::path& htmlFile);

// The companion folder of one conversion to an HTML file, so that a failed run leaves the
// user's files as they were. Its files go into a private folder beside the target, made on
// first use; Commit moves it into place together with the HTML file. The place is the
// target's own companion folder when that is missing or ours (an earlier run to the same
// target made it: it holds our marker naming the target), else the first free name
// "<stem>_files-2", "-3", ... The private folder goes when the object does, unless committed.
// One thread.
class C_HtmlFilesFolderRun {
  public:
    // The marker file in every folder a run puts in place.
    static constexpr const char* kOwnerMarker = ".qst-html-target";

    explicit C_HtmlFilesFolderRun(const std::filesystem::path& htmlFile);
    ~C_HtmlFilesFolderRun();
    C_HtmlFilesFolderRun(const C_HtmlFilesFolderRun&) = delete;
    C_HtmlFilesFolderRun& operator=(const C_HtmlFilesFolderRun&) = delete;

    // The folder as the HTML file names it.
    [[nodiscard]] const std::string& RelativeName() const { return place.relativeName; }
    // The private folder the files go into, made on the first call; nullopt with `why` set
    // when it cannot be made.
    [[nodiscard]] std::optional<std::filesystem::path> Staging(std::string& why);

    // Puts the private folder in place (when one was made; an earlier folder of ours is set
    // aside) and runs `writeHtml`, which writes the HTML file and gives its failure or an
    // empty text. When either fails, the earlier folder is put back and nothing of the run
    // stays. Returns the failure, empty on success.
    [[nodiscard]] std::string Commit(const std::function<std::string()>& writeHtml);

  private:
    [[nodiscard]] bool Ours(const std::filesystem::path& folder) const;

    std::filesystem::path htmlFile;
    S_HtmlFilesFolder place;
    std::filesystem::path staging; // empty until made
    bool committed = false;
};

} // namespace Vantrel::QST
