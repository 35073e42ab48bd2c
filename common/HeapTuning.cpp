#include "common/HeapTuning.h"

#include <malloc.h>

namespace Vantrel::Common {

namespace {

constexpr int kMmapThresholdBytes = 32 * 1024 * 1024; // the largest the C library takes
constexpr int kTrimThresholdBytes = 256 * 1024 * 1024;

} // namespace

void KeepFreedHeapForReuse() {
    // Either call failing leaves the heap at its defaults: slower, never wrong.
    (void)mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    (void)mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}

} // namespace Vantrel::Common
