#pragma once

namespace Vantrel::QST {

class C_QST_Application;

// Puts the editing tools into the started viewer's frame: Set and Remove Password, Header and
// Footer, the text and image stamp panels, Add Bookmark and Attach File,
// Create Booklet and Create Handout, the Edit PDF panel, Create PDF from a file and Creation
// Options, with their enabling rules.
// Each asks in its dialog or panel, changes the active document's PDF in the editing library and
// hands it back to the viewer through the edit flow. Called once after InstallEditCommands.
void InstallToolCommands(C_QST_Application& application);

} // namespace Vantrel::QST
