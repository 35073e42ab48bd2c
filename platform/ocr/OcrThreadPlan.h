#pragma once

namespace Vantrel::Platform::Ocr {

// How many worker threads the recogniser asks for in each of its parallel regions; it names
// the count in the regions themselves, so only a serial or a parallel page can be chosen.
inline constexpr int kEngineThreads = 4;

// Whether a page is recognised with the engine's worker threads: only when the machine leaves
// that many processors idle (processors less the one-minute load average). Worker threads that
// wait spin, and on a busy machine they starve the work itself. A load that cannot be read
// (negative) counts as idle. Pure; any thread.
[[nodiscard]] constexpr bool RecogniseInParallel(double loadAverage, int processors) {
    const double load = loadAverage < 0.0 ? 0.0 : loadAverage;
    return static_cast<double>(processors) - load >= static_cast<double>(kEngineThreads);
}

} // namespace Vantrel::Platform::Ocr
