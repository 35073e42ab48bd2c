/*
 * Prepares the folder of files that accompanies an HTML file and puts it in place together with
 * that file. Content gathers in a staging folder beside the target; Commit sets an earlier folder
 * of the same HTML file aside, renames staging to the final name and then runs the HTML writer. If
 * the writer reports a failure, the new folder goes and the earlier one is moved back. Without a
 * prior call to Staging, Commit only writes the HTML.
 */
#include "writers/sheet/HtmlFilesFolder.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/files/RunTemporaries.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::QST {

namespace {

// Free companion names tried after the target's own.
constexpr int kFreeNameAttempts = 1000;

// Looks at the path itself without following links, so a link whose target is gone still counts as
// a taken name.
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// A new private folder beside `near`, named after it and this process; `listed` lists it with
// the run's temporaries, which a stopped run removes.
std::filesystem::path
MakeFolderBeside(const std::filesystem::path& near, bool listed, std::string& why) {
    // For "out/report_files" and process 4242 the pattern is "out/.report_files.p4242-XXXXXX";
    // mkdtemp writes the real ending into it. Being beside the target lets the folder later be
    // renamed into place instead of copied.
    std::string name(".");
    name += near.filename().string();
    name += ".p";
    name += std::to_string(::getpid());
    name += "-XXXXXX";
    std::string pattern = (near.parent_path() / name).string();
    const auto make = [&]() -> std::filesystem::path {
        if (::mkdtemp(pattern.data()) == nullptr) {
            why = "the folder beside " + near.string() + " cannot be made: " + std::strerror(errno);
            return {};
        }
        return pattern;
    };
    return listed ? Platform::Files::MakeRunTemporary(make) : make();
}

void RemoveFolder(const std::filesystem::path& folder) {
    Platform::Files::RemoveRunTemporary(folder);
}

} // namespace

S_HtmlFilesFolder HtmlFilesFolderFor(const std::filesystem::path& htmlFile) {
    // "out/report.html" gives the folder "out/report_files" and the relative name "report_files".
    const std::string name = htmlFile.stem().string() + "_files";
    return {htmlFile.parent_path() / name, name};
}

C_HtmlFilesFolderRun::C_HtmlFilesFolderRun(const std::filesystem::path& htmlFile)
    : htmlFile(htmlFile), place(HtmlFilesFolderFor(htmlFile)) {
    const S_HtmlFilesFolder own = place;
    // Stops at the first name that is free or already belongs to this HTML file: if "report_files"
    // is another's, "report_files-2" is tried next.
    for (int n = 2; n < kFreeNameAttempts && Exists(place.folder) && !Ours(place.folder); ++n) {
        place.relativeName = own.relativeName + "-" + std::to_string(n);
        place.folder = own.folder.parent_path() / place.relativeName;
    }
}

C_HtmlFilesFolderRun::~C_HtmlFilesFolderRun() {
    // Covers a run that never reached Commit and a Commit that failed before staging was renamed.
    if (!staging.empty() && !committed) {
        RemoveFolder(staging);
    }
}

bool C_HtmlFilesFolderRun::Ours(const std::filesystem::path& folder) const {
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
        return false;
    }
    std::ifstream in(folder / kOwnerMarker, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string named{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The whole marker must equal the file name. "report.htm" and "report.html" share the stem, so
    // this keeps one from taking the other's folder.
    return named == htmlFile.filename().string();
}

std::optional<std::filesystem::path> C_HtmlFilesFolderRun::Staging(std::string& why) {
    if (!staging.empty()) {
        return staging;
    }
    std::filesystem::path made = MakeFolderBeside(place.folder, true, why);
    if (made.empty()) {
        return std::nullopt;
    }
    // The marker goes in first, so that a later run recognises the folder as its own. The member
    // is set only after this succeeds; until then a repeated call starts afresh.
    if (const std::error_code error = Platform::Files::ReplaceFileContents(
            made / kOwnerMarker, htmlFile.filename().string())) {
        why = "the folder " + made.string() + " cannot be written: " + error.message();
        RemoveFolder(made);
        return std::nullopt;
    }
    staging = std::move(made);
    return staging;
}

std::string C_HtmlFilesFolderRun::Commit(const std::function<std::string()>& writeHtml) {
    if (staging.empty()) {
        return writeHtml();
    }
    std::error_code error;
    std::filesystem::path aside;
    if (Exists(place.folder)) {
        // Ours from an earlier run: set aside until the new one is in place (and left there,
        // not removed, should the program be stopped meanwhile).
        std::string why;
        aside = MakeFolderBeside(place.folder, false, why);
        if (aside.empty()) {
            return why;
        }
        // The old folder has to leave the name first, because a directory cannot be renamed over
        // one that has content.
        std::filesystem::rename(place.folder, aside / "old", error);
        if (error) {
            RemoveFolder(aside);
            return "the folder " + place.folder.string() +
                   " cannot be replaced: " + error.message();
        }
    }
    const auto putBack = [&] {
        if (!aside.empty()) {
            std::error_code ignored;
            std::filesystem::rename(aside / "old", place.folder, ignored);
            RemoveFolder(aside);
        }
    };
    std::filesystem::rename(staging, place.folder, error);
    if (error) {
        putBack();
        return "the folder " + place.folder.string() + " cannot be made: " + error.message();
    }
    // The listing follows the rename: while the HTML is being written, the folder under its final
    // name is what a stopped run has to remove.
    Platform::Files::ForgetRunTemporary(staging);
    Platform::Files::AddRunTemporary(place.folder);
    const std::string failure = writeHtml();
    Platform::Files::ForgetRunTemporary(place.folder);
    if (!failure.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(place.folder, ignored);
        putBack();
        // The staging path was renamed away, so the destructor has nothing left to remove.
        staging.clear();
        return failure;
    }
    committed = true;
    if (!aside.empty()) {
        RemoveFolder(aside);
    }
    return {};
}

} // namespace Vantrel::QST
