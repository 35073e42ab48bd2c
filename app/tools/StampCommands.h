#pragma once

namespace Vantrel::QST {

class C_QST_Frame;

// The text and image stamp panels (made when first shown) and their commands: apply the text
// stamp, apply the image stamp, browse for the stamp's image.
void InstallStampCommands(C_QST_Frame& frame);

} // namespace Vantrel::QST
