#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// Extract PDF (the chosen pages into a new untitled window, or split into numbered files, and
// deleted from the document when asked) and Merge PDF (open documents, with their unsaved
// edits, into a file the user names or a new untitled window). Called once by
// InstallEditCommands.
void InstallExtractMergeCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
