#pragma once

#include <QString>

#include <filesystem>

namespace Vantrel::QST {

class C_QST_Application;
class C_PDF_View;
struct S_OutlineEffects;

// Puts the document windows into the started application: the document template (a C_PDF_Doc
// with its C_PDF_View in a new tab), File › Open, files dropped on the frame, the footer's page
// and zoom boxes driving the active view, the Window menu's document entries and the tab
// changes that update the footer; the snapshots that viewers which died left behind are swept
// from the private temporary folder. Called once after InitInstance.
void InstallViewerDocuments(C_QST_Application& application);

// Opens the file as File › Open does, through the document template; the new tab's view, or
// null when the file could not be opened (its message has been shown).
C_PDF_View* OpenViewerFile(const std::filesystem::path& file);

// Opens a temporary file as a new untitled document (C_PDF_Doc::AdoptAsUntitled) in a new
// tab with the title given; the file may be removed once this returns. The view, or null (the
// reason told, no tab left open).
C_PDF_View* OpenUntitledViewerFile(const std::filesystem::path& file, const QString& title);

// What outline and link actions do in the viewer: web addresses through the desktop, documents
// opened in new tabs at their page.
[[nodiscard]] S_OutlineEffects ViewerOutlineEffects();

// The view of the frame's current tab, or null.
[[nodiscard]] C_PDF_View* ActivePdfView();

} // namespace Vantrel::QST
