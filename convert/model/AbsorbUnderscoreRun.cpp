#include "convert/model/AbsorbUnderscoreRun.h"

void AbsorbUnderscoreRun(S_FixedPosSize_TextItem* /*item*/,
                         char16_t /*code*/,
                         float /*x*/,
                         float /*y*/) {}
