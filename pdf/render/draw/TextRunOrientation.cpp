#include "pdf/render/draw/TextRunOrientation.h"

#include <cmath>
#include <initializer_list>

namespace Vantrel::QST {
namespace {

// The value of pi the angles have always been computed with; kept so that runs near a
// snapping threshold fall on the same side as before.
constexpr double kPi = 3.14159265359;

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}

std::int32_t Snap(std::int32_t angle, bool snapQuarterTurns) {
    if (std::abs(angle) < 3) {
        return 0;
    }
    if (!snapQuarterTurns) {
        return angle;
    }
    for (const std::int32_t quarter : {270, 90, 180}) {
        if (std::abs(angle - quarter) < 3) {
            return quarter;
        }
    }
    return angle;
}

// Whole degrees of a mean angle, rounded half up; the cast is bounded since atan2 is.
std::int32_t RoundedMean(double mean) {
    return static_cast<std::int32_t>(std::trunc(mean + 0.5));
}

} // namespace

S_TextRunOrientation
TextRunOrientation(double a, double b, double c, double d, bool snapQuarterTurns) {
    double a1 = Degrees(std::atan2(-b, a));
    double a2 = Degrees(std::atan2(-c, -d));
    if (std::isnan(a1) || std::isnan(a2)) {
        return {};
    }
    double baseline = a1;
    // Axes of a half-turned run land on either side of atan2's cut (a zero's sign is enough);
    // measured across the cut they lie together.
    if (std::abs(a1 - a2) > 180.0) {
        (a1 < a2 ? a1 : a2) += 360.0;
    }
    double mean = (a1 + a2) / 2.0;
    if (std::abs(a1 - a2) < 3.0) {
        if (mean < -2.0) {
            mean += 360.0;
        }
        const std::int32_t angle = Snap(RoundedMean(mean), snapQuarterTurns);
        return {angle, angle > 0};
    }
    if (std::abs(a1) < 1.0 && std::abs(a2) < 30.0) {
        return {0, false};
    }
    if (std::abs(a1 - a2) > 90.0) {
        // A mirrored run follows its baseline, counted from 0 to 360 like the others and rounded,
        // since the old pi leaves an exact quarter turn a hair short of its whole degree.
        if (baseline < -2.0) {
            baseline += 360.0;
        }
        return {Snap(RoundedMean(baseline), snapQuarterTurns), false};
    }
    if (mean < 0.0) {
        mean += 360.0;
    }
    return {RoundedMean(mean), true};
}

} // namespace Vantrel::QST
