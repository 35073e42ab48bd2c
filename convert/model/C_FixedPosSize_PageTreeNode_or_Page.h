#pragma once

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

namespace Vantrel::QST {

// The fixed-position level of the page family: no data of its own, and the caption every source
// shows for its pages. One thread.
class C_FixedPosSize_PageTreeNode_or_Page : public C_Minimal_4_Conversion_PageTreeNode_or_Page {
  public:
    // Writes "<width> x <height><unit>" into caption and captionLength: the sizes in inches with
    // three significant digits, swapped for a page turned by 90 or 270 degrees, the unit being
    // message 123 (" in") in Windows-1252. Cut to kMaxCaptionLength bytes.
    void FormatSizeCaption();
};

} // namespace Vantrel::QST
