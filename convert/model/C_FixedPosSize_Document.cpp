#include "convert/model/C_FixedPosSize_Document.h"

namespace Vantrel::QST {

// XPS and raster documents build their page list whole and never jump: nothing to do.
void C_FixedPosSize_Document::ReloadPageTree(IConversionViewState* /*view*/) {}

void C_FixedPosSize_Document::UpdateFrame(IFrameJumpTarget* /*window*/) {}

} // namespace Vantrel::QST
