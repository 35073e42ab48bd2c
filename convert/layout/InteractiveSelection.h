#pragma once

#include <cstdint>

namespace Vantrel::Platform::Gfx {
class DeviceContext;
class Region;
} // namespace Vantrel::Platform::Gfx

namespace Vantrel::QST {

class C_FixedPosSize_Draw;

// The interactive selection of the draw object: while the user drags on the page the view turns
// mouse positions into view units, and after each move asks which text items and stored regions
// lie in the rubber band, so that it can paint them highlighted. The band, its last drawn state
// and the scales are the draw's fields; the selection manager's regions and the page content's
// items carry the highlight flags. The band's outline is drawn by inverting device rectangles, so
// drawing the same outline twice removes it. Everything is borrowed. One thread (the view's).

// The device areas a selection drawing sorts the page's items into, each the union of the
// items' device rectangles. Owned by the caller, each may be null; give them empty.
struct S_SelectionPaintRegions {
    Vantrel::Platform::Gfx::Region* allRegion = nullptr;     // every item inside
    Vantrel::Platform::Gfx::Region* keptRegion = nullptr;    // inside and already highlighted
    Vantrel::Platform::Gfx::Region* addedRegion = nullptr;   // inside and newly highlighted
    Vantrel::Platform::Gfx::Region* removedRegion = nullptr; // no longer inside
};

// A mouse position in device pixels to view units, the page's device origin subtracted and
// divided by the draw's resolution factor (out values untouched when that is not positive);
// marks the draw as tracking. The view passes the band's moving corner as out values.
void BeginSelection(C_FixedPosSize_Draw& draw,
                    std::int32_t pointX,
                    std::int32_t pointY,
                    std::int32_t originX,
                    std::int32_t originY,
                    float& outX,
                    float& outY);

// Clears the highlight of every region and of every item of the page content (nothing without
// a page content).
void ClearHighlights(C_FixedPosSize_Draw& draw);

// Works out the selection for the band and the stored regions of the draw's page with `mode` 1
// (a band across the page) or 3 (a rectangle), moves the band's outline on `dc` (may be null:
// only the computation is done), and, with a `dc`, sorts the items into `paint` and makes each
// item's highlight follow whether it lies inside. Returns a change token the view compares with
// the previous call's to decide whether to repaint: 0 without a page content, a fresh random
// value whenever the band itself changed.
[[nodiscard]] std::int32_t DrawSelection(C_FixedPosSize_Draw& draw,
                                         Vantrel::Platform::Gfx::DeviceContext* dc,
                                         std::int32_t mode,
                                         std::int32_t originX,
                                         std::int32_t originY,
                                         bool dragging,
                                         bool wholeRects,
                                         const S_SelectionPaintRegions& paint);

} // namespace Vantrel::QST
