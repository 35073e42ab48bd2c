#pragma once

#include <QString>

#include <functional>

namespace Vantrel::QST {

class C_QST_Frame;

// The product's web pages that the Help menu opens with the desktop's browser.
inline constexpr const char* kHelpPageAddress = "https://www.quillstone.example/help";
inline constexpr const char* kFeatureRequestAddress =
    "https://www.quillstone.example/feature-request";
inline constexpr const char* kRecommendAddress = "https://www.quillstone.example/recommend";

// Where the web pages go: the desktop's browser unless a test put another opener in place
// (an empty function puts the desktop back).
void SetWebPageOpener(std::function<void(const QString& address)> opener);

// The frame's own commands of the menus: the Excel and OCR switches of the conversions (the
// Excel switches ask before they stop being the user's default), the main toolbar, the helper
// balloons switch (saved at once), the help and web pages, Close of the active document (which
// asks to save unsaved changes) and the close button the menu bar shows while a document
// window is maximised.
void InstallFrameCommands(C_QST_Frame& frame);

// Closes the active document window as File › Close does: unsaved changes are asked about
// first (Yes saves through the Save command and closes only when the save took, No closes,
// Cancel keeps it). False when nothing closed.
bool CloseActiveDocument(C_QST_Frame& frame);

} // namespace Vantrel::QST
