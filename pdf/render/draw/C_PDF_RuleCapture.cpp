/*
 * Turns the current path of the drawing into level and upright rules, and into opaque boxes, all
 * kept on the page object in page units. Each capture goes through one gate that refuses
 * unsuitable drawing states, finds the page's rule tables and converts the path and the clip; the
 * steps after it rely on those results. Segments close to level or upright are then joined with
 * rules already held or appended, those up to 200 units in a short table and the others in a long
 * one. Fills also shorten, split or remove earlier rules that they cover, so the outcome depends
 * on captures running in painting order.
 */
#include "pdf/render/draw/C_PDF_RuleCapture.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_OpaqueRegion.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/render/draw/C_PDF_Draw.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using Platform::Gfx::PointF;

namespace {

constexpr float kFlat = 3.0F;       // a segment this close to level is a rule
constexpr float kLongRule = 200.0F; // longer segments go straight to the long table
constexpr float kMinSegment = 5.0F; // shorter segments are no rules
constexpr float kHMergeLong = 6.0F; // across a long horizontal rule
constexpr float kMergeOther = 3.0F; // across the other tables
constexpr float kRemoved = -99.0F;  // marks a rule for compaction
// Limits fills in the horizontal capture only; stroked paths and the vertical capture take paths
// of more points.
constexpr std::size_t kMaxFillPoints = 20;
constexpr float kFlatness = 0.3F; // device pixels: curves are never rules, only their chords

// Closes the gaps in place and keeps the order. The write index never passes the read index, so no
// entry is overwritten before it is read. A rule stays when its key is above -98, which leaves a
// margin around the -99 mark for float comparison. Entries past the new count are stale and must
// not be read.
template <typename Rule, typename Key>
void Compact(C_CapturedRuleTable<Rule>& rules, std::int32_t& count, Key key) {
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto from = static_cast<std::size_t>(i);
        if (key(rules[from]) > kRemoved + 1) {
            rules[static_cast<std::size_t>(kept++)] = rules[from];
        }
    }
    count = kept;
}

} // namespace

// Adds at most one warning while fullWarned stays set. Without a reader it returns before setting
// the flag, so a later call can still warn.
void C_PDF_RuleCapture::WarnFull() {
    if (fullWarned || draw.pdfDocument.Reader() == nullptr) {
        return;
    }
    fullWarned = true;
    draw.pdfDocument.Resolver().Warnings().Add("page " + std::to_string(draw.lastPageDrawn) +
                                               " holds more rules than its tables take; the " +
                                               "rest are not captured");
}

// Must succeed before AddHorizontal, AddVertical or CutHiddenRules run, because it sets the tables
// pointer they use. On false the caller has to stop, as the subpaths and the clip may not be
// filled. With forRules set, a full long table of the asked direction ends the capture here, so
// such a fill no longer cuts rules either; opaque regions pass false and are not held back by full
// tables.
bool C_PDF_RuleCapture::Prepare(bool horizontal,
                                bool forRules,
                                std::vector<S_Subpath>& subpaths,
                                Quad& clip) {
    auto* page = draw.pageObject;
    const double o = draw.resolutionFactor * draw.itemScale;
    // Written as !(o > 0) so that a NaN scale is refused along with zero and negative ones; o is
    // the scale handed on for the conversion to page units.
    if (page == nullptr || page->captured != 0 || draw.inType3Glyph != 0 ||
        draw.path.GetPointCount() < 2 || !(o > 0) || draw.graphics == nullptr) {
        return false;
    }
    tables = &page->CaptureRuleTables();
    const std::int32_t longCount = horizontal ? page->hRuleCount : page->vRuleCount;
    if (forRules && longCount >= S_CapturedRuleTables::kMaxRules) {
        WarnFull();
        return false;
    }
    const std::optional<Quad> quad = ClipQuadInPageUnits(*draw.graphics, o);
    if (!quad) {
        return false;
    }
    clip = *quad;
    subpaths = PathInPageUnits(draw.path, draw.graphics->GetTransform(), o, kFlatness);
    return true;
}

void C_PDF_RuleCapture::CaptureHorizontalRules(bool isFill) {
    if (isFill && (draw.path.GetPointCount() > static_cast<int>(kMaxFillPoints))) {
        return;
    }
    Capture(true, isFill);
}

void C_PDF_RuleCapture::CaptureVerticalRules(bool isFill) {
    const auto e = draw.graphics != nullptr ? draw.graphics->GetTransform().GetElements()
                                            : std::array<float, 6>{};
    // The square root of the determinant is the mean scale of the transform. With a determinant of
    // 4, a line width of 3 and o = 1 the pen is 2 * 3 / 1 = 6 units wide and the path is skipped;
    // with o = 2 it is 3 units and goes on.
    const double det = static_cast<double>(e[0]) * e[3] - static_cast<double>(e[1]) * e[2];
    // The pen width in page units: the Graphics' transform ends in device pixels, of which a
    // page unit holds resolution factor x drawing scale.
    const double o = draw.resolutionFactor * draw.itemScale;
    if (o > 0 && draw.state != nullptr &&
        std::sqrt(std::abs(det)) * draw.state->lineWidth / o > 4.0) {
        return;
    }
    Capture(false, isFill);
}

// Runs one direction per call. Subpaths are taken in order, so a fill can also cut rules that an
// earlier subpath of the same path has just added.
void C_PDF_RuleCapture::Capture(bool horizontal, bool isFill) {
    std::vector<S_Subpath> subpaths;
    Quad clip{};
    if (!Prepare(horizontal, true, subpaths, clip)) {
        return;
    }
    // Fills are cut to the clip as polygons here, so edges that arise along the clip count as
    // edges of the fill. This is done only when the clip is a single rectangle; otherwise the fill
    // is left out altogether.
    if (horizontal && isFill) {
        if (!draw.graphics->ClipIsOneRectangle()) {
            return;
        }
        for (S_Subpath& sub : subpaths) {
            // A fill over the whole clip (a page's background) hides nothing it could cut.
            if (std::all_of(clip.begin(), clip.end(), [&](PointF corner) {
                    return PointInPolygon(sub.points, true, corner, 0.01) != 0;
                })) {
                return;
            }
            sub.points = ClipPolygonToQuad(sub.points, clip);
            sub.closed = true;
        }
        // A subpath wholly outside the clip has no segment left. Dropping it here also matters for
        // the thin bar test below, which counts the subpaths that remain.
        std::erase_if(subpaths, [](const S_Subpath& s) { return s.points.size() < 2; });
    }
    const std::int32_t stamp = draw.opStamp;
    for (const S_Subpath& sub : subpaths) {
        const float width = sub.maxX - sub.minX;
        const float height = sub.maxY - sub.minY;
        // In the vertical pass a narrow mark must be at least 11 units high: a tick of 10 units is
        // skipped, one of 12 goes on.
        if (!horizontal && width < kFlat && height < 11.0F) {
            continue;
        }
        // Five points allow for a rectangle that repeats its first point at the end. Only such a
        // lone flat fill passes its operation stamp on to its rule; rules from other paths get -1.
        const bool thinBar =
            horizontal && subpaths.size() == 1 && sub.points.size() <= 5 && height <= kFlat;
        // A fill thicker than 3 units both ways cuts what lies under it. The horizontal pass then
        // adds none of its edges, while the vertical pass still adds them if the box is more than
        // twice as wide as high: 50 x 20 goes on, 30 x 20 does not.
        if (isFill && width > kFlat && height > kFlat) {
            CutHiddenRules(horizontal, sub);
            const bool recorded =
                horizontal ? height <= kFlat : (width < kFlat || width > 2 * height);
            if (!recorded) {
                continue;
            }
        }
        const std::size_t n = sub.points.size();
        // A closed subpath has one segment more, from the last point back to the first, which the
        // modulo below supplies.
        const std::size_t segments = sub.closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            PointF a = sub.points[i];
            PointF b = sub.points[(i + 1) % n];
            if (horizontal) {
                // The horizontal pass trims each segment to the clip before testing it. A filled
                // bar of 100 x 2 gives its top and bottom edges, which AddHorizontal joins as they
                // lie less than 3 apart; its two ends have no length in x and are dropped there.
                if (!ClipSegmentToQuad(a, b, clip, 0.01) || std::abs(a.y - b.y) >= kFlat) {
                    continue;
                }
                AddHorizontal(std::min(a.x, b.x), std::max(a.x, b.x), (a.y + b.y) / 2,
                              isFill && thinBar ? stamp : -1);
            } else if (std::abs(a.x - b.x) < kFlat) {
                AddVertical(std::min(a.y, b.y), std::max(a.y, b.y), (a.x + b.x) / 2);
            }
        }
    }
}

// Tries the short table first, then the long one. Rules join when they are close in y and overlap
// or leave a gap under 2 units: 10 to 50 and 51.5 to 90 become 10 to 90. The joined rule keeps the
// y of the one already stored.
void C_PDF_RuleCapture::AddHorizontal(float x1, float x2, float y, std::int32_t stamp) {
    auto* page = draw.pageObject;
    const float length = x2 - x1;
    if (length <= kMinSegment) {
        return;
    }
    bool storedShort = false;
    if (length <= kLongRule) {
        for (std::int32_t i = 0; i < page->shortHRuleCount; ++i) {
            S_CapturedHRule& r = tables->shortHRules[static_cast<std::size_t>(i)];
            if (std::abs(y - r.y) < kMergeOther && x1 < r.x2 + 2 && x2 > r.x1 - 2) {
                r.x1 = std::min<double>(r.x1, x1);
                r.x2 = std::max<double>(r.x2, x2);
                // A join can outgrow the short table. A stored rule from 0 to 150 joined with 149
                // to 260 spans 260 units, so storedShort stays false and the widened ends are
                // carried on to the long table, while the short entry remains as well.
                storedShort = r.x2 - r.x1 <= kLongRule;
                x1 = static_cast<float>(r.x1);
                x2 = static_cast<float>(r.x2);
                break;
            }
        }
        if (!storedShort && x2 - x1 <= kLongRule) {
            if (page->shortHRuleCount < kShortRuleRoom && length > 0.5F) {
                tables->shortHRules[static_cast<std::size_t>(page->shortHRuleCount++)] = {x1, x2, y,
                                                                                          stamp};
                storedShort = true;
            } else if (page->shortHRuleCount >= kShortRuleRoom) {
                WarnFull();
            }
        }
    }
    // Rules stored as short come through here too, because they may extend a long rule; they are
    // just not appended as new long ones. With the short table full, storedShort is false and the
    // rule can still be appended below.
    for (std::int32_t i = 0; i < page->hRuleCount; ++i) {
        S_CapturedHRule& r = tables->hRules[static_cast<std::size_t>(i)];
        if (std::abs(r.y - y) < kHMergeLong && x1 < r.x2 + 2 && x2 > r.x1 - 2) {
            // A rule that grows by more than 1 unit at either end no longer matches the single
            // operation that drew it, so it loses its stamp.
            if (x1 < r.x1 - 1 || x2 > r.x2 + 1) {
                r.stamp = -1;
            }
            r.x1 = std::min<double>(r.x1, x1);
            r.x2 = std::max<double>(r.x2, x2);
            return;
        }
    }
    if (storedShort) {
        return;
    }
    if (page->hRuleCount >= S_CapturedRuleTables::kMaxRules) {
        WarnFull();
        return;
    }
    tables->hRules[static_cast<std::size_t>(page->hRuleCount++)] = {x1, x2, y, stamp};
}

// Works as AddHorizontal does with the axes exchanged, except that vertical rules carry no stamp
// and the long table joins within 3 units rather than 6.
void C_PDF_RuleCapture::AddVertical(float top, float bottom, float x) {
    auto* page = draw.pageObject;
    const float length = bottom - top;
    if (length <= kMinSegment) {
        return;
    }
    bool storedShort = false;
    if (length <= kLongRule) {
        for (std::int32_t i = 0; i < page->shortVRuleCount; ++i) {
            S_CapturedVRule& r = tables->shortVRules[static_cast<std::size_t>(i)];
            if (std::abs(x - r.x) < kMergeOther && top < r.bottom + 2 && bottom > r.top - 2) {
                r.top = std::min<double>(r.top, top);
                r.bottom = std::max<double>(r.bottom, bottom);
                storedShort = r.bottom - r.top <= kLongRule;
                top = static_cast<float>(r.top);
                bottom = static_cast<float>(r.bottom);
                break;
            }
        }
        if (!storedShort && bottom - top <= kLongRule) {
            if (page->shortVRuleCount < kShortRuleRoom && length > 0.5F) {
                tables->shortVRules[static_cast<std::size_t>(page->shortVRuleCount++)] = {
                    top, bottom, x};
                storedShort = true;
            } else if (page->shortVRuleCount >= kShortRuleRoom) {
                WarnFull();
            }
        }
    }
    for (std::int32_t i = 0; i < page->vRuleCount; ++i) {
        S_CapturedVRule& r = tables->vRules[static_cast<std::size_t>(i)];
        if (std::abs(r.x - x) < kMergeOther && top < r.bottom + 2 && bottom > r.top - 2) {
            r.top = std::min<double>(r.top, top);
            r.bottom = std::max<double>(r.bottom, bottom);
            return;
        }
    }
    if (storedShort) {
        return;
    }
    if (page->vRuleCount >= S_CapturedRuleTables::kMaxRules) {
        WarnFull();
        return;
    }
    tables->vRules[static_cast<std::size_t>(page->vRuleCount++)] = {top, bottom, x};
}

// Rules under a fill that is more than 3 units each way: a rule inside the box (shrunk by 2)
// disappears where the box (widened by 5) covers it, so a rule that passes under the fill
// keeps the parts beside it.
void C_PDF_RuleCapture::CutHiddenRules(bool horizontal, const S_Subpath& box) {
    auto* page = draw.pageObject;
    const std::int32_t stamp = draw.opStamp;
    if (horizontal) {
        const auto cut = [&](C_CapturedRuleTable<S_CapturedHRule>& rules, std::int32_t& count) {
            // The count grows as rules are split, so the loop is bound to the earlier count and
            // does not visit the new pieces. It also ends once the count reaches kSplitRoom,
            // leaving later rules whole.
            const std::int32_t before = count;
            for (std::int32_t i = 0; i < before && count < kSplitRoom; ++i) {
                S_CapturedHRule& r = rules[static_cast<std::size_t>(i)];
                if (!(r.y > box.minY + 2 && r.y < box.maxY - 2 && r.x1 < box.maxX - 2 &&
                      r.x2 > box.minX + 2)) {
                    continue;
                }
                // For a box from 100 to 200, a rule from 20 to 300 becomes 20 to 100 and 200 to
                // 300, the right piece with the stamp of this fill. One from 97 to 250 becomes 200
                // to 250, and one from 97 to 204 goes entirely, since less than 5 units stick out
                // at each end.
                const bool startsLeft = r.x1 < box.minX - 5;
                const bool endsRight = r.x2 > box.maxX + 5;
                if (!startsLeft && !endsRight) {
                    r.y = kRemoved;
                } else if (startsLeft) {
                    if (endsRight) {
                        const S_CapturedHRule right{box.maxX, r.x2, r.y, stamp};
                        // Adding may move the table: the rule is found again by its index.
                        rules[static_cast<std::size_t>(count++)] = right;
                    }
                    rules[static_cast<std::size_t>(i)].x2 = box.minX;
                } else {
                    r.x1 = box.maxX;
                }
            }
            // Marked rules are removed only after the loop, because moving entries during it would
            // shift the indices it works with.
            Compact(rules, count, [](const S_CapturedHRule& r) { return r.y; });
        };
        // Both tables are cut, as the same rule may stand in each of them.
        cut(tables->shortHRules, page->shortHRuleCount);
        cut(tables->hRules, page->hRuleCount);
        return;
    }
    const auto cut = [&](C_CapturedRuleTable<S_CapturedVRule>& rules, std::int32_t& count) {
        const std::int32_t before = count;
        for (std::int32_t i = 0; i < before && count < kSplitRoom; ++i) {
            S_CapturedVRule& r = rules[static_cast<std::size_t>(i)];
            if (!(r.x > box.minX + 2 && r.x < box.maxX - 2 && r.top < box.maxY - 2 &&
                  r.bottom > box.minY + 2)) {
                continue;
            }
            const bool startsAbove = r.top < box.minY - 5;
            const bool endsBelow = r.bottom > box.maxY + 5;
            if (!startsAbove && !endsBelow) {
                r.x = kRemoved;
            } else if (startsAbove) {
                if (endsBelow) {
                    const S_CapturedVRule below{box.maxY, r.bottom, r.x};
                    rules[static_cast<std::size_t>(count++)] = below;
                }
                rules[static_cast<std::size_t>(i)].bottom = box.minY;
            } else {
                r.top = box.maxY;
            }
        }
        Compact(rules, count, [](const S_CapturedVRule& r) { return r.x; });
    };
    cut(tables->shortVRules, page->shortVRuleCount);
    cut(tables->vRules, page->vRuleCount);
}

// Records the bounding box of a fill that covers nearly all of it, together with the operation
// stamp. The cheap refusals come first, before the path is converted and sampled.
void C_PDF_RuleCapture::RecordOpaqueRegion() {
    std::vector<S_Subpath> subpaths;
    Quad clip{};
    if (draw.path.GetPointCount() >= 21 || draw.opStamp <= 0 || !(draw.itemScale > 0)) {
        return;
    }
    auto* page = draw.pageObject;
    if (page == nullptr || page->captured != 0) {
        return;
    }
    // A pattern paints only what its cells or its shading cover, and a see-through fill hides
    // nothing: neither is an opaque region (the plots of a surface in a pattern-filled frame
    // would hide their own axis labels).
    const S_PDF_GraphicsState& state = *draw.state;
    // An alpha of 200 or more out of 255 counts as opaque.
    if (state.fillPattern != nullptr ||
        Platform::Gfx::AlphaOf(WithAlpha(state.fillColour, state.fillAlpha)) < 200) {
        return;
    }
    if (!Prepare(true, false, subpaths, clip) || subpaths.empty()) {
        return;
    }
    float minX = subpaths[0].minX, maxX = subpaths[0].maxX;
    float minY = subpaths[0].minY, maxY = subpaths[0].maxY;
    for (const S_Subpath& s : subpaths) {
        minX = std::min(minX, s.minX);
        maxX = std::max(maxX, s.maxX);
        minY = std::min(minY, s.minY);
        maxY = std::max(maxY, s.maxY);
    }
    const float width = maxX - minX;
    const float height = maxY - minY;
    // Both sides must exceed 5 units and the longer one 12: 6 x 13 passes, 10 x 10 does not.
    if (!(width > 5 && height > 5 && std::max(width, height) > 12)) {
        return;
    }
    // The region is the fill's box, so the box's corners must be the fill's too: a round fill
    // covers more than 64 of the samples and would hide the labels set beside it.
    int hits = 0;
    int cornerHits = 0;
    // Samples 81 points at tenths of the box, from 10% to 90% each way. A round fill misses the
    // four outermost: they lie about 0.57 of a side from the centre, against a radius of 0.5.
    for (int i = 1; i <= 9; ++i) {
        for (int k = 1; k <= 9; ++k) {
            const PointF p{minX + width * static_cast<float>(i) / 10.0F,
                           minY + height * static_cast<float>(k) / 10.0F};
            int inside = 0;
            for (const S_Subpath& s : subpaths) {
                inside += PointInPolygon(s.points, true, p, 2.0) != 0 ? 1 : 0;
            }
            // A point inside an even number of subpaths is a hole, so a frame made of two nested
            // rectangles does not count as covering its middle. Points outside the clip do not
            // count either.
            if (inside % 2 == 1 && PointInPolygon(clip, true, p, 2.0) != 0) {
                ++hits;
                cornerHits += (i == 1 || i == 9) && (k == 1 || k == 9) ? 1 : 0;
            }
        }
    }
    // At least 65 of the 81 samples and all four corner ones are needed.
    if (hits <= 64 || cornerHits < 4) {
        return;
    }
    // The stored box is that of the whole fill and is not trimmed to the clip, which takes part
    // only through the samples. The highest stamp is kept beside the list.
    page->opaqueRegions.push_back(
        std::make_unique<S_OpaqueRegion>(minX, minY, maxX, maxY, draw.opStamp));
    page->opaqueStampMax = std::max(page->opaqueStampMax, draw.opStamp);
}

} // namespace Vantrel::QST
