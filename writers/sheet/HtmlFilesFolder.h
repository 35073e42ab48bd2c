#pragma once

#include <filesystem>
#include <string>

namespace Vantrel::QST {

// The companion folder of an HTML file: beside it, named after its stem with "_files" (the
// extension, from the last ".", replaced; a name without one gets "_files" appended).
struct S_HtmlFilesFolder {
    std::filesystem::path folder; // where the files go
    std::string relativeName;     // the folder as the HTML file names it, UTF-8, no "/" at its end
};

[[nodiscard]] S_HtmlFilesFolder HtmlFilesFolderFor(const std::filesystem::path& htmlFile);

} // namespace Vantrel::QST
