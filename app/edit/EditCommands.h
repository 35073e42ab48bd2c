#pragma once

namespace Vantrel::QST {

class C_QST_Application;

// Puts the edit commands into the started viewer's frame: Undo and Redo over the document's
// snapshots, Save and Save As, Insert, Delete and Rotate Pages, with their enabling rules and
// the Ctrl+Z and Ctrl+Y keys. Each edit asks in its dialog, changes the active document's PDF in
// the editing library, and hands it back to the viewer (EditFlow.h); a failed edit leaves the
// document as it was and tells the reason. Called once after InstallViewerDocuments.
void InstallEditCommands(C_QST_Application& application);

} // namespace Vantrel::QST
