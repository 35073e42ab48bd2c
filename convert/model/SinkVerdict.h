#pragma once

namespace Vantrel::QST {

// What a step of the glyph sink decided about the glyph it places. A plain value; any thread.
enum class SinkVerdict {
    kGoOn,     // the later steps decide
    kDone,     // consumed or dropped: nothing more to do
    kStartNew, // the glyph starts a new item
    kWalkOn,   // (overstrike scan) this item tells nothing: look at the earlier ones
};

} // namespace Vantrel::QST
