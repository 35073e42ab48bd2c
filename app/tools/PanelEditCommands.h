#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// The edits of what a document already holds, from its side panels: the bookmark selected in
// the bookmarks panel renamed or deleted with the bookmarks under it, the attachment selected
// in the attachments panel renamed or removed. Each is an edit of the document (Undo gives it
// back); a removal asks first. Enabled while the panel shows the active, editable document
// and something is selected.
void InstallPanelEditCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
