#pragma once

#include <filesystem>

namespace Vantrel::QST {

class C_QST_Application;
class C_PDF_View;

// Puts the document windows into the started application: the document template (a C_PDF_Doc
// with its C_PDF_View in a new tab), File › Open, files dropped on the frame, the footer's page
// and zoom boxes driving the active view, the Window menu's document entries and the tab
// changes that update the footer. Called once after InitInstance.
void InstallViewerDocuments(C_QST_Application& application);

// Opens the file as File › Open does, through the document template; the new tab's view, or
// null when the file could not be opened (its message has been shown).
C_PDF_View* OpenViewerFile(const std::filesystem::path& file);

// The view of the frame's current tab, or null.
[[nodiscard]] C_PDF_View* ActivePdfView();

} // namespace Vantrel::QST
