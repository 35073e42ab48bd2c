#include "writers/sheet/HtmlFilesFolder.h"

namespace Vantrel::QST {

S_HtmlFilesFolder HtmlFilesFolderFor(const std::filesystem::path& htmlFile) {
    const std::string name = htmlFile.stem().string() + "_files";
    return {htmlFile.parent_path() / name, name};
}

} // namespace Vantrel::QST
