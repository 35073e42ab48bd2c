#include "platform/ocr/OcrThreadPlan.h"

#include <cstdlib>
#include <omp.h>

namespace Vantrel::Platform::Ocr {

bool RecogniseInParallel(double loadAverage, int processors) {
    const double load = loadAverage < 0.0 ? 0.0 : loadAverage;
    return static_cast<double>(processors) - load >= static_cast<double>(kEngineThreads);
}

void PlanRecogniserThreads() {
    double load = -1.0;
    if (getloadavg(&load, 1) != 1) {
        load = -1.0;
    }
    omp_set_dynamic(0);
    // No active level at all makes every region run on the calling thread alone.
    omp_set_max_active_levels(RecogniseInParallel(load, omp_get_num_procs()) ? 1 : 0);
}

} // namespace Vantrel::Platform::Ocr
