#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// The frame's dialog commands: Options..., About, About the Conversion Technology and Quick
// Start Tips (each repaints the frame before and after, as the dialogs cover the document).
// The options dialog counts the frame's open document windows.
void InstallDialogCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
