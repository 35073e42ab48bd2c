#pragma once

#include "convert/model/PageRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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
class C_VectorShapeWriter {
  public:
    static constexpr std::size_t kMaxChainPoints = 1000;

    C_VectorShapeWriter(C_RtfOutput& rtf,
                        std::span<const std::unique_ptr<PageRecord>> paths,
                        std::vector<S_ConsumedLine> consumed = {});

    // Writes the records from the first not yet written up to the first drawn at or after
    // `stampLimit` (every remaining record for -1).
    void WriteBefore(std::int32_t stampLimit);
    [[nodiscard]] bool Finished() const { return next >= paths.size(); }
    [[nodiscard]] std::int32_t ShapesWritten() const { return shapes; }

  private:
    struct S_Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const S_Point&) const = default;
    };

    [[nodiscard]] const S_PathRecord* At(std::size_t index) const;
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
    std::span<const std::unique_ptr<PageRecord>> paths;
    std::vector<S_ConsumedLine> consumed;
    std::size_t next = 0;
    std::int32_t shapes = 0;
};

} // namespace Vantrel::QST
