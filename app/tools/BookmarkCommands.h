#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// Add Bookmark (the bookmarks dialog, then the new bookmarks made and the bookmarks panel
// filled again) and Attach File (a chosen file embedded under its own name, without folders).
void InstallBookmarkCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
