#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/ResultRuns.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

// Alignment codes of paraAlign.
constexpr std::int32_t kLeft = 1;
constexpr std::int32_t kCentre = 2;
constexpr std::int32_t kRight = 3;
constexpr std::int32_t kJustified = 4;

// Edges of two lines agree within 4 page units.
bool Agree(double a, double b) {
    return std::fabs(a - b) <= 4.0;
}

// Which edges every line of a block shares with its reference line (the first line for the
// second, the second for every later line); the primed tests skip the second line's comparison
// (left and centre: a first line may be indented) or the last line's (right: it may be short).
struct S_EdgeTests {
    bool left = true, right = true, centre = true;
    bool leftExceptSecond = true, rightExceptLast = true, centreExceptSecond = true;
};

S_EdgeTests TestEdges(const ResultRun& lines) {
    S_EdgeTests t;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const S_FixedPosSize_TextItem& q = *lines[k];
        const S_FixedPosSize_TextItem& ref = *lines[k == 1 ? 0 : 1];
        const bool leftAgrees = Agree(q.left, ref.left);
        const bool rightAgrees = Agree(q.inkEnd, ref.inkEnd);
        const bool centreAgrees = Agree((q.left + q.inkEnd) / 2.0, (ref.left + ref.inkEnd) / 2.0);
        t.left = t.left && leftAgrees;
        t.right = t.right && rightAgrees;
        t.centre = t.centre && centreAgrees;
        if (k != 1) {
            t.leftExceptSecond = t.leftExceptSecond && leftAgrees;
            t.centreExceptSecond = t.centreExceptSecond && centreAgrees;
        }
        if (k != lines.size() - 1) {
            t.rightExceptLast = t.rightExceptLast && rightAgrees;
        }
    }
    return t;
}

// The alignment of a block of three or more lines, or 0 when none fits.
std::int32_t AlignmentOf(const S_EdgeTests& t) {
    if (t.left && t.right) {
        return kJustified;
    }
    if (t.centre) {
        return kCentre;
    }
    if (t.right) {
        return kRight;
    }
    if (t.left) {
        return kLeft;
    }
    if (t.leftExceptSecond && t.rightExceptLast) {
        return kJustified;
    }
    if (t.centreExceptSecond) {
        return kCentre;
    }
    if (t.rightExceptLast) {
        return kRight;
    }
    return t.leftExceptSecond ? kLeft : 0;
}

} // namespace

void ClassifyParagraphAlignment(S_FixedPosSize_PageContent& pageContent) {
    for (const ResultRun& lines : ResultRuns(pageContent, true)) {
        const std::int32_t alignment = lines.size() <= 2 ? kLeft : AlignmentOf(TestEdges(lines));
        if (alignment == 0) {
            continue;
        }
        for (S_FixedPosSize_TextItem* line : lines) {
            line->paraAlign = alignment;
        }
    }
}

} // namespace Vantrel::QST
