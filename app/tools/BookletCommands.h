#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// Create Booklet and Create Handout: their dialogs, then the document's pages replaced by the
// printer sheets through the edit flow.
void InstallBookletCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
