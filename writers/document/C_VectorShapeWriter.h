#pragma once

#include "convert/model/PageRecord.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Vantrel::QST {

class C_RtfOutput;
struct S_PathRecord;

// A horizontal line of the page (points) that the text took as an underline: the drawing
// leaves it out, so it is not drawn twice.
struct S_ConsumedLine {
    double x1 = 0;
    double x2 = 0;
    double y = 0;
    std::int32_t stamp = -1; // the fill that drew it as a thin bar, -1 for a stroke
};

// Writes a page's vector path records (S_PathRecord, drawing order, page units = points from
// the top-left corner) as RTF drawing shapes behind the text, anchored to the page: a lone
// segment as a line, a chain of touching segments of one drawing, colour and width as a
// freeform polyline, a filled figure as a filled freeform (one moveto per subpath). Points
// become twips here and nowhere else. A chain holds at most kMaxChainPoints points: a longer
// one is written in pieces, each next piece starting at the last point of the one before, so
// no vertex is lost. The output grows as needed: no record is ever dropped for room. Segments
// and bars that lie on a consumed line are left out. Each shape takes the record's stamp as
// its stacking order and the next shape number. Borrows the output and the records. One
// thread; throws only std::bad_alloc.
//
// For drawings anchored to paragraphs, ArrangeInBands orders the drawings down the page in
// bands of drawings that reach into each other, each band in drawing order, and
// WriteBandsAbove writes the bands the text has reached; with a paragraph offset the shapes are
// placed from the paragraph's top instead of the page's.
class C_VectorShapeWriter {
  public:
    static constexpr std::size_t kMaxChainPoints = 1000;

    C_VectorShapeWriter(C_RtfOutput& rtf,
                        std::span<const std::unique_ptr<PageRecord>> paths,
                        std::vector<S_ConsumedLine> consumed = {});

    // Writes the records from the first not yet written up to the first drawn at or after
    // `stampLimit` (every remaining record for -1).
    void WriteBefore(std::int32_t stampLimit);
    // Reorders the records not yet written: their drawings (a filled figure, or a run of
    // segments of one drawing) by their top, stable, then cut into bands: a drawing whose top
    // lies at or above the bottom of the band so far joins it. Each band's drawings are put in
    // drawing order, so that a band paints as the page did.
    void ArrangeInBands();
    // Writes every band whose top lies above `yPt` (points from the page's top), in order.
    void WriteBandsAbove(double yPt);
    // The shapes written from now on are anchored to the paragraph they stand in, whose top
    // lies `offsetTwips` below the page's top (nullopt: anchored to the page).
    void SetParagraphOffset(std::optional<std::int32_t> offsetTwips) {
        paragraphOffset = offsetTwips;
    }
    [[nodiscard]] bool Finished() const { return next >= records.size(); }
    [[nodiscard]] std::int32_t ShapesWritten() const { return shapes; }

  private:
    struct S_Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const S_Point&) const = default;
    };

    // A band of drawings: its top and bottom (points) and the index after its last record.
    struct S_Band {
        std::int32_t top = 0;
        std::int32_t bottom = 0;
        std::size_t end = 0;
    };

    [[nodiscard]] const S_PathRecord* At(std::size_t index) const;
    [[nodiscard]] std::size_t GroupEnd(std::size_t first) const;
    void WriteUpTo(std::size_t end, std::int32_t stampLimit);
    [[nodiscard]] bool Consumed(const S_PathRecord& record) const;
    void WriteSegments();
    void WriteFigure();
    void WriteLine(const S_PathRecord& segment);
    void WriteFreeform(const std::vector<std::vector<S_Point>>& subpaths,
                       const S_PathRecord& style,
                       bool filled);
    void WritePosition(std::int32_t left,
                       std::int32_t top,
                       std::int32_t right,
                       std::int32_t bottom,
                       std::int32_t stamp);

    C_RtfOutput& rtf;
    // The page's path records in writing order (drawing order until ArrangeInBands).
    std::vector<const S_PathRecord*> records;
    std::vector<S_ConsumedLine> consumed;
    std::deque<S_Band> bands;
    std::optional<std::int32_t> paragraphOffset;
    std::size_t next = 0;
    std::int32_t shapes = 0;
};

} // namespace Vantrel::QST
