/*
 * Takes path and title from the file name without reading the file: "/tmp/a.pdf" gets the title
 * "a.pdf".
 */
#include "platform/ui/Document.h"

namespace Vantrel::Ui {

bool Document::OnOpenDocument(const std::filesystem::path& file) {
    SetPath(file);
    SetTitle(QString::fromStdString(file.filename().string()));
    return true;
}

} // namespace Vantrel::Ui
