#pragma once

namespace Vantrel::Platform::Ocr {

// How many worker threads the recogniser asks for in each of its parallel regions; it names
// the count in the regions themselves, so only a serial or a parallel page can be chosen.
inline constexpr int kEngineThreads = 4;

// Whether a page is recognised with the engine's worker threads: only when the machine leaves
// that many processors idle (processors less the one-minute load average). Worker threads that
// wait spin, and on a busy machine they starve the work itself. A load that cannot be read
// (negative) counts as idle. Pure; any thread.
[[nodiscard]] bool RecogniseInParallel(double loadAverage, int processors);

// Sets the calling thread's OpenMP regions serial or parallel for the page about to be
// recognised, from the load average as it stands now. Asked once a page: the runtime's own
// dynamic adjustment reads the load and the affinity mask at every region, hundreds of
// thousands of system calls a page.
void PlanRecogniserThreads();

} // namespace Vantrel::Platform::Ocr
