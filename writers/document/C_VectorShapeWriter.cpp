/*
 * Walks a page's path records with one cursor, next, and writes them as RTF shapes. WriteUpTo
 * looks at the record under the cursor and calls WriteSegments or WriteFigure, which move the
 * cursor past what they read, whether or not they write a shape. Both end in WritePosition, which
 * opens the shape's groups and counts it, followed by the shape's properties and the closing
 * braces. For output that follows the text, ArrangeInBands must run before WriteBandsAbove, and
 * SetParagraphOffset affects only shapes written after it.
 */
#include "writers/document/C_VectorShapeWriter.h"

#include "convert/model/S_PathRecord.h"
#include "writers/document/C_RtfOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Vantrel::QST {

namespace {

constexpr std::int64_t kTwipsPerPoint = 20;
// How far a segment may lie from a consumed line and still be that line (points: the records
// are rounded to whole points).
constexpr double kOnLine = 1.0;

// Segment-information entries of a freeform path (the drawing format's path commands).
constexpr const char* kMoveTo = "16384";
constexpr const char* kLineTo = "1";
constexpr const char* kClose = "24577";
constexpr const char* kEnd = "32768";

// Multiplies in 64 bits and then clamps, so a huge coordinate ends at the 32-bit limit instead of
// wrapping: 200,000,000 points would be 4,000,000,000 twips and becomes 2,147,483,647.
std::int32_t Twips(std::int64_t points) {
    const std::int64_t twips = points * kTwipsPerPoint;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        twips, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A freeform has one stacking order, one colour and one line width, so segments may share a shape
// only if all three agree.
bool SameStyle(const S_PathRecord& a, const S_PathRecord& b) {
    return a.stamp == b.stamp && a.countOrColour == b.countOrColour && a.lineWidth == b.lineWidth;
}

void Property(C_RtfOutput& rtf, std::string_view name, std::int64_t value) {
    rtf.Append("{\\sp{\\sn ");
    rtf.Append(name);
    rtf.Append("}{\\sv ");
    rtf.AppendNumber(value);
    rtf.Append("}}");
}

} // namespace

C_VectorShapeWriter::C_VectorShapeWriter(C_RtfOutput& rtf,
                                         std::span<const std::unique_ptr<PageRecord>> paths,
                                         std::vector<S_ConsumedLine> consumed)
    : rtf(rtf), consumed(std::move(consumed)) {
    // The list holds plain pointers into the caller's records, which must outlive the writer.
    // Records of other kinds and null entries are left out, so indexes such as next count path
    // records only, not positions in the given span.
    records.reserve(paths.size());
    for (const std::unique_ptr<PageRecord>& record : paths) {
        if (const auto* path = dynamic_cast<const S_PathRecord*>(record.get())) {
            records.push_back(path);
        }
    }
}

// Null past the end lets the loops that look ahead stop without a bounds test of their own.
const S_PathRecord* C_VectorShapeWriter::At(std::size_t index) const {
    return index < records.size() ? records[index] : nullptr;
}

// A figure is matched by its stamp alone, a segment by its place. The segment must be exactly
// horizontal, and may reach at most one point past either end of the line: with a line from 95 to
// 205 at 200.4, a segment from 100 to 200 at 200 is left out, while one from 90 to 200 is still
// drawn.
bool C_VectorShapeWriter::Consumed(const S_PathRecord& record) const {
    for (const S_ConsumedLine& line : consumed) {
        if (record.kind == S_PathRecord::kFigureHeader && line.stamp >= 0 &&
            record.stamp == line.stamp) {
            return true;
        }
        if (record.kind == S_PathRecord::kSegment && record.y1 == record.y2 &&
            std::abs(record.y1 - line.y) <= kOnLine &&
            std::min(record.x1, record.x2) >= line.x1 - kOnLine &&
            std::max(record.x1, record.x2) <= line.x2 + kOnLine) {
            return true;
        }
    }
    return false;
}

void C_VectorShapeWriter::WriteBefore(std::int32_t stampLimit) {
    WriteUpTo(records.size(), stampLimit);
}

void C_VectorShapeWriter::WriteUpTo(std::size_t end, std::int32_t stampLimit) {
    end = std::min(end, records.size());
    while (next < end) {
        const S_PathRecord* record = At(next);
        // Returns without moving the cursor, so the next call goes on at this record. This relies
        // on the stamps rising along the list, which holds for drawing order but not once the
        // bands are arranged; WriteBandsAbove therefore passes -1.
        if (stampLimit >= 0 && record->stamp >= stampLimit) {
            return;
        }
        if (record->kind == S_PathRecord::kSegment) {
            WriteSegments();
        } else if (record->kind == S_PathRecord::kFigureHeader) {
            WriteFigure();
        } else {
            ++next; // a point without its header
        }
    }
}

// Expects a valid index. The result is always past it, so a caller stepping from group to group
// makes progress; a point without a header forms a group by itself.
std::size_t C_VectorShapeWriter::GroupEnd(std::size_t first) const {
    const S_PathRecord& head = *records[first];
    std::size_t end = first + 1;
    if (head.kind == S_PathRecord::kSegment) {
        while (end < records.size() && records[end]->kind == S_PathRecord::kSegment &&
               records[end]->stamp == head.stamp) {
            ++end;
        }
    } else if (head.kind == S_PathRecord::kFigureHeader) {
        // The figure's points follow its header, up to its last point.
        while (end < records.size() && records[end]->kind == S_PathRecord::kFigurePoint) {
            ++end;
        }
        if (end < records.size() && records[end]->kind == S_PathRecord::kFigureEnd) {
            ++end;
        }
    }
    return end;
}

void C_VectorShapeWriter::ArrangeInBands() {
    struct S_Group {
        std::size_t first = 0;
        std::size_t end = 0;
        std::int32_t top = 0;
        std::int32_t bottom = 0;
        std::int32_t stamp = 0;
    };
    // Groups hold index ranges into the old order, so whole drawings move and a figure's header
    // stays in front of its points.
    std::vector<S_Group> groups;
    for (std::size_t at = next; at < records.size();) {
        // The box starts inside out, so the first record sets both edges.
        S_Group group{at, GroupEnd(at), std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::min(), records[at]->stamp};
        const bool figure = records[at]->kind == S_PathRecord::kFigureHeader;
        // A figure's box is its header's; a run of segments spans their ends.
        for (std::size_t k = at; k < (figure ? at + 1 : group.end); ++k) {
            group.top = std::min({group.top, records[k]->y1, records[k]->y2});
            group.bottom = std::max({group.bottom, records[k]->y1, records[k]->y2});
        }
        groups.push_back(group);
        at = group.end;
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const S_Group& a, const S_Group& b) { return a.top < b.top; });
    // Records before the cursor keep their places, so next still points at the first unwritten
    // record after the reordering.
    std::vector<const S_PathRecord*> ordered(records.begin(),
                                             records.begin() + static_cast<std::ptrdiff_t>(next));
    bands.clear();
    for (std::size_t g = 0; g < groups.size();) {
        std::size_t last = g + 1;
        S_Band band{groups[g].top, groups[g].bottom, 0};
        // The bottom grows as drawings join, so one may belong to the band only through another.
        // With drawings at 100 to 120, 110 and 500, the second joins because 110 is not below 120,
        // and the third starts a new band.
        while (last < groups.size() && groups[last].top <= band.bottom) {
            band.bottom = std::max(band.bottom, groups[last].bottom);
            ++last;
        }
        // The sort by top has served to find the band; this one restores the painting order inside
        // it, so overlapping drawings cover each other as they did on the page.
        std::stable_sort(groups.begin() + static_cast<std::ptrdiff_t>(g),
                         groups.begin() + static_cast<std::ptrdiff_t>(last),
                         [](const S_Group& a, const S_Group& b) { return a.stamp < b.stamp; });
        for (std::size_t k = g; k < last; ++k) {
            ordered.insert(ordered.end(),
                           records.begin() + static_cast<std::ptrdiff_t>(groups[k].first),
                           records.begin() + static_cast<std::ptrdiff_t>(groups[k].end));
        }
        // An index into the new list, counted from its very start, which is what WriteUpTo
        // expects.
        band.end = ordered.size();
        bands.push_back(band);
        g = last;
    }
    records = std::move(ordered);
}

// A band is written whole once its top is passed, even if parts of it lie below yPt. Bands are
// sorted by top, so the first one not reached ends the loop. Without ArrangeInBands there are no
// bands and nothing is written.
void C_VectorShapeWriter::WriteBandsAbove(double yPt) {
    while (!bands.empty() && bands.front().top < yPt) {
        WriteUpTo(bands.front().end, -1);
        bands.pop_front();
    }
}

void C_VectorShapeWriter::WriteSegments() {
    const S_PathRecord& first = *At(next);
    ++next;
    if (Consumed(first)) {
        return;
    }
    // The first segment keeps its recorded direction, so only a segment touching its second end
    // can join it.
    std::vector<S_Point> chain{{first.x1, first.y1}, {first.x2, first.y2}};
    while (const S_PathRecord* following = At(next)) {
        // A consumed segment ends the chain and is left under the cursor; the next call to
        // WriteSegments skips it.
        if (following->kind != S_PathRecord::kSegment || !SameStyle(first, *following) ||
            Consumed(*following)) {
            break;
        }
        S_Point a{following->x1, following->y1};
        S_Point b{following->x2, following->y2};
        // A segment recorded backwards is turned round: after a chain ending at (20,10), the
        // segment (30,40) to (20,10) adds (30,40). One with both ends on that point needs no swap.
        if (b == chain.back() && !(a == chain.back())) {
            std::swap(a, b);
        }
        if (!(a == chain.back())) {
            break;
        }
        // The full piece is written only when another point arrives, and the new piece repeats the
        // last point so that the line shows no gap.
        if (chain.size() >= kMaxChainPoints) {
            WriteFreeform({chain}, first, false);
            chain = {chain.back()};
        }
        chain.push_back(b);
        ++next;
    }
    if (chain.size() == 2) {
        WriteLine(first);
    } else {
        WriteFreeform({chain}, first, false);
    }
}

void C_VectorShapeWriter::WriteFigure() {
    const S_PathRecord& header = *At(next);
    ++next;
    std::vector<std::vector<S_Point>> subpaths;
    const S_PathRecord* last = nullptr;
    bool closed = false;
    const std::int64_t count = header.countOrColour;
    for (std::int64_t i = 0; i < count; ++i) {
        const S_PathRecord* point = At(next);
        // Stops early if the header promised more points than follow. The record that broke the
        // run is not consumed, so WriteUpTo handles it next.
        if (point == nullptr || (point->kind != S_PathRecord::kFigurePoint &&
                                 point->kind != S_PathRecord::kFigureEnd)) {
            break;
        }
        ++next;
        // The last point supplies the colour and stamp, since the header's countOrColour holds the
        // number of points.
        last = point;
        const S_Point p{point->x1, point->y1};
        if (subpaths.empty() || closed) {
            subpaths.emplace_back();
        }
        subpaths.back().push_back(p);
        // A subpath ends where it comes back to its first point (the recorder repeats it).
        closed = subpaths.back().size() > 2 && subpaths.back().front() == p;
        if (point->kind == S_PathRecord::kFigureEnd) {
            break;
        }
    }
    std::erase_if(subpaths, [](const std::vector<S_Point>& s) { return s.size() < 2; });
    // Tested only after the points are read, so that a consumed figure's points are passed over
    // together with its header.
    if (last == nullptr || subpaths.empty() || Consumed(header)) {
        return;
    }
    WriteFreeform(subpaths, *last, true);
}

void C_VectorShapeWriter::WritePosition(std::int32_t left,
                                        std::int32_t top,
                                        std::int32_t right,
                                        std::int32_t bottom,
                                        std::int32_t stamp) {
    // Opens two groups that stay open for the properties; WriteLine and WriteFreeform close them
    // at their end.
    rtf.Append("\n{\\shp{\\*\\shpinst");
    rtf.AppendControl("\\shpleft", left);
    const std::int64_t offset = paragraphOffset.value_or(0);
    // Only the vertical edges move with the paragraph. At 10000 twips down the page and an offset
    // of 1000 the top becomes 9000; the 64-bit subtraction cannot overflow.
    rtf.AppendControl("\\shptop", std::int64_t{top} - offset);
    rtf.AppendControl("\\shpright", right);
    rtf.AppendControl("\\shpbottom", std::int64_t{bottom} - offset);
    rtf.Append(paragraphOffset ? "\\shpfhdr0\\shpbxpage\\shpbypara\\shpwr3\\shpwrk0\\shpfblwtxt1"
                               : "\\shpfhdr0\\shpbxpage\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt1");
    rtf.AppendControl("\\shpz", stamp);
    // The counter serves as the shape's number before it is raised, so numbers start at 0 and do
    // not repeat within one writer.
    rtf.AppendControl("\\shplid", shapes);
    rtf.Append('\n');
    ++shapes;
}

void C_VectorShapeWriter::WriteLine(const S_PathRecord& segment) {
    const std::int32_t x1 = Twips(segment.x1);
    const std::int32_t y1 = Twips(segment.y1);
    const std::int32_t x2 = Twips(segment.x2);
    const std::int32_t y2 = Twips(segment.y2);
    // The box needs its smaller edges first, which loses the direction of the line; the two flip
    // properties carry it. A line from (30,40) to (20,10) sets both.
    WritePosition(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                  segment.stamp);
    Property(rtf, "shapeType", 20);
    // The line runs from the box's top-left to its bottom-right corner unless flipped.
    Property(rtf, "fFlipH", x2 < x1 ? 1 : 0);
    Property(rtf, "fFlipV", y2 < y1 ? 1 : 0);
    Property(rtf, "fBehindDocument", 1);
    Property(rtf, "lineColor", segment.countOrColour);
    Property(rtf, "lineWidth", segment.lineWidth);
    rtf.Append("\n}}");
}

void C_VectorShapeWriter::WriteFreeform(const std::vector<std::vector<S_Point>>& subpaths,
                                        const S_PathRecord& style,
                                        bool filled) {
    std::int32_t minX = std::numeric_limits<std::int32_t>::max();
    std::int32_t minY = minX;
    std::int32_t maxX = std::numeric_limits<std::int32_t>::min();
    std::int32_t maxY = maxX;
    std::size_t points = 0;
    // A first pass finds the box of all subpaths together, because the position comes before the
    // vertices and each vertex is written relative to the box's corner.
    for (const auto& subpath : subpaths) {
        for (const S_Point p : subpath) {
            minX = std::min(minX, Twips(p.x));
            minY = std::min(minY, Twips(p.y));
            maxX = std::max(maxX, Twips(p.x));
            maxY = std::max(maxY, Twips(p.y));
        }
        points += subpath.size();
    }
    // A box without area would scale its path by zero.
    const std::int32_t width = std::max(maxX - minX, 1);
    const std::int32_t height = std::max(maxY - minY, 1);
    WritePosition(minX, minY, minX + width, minY + height, style.stamp);
    Property(rtf, "shapeType", 0);
    Property(rtf, "geoLeft", 0);
    Property(rtf, "geoTop", 0);
    // The path's own coordinate space is as large as the box in twips, so one path unit is one
    // twip and nothing is scaled.
    Property(rtf, "geoRight", width);
    Property(rtf, "geoBottom", height);
    Property(rtf, "shapePath", 4);
    rtf.Append("\n{\\sp{\\sn pVerticies}{\\sv 8;");
    rtf.AppendNumber(static_cast<std::int64_t>(points));
    for (const auto& subpath : subpaths) {
        for (const S_Point p : subpath) {
            rtf.Append(";(");
            rtf.AppendNumber(Twips(p.x) - minX);
            rtf.Append(',');
            rtf.AppendNumber(Twips(p.y) - minY);
            rtf.Append(')');
        }
    }
    rtf.Append("}}\n{\\sp{\\sn pSegmentInfo}{\\sv 2;");
    // The number of entries stands before the list, so the entries are gathered first. A rectangle
    // of five points gives a move, four lines, a close and the end, which makes 7.
    std::string entries;
    std::size_t entryCount = 0;
    const auto add = [&](const char* entry) {
        entries += ';';
        entries += entry;
        ++entryCount;
    };
    for (const auto& subpath : subpaths) {
        add(kMoveTo);
        // Starts at 1 because the move already takes the subpath's first point.
        for (std::size_t i = 1; i < subpath.size(); ++i) {
            add(kLineTo);
        }
        // A polyline gets no close; one would add a side that the page did not draw.
        if (filled) {
            add(kClose);
        }
    }
    add(kEnd);
    rtf.AppendNumber(static_cast<std::int64_t>(entryCount));
    rtf.Append(entries);
    rtf.Append("}}\n");
    Property(rtf, "fFillOK", 1);
    Property(rtf, "fFilled", filled ? 1 : 0);
    // A filled shape turns its outline off, as shapes have one by default. A polyline turns the
    // fill off instead and takes the record's colour for its line.
    if (filled) {
        Property(rtf, "fillColor", style.countOrColour);
        Property(rtf, "fLine", 0);
    } else {
        Property(rtf, "lineColor", style.countOrColour);
        Property(rtf, "lineWidth", style.lineWidth);
    }
    Property(rtf, "fBehindDocument", 1);
    rtf.Append("\n}}");
}

} // namespace Vantrel::QST
