#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// Header and Footer (Alt+Q): the dialog, then the lines drawn on the chosen pages of the
// active document through the edit flow.
void InstallHeaderFooterCommand(C_QST_Frame& frame);

} // namespace Vantrel::QST
