/*
 * Validates and stores the settings of a pen. Each setter that can fail checks its argument before
 * touching a field, so a refused call leaves the pen as it was and records InvalidParameter in the
 * shared last status. No stroking happens here.
 */
#include "platform/gfx/Pen.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::Gfx {

namespace {

// Patterns longer than this come from no sane input; the drawing code never needs more.
constexpr std::size_t kMaxDashes = 64;

} // namespace

Pen::Pen(Argb c, float w) : colour(c) {
    // A bad width leaves the default of 1 and is reported through the last status, as a
    // constructor returns nothing.
    SetWidth(w);
}

Status Pen::SetColor(Argb c) {
    colour = c;
    return Status::Ok;
}

Status Pen::SetWidth(float w) {
    // NaN compares false with 0, so the finite test is what stops it.
    if (!std::isfinite(w) || w < 0) {
        return status.Keep(Status::InvalidParameter);
    }
    width = w;
    return Status::Ok;
}

Status Pen::SetLineCap(LineCap c) {
    if (c != LineCap::Flat && c != LineCap::Square && c != LineCap::Round) {
        return status.Keep(Status::InvalidParameter);
    }
    cap = c;
    return Status::Ok;
}

Status Pen::SetLineJoin(LineJoin j) {
    // An enum can be cast from a number outside its named values, so the range 0 to 3 is checked
    // on the integer.
    if (static_cast<int>(j) < 0 || static_cast<int>(j) > 3) {
        return status.Keep(Status::InvalidParameter);
    }
    join = j;
    return Status::Ok;
}

Status Pen::SetMiterLimit(float limit) {
    if (!std::isfinite(limit)) {
        return status.Keep(Status::InvalidParameter);
    }
    // Limits below 1 are raised, not refused: 0.5 is stored as 1.
    miterLimit = std::max(limit, 1.0f);
    return Status::Ok;
}

Status Pen::SetAlignment(PenAlignment a) {
    if (a != PenAlignment::Center && a != PenAlignment::Inset) {
        return status.Keep(Status::InvalidParameter);
    }
    alignment = a;
    return Status::Ok;
}

Status Pen::SetDashPattern(std::span<const float> lengths) {
    // An empty span passes, since all_of is true for an empty range, and clears the pattern.
    const bool valid = lengths.size() <= kMaxDashes &&
                       std::all_of(lengths.begin(), lengths.end(),
                                   [](float v) { return std::isfinite(v) && v > 0; });
    if (!valid) {
        return status.Keep(Status::InvalidParameter);
    }
    dashes.assign(lengths.begin(), lengths.end());
    return Status::Ok;
}

Status Pen::SetDashOffset(float offset) {
    if (!std::isfinite(offset)) {
        return status.Keep(Status::InvalidParameter);
    }
    dashOffset = offset;
    return Status::Ok;
}

} // namespace Vantrel::Platform::Gfx
